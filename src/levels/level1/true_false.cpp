// Level 1 true-or-false quiz l1trueorfalse: the statements of its bank (twenty), one per frame,
// each answered by a tap on "True" or "False"; any answer moves on after the advance delay. The
// frame after the last statement closes the quiz.
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "levels/level1/level1.h"
#include "levels/question_card.h"
#include "ui/ui.h"

namespace rq::level1 {

namespace {

constexpr ui::Rect card_box{160, 104, 960, 330};

}  // namespace

const kit::Activity& true_false_activity() {
    static const kit::Activity a{
        .level = paths::level1,
        .name = "l1trueorfalse",
        .menu = paths::level1_stage,
        .card = "Trueorfalse1but",
        .star = "truefalsestar",
        .delay = "l1truefalsedelay",
        .question_number = paths::question_number_20,
        .rating_counter = "l1tostar",
        .open = opening("elcl1trueorfalse", "Trueorfalsesound"),
        .back = {.banner = "level1",
                 .question_numbers = every_question_number(),
                 .rests_rating_counter = true},
        // The end keeps the quiz's title and this play's counts and stars on show.
        .end = {.check = false, .question_numbers = every_question_number(), .shows_results = true},
    };
    return a;
}

ClipDefPtr true_false_quiz_node() {
    const auto& bank = content::level1_true_false();
    const int questions = static_cast<int>(bank.size());
    ClipBuilder b = kit::question_quiz({
        .activity = true_false_activity(),
        .questions = questions,
        .back_control = "backbut6",
        .acting_frame = 25,  // the delay steps the quiz 24 ticks after the answer
        .every_answer_moves_on = true,
        .answers_click = true,
        .rating_star_frames = {6, 11, 16},
        .teaching = levels::statement_teaching(bank),
        .misconception_box = levels::misconception_box(card_box),
    });
    for (int k = 1; k <= questions; ++k) {
        const content::TrueFalse& s = bank[static_cast<size_t>(k - 1)];
        kit::question_frame(b, k,
                            levels::question_card({.box = card_box,
                                                   .text = s.text,
                                                   .over = content::texts::true_false().over,
                                                   .level = level,
                                                   .leaves_room_for_misconception = true}),
                            s.text);
        levels::true_false_controls(b, k, s.is_true, level);
    }
    return b.build();
}

}  // namespace rq::level1
