#include "levels/question_card.h"

#include "content/content.h"

namespace rq::levels {

namespace {

constexpr float answers_y = 480;
constexpr ui::Rect true_box{230, answers_y, 380, 120};
constexpr ui::Rect false_box{670, answers_y, 380, 120};

}  // namespace

art::Look question_card(ui::Rect box, const std::string& over, const std::string& text, int level,
                        float over_size) {
    art::Look l = ui::card(box);
    l = ui::join(
        l, ui::text({box.x + 40, box.y + 26, box.w - 80, 36}, over, over_size, 700, ui::accent_face(level)));
    l = ui::join(
        l, ui::text({box.x + 48, box.y + 72, box.w - 96, box.h - 100}, text, 38, 700, ui::palette::ink));
    for (auto& it : l.items) it.hit = false;
    return l;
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
