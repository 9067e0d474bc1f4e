// The 21 root nodes of the scene, each built by the module that owns it; the five level nodes are
// those of levels::list (levels/levels.h).
#pragma once

#include "runtime/stage.h"

namespace rq {

// shell/
ClipDefPtr main_menu_node();                    // Chemistrybarnch
ClipDefPtr physical_chemistry_intro_node();     // PhysicalChemistryintro
ClipDefPtr electrochemistry_intro_copy_node();  // ElectroChemistryintro (root copy, rests)
ClipDefPtr rate_us_node();                      // RateUs
ClipDefPtr levels_menu_node();                  // LevelsElectrochemistry
ClipDefPtr banner_node();                       // banartext
ClipDefPtr sound_background_node();             // soundbackground
ClipDefPtr sound_quiz_node();                   // soundquiz
// quiz/
ClipDefPtr quiz_num_star_node();    // quiznumstar
ClipDefPtr answer_num_node();       // answerNum
ClipDefPtr answer_feedback_node();  // answerRorW
ClipDefPtr congratulations_node();  // congratulationsb
// progress/
ClipDefPtr health_node();              // health
ClipDefPtr out_of_lives_panel_node();  // videoads
// ads/
ClipDefPtr connectivity_node();  // internetconnction
ClipDefPtr promo_panel_node();   // adsn

// The whole root scene, its start-up as the only frame's action.
ClipDefPtr root_scene();

}  // namespace rq
