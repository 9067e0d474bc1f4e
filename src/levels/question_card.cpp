#include "levels/question_card.h"

namespace rq::levels {

namespace {

constexpr float answers_y = 480;
constexpr ui::Rect true_box{230, answers_y, 380, 120};
constexpr ui::Rect false_box{670, answers_y, 380, 120};
constexpr float misconception_room = 92;  // two lines of 24 and the band's margins

}  // namespace

art::Look question_card(ui::Rect box, const std::string& over, const std::string& text, int level,
                        float over_size, bool leaves_room_for_misconception) {
    const float room = leaves_room_for_misconception ? misconception_room : 0;
    art::Look l = ui::card(box);
    l = ui::join(
        l, ui::text({box.x + 40, box.y + 26, box.w - 80, 36}, over, over_size, 700, ui::accent_face(level)));
    l = ui::join(l, ui::text({box.x + 48, box.y + 72, box.w - 96, box.h - 100 - room}, text, 38, 700,
                             ui::palette::ink));
    for (auto& it : l.items) it.hit = false;
    return l;
}

ui::Rect misconception_box(ui::Rect card) {
    return {card.x + 24, card.y + card.h - misconception_room - 8, card.w - 48, misconception_room - 8};
}

ClipDefPtr true_false_control(const std::string& name, bool says_true, int level) {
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

void true_false_controls(ClipBuilder& quiz, int frame, bool is_true, int level) {
    quiz.child("correct", true_false_control("correct", is_true, level), 0, 0, FrameSet(frame));
    quiz.child("wrong", true_false_control("wrong", !is_true, level), 0, 0, FrameSet(frame));
}

std::vector<kit::Teaching> statement_teaching(const std::vector<content::TrueFalse>& bank) {
    std::vector<kit::Teaching> t;
    for (const content::TrueFalse& s : bank)
        t.push_back(kit::statement_teaching(s.text, s.is_true, s.explanation, s.misconception));
    return t;
}

}  // namespace rq::levels
