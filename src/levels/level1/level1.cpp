// Level 1: levelsdataelectrochemistry holds the stage menu levelstage and three quizzes. This file
// builds the level node, the stage menu and the multiple-choice quiz.
#include "levels/level1/level1.h"

#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/root_nodes.h"
#include "progress/star_record.h"
#include "quiz/pieces.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int level = 1;
const std::string node_path = level1_path;
const std::string stage_path = level1_stage_path;
const std::string quiz_path = node_path + ".elctrol1Choosethecorrectanswer";
const std::string delay_path = quiz_path + ".ell1delaytimett";
const std::string lock_path = quiz_path + ".answerlock";
constexpr int questions = 10;
constexpr int end_frame = questions + 1;

// [SECTION] Stage menu

struct Activity {
    const char* button;
    const char* star_record;
    const char* title;
    const char* blurb;
};

constexpr Activity activities[] = {
    {"Multiplechoiceelcl1but", "multichoisstarl1", "Choose the answer", "10 questions"},
    {"Filltheblank1but", "filltheblankstar", "Fill in the blanks", "15 sentences"},
    {"Trueorfalse1but", "truefalsestar", "True or false", "20 statements"},
};

constexpr float card_w = 320, card_h = 330, card_y = 190;

ClipDefPtr activity_button(const Activity& a, int index) {
    art::Look l = ui::card({0, 0, card_w, card_h});
    art::Item band = ui::rect_item({0, 0, card_w, 110}, ui::accent(level), 24);
    art::Item band_fill = ui::rect_item({0, 60, card_w, 50}, ui::accent(level));
    l.items.push_back(band);
    l.items.push_back(band_fill);
    const ui::Icon icons[] = {ui::Icon::Check, ui::Icon::Play, ui::Icon::Cross};
    l = ui::join(l, ui::round_button(icons[index], card_w / 2, 56, 38, ui::palette::card, ui::accent(level)));
    l = ui::join(l, ui::text({16, 130, card_w - 32, 60}, a.title, 32, 700));
    l = ui::join(l, ui::text({16, 192, card_w - 32, 40}, a.blurb, 24, 400, ui::palette::ink_soft));
    return ClipBuilder(a.button)
        .look(l)
        .area({0, 0, card_w, card_h})
        .child(a.star_record, star_record_clip(star_record_spec(a.star_record), card_w / 2, 280, 20))
        .build();
}

void open_quiz(Clip& c, const std::string& quiz) {
    at(c, quiz).show();
    at(c, quiz).go_to_and_stop(1);
}

ClipDefPtr stage_menu() {
    ClipBuilder b("levelstage");
    art::Look heading = ui::text({120, 96, 1040, 60}, "Redox basics", 40, 700, ui::palette::on_dark);
    heading = ui::join(
        heading, ui::text({120, 140, 1040, 40}, "Pick an activity. Three stars in each open the next level.",
                          24, 400, ui::Color::hex(0xD7E7EC)));
    for (auto& it : heading.items) it.hit = false;
    b.look(heading);
    for (int i = 0; i < 3; ++i)
        b.child(activities[i].button, activity_button(activities[i], i), 120 + i * (card_w + 40), card_y);
    b.child("Backbut3", ui::back_button_clip("Backbut3"), ui::layout::back.x, ui::layout::back.y);
    b.on(1, [](Clip& menu) {
        at(menu, quiz_path).hide();
        at(menu, node_path + ".l1trueorfalse").hide();
        at(menu, node_path + ".l1filltheblank").hide();
        below(menu, "Multiplechoiceelcl1but").arm_tap([](Clip& c) {
            request_connectivity_check(c);
            at(c, stage_path).hide();
            open_quiz(c, quiz_path);
            banner(c, "elcl1Multiplechoice");
            play_sound(c, "Choosethecorrectanswersound");
            click(c);
            at(c, "quiznumstar.quizNum10").go_to_and_stop(2);
            reset_counters(c);
            at(c, "quiznumstar.quizstar").go_to_and_stop(1);
        });
        below(menu, "Backbut3").arm_tap([](Clip& c) {
            request_connectivity_check(c);
            at(c, "LevelsElectrochemistry").show();
            at(c, node_path).hide();
            click(c);
            banner(c, "Electrochemistry");
        });
        below(menu, "Filltheblank1but").arm_tap([](Clip& c) {
            request_connectivity_check(c);
            open_quiz(c, node_path + ".l1filltheblank");
            click(c);
            play_sound(c, "writethesuitablesound");
            at(c, stage_path).hide();
            reset_counters(c);
            at(c, "quiznumstar.quizNum15").go_to_and_stop(2);
            banner(c, "elcl1filltheblank");
            at(c, "quiznumstar.quizstar").go_to_and_stop(1);
        });
        below(menu, "Trueorfalse1but").arm_tap([](Clip& c) {
            request_connectivity_check(c);
            open_quiz(c, node_path + ".l1trueorfalse");
            click(c);
            play_sound(c, "Trueorfalsesound");
            at(c, stage_path).hide();
            reset_counters(c);
            at(c, "quiznumstar.quizNum20").go_to_and_stop(2);
            banner(c, "elcl1trueorfalse");
            at(c, "quiznumstar.quizstar").go_to_and_stop(1);
            at(c, node_path + ".l1trueorfalse.l1tostar").go_to_and_stop(1);
        });
    });
    return b.build();
}

