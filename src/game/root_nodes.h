// The 21 root nodes of the scene, each built by the module that owns it; the five level nodes are
// those of levels::list (levels/levels.h).
#pragma once

#include <utility>
#include <vector>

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

// The root scene built a root node at a time, for a front end that keeps each step short (the web
// page, a task each): step() builds the next node and says whether any is left; scene() is the
// root scene once none is.
class RootSceneSteps {
public:
    RootSceneSteps();
    bool step();
    ClipDefPtr scene();

private:
    std::vector<std::pair<const char*, ClipDefPtr (*)()>> m_nodes;  // bottom to top
    std::vector<ClipDefPtr> m_built;
};

}  // namespace rq
