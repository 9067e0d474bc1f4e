// Level 1: the stage menu and its three quizzes, inside levelsdataelectrochemistry.
#pragma once

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::level1 {

inline constexpr int level = 1;

// A level 1 activity: opened afresh with the click, its banner, its voice prompt and its question
// number, the counters at 00; back returns to the stage menu with the banner "level1".
kit::Activity activity(std::string node_name, std::string delay, std::string banner, std::string voice,
                       std::string question_number);

ClipDefPtr multiple_choice_quiz_node();  // elctrol1Choosethecorrectanswer
ClipDefPtr fill_blank_quiz_node();       // l1filltheblank
ClipDefPtr true_false_quiz_node();       // l1trueorfalse

// The three activities, for the stage menu's openings.
const kit::Activity& multiple_choice_activity();
const kit::Activity& fill_blank_activity();
const kit::Activity& true_false_activity();

}  // namespace rq::level1
