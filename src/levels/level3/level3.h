// Level 3: the stage menu, the Daniell cell, the time-mode quiz and the word cross, inside
// level3dataelectrochemistry.
#pragma once

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level3 {

inline constexpr int level = 3;

ClipDefPtr daniell_cell_node();    // Daniellcellqiz
ClipDefPtr time_mode_quiz_node();  // elcl3Timemodeqiz
// The word cross: ten words with stars at the 3rd, 6th and 9th hit, a skip control from word 2
// on, and for word 1 an answer clip that shows where it goes. Its node starts hidden.
ClipDefPtr word_cross_quiz_node();  // elcl3Wordcrossqiz

// The activities, opened from the stage menu.
const kit::Activity& daniell_activity();
const kit::Activity& word_cross_activity();
// The time-mode quiz, opened from the stage menu; from the experiment's result it opens with
// `open_time_mode_from_daniell`, which closes the experiment on the way.
const kit::Activity& time_mode_activity();
void open_time_mode_from_daniell(Clip& from);
// The experiment back at its start and its narration silent, however it is left.
void rest_daniell(Clip& from);

}  // namespace rq::level3