// [SECTION] Multiple-choice quiz

// Closing the quiz (back or end) also rests its advance delay, so a stale advance cannot move
// the next attempt on.
void rest_delay(Clip& c) {
    at(c, delay_path).go_to_and_stop(1);
}

void answer_correct(Clip& control) {
    Ref lock = at(control, lock_path);
    if (lock.frame() == 2) return;  // answered: wait for the next question
    lock.go_to_and_stop(2);
    at(control, delay_path).play();
    click(control);
    at(control, "answerRorW.correctanswer").play();
}

void answer_wrong(Clip& control) {
    if (at(control, lock_path).frame() == 2) return;
    at(control, "answerRorW.wronganswer").play();
    click(control);
}

void enter_question(Clip& quiz, int n) {
    if (n == 1) {
        quiz.stop();
        below(quiz, "backbut4").arm_tap([](Clip& c) {
            at(c, quiz_path).go_to_and_stop(1);
            at(c, quiz_path).hide();
            at(c, stage_path).show();
            for (const char* d : {"quiznumstar.quizNum10", "quiznumstar.quizNum15", "quiznumstar.quizNum20"})
                at(c, d).go_to_and_stop(1);
            banner(c, "level1");
            request_connectivity_check(c);
            rest_delay(c);
        });
    }
    below(quiz, "answerlock").go_to_and_stop(1);
    below(quiz, "correct").arm_tap(answer_correct);
    below(quiz, "wrong").arm_tap(answer_wrong);
    below(quiz, "wrong2").arm_tap(answer_wrong);
    if (n >= 2) at(quiz, "quiznumstar.quizNum10").next_frame();
    if (n == 4 || n == 7 || n == 10)
        award_star(quiz, stage_path + ".Multiplechoiceelcl1but.multichoisstarl1",
                   n == 4   ? 1
                   : n == 7 ? 2
                            : 3);
}

void end_quiz(Clip& quiz) {
    quiz.go_to_and_stop(1);
    quiz.hide();
    at(quiz, stage_path).show();
    at(quiz, "quiznumstar.quizNum10").go_to_and_stop(1);
    at(quiz, "quiznumstar.quizstar").go_to_and_stop(1);
    rest_delay(quiz);
}

art::Look question_look(const content::MultipleChoiceQuestion& q) {
    art::Look l = ui::card({200, 96, 960, 170});
    l = ui::join(l, ui::text({232, 104, 896, 154}, std::string(q.text), 32, 700));
    for (auto& it : l.items) it.hit = false;
    return l;
}

}  // namespace

ClipDefPtr multiple_choice_quiz_node() {
    const auto& bank = content::level1_multiple_choice();
    ClipBuilder b("elctrol1Choosethecorrectanswer", end_frame);
    b.child("backbut4", ui::back_button_clip("backbut4"), ui::layout::back.x, ui::layout::back.y,
            FrameSet(1, questions));
    b.child("ell1delaytimett",
            advance_delay("ell1delaytimett", 24, [](Clip& d) { at(d, quiz_path).next_frame(); }));
    b.child("answerlock", ClipBuilder("answerlock", 2).rests().build());
    for (int n = 1; n <= questions; ++n) {
        const content::MultipleChoiceQuestion& q = bank[static_cast<size_t>(n - 1)];
        b.look(n, n, question_look(q));
        int wrongs = 0;
        for (int a = 0; a < 3; ++a) {
            ui::Rect r{280, 300 + a * 112.f, 720, 92};
            const char* name = a == q.correct ? "correct" : (wrongs++ == 0 ? "wrong" : "wrong2");
            b.child(name,
                    ui::button_clip(name, r, std::string(q.answers[static_cast<size_t>(a)]),
                                    ui::ButtonStyle::Answer, level),
                    0, 0, FrameSet(n));
        }
        b.on(n, [n](Clip& quiz) { enter_question(quiz, n); });
    }
    b.on(end_frame, end_quiz);
    return b.build();
}

ClipDefPtr level1_node() {
    return ClipBuilder("levelsdataelectrochemistry")
        .look(ui::background(level))
        .child("levelstage", stage_menu())
        .child("elctrol1Choosethecorrectanswer", multiple_choice_quiz_node())
        .child("l1filltheblank", fill_blank_quiz_node())
        .child("l1trueorfalse", true_false_quiz_node())
        .build();
}

}  // namespace rq
