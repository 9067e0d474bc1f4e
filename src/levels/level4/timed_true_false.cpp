// Level 4 timed true-or-false quiz elcl3timemodtruefulse: twenty statements against a two-minute
// countdown. Any answer moves on 24 ticks later; each correct one gives back three seconds, and
// running out costs a life and returns to the menu. Stars come after 6, 12 and 18 correct answers.
#include <cassert>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "levels/level4/level4.h"
#include "levels/question_card.h"
#include "quiz/countdown.h"
#include "ui/ui.h"

namespace rq::level4 {

namespace {

constexpr int questions = 20;

constexpr ui::Rect card_box{160, 166, 960, 284};  // under the countdown

}  // namespace

const kit::Activity& timed_activity() {
    static const kit::Activity a = [] {
        kit::Activity a;
        a.node = path::timed_quiz;
        a.menu = paths::level4_stage;
        a.delay = "elcl4tmdelaytime";
        a.countdown = "elcl4timemodtimer";
        a.open.to_frame_1 = true;
        a.open.click = true;
        a.open.banner = "level4m";
        a.open.question_number = paths::question_number_20;
        a.open.rating_counter = "elcl4tmtostar";
        a.back.click = true;
        a.back.banner = "level4";
        a.back.question_numbers = {paths::question_number_20};
        a.back.clears_stars = true;
        // The end returns without a check and starts the rating counter over.
        a.end = a.back;
        a.end.results_record = path::timed_star;
        a.end.check = false;
        a.end.rests_rating_counter = true;
        // The time-out keeps the rating counter, and plays no click: the notice says what happened.
        a.time_out = a.back;
        a.time_out.click = false;
        a.time_out.results_record = path::timed_star;
        a.time_out.extra = [](Clip& c) {
            if (Ref n = at(c, path::time_up)) kit::show_time_up(*n);
        };
        return a;
    }();
    return a;
}

ClipDefPtr timed_quiz_node() {
    const content::TimedTrueFalseBank& bank = content::timed_true_false_bank("level4_timed");
    assert(bank.statements.size() == questions && "the timed quiz has twenty statements");
    kit::QuestionQuiz q;
    q.activity = timed_activity();
    q.name = "elcl3timemodtruefulse";
    q.questions = questions;
    q.back_control = "elcl4tmbackbutton";
    q.question_number = paths::question_number_20;
    q.acting_frame = 25;  // the delay steps the quiz 24 ticks after the answer
    q.every_answer_moves_on = true;
    q.answers_click = true;
    q.rating_counter = "elcl4tmtostar";
    q.rating_star_frames = {7, 13, 19};
    q.star_record = path::timed_star;
    q.countdown_ticks = bank.countdown_ticks;
    q.wind_back_ticks = bank.wind_back_ticks;
    ClipBuilder b = kit::question_quiz(q);
    for (int k = 1; k <= questions; ++k) {
        const content::TrueFalse& s = bank.statements[static_cast<size_t>(k - 1)];
        kit::question_frame(
            b, k,
            levels::question_card(card_box, "True or false? Against the clock", std::string(s.text), level),
            s.text);
        levels::true_false_controls(b, k, s.is_true, level);
    }
    return b.build();
}

}  // namespace rq::level4
