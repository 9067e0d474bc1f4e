// The looks that question quizzes share: the card a question or statement stands on, and the
// "True" and "False" answer controls of a statement.
#pragma once

#include <string>
#include <vector>

#include "content/content.h"
#include "quiz/activity.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::levels {

// A white card with a line in the level's accent (dark enough to read) over the question, drawing
// only.
art::Look question_card(ui::Rect box, const std::string& over, const std::string& text, int level,
                        float over_size = 26, bool leaves_room_for_misconception = false);
// Where a card that leaves room for it shows a wrong answer's misconception line: at its foot.
ui::Rect misconception_box(ui::Rect card);

// The answer control `name` of a statement, reading "True" (always on the left) or "False".
ClipDefPtr true_false_control(const std::string& name, bool says_true, int level);

// A statement's two controls on `frame` of the quiz being built: "correct" reads "True" exactly
// when the statement is true.
void true_false_controls(ClipBuilder& quiz, int frame, bool is_true, int level);

// What each statement of a true-or-false bank teaches, in order.
std::vector<kit::Teaching> statement_teaching(const std::vector<content::TrueFalse>& bank);

}  // namespace rq::levels
