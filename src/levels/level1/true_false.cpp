// Level 1 true-or-false quiz l1trueorfalse: twenty statements, one per frame, each answered by a
// tap on "True" or "False"; any answer moves on after the advance delay. Frame 21 closes the quiz.
#include <cassert>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "levels/level1/level1.h"
#include "ui/ui.h"

namespace rq::level1 {

namespace {

constexpr int questions = 20;

constexpr ui::Rect card_box{160, 104, 960, 330};
constexpr ui::Rect true_box{230, 480, 380, 120};   // "True" always on the left,
constexpr ui::Rect false_box{670, 480, 380, 120};  // "False" on the right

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
    ClipBuilder b(name);
    b.look(1, 1, l).area(r);
    ui::add_answer_feedback(b, r, says_true ? "True" : "False");
    return b.build();
}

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
    });
    for (int k = 1; k <= questions; ++k) {
        const content::TrueFalse& s = bank[static_cast<size_t>(k - 1)];
        b.look(k, k, statement_look(s));
        // The correct control reads "True" exactly when the statement is true.
        b.child("correct", answer_control("correct", s.is_true), 0, 0, FrameSet(k));
        b.child("wrong", answer_control("wrong", !s.is_true), 0, 0, FrameSet(k));
    }
    return b.build();
}

}  // namespace rq::level1
