/*
 * Draws the card of a question or statement and builds the two answer controls of a true-or-false
 * frame. The card and its misconception box are worked out separately from the same rectangle and
 * share misconception_room, so the text and the line below it stay apart. The answers stand at
 * fixed places on the stage, whatever card is used.
 */
#include "levels/question_card.h"

#include "content/content.h"

namespace rq::levels {

namespace {

constexpr float answers_y = 480;
constexpr ui::Rect true_box{230, answers_y, 380, 120};
constexpr ui::Rect false_box{670, answers_y, 380, 120};
constexpr float misconception_room = 92;  // two lines of 24 and the band's margins
constexpr float question_h = 104;         // a question of two lines of 32 at the top of its card

}  // namespace

art::Look question_card(const QuestionCard& card) {
    const ui::Rect box = card.box;
    art::Look l = ui::card(box);
    if (card.over.empty()) {
        l = ui::join(
            l, ui::text({box.x + 32, box.y + 4, box.w - 64, question_h}, std::string(card.text), 32, 700));
    } else {
        // Room is kept only in this branch; a card without a line over it ignores the flag.
        const float room = card.leaves_room_for_misconception ? misconception_room : 0;
        l = ui::join(l, ui::text({box.x + 40, box.y + 26, box.w - 80, 36}, std::string(card.over), 26, 700,
                                 ui::accent_face(card.level)));
        // For the timed quiz's card, 296 high with room kept, the text gets 296 - 100 - 92 = 104
        // and runs from y 238 to 342.
        l = ui::join(l, ui::text({box.x + 48, box.y + 72, box.w - 96, box.h - 100 - room},
                                 std::string(card.text), 38, 700, ui::palette::ink));
    }
    return ui::decor(std::move(l));
}

// With that same card the box runs from y 362 to 446, 20 below the text and 16 above the card's
// foot.
ui::Rect misconception_box(ui::Rect card) {
    return {card.x + 24, card.y + card.h - misconception_room - 8, card.w - 48, misconception_room - 8};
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

// The word fixes the side, and the truth fixes the name: for a false statement "correct" reads
// "False" on the right and "wrong" reads "True" on the left. Both exist on this one frame only, so
// each frame needs its own call.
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
