// Lays out a fill-in-the-blank sentence as a paragraph of words and blank slots, so that each
// word and each blank can be drawn in its own colour. The core cannot measure text, so widths come
// from the advance widths of Noto Sans; every box is a little wider than its text and the renderer
// shrinks a run that would still not fit, so nothing overlaps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "runtime/art.h"

namespace rq::level1 {

// Where a sentence stands on its card: above the room for a wrong word's misconception line.
inline constexpr art::Rect sentence_area{160, 134, 960, 332};

// Estimated width of `text` on one line, in px, at `size` px (weight 400 or 700).
float text_width(std::string_view text, float size, int weight = 400);

struct SentencePiece {
    enum class Kind { Word, Blank };
    Kind kind = Kind::Word;
    std::string text;  // the word, punctuation attached; empty for a blank
    int segment = 0;   // words: index of the text between blanks they belong to
    int blank = -1;    // blanks: 0-based index
    bool space_before = false;
    art::Rect box;  // a word's text box, or a blank's slot
    int line = 0;
};

struct SentenceLayout {
    float size = 0;         // font size of the words
    float line_height = 0;  // distance between baselines
    int lines = 0;
    bool fits = false;  // the paragraph stands inside the area at `size`
    std::vector<SentencePiece> pieces;
};

// The largest size from max_size down to min_size (whole px) at which the sentence fits `area`,
// or min_size with fits == false. The layout is the same at every step of the sentence: each slot
// is wide enough for either of its two words in bold, so the words never move as blanks fill.
SentenceLayout layout_sentence(const content::Sentence& sentence, art::Rect area, float max_size = 34,
                               float min_size = 30);

}  // namespace rq::level1
