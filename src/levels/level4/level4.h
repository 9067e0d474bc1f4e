// Level 4: the stage menu and the timed true-or-false quiz, inside level4dataelectrochemistry.
#pragma once

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level4 {

inline constexpr int level = 4;

ClipDefPtr timed_quiz_node();  // elcl3timemodtruefulse
const kit::Activity& timed_activity();

}  // namespace rq::level4
