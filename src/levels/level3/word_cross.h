// The level 3 word-cross puzzle elcl3Wordcrossqiz: ten words with stars at the 3rd, 6th and 9th
// hit, a skip control from word 2 on, and for word 1 an answer clip that shows where it goes.
#pragma once

#include "runtime/stage.h"

namespace rq::level3 {

// The puzzle node, a child of level3dataelectrochemistry; it starts hidden.
ClipDefPtr word_cross_quiz_node();

// The opening from the word-cross card of elcl3stage.
void open_word_cross(Clip& from);

}  // namespace rq::level3
