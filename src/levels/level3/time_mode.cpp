// Level 3 time-mode quiz elcl3Timemodeqiz: the questions of its bank (thirty), of two answers each,
// against a three-minute countdown; any answer moves on 23 ticks later, and each correct one gives
// back three seconds. Stars come after 9, 19 and 27 correct answers.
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

constexpr int countdown_ticks = 3 * 60 * ticks_per_second;  // three minutes
constexpr int wind_back_ticks = 3 * ticks_per_second;       // three seconds back per correct answer

constexpr ui::Rect card_box{160, 166, 960, 296};  // under the countdown
constexpr ui::Rect answer_boxes[2] = {{200, 480, 420, 120}, {660, 480, 420, 120}};

}  // namespace

const kit::Activity& time_mode_activity() {
    // Back and end return quietly to the menu; only back clears the question number.
    static const kit::Activity a{
        .level = paths::level3,
        .name = "elcl3Timemodeqiz",
        .menu = paths::level3_stage,
        .card = "elcl3Timemodegame",
        .star = "elcl3timstar",
        .delay = "elcl3timdelay",
        .countdown = "elcl3timergmod",
        .countdown_ticks = countdown_ticks,
        .wind_back_ticks = wind_back_ticks,
        .question_number = paths::question_number_30,
        .rating_counter = "elcl3truetostar",
        .open = {.banner = "level3m", .voice = "Trueorfalsesound"},
        .back = {.check = false, .click = true, .banner = "level3", .clears_question_number = true},
        .end = {.check = false, .click = true, .banner = "level3", .shows_results = true},
        .time_out = {.banner = "level3",
                     .clears_question_number = true,
                     .shows_results = true,
                     .clears_stars = true,
                     .shows_time_up = true},
    };
    return a;
}

void open_time_mode_from_daniell(Clip& from) {
    kit::Activity a = time_mode_activity();
    // The experiment stands in for the menu, which stays hidden; it closes as the quiz opens.
    a.open.over = daniell_activity().node();
    a.open.click = true;
    a.open.extra = rest_daniell;
    kit::open(from, a);
}

ClipDefPtr time_mode_quiz_node() {
    const auto& bank = content::two_answer_bank("level3_time_mode");
    const int questions = static_cast<int>(bank.size());
    const std::vector<kit::Teaching> teaching = levels::question_teaching(bank);
    ClipBuilder b = kit::question_quiz({
        .activity = time_mode_activity(),
        .questions = questions,
        .back_control = "backbutonl3timemood",
        .every_answer_moves_on = true,
        .answers_click = true,
        .rating_star_frames = {10, 20, 28},
        .teaching = teaching,
        .misconception_box = levels::misconception_box(card_box),
    });
    for (int n = 1; n <= questions; ++n) {
        const content::TwoAnswerQuestion& tq = bank[static_cast<size_t>(n - 1)];
        kit::question_frame(b, n,
                            levels::question_card({.box = card_box,
                                                   .text = tq.text,
                                                   .over = content::texts::time_mode().over,
                                                   .level = level,
                                                   .leaves_room_for_misconception = true}),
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
