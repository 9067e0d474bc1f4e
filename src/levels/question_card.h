// The looks that question quizzes share: the card a question or statement stands on, and the
// "True" and "False" answer controls of a statement.
#pragma once

#include <string>
#include <string_view>

#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::levels {

// The card a multiple-choice question stands on, over its answers.
inline constexpr ui::Rect question_box{200, 96, 960, 170};

// A question or statement on a white card, drawing only. With a line `over` it in the level's accent
// (dark enough to read), the text stands larger under that line; without, it fills the card.
struct QuestionCard {
    ui::Rect box = question_box;
    std::string_view text;
    std::string_view over{};
    int level = 0;  // the line's accent
};
art::Look question_card(const QuestionCard& card);

// The answer control `name` of a statement, reading "True" (always on the left) or "False".
ClipDefPtr true_false_control(const std::string& name, bool says_true, int level);

// A statement's two controls on `frame` of the quiz being built: "correct" reads "True" exactly
// when the statement is true.
void true_false_controls(ClipBuilder& quiz, int frame, bool is_true, int level);

}  // namespace rq::levels
