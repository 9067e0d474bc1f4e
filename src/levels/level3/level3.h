// Level 3: the stage menu, the Daniell cell, the time-mode quiz and the word cross, inside
// level3dataelectrochemistry.
#pragma once

#include <string>

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level3 {

inline constexpr int level = 3;

namespace path {
inline const std::string daniell = std::string(paths::level3) + ".Daniellcellqiz";
inline const std::string time_mode = std::string(paths::level3) + ".elcl3Timemodeqiz";
inline const std::string word_cross = std::string(paths::level3) + ".elcl3Wordcrossqiz";
inline const std::string daniell_star = std::string(paths::level3_stage) + ".Daniellcell.daniellstare";
inline const std::string time_mode_star =
    std::string(paths::level3_stage) + ".elcl3Timemodegame.elcl3timstar";
inline const std::string time_up = std::string(paths::level3_stage) + ".timeupnotice";
}  // namespace path

ClipDefPtr daniell_cell_node();     // Daniellcellqiz
ClipDefPtr time_mode_quiz_node();   // elcl3Timemodeqiz
ClipDefPtr word_cross_quiz_node();  // elcl3Wordcrossqiz

// The experiment, opened from the stage menu.
const kit::Activity& daniell_activity();
// The time-mode quiz, opened from the stage menu; from the experiment's result it opens with
// `open_time_mode_from_daniell`, which closes the experiment on the way.
const kit::Activity& time_mode_activity();
void open_time_mode_from_daniell(Clip& from);
// The experiment back at its start and its narration silent, however it is left.
void rest_daniell(Clip& from);

}  // namespace rq::level3
