// Level 4: the stage menu and the timed true-or-false quiz, inside level4dataelectrochemistry.
#pragma once

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level4 {

inline constexpr int level = 4;

// Paths of level 4's own nodes, from the root.
namespace path {
inline constexpr const char* timed_quiz = "level4dataelectrochemistry.elcl3timemodtruefulse";
inline constexpr const char* timed_star =
    "level4dataelectrochemistry.elcl4stage.elcl4Timemodebutton.elcl4timemodestar";
inline constexpr const char* time_up = "level4dataelectrochemistry.elcl4stage.timeupnotice";
}  // namespace path
static_assert(paths::inside(path::timed_quiz, paths::level4) &&
              paths::inside(path::timed_star, paths::level4_stage) &&
              paths::inside(path::time_up, paths::level4_stage));

ClipDefPtr timed_quiz_node();  // elcl3timemodtruefulse
const kit::Activity& timed_activity();

}  // namespace rq::level4
