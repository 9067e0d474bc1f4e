// The looks that question quizzes share: the card a question or statement stands on, and the
// "True" and "False" answer controls of a statement.
#pragma once

#include <string>

#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::levels {

// A white card with a line in the level's accent (dark enough to read) over the question, drawing
// only.
art::Look question_card(ui::Rect box, const std::string& over, const std::string& text, int level,
                        float over_size = 26);

// The answer control `name` of a statement, reading "True" (always on the left) or "False".
ClipDefPtr true_false_control(const std::string& name, bool says_true, int level);

// A statement's two controls on `frame` of the quiz being built: "correct" reads "True" exactly
// when the statement is true.
void true_false_controls(ClipBuilder& quiz, int frame, bool is_true, int level);

}  // namespace rq::levels
