// The looks that question quizzes share: the card a question or statement stands on, and the
// "True" and "False" answer controls of a statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "quiz/activity.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::levels {

// The card a multiple-choice question stands on, over its answers: the question at its top, the
// misconception line under a wrong answer at its foot (kit::misconception_under_question).
inline constexpr ui::Rect question_box{200, 96, 960, 206};

// A question or statement on a white card, drawing only. With a line `over` it in the level's accent
// (dark enough to read), the text stands larger under that line, and the card may keep its foot
// for a wrong answer's misconception line (`misconception_box`); without, the question takes the
// card's top.
struct QuestionCard {
    ui::Rect box = question_box;
    std::string_view text;
    std::string_view over{};
    int level = 0;  // the line's accent
    bool leaves_room_for_misconception = false;
};
art::Look question_card(const QuestionCard& card);
// Where a card with a line over its question and room left at its foot shows a wrong answer's
// misconception line.
ui::Rect misconception_box(ui::Rect card);

// The answer control `name` of a statement, reading "True" (always on the left) or "False".
ClipDefPtr true_false_control(const std::string& name, bool says_true, int level);

// A statement's two controls on `frame` of the quiz being built: "correct" reads "True" exactly
// when the statement is true.
void true_false_controls(ClipBuilder& quiz, int frame, bool is_true, int level);

// What each statement of a true-or-false bank teaches, in order.
std::vector<kit::Teaching> statement_teaching(const std::vector<content::TrueFalse>& bank);

// What each question of a multiple-choice or two-answer bank teaches, in order.
template <class Question>
std::vector<kit::Teaching> question_teaching(const std::vector<Question>& bank) {
    std::vector<kit::Teaching> t;
    for (const Question& q : bank)
        t.push_back(kit::teaching(q.text, {q.answers.begin(), q.answers.end()}, q.correct, q.explanation,
                                  {q.misconceptions.begin(), q.misconceptions.end()}));
    return t;
}

}  // namespace rq::levels
