#include "levels/question_card.h"

#include "content/content.h"

namespace rq::levels {

namespace {

constexpr float answers_y = 480;
constexpr ui::Rect true_box{230, answers_y, 380, 120};
constexpr ui::Rect false_box{670, answers_y, 380, 120};

}  // namespace

art::Look question_card(const QuestionCard& card) {
    const ui::Rect box = card.box;
    art::Look l = ui::card(box);
    if (card.over.empty()) {
        l = ui::join(
            l, ui::text({box.x + 32, box.y + 8, box.w - 64, box.h - 16}, std::string(card.text), 32, 700));
    } else {
        l = ui::join(l, ui::text({box.x + 40, box.y + 26, box.w - 80, 36}, std::string(card.over), 26, 700,
                                 ui::accent_face(card.level)));
        l = ui::join(l, ui::text({box.x + 48, box.y + 72, box.w - 96, box.h - 100}, std::string(card.text),
                                 38, 700, ui::palette::ink));
    }
    return ui::decor(std::move(l));
}

ClipDefPtr true_false_control(const std::string& name, bool says_true, int level) {
    const ui::Rect r = says_true ? true_box : false_box;
    const auto& says = content::texts::question_card();
    const std::string answer(says_true ? says.true_answer : says.false_answer);
    art::Look l = ui::button(r, answer, ui::ButtonStyle::Answer, level);
    l = ui::join(l,
                 ui::round_button(says_true ? ui::Icon::Check : ui::Icon::Cross, r.x + 64, r.cy(), 34,
                                  says_true ? ui::palette::correct : ui::palette::wrong, ui::palette::card));
    ClipBuilder b(name);
    b.look(1, 1, l).area(r);
    ui::add_answer_feedback(b, r, answer);
    return b.build();
}

void true_false_controls(ClipBuilder& quiz, int frame, bool is_true, int level) {
    quiz.child("correct", true_false_control("correct", is_true, level), 0, 0, FrameSet(frame));
    quiz.child("wrong", true_false_control("wrong", !is_true, level), 0, 0, FrameSet(frame));
}

}  // namespace rq::levels
