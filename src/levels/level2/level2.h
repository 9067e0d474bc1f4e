// Level 2: the stage menu elcl2stage, the two-answer quiz elcl2multibqiz and the Volta cell
// experiment volta, inside level2dataelectrochemistry.
#pragma once

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level2 {

inline constexpr int level = 2;

// The experiment's intro and narration clips, inside its node.
inline constexpr const char* intro_name = "ElectroChemistryintro";
inline constexpr const char* narration_name = "voltasound";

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
