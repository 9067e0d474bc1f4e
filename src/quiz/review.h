// The review of one play: every activity keeps the wrong answers of its play (the question, the
// answer given, the right answer and why it is right), and the review card lists them, a few to a
// page. Nothing of it is stored or counted: an opening starts a new play with an empty list.
//
//   review::note_wrong(quiz, {.question = q.text, .given = q.answers[1], .right = q.answers[0],
//                             .explanation = q.explanation});
//   review::open(control);  // the results card's "Review"
#pragma once

#include <string_view>

#include "runtime/stage.h"

namespace rq::review {

inline constexpr const char* path = "review";  // a child of the root scene
inline constexpr int rows_per_page = 3;

struct Entry {
    std::string_view question;
    std::string_view given;  // the answer tapped, or where a piece was dropped
    std::string_view right;
    std::string_view explanation;
};

ClipDefPtr card_node();  // the card, named "review"

// An activity opens: its play starts with no wrong answers, and a card still up goes.
void note_start(Clip& from);
// A wrong answer of this play; the same answer to the same question again adds nothing.
void note_wrong(Clip& from, const Entry& e);
// The wrong answers this play keeps.
int wrong_count(Clip& from);
// Show the card at its first page, listing this play's wrong answers.
void open(Clip& from);
void close(Clip& from);

}  // namespace rq::review
