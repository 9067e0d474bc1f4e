// Level 1: the stage menu and its three quizzes, inside levelsdataelectrochemistry.
#pragma once

#include <string>
#include <vector>

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level1 {

inline constexpr int level = 1;

// How a level 1 activity opens: afresh, with the click, its banner and its voice prompt, and the
// counters at 00.
kit::Opening opening(std::string banner, std::string voice);
// Every question number display, which leaving level 1's true-or-false and fill-in quizzes clears.
std::vector<std::string> every_question_number();

ClipDefPtr multiple_choice_quiz_node();  // elctrol1Choosethecorrectanswer
ClipDefPtr fill_blank_quiz_node();       // l1filltheblank
ClipDefPtr true_false_quiz_node();       // l1trueorfalse

// The three activities, for the stage menu's openings.
const kit::Activity& multiple_choice_activity();
const kit::Activity& fill_blank_activity();
const kit::Activity& true_false_activity();

}  // namespace rq::level1
