// Level 4: the stage menu, the timed true-or-false quiz and the hydrogen electrode, inside
// level4dataelectrochemistry.
#pragma once

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level4 {

inline constexpr int level = 4;

ClipDefPtr timed_quiz_node();  // elcl3timemodtruefulse
const kit::Activity& timed_activity();

ClipDefPtr hydrogen_electrode_node();  // elcl4hydrogenqiz
const kit::Activity& hydrogen_activity();

}  // namespace rq::level4
