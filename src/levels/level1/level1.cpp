// Level 1: levelsdataelectrochemistry holds the stage menu levelstage and three quizzes.
#include "levels/level1/level1.h"

#include "game/nav.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

namespace level1 {

kit::Opening opening(std::string banner, std::string voice) {
    return {.banner = std::move(banner),
            .voice = std::move(voice),
            .to_frame_1 = true,  // re-entering frame 1 starts every level 1 quiz fresh
            .click = true,
            .resets_counters = true};
}

std::vector<std::string> every_question_number() {
    return {paths::question_numbers.begin(), paths::question_numbers.end()};
}

}  // namespace level1

ClipDefPtr level1_node() {
    using levels::Picture;
    return levels::level_node(
        levels::level(level1::level),
        {.heading = "Redox basics",
         .subtitle = "Pick an activity. Three stars in any two level 1 or 2 activities open levels 3 to 5.",
         .back_control = "Backbut3",
         .cards = {{.activity = &level1::multiple_choice_activity(),
                    .node = level1::multiple_choice_quiz_node,
                    .title = "Choose the answer",
                    .blurb = "10 questions",
                    .picture = Picture::MultipleChoice},
                   {.activity = &level1::fill_blank_activity(),
                    .node = level1::fill_blank_quiz_node,
                    .title = "Fill in the blanks",
                    .blurb = "15 sentences",
                    .picture = Picture::FillBlank},
                   {.activity = &level1::true_false_activity(),
                    .node = level1::true_false_quiz_node,
                    .title = "True or false",
                    .blurb = "20 statements",
                    .picture = Picture::TrueFalse}}});
}

}  // namespace rq
