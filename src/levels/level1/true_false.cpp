// Level 1 true-or-false quiz l1trueorfalse: twenty statements, one per frame, each answered by a
// tap on "True" or "False"; any answer moves on after the advance delay. Frame 21 closes the quiz.
#include <cassert>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "levels/level1/level1.h"
#include "quiz/pieces.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int level = 1;
constexpr int questions = 20;
constexpr int end_frame = questions + 1;
constexpr int acting_frame = 25;  // the delay steps the quiz 24 ticks after the answer
const std::string level_path = level1_path;
const std::string stage_path = level1_stage_path;
const std::string star_record_path = stage_path + ".Trueorfalse1but.truefalsestar";

constexpr ui::Rect card_box{160, 104, 960, 330};
constexpr ui::Rect true_box{230, 480, 380, 120};   // "True" always on the left,
constexpr ui::Rect false_box{670, 480, 380, 120};  // "False" on the right

Ref delay_of(Clip& quiz) {
    return below(quiz, "l1truefalsedelay");
}

// answerlock stands on frame 2 from an answer until the next question's frame is entered, so a
// question takes one answer: further taps cannot earn stars or cost lives twice.
bool take_answer(Clip& quiz) {
    Ref lock = below(quiz, "answerlock");
    if (lock.frame() == 2) return false;
    lock.go_to_and_stop(2);
    return true;
}

void answer(Clip& control, bool correct) {
    Clip& quiz = *control.parent();
    if (!take_answer(quiz)) return;
    click(quiz);
    at(quiz, correct ? "answerRorW.correctanswer" : "answerRorW.wronganswer").play();
    delay_of(quiz).play();
    if (correct) below(quiz, "l1tostar").next_frame();
}

// Leaving also rests the advance delay, so a pending advance cannot move a closed quiz on.
void back(Clip& button) {
    Clip& quiz = *button.parent();
    delay_of(quiz).go_to_and_stop(1);
    quiz.go_to_and_stop(1);
    quiz.hide();
    at(quiz, stage_path).show();
    clear_question_numbers(quiz);
    banner(quiz, "level1");
    below(quiz, "l1tostar").go_to_and_stop(1);
    request_connectivity_check(quiz);
}

void enter_question(Clip& quiz, int k) {
    if (k == 1) {
        below(quiz, "backbut6").arm_tap(back);
        quiz.stop();
    } else {
        at(quiz, "quiznumstar.quizNum20").next_frame();
    }
    below(quiz, "answerlock").go_to_and_stop(1);
    below(quiz, "correct").arm_tap([](Clip& c) { answer(c, true); });
    below(quiz, "wrong").arm_tap([](Clip& c) { answer(c, false); });
}

// The quiz goes back to frame 1 (armed for the next opening) and hands over to the level 1 menu.
// The banner keeps the quiz's title, and the display keeps this play's counts and stars.
void end_quiz(Clip& quiz) {
    quiz.go_to_and_stop(1);
    quiz.hide();
    at(quiz, stage_path).show();
    clear_question_numbers(quiz);
    delay_of(quiz).go_to_and_stop(1);
}

art::Look statement_look(const content::TrueFalse& s) {
    art::Look l = ui::card(card_box);
    l = ui::join(l, ui::text({card_box.x + 40, card_box.y + 26, card_box.w - 80, 36}, "True or false?", 26,
                             700, ui::accent(level)));
    l = ui::join(l, ui::text({card_box.x + 48, card_box.y + 72, card_box.w - 96, card_box.h - 100},
                             std::string(s.text), 38, 700, ui::palette::ink));
    for (auto& it : l.items) it.hit = false;
    return l;
}

ClipDefPtr answer_control(const std::string& name, bool says_true) {
    const ui::Rect r = says_true ? true_box : false_box;
    art::Look l = ui::button(r, says_true ? "True" : "False", ui::ButtonStyle::Answer, level);
    l = ui::join(l,
                 ui::round_button(says_true ? ui::Icon::Check : ui::Icon::Cross, r.x + 64, r.cy(), 34,
                                  says_true ? ui::palette::correct : ui::palette::wrong, ui::palette::card));
    return ClipBuilder(name).look(l).area(r).build();
}

}  // namespace

ClipDefPtr true_false_quiz_node() {
    const auto& bank = content::level1_true_false();
    assert(bank.size() == questions && "the quiz has twenty statements");
    ClipBuilder b("l1trueorfalse", end_frame);
    b.child("backbut6", ui::back_button_clip("backbut6"), ui::layout::back.x, ui::layout::back.y);
    b.child("l1tostar", rating_counter("l1tostar", questions + 1, {6, 11, 16}, star_record_path));
    b.child("l1truefalsedelay",
            advance_delay("l1truefalsedelay", acting_frame, [](Clip& d) { d.parent()->next_frame(); }));
    b.child("answerlock", ClipBuilder("answerlock", 2).rests().build());
    for (int k = 1; k <= questions; ++k) {
        const content::TrueFalse& s = bank[static_cast<size_t>(k - 1)];
        b.look(k, k, statement_look(s));
        // The correct control reads "True" exactly when the statement is true.
        b.child("correct", answer_control("correct", s.is_true), 0, 0, FrameSet(k));
        b.child("wrong", answer_control("wrong", !s.is_true), 0, 0, FrameSet(k));
        b.on(k, [k](Clip& quiz) { enter_question(quiz, k); });
    }
    b.on(end_frame, end_quiz);
    return b.build();
}

}  // namespace rq
