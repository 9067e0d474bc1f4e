#pragma once
// The game's texts: question banks, intro captions and every screen's texts from content/,
// checked and compiled into the program by tools/content_gen at build time. Nothing here reads a
// file.
//
// Every string_view points into static storage and stays valid for the whole run. Texts are
// UTF-8 and may hold superscripts and symbols such as "Cu²⁺" or "E°".
//
// Every item teaches as well as tests: an `explanation` of its right answer, and for each wrong
// answer a `misconception` line, why a student might pick it and why it is wrong. Each is at most
// two lines of a question card.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Each screen's texts, content/*.texts.json: texts::NAME() for `--texts NAME FILE` in
// cmake/content.cmake, its fields named as the file's keys.
#include "content/texts.h"

namespace rq::content {

// [SECTION] Languages
//
// Every text and bank below comes from the pack of the language chosen now (content/<code>/);
// a partial pack gives the English texts wherever it has none. Choose before building what shows
// the texts: what was built keeps the texts it was built with.
struct Language {
    std::string_view code;  // as stored: "en", "es", "ar"
    std::string_view name;  // in the language itself: "English", "Español", "العربية"
    bool right_to_left;
};

// The packs built into the game, English first.
std::span<const Language> languages();
// Texts come from this pack from now on. An unknown code chooses English; returns whether the
// code named a pack.
bool set_language(std::string_view code);
const Language& language();
// The pack for a list of preferred languages, best first, such as "es-MX" or "pt_BR.UTF-8" (only
// the language part counts): the first that has a pack; English when none has.
std::string_view best_language(std::initializer_list<std::string_view> preferred);

namespace detail {
std::size_t language_index();  // into languages()
}

// A text with its placeholders filled: fill("Piece {n} of {count}", {{"n", "2"}, {"count", "7"}}).
// Every placeholder of the text must be given.
struct Value {
    std::string_view name;
    std::string value;
};
std::string fill(std::string_view text, std::initializer_list<Value> values);

// The misconception line of answer `answer` of a question whose lines stand for its wrong answers
// in order; empty for the right answer or an index outside the answers.
template <std::size_t Answers>
std::string_view misconception_of(const std::array<std::string_view, Answers - 1>& lines, int correct,
                                  int answer) {
    if (answer == correct || answer < 0 || answer >= static_cast<int>(Answers)) return {};
    return lines[static_cast<std::size_t>(answer < correct ? answer : answer - 1)];
}

struct MultipleChoiceQuestion {
    std::string_view text;
    std::array<std::string_view, 3> answers;
    int correct;  // index into answers
    std::string_view explanation;
    std::array<std::string_view, 2> misconceptions;  // of the wrong answers, in the order they stand

    std::string_view misconception(int answer) const {
        return misconception_of<3>(misconceptions, correct, answer);
    }
};

struct TrueFalse {
    std::string_view text;
    bool is_true;
    std::string_view explanation;
    std::string_view misconception;  // the thinking behind the wrong verdict
};

// Where a blank's right word stands of its two choices.
enum class Side { left, right };

// One blank of a fill-in-the-blank sentence: the word that belongs there and a plausible wrong one.
struct Blank {
    std::string_view right, wrong;
    std::string_view explanation;
    std::string_view misconception;  // of the wrong word
    Side side = Side::left;          // of the right word
};

// A sentence whose blanks are filled in order. texts[i] is the text before blank i and
// texts.back() the text after the last blank, so texts.size() == blanks.size() + 1.
struct Sentence {
    std::vector<std::string_view> texts;
    std::vector<Blank> blanks;

    std::size_t blank_count() const { return blanks.size(); }

