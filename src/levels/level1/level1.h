// Level 1: the stage menu and its three quizzes, inside levelsdataelectrochemistry.
#pragma once

#include "runtime/stage.h"

namespace rq {

inline constexpr const char* level1_path = "levelsdataelectrochemistry";
inline constexpr const char* level1_stage_path = "levelsdataelectrochemistry.levelstage";

ClipDefPtr multiple_choice_quiz_node();  // elctrol1Choosethecorrectanswer
ClipDefPtr fill_blank_quiz_node();       // l1filltheblank
ClipDefPtr true_false_quiz_node();       // l1trueorfalse

}  // namespace rq
