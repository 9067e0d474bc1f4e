// Level 4: the stage menu and the timed true-or-false quiz, inside level4dataelectrochemistry.
#pragma once

#include <string>

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level4 {

inline constexpr int level = 4;

namespace path {
inline const std::string timed_quiz = std::string(paths::level4) + ".elcl3timemodtruefulse";
inline const std::string timed_star =
    std::string(paths::level4_stage) + ".elcl4Timemodebutton.elcl4timemodestar";
inline const std::string time_up = std::string(paths::level4_stage) + ".timeupnotice";
}  // namespace path

ClipDefPtr timed_quiz_node();  // elcl3timemodtruefulse
const kit::Activity& timed_activity();

}  // namespace rq::level4