    // The sentence as shown at a step: blanks [0, filled) hold their right words, the others show
    // `gap`. filled == blank_count() gives the completed sentence; larger values are clamped.
    std::string shown(std::size_t filled, std::string_view gap = "____") const;
    std::string completed() const { return shown(blanks.size()); }
};

// One caption card of an animated intro, in playing order.
struct IntroScene {
    std::string_view title;
    std::string_view caption;
    double seconds;
    int frames;  // seconds at ticks_per_second frames a second, rounded
};

// A fact of the house ads' full-screen cards. `cell` facts are about the Daniell cell that the
// video card shows; there is at least one.
struct HouseFact {
    std::string_view symbol;  // on the card's tile, as on a periodic table ("Zn", "e⁻")
    std::string_view title;
    std::string_view text;
    bool cell;
};

// A one-line tip of the house ads' banner.
struct HouseTip {
    std::string_view symbol;
    std::string_view text;
};

// A question of two answers.
struct TwoAnswerQuestion {
    std::string_view text;
    std::array<std::string_view, 2> answers;
    int correct;  // index into answers
    std::string_view explanation;
    std::array<std::string_view, 1> misconceptions;  // of the wrong answer

    std::string_view misconception(int answer) const {
        return misconception_of<2>(misconceptions, correct, answer);
    }
};

// Statements judged against a countdown, with its length and each correct answer's wind-back in
// ticks of the frame clock.
struct TimedTrueFalseBank {
    std::vector<TrueFalse> statements;
    int countdown_ticks = 0;
    int wind_back_ticks = 0;
};

// A word of a word-cross puzzle: capital letters, laid from (row, col) across or down.
struct CrossWord {
    std::string_view word;
    std::string_view clue;
    int row, col;
    bool across;
    std::string_view explanation;
};

// A word-cross grid whose crossing letters agree and whose every word crosses another.
struct WordCross {
    int rows = 0, cols = 0;
    std::vector<CrossWord> words;
};

// Level 4's hydrogen electrode: the steps that build it, the metals measured against it (in the
// order of the file), the E° ladder and the check questions. Every potential is written with its
// sign, a no-break space and its unit ("−0.76 V"), and `reading` is `potential` so written.
struct ElectrodePiece {
    std::string_view piece;  // its name, for screen readers
    std::string_view label;  // under it in the tray
    std::string_view title, text;
};
struct MeasuredMetal {
    std::string_view symbol, name, couple, solution, half_equation;
    double potential;  // E°, volts
    std::string_view reading;
    std::string_view title, text;
    std::string_view wrong_side;  // why a rung on the other side of 0.00 V is wrong
    std::string_view wrong_rung;  // why another rung on its own side is wrong
};
struct LadderTick {
    double potential;  // volts
    std::string_view reading;
};
struct HydrogenElectrode {
    struct {
        std::string_view title, text, button;
    } start;
    std::array<ElectrodePiece, 3> build;  // the acid, the platinum electrode, the hydrogen supply
    struct {
        std::string_view title, text, zero, temperature, pressure, button;
    } built;
    struct {
        std::string_view title, text, stand, tray, bridge, meter;
    } measure;
    std::vector<MeasuredMetal> metals;
    struct {
        std::string_view title, axis, hydrogen;
        std::vector<LadderTick> ticks;  // from the top of the scale down, through 0.0 V
        std::string_view rung, place, taken, done_title, done_text, button;
    } ladder;
    std::string_view check_over;
    std::vector<TwoAnswerQuestion> questions;
};
const HydrogenElectrode& hydrogen_electrode();

// Banks named in cmake/content.cmake (--two-answer, --timed-true-false, --word-cross); an unknown
// name gives an empty bank.
const std::vector<TwoAnswerQuestion>& two_answer_bank(std::string_view name);
const TimedTrueFalseBank& timed_true_false_bank(std::string_view name);
const WordCross& word_cross_bank(std::string_view name);

// Level 1: ten questions of three answers each.
const std::vector<MultipleChoiceQuestion>& level1_multiple_choice();

// Level 1: twenty statements, between 8 and 12 of them true.
const std::vector<TrueFalse>& level1_true_false();

// Level 1: fifteen sentences of 11, 9, 5, 7, 7, 11, 14, 12, 8, 9, 11, 13, 18, 4 and 8 blanks.
const std::vector<Sentence>& level1_fill_blank();

// The physical-chemistry intro: its caption cards and the text its narration speaks.
const std::vector<IntroScene>& physical_chemistry_intro();
std::string_view physical_chemistry_narration();

// The house ads: the facts of their cards, the tips of their banner (neither empty).
const std::vector<HouseFact>& house_facts();
const std::vector<HouseTip>& house_tips();

}  // namespace rq::content
