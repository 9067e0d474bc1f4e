// Level 4 timed true-or-false quiz elcl3timemodtruefulse: the statements of its bank (twenty)
// against a two-minute countdown. Any answer moves on 24 ticks later; each correct one gives back
// three seconds, and running out costs a life and returns to the menu. Stars come after 6, 12 and
// 18 correct answers.
#include <string>
#include <vector>

#include "content/content.h"
#include "game/nav.h"
#include "levels/level4/level4.h"
#include "levels/question_card.h"
#include "quiz/countdown.h"
#include "ui/ui.h"

namespace rq::level4 {

namespace {

constexpr ui::Rect card_box{160, 166, 960, 296};  // under the countdown

const content::TimedTrueFalseBank& bank() {
    return content::timed_true_false_bank("level4_timed");
}

}  // namespace

const kit::Activity& timed_activity() {
    static const kit::Activity a{
        .level = paths::level4,
        .name = "elcl3timemodtruefulse",
        .menu = paths::level4_stage,
        .card = "elcl4Timemodebutton",
        .star = "elcl4timemodestar",
        .delay = "elcl4tmdelaytime",
        .countdown = "elcl4timemodtimer",
        .countdown_ticks = bank().countdown_ticks,
        .wind_back_ticks = bank().wind_back_ticks,
        .question_number = paths::question_number_20,
        .rating_counter = "elcl4tmtostar",
        .open = {.banner = "level4m", .to_frame_1 = true, .click = true},
        .back = {.click = true, .banner = "level4", .clears_question_number = true, .clears_stars = true},
        // The end returns without a check and starts the rating counter over.
        .end = {.check = false,
                .click = true,
                .banner = "level4",
                .clears_question_number = true,
                .shows_results = true,
                .clears_stars = true,
                .rests_rating_counter = true},
        // The time-out keeps the rating counter, and plays no click: the notice says what happened.
        .time_out = {.banner = "level4",
                     .clears_question_number = true,
                     .clears_stars = true,
                     .shows_time_up = true},
    };
    return a;
}

ClipDefPtr timed_quiz_node() {
    const std::vector<content::TrueFalse>& statements = bank().statements;
    const int questions = static_cast<int>(statements.size());
    ClipBuilder b = kit::question_quiz({
        .activity = timed_activity(),
        .questions = questions,
        .back_control = "elcl4tmbackbutton",
        .acting_frame = 25,  // the delay steps the quiz 24 ticks after the answer
        .every_answer_moves_on = true,
        .answers_click = true,
        .rating_star_frames = {7, 13, 19},
        .teaching = levels::statement_teaching(statements),
        .misconception_box = levels::misconception_box(card_box),
    });
    for (int k = 1; k <= questions; ++k) {
        const content::TrueFalse& s = statements[static_cast<size_t>(k - 1)];
        kit::question_frame(b, k,
                            levels::question_card({.box = card_box,
                                                   .text = s.text,
                                                   .over = content::texts::timed_true_false().over,
                                                   .level = level,
                                                   .leaves_room_for_misconception = true}),
                            s.text);
        levels::true_false_controls(b, k, s.is_true, level);
    }
    return b.build();
}

}  // namespace rq::level4
