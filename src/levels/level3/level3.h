// Level 3: the stage menu, the Daniell cell, the time-mode quiz and the word cross, inside
// level3dataelectrochemistry.
#pragma once

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level3 {

inline constexpr int level = 3;

// Paths of level 3's own nodes, from the root.
namespace path {
inline constexpr const char* daniell = "level3dataelectrochemistry.Daniellcellqiz";
inline constexpr const char* daniell_bench = "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial";
inline constexpr const char* daniell_narration = "level3dataelectrochemistry.Daniellcellqiz.Danialsound";
inline constexpr const char* time_mode = "level3dataelectrochemistry.elcl3Timemodeqiz";
inline constexpr const char* word_cross = "level3dataelectrochemistry.elcl3Wordcrossqiz";
inline constexpr const char* daniell_star = "level3dataelectrochemistry.elcl3stage.Daniellcell.daniellstare";
inline constexpr const char* time_mode_star =
    "level3dataelectrochemistry.elcl3stage.elcl3Timemodegame.elcl3timstar";
inline constexpr const char* time_up = "level3dataelectrochemistry.elcl3stage.timeupnotice";
}  // namespace path
static_assert(paths::inside(path::daniell, paths::level3) &&
              paths::inside(path::daniell_bench, path::daniell) &&
              paths::inside(path::daniell_narration, path::daniell) &&
              paths::inside(path::time_mode, paths::level3) &&
              paths::inside(path::word_cross, paths::level3) &&
              paths::inside(path::daniell_star, paths::level3_stage) &&
              paths::inside(path::time_mode_star, paths::level3_stage) &&
              paths::inside(path::time_up, paths::level3_stage));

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
