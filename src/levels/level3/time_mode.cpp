// Level 3 time-mode quiz elcl3Timemodeqiz: thirty questions of two answers against a three-minute
// countdown; any answer moves on 23 ticks later, and each correct one gives back three seconds.
// Stars come after 9, 19 and 27 correct answers.
#include <cassert>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "levels/level3/level3.h"
#include "levels/question_card.h"
#include "quiz/countdown.h"
#include "runtime/units.h"
#include "ui/ui.h"

namespace rq::level3 {

namespace {

constexpr int questions = 30;
constexpr int countdown_ticks = 3 * 60 * ticks_per_second;  // three minutes
constexpr int wind_back_ticks = 3 * ticks_per_second;       // three seconds back per correct answer

constexpr ui::Rect card_box{160, 166, 960, 276};  // under the countdown
constexpr ui::Rect answer_boxes[2] = {{200, 480, 420, 120}, {660, 480, 420, 120}};

}  // namespace

const kit::Activity& time_mode_activity() {
    static const kit::Activity a = [] {
        kit::Activity a;
        a.node = path::time_mode;
        a.menu = paths::level3_stage;
        a.delay = "elcl3timdelay";
        a.countdown = "elcl3timergmod";
        a.open.banner = "level3m";
        a.open.voice = "Trueorfalsesound";
        a.open.question_number = paths::question_number_30;
        a.open.rating_counter = "elcl3truetostar";
        // Back and end return quietly to the menu; only back clears the question number.
        a.back.check = false;
        a.back.click = true;
        a.back.banner = "level3";
        a.back.question_numbers = {paths::question_number_30};
        a.end = a.back;
        a.end.results_record = path::time_mode_star;
        a.end.question_numbers = {};
        a.time_out.banner = "level3";
        a.time_out.results_record = path::time_mode_star;
        a.time_out.question_numbers = {paths::question_number_30};
        a.time_out.clears_stars = true;
        a.time_out.extra = [](Clip& c) {
            if (Ref n = at(c, path::time_up)) kit::show_time_up(*n);
        };
        return a;
    }();
    return a;
}

void open_time_mode_from_daniell(Clip& from) {
    kit::Activity a = time_mode_activity();
    // The experiment stands in for the menu, which stays hidden; it closes as the quiz opens.
    a.menu = path::daniell;
    a.open.click = true;
    a.open.extra = rest_daniell;
    kit::open(from, a);
}

ClipDefPtr time_mode_quiz_node() {
    const auto& bank = content::two_answer_bank("level3_time_mode");
    assert(bank.size() == questions && "the time-mode quiz has thirty questions");
    kit::QuestionQuiz q;
    q.activity = time_mode_activity();
    q.name = "elcl3Timemodeqiz";
    q.questions = questions;
    q.back_control = "backbutonl3timemood";
    q.question_number = paths::question_number_30;
    q.acting_frame = 24;
    q.every_answer_moves_on = true;
    q.answers_click = true;
    q.rating_counter = "elcl3truetostar";
    q.rating_star_frames = {10, 20, 28};
    q.star_record = path::time_mode_star;
    q.countdown_ticks = countdown_ticks;
    q.wind_back_ticks = wind_back_ticks;
    ClipBuilder b = kit::question_quiz(q);
    for (int n = 1; n <= questions; ++n) {
        const content::TwoAnswerQuestion& tq = bank[static_cast<size_t>(n - 1)];
        kit::question_frame(
            b, n, levels::question_card(card_box, "Quick: tap the right answer", std::string(tq.text), level),
            tq.text);
        for (int i = 0; i < 2; ++i) {
            const char* name = kit::answer_control_names[i == tq.correct ? 0 : 1];
            b.child(name,
                    ui::button_clip(name, answer_boxes[i], std::string(tq.answers[static_cast<size_t>(i)]),
                                    ui::ButtonStyle::Answer, level),
                    0, 0, FrameSet(n));
        }
    }
    return b.build();
}

}  // namespace rq::level3
