/*
 * Lays out a fill-in sentence as boxes for its words and blanks, wrapped into centred lines at the
 * largest tried size whose lines fit the area's height. The sentence is split into pieces once,
 * then placed again for each size tried, overwriting the boxes of the attempt before. Widths are
 * estimated from tables of character advances, so no renderer is needed. Until a size is accepted,
 * the boxes' y counts from the first line; the last step moves them into the area.
 */
#include "levels/level1/sentence_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rq::level1 {

namespace {

// Advance widths of Noto Sans, in thousandths of the font size, for the characters 32 to 126.
constexpr std::uint16_t regular[95] = {
    260, 269, 408, 646, 572, 831, 732, 225, 300, 300, 551, 572, 268, 322, 268, 372, 572, 572, 572,
    572, 572, 572, 572, 572, 572, 572, 268, 268, 572, 572, 572, 434, 899, 639, 650, 632, 730, 556,
    519, 728, 741, 339, 273, 619, 524, 907, 760, 781, 605, 781, 622, 549, 556, 731, 600, 930, 586,
    566, 572, 329, 372, 329, 572, 444, 281, 561, 615, 480, 615, 564, 344, 615, 618, 258, 258, 534,
    258, 935, 618, 605, 615, 615, 413, 479, 361, 618, 508, 786, 529, 510, 470, 380, 551, 380, 572};
// Indexed like the regular table, by code minus 32: 'A' (65) is entry 33, 690 here and 639 there.
constexpr std::uint16_t bold[95] = {
    260, 286, 472, 646, 572, 901, 750, 266, 339, 339, 545, 572, 285, 322, 285, 413, 572, 572, 572,
    572, 572, 572, 572, 572, 572, 572, 285, 285, 572, 572, 572, 477, 897, 690, 672, 637, 740, 560,
    549, 724, 765, 389, 331, 664, 565, 943, 813, 796, 628, 796, 660, 551, 579, 756, 650, 967, 667,
    624, 579, 331, 413, 331, 572, 411, 362, 604, 633, 514, 633, 591, 387, 633, 657, 305, 305, 620,
    305, 982, 657, 619, 633, 633, 454, 497, 434, 657, 569, 856, 578, 569, 488, 394, 551, 394, 572};

struct Wide {
    char32_t code;
    std::uint16_t regular, bold;
};

// The symbols that chemistry texts use beyond ASCII.
constexpr Wide wide[] = {
    {U'°', 428, 428}, {U'²', 350, 379}, {U'³', 350, 379},      {U'⁺', 338, 359}, {U'⁻', 338, 359},
    {U'→', 838, 838}, {U'–', 500, 500}, {U'—', 1000, 1000},    {U'’', 175, 217}, {U'“', 359, 445},
    {U'”', 359, 445}, {U'é', 564, 591}, {U'×', 572, 572},      {U'…', 791, 855}, {U'₂', 350, 379},
    {U'₃', 350, 379}, {U'₄', 350, 379}, {U'\u00A0', 260, 260},  // a no-break space, as wide as a space
};
constexpr std::uint16_t unknown = 620;  // wider than most letters, so a guess errs on the safe side

// Decodes the UTF-8 character at i and moves i past it; i must be inside the text. For é, bytes C3
// A9, one byte follows, the lead keeps 3, and 3 * 64 + 0x29 gives 0xE9.
char32_t next_code(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t code = c & (0x3F >> extra);
    // The size check ends a sequence cut off by the end of the text without reading past it.
    for (int k = 0; k < extra && i < s.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return code;
}

// Weights from 600 up use the bold widths. Control characters are in neither table, so they get
// the unknown width.
std::uint16_t advance(char32_t code, int weight) {
    if (code >= 32 && code < 127) return (weight >= 600 ? bold : regular)[code - 32];
    for (const Wide& w : wide)
        if (w.code == code) return weight >= 600 ? w.bold : w.regular;
    return unknown;
}

constexpr bool is_space(char c) {
    return c == ' ' || c == '\n' || c == '\t';
}

// The words and blanks in reading order, without boxes.
std::vector<SentencePiece> pieces_of(const content::Sentence& s) {
    std::vector<SentencePiece> out;
    // Kept across segments, so a space ending one text marks the blank after it, while a full stop
    // right after a blank stays attached to it.
    bool space_pending = false;
    auto add_words = [&](std::string_view text, int segment) {
        size_t i = 0;
        while (i < text.size()) {
            if (is_space(text[i])) {
                space_pending = true;
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && !is_space(text[end])) ++end;
            SentencePiece p;
            p.text = std::string(text.substr(i, end - i));
            p.segment = segment;
            p.space_before = space_pending && !out.empty();
            out.push_back(std::move(p));
            space_pending = false;
            i = end;
        }
    };
    // Text b comes before blank b, so the loop runs once more than there are blanks, for the text
    // after the last one.
    for (size_t b = 0; b <= s.blanks.size(); ++b) {
        if (b < s.texts.size()) add_words(s.texts[b], static_cast<int>(b));
        if (b == s.blanks.size()) break;
        SentencePiece p;
        p.kind = SentencePiece::Kind::Blank;
        p.blank = static_cast<int>(b);
        p.segment = static_cast<int>(b);
        p.space_before = space_pending && !out.empty();
        out.push_back(std::move(p));
        space_pending = false;
    }
    return out;
}

float piece_width(const content::Sentence& s, const SentencePiece& p, float size) {
    if (p.kind == SentencePiece::Kind::Word) return text_width(p.text, size, 400);
    const content::Blank& b = s.blanks[static_cast<size_t>(p.blank)];
    // Measured in bold, as a filled word is drawn, and by the wider of the two choices, so the
    // slot keeps its width whichever word is right. At size 30 a 40 wide word needs 61 with
    // padding, and the minimum of 66 wins.
    float word = std::max(text_width(b.right, size, 700), text_width(b.wrong, size, 700));
    return std::max(word + 0.7f * size, 2.2f * size);
}

// Places the pieces at `size`; returns the number of lines.
int place(const content::Sentence& s, std::vector<SentencePiece>& pieces, art::Rect area, float size,
          float line_h) {
    const float space = text_width(" ", size);
    const float right = area.x + area.w;
    float x = area.x;
    int line = 0;
    bool line_start = true;
    for (size_t i = 0; i < pieces.size();) {
        // A unit is a piece and whatever follows it without a space (a blank and its full stop).
        size_t end = i + 1;
        float unit = piece_width(s, pieces[i], size);
        while (end < pieces.size() && !pieces[end].space_before) unit += piece_width(s, pieces[end++], size);
        float gap = !line_start && pieces[i].space_before ? space : 0;
        // The first unit never wraps, so one wider than the area leaves no empty line above it; it
        // runs past the right edge instead.
        if (!line_start && x + gap + unit > right) {
            ++line;
            x = area.x;
            gap = 0;
        }
        x += gap;
        for (size_t k = i; k < end; ++k) {
            float w = piece_width(s, pieces[k], size);
            // Here y counts from the first line; layout_sentence adds the top once the size is
            // settled.
            pieces[k].box = {x, line * line_h, w, line_h};
            pieces[k].line = line;
            x += w;
        }
        line_start = false;
        i = end;
    }
    return pieces.empty() ? 0 : line + 1;
}

}  // namespace

// Sums whole thousandths and scales once at the end: a regular "A" at size 20 is 639 * 20 / 1000 =
// 12.78.
float text_width(std::string_view text, float size, int weight) {
    std::uint32_t total = 0;
    for (size_t i = 0; i < text.size();) total += advance(next_code(text, i), weight);
    return static_cast<float>(total) * size / 1000.f;
}

SentenceLayout layout_sentence(const content::Sentence& sentence, art::Rect area, float max_size,
                               float min_size) {
    SentenceLayout out;
    out.pieces = pieces_of(sentence);
    for (float size = max_size;; size -= 1) {
        // Sizes drop by 1 and the last is clamped to the minimum: from 30 down to 27.5 it tries
        // 30, 29, 28, 27.5. The minimum is accepted even when too tall, which ends the loop and
        // leaves fits false.
        bool last = size <= min_size;
        if (last) size = min_size;
        float line_h = std::round(size * 1.55f);
        int lines = place(sentence, out.pieces, area, size, line_h);
        if (lines * line_h <= area.h || last) {
            out.size = size;
            out.line_height = line_h;
            out.lines = lines;
            out.fits = lines * line_h <= area.h;
            // Centres the lines vertically: 3 lines of 40 in a height of 200 start 40 down. Text
            // that is too tall starts at the area's top and overflows below.
            float top = area.y + std::max(0.f, (area.h - lines * line_h) / 2);
            for (SentencePiece& p : out.pieces) p.box.y += top;
            return out;
        }
    }
}

}  // namespace rq::level1
