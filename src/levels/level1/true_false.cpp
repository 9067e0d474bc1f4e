// Level 1 true-or-false quiz l1trueorfalse: twenty statements, one per frame, each answered by a
// tap on "True" or "False"; any answer moves on after the advance delay. Frame 21 closes the quiz.
#include <cassert>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "levels/level1/level1.h"
#include "levels/question_card.h"
#include "ui/ui.h"

namespace rq::level1 {

namespace {

constexpr int questions = 20;

constexpr ui::Rect card_box{160, 104, 960, 330};

}  // namespace

const kit::Activity& true_false_activity() {
    static const kit::Activity a = [] {
        kit::Activity a = activity("l1trueorfalse", "l1truefalsedelay", "elcl1trueorfalse",
                                   "Trueorfalsesound", paths::question_number_20);
        a.open.rating_counter = "l1tostar";
        const std::vector<std::string> all_numbers{paths::question_number_10, paths::question_number_15,
                                                   paths::question_number_20, paths::question_number_30};
        a.back.question_numbers = all_numbers;
        a.back.rests_rating_counter = true;
        // The end keeps the quiz's title and this play's counts and stars on show.
        a.end.check = false;
        a.end.question_numbers = all_numbers;
        a.end.results_record = std::string(paths::level1_stage) + ".Trueorfalse1but.truefalsestar";
        return a;
    }();
    return a;
}

ClipDefPtr true_false_quiz_node() {
    const auto& bank = content::level1_true_false();
    assert(bank.size() == questions && "the quiz has twenty statements");
    ClipBuilder b = kit::question_quiz({
        .activity = true_false_activity(),
        .name = "l1trueorfalse",
        .questions = questions,
        .back_control = "backbut6",
        .question_number = paths::question_number_20,
        .acting_frame = 25,  // the delay steps the quiz 24 ticks after the answer
        .every_answer_moves_on = true,
        .answers_click = true,
        .rating_counter = "l1tostar",
        .rating_star_frames = {6, 11, 16},
        .star_record = std::string(paths::level1_stage) + ".Trueorfalse1but.truefalsestar",
        .teaching = levels::statement_teaching(bank),
        .misconception_box = levels::misconception_box(card_box),
    });
    for (int k = 1; k <= questions; ++k) {
        const content::TrueFalse& s = bank[static_cast<size_t>(k - 1)];
        kit::question_frame(
            b, k, levels::question_card(card_box, "True or false?", std::string(s.text), level, 26, true),
            s.text);
        levels::true_false_controls(b, k, s.is_true, level);
    }
    return b.build();
}

}  // namespace rq::level1
