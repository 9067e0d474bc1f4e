// Level 2: the stage menu elcl2stage, the two-answer quiz elcl2multibqiz and the Volta cell
// experiment volta, inside level2dataelectrochemistry.
#pragma once

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level2 {

inline constexpr int level = 2;

// Paths of level 2's own nodes, from the root.
namespace path {
inline constexpr const char* stage = paths::level2_stage;
inline constexpr const char* quiz = "level2dataelectrochemistry.elcl2multibqiz";
inline constexpr const char* quiz_star =
    "level2dataelectrochemistry.elcl2stage.elcl2multiplechoice.elcl2multiplestar";
inline constexpr const char* volta = "level2dataelectrochemistry.volta";
inline constexpr const char* volta_star = "level2dataelectrochemistry.elcl2stage.Voltabutton.voltastare";
inline constexpr const char* intro = "level2dataelectrochemistry.volta.ElectroChemistryintro";
inline constexpr const char* narration = "level2dataelectrochemistry.volta.voltasound";
}  // namespace path
static_assert(paths::inside(path::quiz, paths::level2) &&
              paths::inside(path::quiz_star, paths::level2_stage) &&
              paths::inside(path::volta, paths::level2) &&
              paths::inside(path::volta_star, paths::level2_stage) &&
              paths::inside(path::intro, path::volta) && paths::inside(path::narration, path::volta));

// The bank of the two-answer quiz in cmake/content.cmake.
inline constexpr const char* quiz_bank = "level2_multiple_choice";

ClipDefPtr multiple_choice_quiz_node();  // elcl2multibqiz
ClipDefPtr volta_node();                 // volta

// The two activities, for the stage menu's openings.
const kit::Activity& multiple_choice_activity();
const kit::Activity& volta_activity();

// Start narration k (1..6) of the experiment's narration clip below `volta`.
void narrate(Clip& volta, int k);

}  // namespace rq::level2
