// content_gen: checks the game's content files and writes them out as C++ data for
// src/content/content.h, so the game carries its texts inside the program.
//
//   content_gen --multiple-choice FILE --true-false FILE --fill-blank FILE
//               --intro FILE --narration FILE --house-ads FILE --hydrogen-electrode FILE
//               --output FILE.cpp
//               [--two-answer|--timed-true-false|--word-cross NAME FILE]...
//               [--texts NAME FILE]... [--header FILE.h] [--characters FILE]
//
// Every problem is reported as "FILE: ITEM: REASON" on standard error and fails the run
// (exit 1) without touching the output; a bad command line exits 2.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/units.h"

namespace {

using nlohmann::json;

// What the game expects of each bank.
constexpr std::size_t kQuestions = 10;
// Besides being the size expected of the level 1 bank, this is the base of the shares kMinTrue and
// kMaxTrue: read_true_false scales both limits by it for a bank of another size.
constexpr std::size_t kStatements = 20;
// Out of kStatements, so 8 of 20 and 12 of 20 give the shares 40 and 60 %. A change to kStatements
// alone would shift those shares for the timed banks too.
constexpr std::size_t kMinTrue = 8, kMaxTrue = 12;
// Entry i is the number of blanks that sentence i + 1 must hold, so the order matters as much as
// the values. The length of the table also sets how many sentences the bank must have.
constexpr std::size_t kBlankCounts[] = {11, 9, 5, 7, 7, 11, 14, 12, 8, 9, 11, 13, 18, 4, 8};
// Taken from the table, 15 here, so the number of sentences and the list of blank counts cannot
// disagree.
constexpr std::size_t kSentences = std::size(kBlankCounts);
constexpr double kMinIntroSeconds = 24, kMaxIntroSeconds = 26;  // the intro opens its menu at 26 s
// Narration is spoken at 145 words a minute; 50 words of its long technical words take about
// 26 seconds, the whole intro.
constexpr std::size_t kMinNarrationWords = 30, kMaxNarrationWords = 50;
// Used when the intro is written out, where each scene's seconds are also given as a whole number
// of ticks.
constexpr int kFramesPerSecond = rq::ticks_per_second;

// Longest texts, in characters, that still read well on a phone.
constexpr std::size_t kMaxQuestion = 90, kMaxAnswer = 40, kMaxStatement = 100;
constexpr std::size_t kMaxSentence = 330;  // with every blank filled
constexpr std::size_t kMaxTitle = 40, kMaxCaption = 80;
// The house ads: a symbol on a tile, a fact card's title on one line and its text in the card's
// body, a tip on one line of the 320x50 banner at reading size.
constexpr std::size_t kMaxSymbol = 4, kMaxFactTitle = 32, kMaxFactText = 150, kMaxTip = 21;
// An explanation or a misconception line: at most two lines of a question card's 896-unit text box
// at text size 26, the card as it stands on a 844x390 phone (Noto Sans averages about half an em a
// character; a line loses up to a word to wrapping).
constexpr std::size_t kMaxTeachLine = 120;
// A misconception that shares this many words in a row with its explanation says it again.
constexpr std::size_t kRepeatedWords = 6;

// Serves the three-answer bank and the two-answer banks alike; the reader keeps an item only when
// misconceptions holds exactly one line fewer than answers. With correct = 1 of three answers,
// misconceptions[0] belongs to answer 0 and misconceptions[1] to answer 2.
struct MultipleChoice {
    std::string text;
    std::vector<std::string> answers;
    // Zero-based index into answers, while messages count answers from 1.
    std::int64_t correct = 0;
    std::string explanation;
    std::vector<std::string> misconceptions;  // one per wrong answer, in the order they stand
};
struct Statement {
    std::string text;
    bool is_true = false;
    std::string explanation, misconception;
};
// The right word's side is stored as a flag and written out as Side::left or Side::right. These
// sides, taken through the whole bank, are what check_irregular looks at for patterns.
struct Blank {
    std::string right, wrong;
    std::string explanation, misconception;
    bool right_on_left = true;
};
// Texts and blanks alternate, beginning and ending with a text, so texts holds exactly one entry
// more than blanks. A sentence that starts or ends with a blank, or has two blanks side by side,
// holds an empty text at that spot.
struct Sentence {
    std::vector<std::string> texts;
    std::vector<Blank> blanks;
};
// The length stays in seconds here; it is turned into ticks when the scene is written out, and the
// sum over the scenes is held to the intro's limits.
struct Scene {
    std::string title, caption;
    double seconds = 0;
};
struct HouseFact {
    std::string symbol, title, text;
    bool cell = false;
};
struct HouseTip {
    std::string symbol, text;
};
struct HouseAds {
    std::vector<HouseFact> facts;
    std::vector<HouseTip> tips;
};

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. A minus
// sign U+2212 takes three bytes, so "−0.76" is 7 bytes but counts as 5 characters, and the length
// limits mean the same in every language.
std::size_t char_count(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// An empty string is blank too, since the search then finds nothing. A no-break space is not in
// the list, so a text holding one does not count as blank.
bool is_blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Walks from lead byte to lead byte: each must announce a length of 1 to 4 and be followed by that
// many bytes less one of the form 10xxxxxx. The empty string is valid.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx
        // is 3, 11110xxx is 4. For example 0xE2 shifted right by 4 is 0xE, so three bytes.
        // Anything else, a stray continuation byte included, gives 0 and is refused.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut short by the end of the text is refused here, before the loop below would
        // read past it.
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// Ignores case for A to Z only; letters beyond ASCII must match byte for byte. Spaces and
// punctuation count, so "anode" and "Anode" are the same word but "anode " is another.
bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The code points of valid UTF-8 text.
std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The last case takes every remaining lead byte as four bytes long, which holds only for
        // text that has passed valid_utf8; callers check that first.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        // Keeps the payload bits of the lead byte; each continuation byte then adds six more.
        // U+2212 is stored as E2 88 92: 0xE2 gives 2, adding 0x08 gives 0x88, and adding 0x12
        // gives 0x2212.
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < len && i + k < s.size(); ++k) cp = cp << 6 | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The characters the game's fonts carry (--characters FILE); every text must keep to them. Empty
// when no file was given: then any character goes.
struct Characters {
    // Doubles as the switch: while it is empty, Report::outside_fonts lets every character
    // through. Messages also name it, so the writer knows which list to look in.
    std::string file;
    // Line breaks are not in the set: load_characters leaves them out and outside_fonts lets them
    // pass by itself.
    std::set<char32_t> allowed;
} g_characters;

// Adds a plain "s" for every count but 1, zero included: "0 words", "1 word", "2 words". A noun
// with another plural would come out wrong, so the nouns passed in must take an s.
std::string plural(std::size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

// A hyphen or an en dash standing for a minus sign: "-0.76" or "–0.76" at the start or after a
// space, "(", "=" or "/". The game writes one minus sign, U+2212.
bool hyphen_for_minus(std::string_view s) {
    const std::string_view en_dash = "\u2013";
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The width in bytes of the dash found here: 1 for a hyphen, 3 for an en dash in UTF-8, 0
        // when there is neither. Near the end of the text substr returns a shorter piece, which
        // then fails the comparison.
        std::size_t width = s[i] == '-' ? 1 : s.substr(i, en_dash.size()) == en_dash ? en_dash.size() : 0;
        // A dash matters only when a digit follows at once, so a hyphenated word or a dash between
        // spaces passes. The test for the end comes first because the index after it would
        // otherwise leave the text.
        if (!width || i + width >= s.size() || s[i + width] < '0' || s[i + width] > '9') continue;
        // What stands before decides between a sign and a range: in "1-7" the hyphen follows a
        // digit and passes, while "(-0.76" or "= -0.76" is reported.
        if (i == 0 || s[i - 1] == ' ' || s[i - 1] == '(' || s[i - 1] == '=' || s[i - 1] == '/') return true;
    }
    return false;
}

// The shortest period of at most a third of the bank with which `positions` repeats, or 0: a
// player could learn where the right answer stands instead of knowing it.
std::size_t repeating_period(const std::vector<int>& positions) {
    const std::size_t n = positions.size();
    // A period of at most n / 3 means the pattern is seen at least three times; ten answers are
    // tried with periods 1 to 3. With fewer than three answers the loop does not run and the
    // result is 0.
    for (std::size_t p = 1; p <= n / 3; ++p) {
        bool repeats = true;
        // The bank repeats with period p when every answer equals the one p places later. In 0 1 2
        // 0 1 2 0 1 2 0 that holds for p = 3, and a bank with one answer throughout is caught at p
        // = 1.
        for (std::size_t i = 0; i + p < n && repeats; ++i) repeats = positions[i] == positions[i + p];
        if (repeats) return p;
    }
    return 0;
}

// The words of a text in lower case, without punctuation; bytes beyond ASCII (superscripts,
// arrows) belong to words.
std::vector<std::string> words_of(std::string_view s) {
    // Starts with one empty word, so out.back() is there from the first character on. The last
    // entry is the word being built, and a separator opens a new one only when that is not empty,
    // so runs of spaces and punctuation make no empty words.
    std::vector<std::string> out(1);
    for (char ch : s) {
        // The character functions below are defined only for values an unsigned char can hold, and
        // a plain char beyond ASCII may be negative.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || std::isalnum(c))
            out.back() += static_cast<char>(std::tolower(c));
        else if (!out.back().empty())
            out.emplace_back();
    }
    // Drops the unfinished entry left behind by closing punctuation, or by a text without words:
    // "Zinc, 2 V." gives zinc, 2, v, and "..." gives an empty list.
    if (out.back().empty()) out.pop_back();
    return out;
}

// Whether `line` says `explanation` again: a run of kRepeatedWords words in common, or the whole
// of the shorter one inside the other.
bool repeats(std::string_view explanation, std::string_view line) {
    const auto a = words_of(explanation), b = words_of(line);
    if (a.empty() || b.empty()) return false;
    // Two rows of a table for the longest common run: run[j + 1] is the length of the run that
    // ends with the current word of a and with b[j]. The extra entry at index 0 stays 0, so b[0]
    // needs no special case.
    std::vector<std::size_t> run(b.size() + 1, 0), prev(b.size() + 1, 0);
    std::size_t longest = 0;
    for (const std::string& w : a) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            // A match extends the run that ended one word earlier in both texts, which is why
            // prev[j] is read. The 0 on a mismatch must be written, since after the swap this row
            // still holds the values of two words ago.
            run[j + 1] = w == b[j] ? prev[j] + 1 : 0;
            longest = std::max(longest, run[j + 1]);
        }
        std::swap(run, prev);
    }
    // The shorter text lowers the bar: a line of three words counts as a repeat when all three
    // stand in a row in the explanation, while two long texts need six in common. Both lists hold
    // a word by now, so the bar is at least 1.
    return longest >= std::min(kRepeatedWords, std::min(a.size(), b.size()));
}

// A stretch of answer positions a player could learn: `length` answers from `first` that repeat
// with `period` (1: the same answer running, 2: two taking turns, 3: three going round).
struct Stretch {
    // Indexes count from 0 and length counts answers, so the last one is first + length - 1.
    std::size_t first = 0, length = 0, period = 0;
};

// The first learnable stretch: the same answer more than 3 times running, two answers taking
// turns more than 4 times, three going round more than 5. `values` is how many positions there
// are (2 or 3).
std::optional<Stretch> learnable_stretch(const std::vector<int>& positions, int values) {
    const std::size_t n = positions.size();
    // Short periods come first, so a long run of one answer is reported as that and not as two
    // answers taking turns, which it would also match. With two possible positions period 3 is not
    // tried.
    for (std::size_t p = 1; p <= 3 && static_cast<int>(p) <= values; ++p) {
        const std::size_t limit = p == 1 ? 3 : p == 2 ? 4 : 5;
        for (std::size_t i = 0; i + p < n;) {
            // From i, j moves on as long as each answer equals the one p later; the stretch then
            // covers the answers i to j + p - 1. For 0 0 0 0 and p = 1, j stops at 3 and the
            // length is 3 - 0 + 1 = 4, one more than allowed.
            std::size_t j = i;
            while (j + p < n && positions[j] == positions[j + p]) ++j;
            // Without a single match the length is just p, which stays below each limit, so an
            // ordinary change of answer is not reported.
            if (j - i + p > limit) return Stretch{i, j - i + p, p};
            // A stretch starting anywhere between i and j would stop at the same mismatch, so the
            // search goes on from j. When nothing matched, j equals i, and i + 1 keeps the loop
            // moving.
            i = std::max(j, i + 1);
        }
    }
    return std::nullopt;
}

// Declared ahead of Report, which it names with "class Report" because the type is not defined
// yet. The default for `name` stands here and so must not be repeated at the definition further
// down.
void check_irregular(class Report& report, const std::vector<int>& positions, const char* noun, int values,
                     const std::function<std::string(std::size_t)>& name = {});

// Collects problems for one file; `where` names the item ("question 4", "sentence 2, blank 3").
class Report {
public:
    // The path is both the prefix of every message and the file that load_json and read_narration
    // open through file().
    explicit Report(std::string file) : file_(std::move(file)) {}

    // Prints at once and counts, but does not stop anything: the caller carries on, so that one
    // run shows as many problems as it can, and must itself leave out the item it can no longer
    // use. An empty `where` is left out of the message.
    void fail(const std::string& where, const std::string& reason) {
        std::cerr << file_ << ": " << (where.empty() ? "" : where + ": ") << reason << "\n";
        ++problems_;
    }
    // Readers compare this count before and after a step to learn whether that step was sound, and
    // the total over all files decides whether output is written.
    int problems() const { return problems_; }
    const std::string& file() const { return file_; }

    // Fields of an object: each getter reports a missing field or a wrong type and returns nothing.
    bool is_object(const json& v, const std::string& where) {
        if (v.is_object()) return true;
        fail(where, "must be an object");
        return false;
    }

    // Reports each unknown key, so a misspelt optional field does not pass unnoticed. It returns
    // nothing and the item is still read; the count of problems is what fails the run.
    void only_fields(const json& obj, const std::string& where,
                     std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : obj.items()) {
            bool found = false;
            for (auto k : known) found = found || k == key;
            if (!found) fail(where, "unknown field \"" + key + "\"");
        }
    }

    // The pointer leads into `obj` and lasts only as long as that value does. A field that is
    // present but holds null is found here, and is then refused by the type check that follows in
    // the caller.
    const json* field(const json& obj, const std::string& where, const char* name) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            fail(where, std::string("missing field \"") + name + "\"");
            return nullptr;
        }
        return &*it;
    }

    std::optional<std::string> text(const json& obj, const std::string& where, const char* name,
                                    std::size_t max_chars) {
        const json* v = field(obj, where, name);
        if (!v) return std::nullopt;
        return text_value(*v, where, std::string("field \"") + name + "\"", max_chars);
    }

    // A non-empty string of at most max_chars characters; `what` names it in messages.
    std::optional<std::string> text_value(const json& v, const std::string& where, const std::string& what,
                                          std::size_t max_chars) {
        if (!v.is_string()) {
            fail(where, what + " must be a string");
            return std::nullopt;
        }
        // The checks run from the plainest to the most particular and stop at the first that
        // fails, so one text gives one message and not several about the same flaw.
        auto s = v.get<std::string>();
        if (is_blank(s)) {
            fail(where, what + " is empty");
            return std::nullopt;
        }
        if (hyphen_for_minus(s)) {
            fail(where,
                 what + " writes a negative number with a hyphen or a dash, use the minus sign \u2212");
            return std::nullopt;
        }
        // Measured in characters, not bytes, so accents, arrows and superscripts do not use up
        // more of the limit than they take on the screen.
        if (char_count(s) > max_chars) {
            fail(where, what + " is " + std::to_string(char_count(s)) + " characters long, at most " +
                            std::to_string(max_chars));
            return std::nullopt;
        }
        // Despite its name, the call returns true when the text is good, so a false result is what
        // drops it.
        if (!outside_fonts(s, where, what)) return std::nullopt;
        return s;
    }

    // False, with a report, when `s` uses a character the fonts do not carry.
    bool outside_fonts(std::string_view s, const std::string& where, const std::string& what) {
        // code_points needs valid UTF-8, so a text that is not passes here unexamined; files that
        // are not JSON are checked for valid encoding by their own readers.
        if (g_characters.file.empty() || !valid_utf8(s)) return true;
        for (char32_t cp : code_points(s)) {
            if (cp == '\n' || g_characters.allowed.count(cp)) continue;
            char code[16];
            // At least four hexadecimal digits, as code points are usually written, so that a
            // character which looks like another on the screen can be told apart in the message.
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            fail(where, what + " uses " + code + ", which is not among the characters the fonts carry (" +
                            g_characters.file + ")");
            // Stops at the first such character, so a text in a foreign script gives one line and
            // not one for each letter.
            return false;
        }
        return true;
    }

    // An item's explanation or misconception line `name`, at most two lines of a question card.
    std::optional<std::string> teaching(const json& obj, const std::string& where, const char* name) {
        return text(obj, where, name, kMaxTeachLine);
    }

    // Reports `line` (named `what`) when it says its item's explanation again.
    void not_repeating(const std::string& where, const std::string& explanation, const std::string& line,
                       const std::string& what) {
        if (repeats(explanation, line))
            fail(where,
                 what + " repeats the explanation; say why a student might think so and why it is wrong");
    }

    // Gives null in two cases, a missing field (reported by field) and a field of another type
    // (reported here), so callers need only test the pointer.
    const json* array(const json& obj, const std::string& where, const char* name) {
        const json* v = field(obj, where, name);
        if (v && !v->is_array()) {
            fail(where, std::string("field \"") + name + "\" must be an array");
            return nullptr;
        }
        return v;
    }

private:
    std::string file_;
    int problems_ = 0;
};

// Answer positions with no pattern to learn: none over the whole bank, none in a stretch of it.
// `noun` names the items ("questions"); `name`, when given, names the item at an index in
// messages ("sentence 2, blank 3").
void check_irregular(Report& report, const std::vector<int>& positions, const char* noun, int values,
                     const std::function<std::string(std::size_t)>& name) {
    // The whole bank is looked at first, and the early return keeps the same pattern from being
    // reported a second time as a stretch.
    if (std::size_t p = repeating_period(positions)) {
        report.fail("", std::string("the right answers repeat a pattern every ") + std::to_string(p) + " " +
                            noun + ", place them irregularly");
        return;
    }
    const auto stretch = learnable_stretch(positions, values);
    if (!stretch) return;
    // Both ends are named in the message: a stretch with first = 0 and length = 4 has last = 3 and
    // reads "questions 1 to 4".
    const std::size_t last = stretch->first + stretch->length - 1;
    // `name` is for items that have no simple running number, as blanks do, which are counted
    // afresh in each sentence.
    const std::string span = name ? name(stretch->first) + " to " + name(last)
                                  : std::string(noun) + " " + std::to_string(stretch->first + 1) + " to " +
                                        std::to_string(last + 1);
    const char* how = stretch->period == 1   ? "the right answer is the same each time"
                      : stretch->period == 2 ? "the right answers alternate"
                                             : "the right answers go round in a cycle of three";
    report.fail(span, std::string(how) + ", place them irregularly");
}

// Opened as binary so that the bytes arrive unchanged, line ends included. Nothing comes back only
// when the file cannot be opened; an empty file gives an empty string, which the caller must
// judge.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Parses a whole file; malformed JSON and repeated keys (which the parser would silently merge)
// are reported. `nouns` names the items of each top-level list ({"questions", "question"}) in
// messages.
std::optional<json> load_json(Report& report, const std::map<std::string, std::string>& nouns) {
    auto text = read_file(report.file());
    if (!text) {
        report.fail("", "cannot be read");
        return std::nullopt;
    }
    // One level of nesting while the parser runs. An array uses elements and an object uses keys;
    // the other member stays empty.
    struct Open {
        bool is_array;
        std::size_t elements = 0;    // arrays: elements finished so far
        std::set<std::string> keys;  // objects: keys seen so far
    };
    // A stack with the outermost level first. The parser's start and end events push and pop it,
    // so its size is the current depth.
    std::vector<Open> open;
    std::string list;  // the top-level key being read
    bool repeated = false;
    // Counts a value for the array it stands in and does nothing inside an object. Called for
    // plain values as well as for finished objects and arrays.
    auto element_done = [&] {
        if (!open.empty() && open.back().is_array) ++open.back().elements;
    };
    // Returning true keeps every value, so the callback only watches and the parsed document is
    // the same as without it.
    json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start: open.push_back(Open{false, 0, {}}); break;
            case json::parse_event_t::array_start: open.push_back(Open{true, 0, {}}); break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // The finished level must go first, since the element is counted for the array
                // around it, which is then on top of the stack.
                open.pop_back();
                element_done();
                break;
            case json::parse_event_t::value: element_done(); break;
            case json::parse_event_t::key: {
                const auto key = parsed.get<std::string>();
                // At depth 1 the key belongs to the top-level object, so it names the list whose
                // items come next.
                if (open.size() == 1) list = key;
                // insert reports whether the key was new. The set belongs to this one object, so
                // the same key in two different questions is no repeat.
                if (open.back().keys.insert(key).second) break;
                // open[0] is the top-level object, open[1] its list, open[2] the item being read.
                const auto noun = nouns.find(list);
                // Only a key inside an item of a known list can be given a number. Elements counts
                // finished items, so a repeat in the second question is met with elements at 1 and
                // is named "question 2".
                const bool in_item = open.size() >= 3 && open[1].is_array && noun != nouns.end();
                report.fail(in_item ? noun->second + " " + std::to_string(open[1].elements + 1) : "",
                            "field \"" + key + "\" appears twice");
                // Parsing goes on so that later repeats are reported too; the document is thrown
                // away at the end because the parser has kept only one of the values.
                repeated = true;
                break;
            }
        }
        return true;
    };
    try {
        json doc = json::parse(*text, watch);
        if (repeated) return std::nullopt;
        return doc;
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        std::string detail = e.what();
        if (auto p = detail.find("] "); p != std::string::npos) detail.erase(0, p + 2);
        if (detail.rfind("parse error ", 0) == 0) detail.erase(0, 12);
        report.fail("", "malformed JSON " + detail);
        return std::nullopt;
    }
}

// Reads the list `list` of a parsed file, checks how many items it holds when `expected` is set,
// and calls read(item, where, index) for each item that is an object, `where` naming it
// ("question 4"). Returns the number of items, or nothing when there is no usable list.
template <class Read>
std::optional<std::size_t> for_each_in(Report& report, const json& doc, const char* list,
                                       const std::string& noun, std::optional<std::size_t> expected,
                                       Read read) {
    // Null has been reported already, so nothing more is said and the caller receives no count.
    const json* items = report.array(doc, "top level", list);
    if (!items) return std::nullopt;
    // A wrong number is reported, yet the items are read all the same, so their own problems show
    // up in the same run. The reading function may therefore be handed an index beyond the
    // expected number.
    if (expected && items->size() != *expected)
        report.fail("", "has " + plural(items->size(), noun) + ", expected " + std::to_string(*expected));
    if (!expected && items->empty()) report.fail("", "has no " + noun + "s");
    for (std::size_t i = 0; i < items->size(); ++i) {
        // Items are named from 1, while the index handed to `read` counts from 0.
        const std::string where = noun + " " + std::to_string(i + 1);
        if (report.is_object((*items)[i], where)) read((*items)[i], where, i);
    }
    // Counts every item of the list, also those that were no objects. Callers compare it with the
    // number of items they kept to learn whether all were sound.
    return items->size();
}

// Reads FILE as {"<list>": [item, …]}, checks how many items it holds when `expected` is set, and
// calls read(item, where, index) for each item that is an object, `where` naming it ("question 4").
// Returns the number of items, or nothing when the file holds no usable list.
template <class Read>
std::optional<std::size_t> for_each_item(Report& report, const char* list, const std::string& noun,
                                         std::optional<std::size_t> expected, Read read,
                                         const std::function<void(const json& top)>& on_top = {},
                                         std::initializer_list<std::string_view> top_fields = {}) {
    // The map lets load_json name the item when it finds a repeated key, before any item has been
    // read.
    auto doc = load_json(report, {{list, noun}});
    if (!doc || !report.is_object(*doc, "top level")) return std::nullopt;
    // The list itself and the caller's extra fields are the only ones allowed at the top level;
    // everything else is reported in the loop below.
    std::vector<std::string_view> fields{list};
    fields.insert(fields.end(), top_fields.begin(), top_fields.end());
    for (const auto& [key, value] : doc->items())
        if (std::find(fields.begin(), fields.end(), key) == fields.end())
            report.fail("top level", "unknown field \"" + key + "\"");
    // Runs before the items, so values read from the other top-level fields are in place by the
    // time the caller's `read` sees its first item.
    if (on_top) on_top(*doc);
    return for_each_in(report, *doc, list, noun, expected, read);
}

// `questions`: how many the bank must hold; a named bank's own count is the game's. `on_top` reads
// the file's other top-level fields, named in `top_fields`.
std::vector<MultipleChoice> read_multiple_choice(Report& report,
                                                 std::optional<std::size_t> questions = kQuestions,
                                                 std::size_t kAnswers = 3,
                                                 const std::function<void(const json& top)>& on_top = {},
                                                 std::initializer_list<std::string_view> top_fields = {}) {
    std::vector<MultipleChoice> out;
    const auto count = for_each_item(
        report, "questions", "question", questions,
        [&](const json& q, const std::string& where, std::size_t) {
            report.only_fields(q, where, {"text", "answers", "correct", "explanation", "misconceptions"});
            MultipleChoice item;
            auto text = report.text(q, where, "text", kMaxQuestion);
            // Gathers whether every part of the question is sound. The checks go on after a
            // failure, so all its problems are reported, and only a question with ok still true is
            // kept.
            bool ok = text.has_value();
            if (text) item.text = *text;

            if (const json* answers = report.array(q, where, "answers")) {
                // A wrong number of answers spoils the question, but each answer is still checked,
                // so the loop runs over what the file holds and not over kAnswers.
                if (answers->size() != kAnswers) {
                    report.fail(where, "has " + plural(answers->size(), "answer") + ", expected " +
                                           std::to_string(kAnswers));
                    ok = false;
                }
                for (std::size_t a = 0; a < answers->size(); ++a) {
                    auto answer = report.text_value((*answers)[a], where, "answer " + std::to_string(a + 1),
                                                    kMaxAnswer);
                    ok = ok && answer.has_value();
                    // Compares with the earlier answers only, so a pair is reported once. An
                    // earlier answer that failed stands in the list as an empty string, which no
                    // accepted answer can equal.
                    for (std::size_t b = 0; answer && b < item.answers.size(); ++b)
                        if (same_word(item.answers[b], *answer)) {
                            report.fail(where, "answers " + std::to_string(b + 1) + " and " +
                                                   std::to_string(a + 1) + " are the same");
                            ok = false;
                        }
                    item.answers.push_back(answer.value_or(""));  // keeps the numbering of later answers
                }
            } else {
                ok = false;
            }

            if (const json* correct = report.field(q, where, "correct")) {
                // The type is checked before the value: 1.0 or "1" in the file is refused as no
                // whole number.
                if (!correct->is_number_integer()) {
                    report.fail(where, "field \"correct\" must be a whole number");
                    ok = false;
                } else {
                    // Non-negative numbers parse as unsigned, so a signed one is below 0.
                    const bool in_range =
                        correct->is_number_unsigned() && correct->get<std::uint64_t>() < kAnswers;
                    // The range check also protects the written program, which uses the number as
                    // an index into the answers: with three answers, 0, 1 and 2 pass.
                    if (!in_range) {
                        report.fail(where, "correct is " + correct->dump() + ", expected 0 to " +
                                               std::to_string(kAnswers - 1));
                        ok = false;
                    } else {
                        item.correct = correct->get<std::int64_t>();
                    }
                }
            } else {
                ok = false;
            }

            if (auto explanation = report.teaching(q, where, "explanation"))
                item.explanation = *explanation;
            else
                ok = false;
            // The lines follow the wrong answers in order, skipping the right one, so their number
            // must be one less than kAnswers: two for three answers, one for two.
            if (const json* lines = report.array(q, where, "misconceptions")) {
                if (lines->size() != kAnswers - 1) {
                    report.fail(where, "has " + plural(lines->size(), "misconception") + ", expected " +
                                           std::to_string(kAnswers - 1) + ", one for each wrong answer");
                    ok = false;
                }
                for (std::size_t m = 0; m < lines->size(); ++m) {
                    const std::string what = "misconception " + std::to_string(m + 1);
                    auto line = report.text_value((*lines)[m], where, what, kMaxTeachLine);
                    // Without a sound explanation there is nothing to compare with; its absence
                    // has been reported above.
                    if (line && !item.explanation.empty())
                        report.not_repeating(where, item.explanation, *line, what);
                    ok = ok && line.has_value();
                    // An empty string holds the place of a failed line, as for the answers; the
                    // question is dropped in that case because ok is false.
                    item.misconceptions.push_back(line.value_or(""));
                }
            } else {
                ok = false;
            }
            if (ok) out.push_back(std::move(item));
        },
        on_top, top_fields);
    // Positions are judged only when every question is sound and their number is right. A dropped
    // question would close a gap, so a pattern could appear or vanish and the numbers in the
    // message would be off.
    if (count && out.size() == *count && (!questions || *count == *questions)) {
        std::vector<int> positions;
        for (const auto& q : out) positions.push_back(static_cast<int>(q.correct));
        check_irregular(report, positions, "questions", static_cast<int>(kAnswers));
    }
    return out;
}

std::vector<Statement> read_true_false(Report& report, std::optional<std::size_t> statements = kStatements,
                                       const std::function<void(const json& top)>& on_top = {},
                                       std::initializer_list<std::string_view> top_fields = {}) {
    std::vector<Statement> out;
    const auto count = for_each_item(
        report, "statements", "statement", statements,
        [&](const json& s, const std::string& where, std::size_t) {
            report.only_fields(s, where, {"text", "true", "explanation", "misconception"});
            auto text = report.text(s, where, "text", kMaxStatement);
            // Kept as a pointer so that a missing field and one of the wrong type both end as
            // null, which the joint test below then drops.
            const json* truth = report.field(s, where, "true");
            if (truth && !truth->is_boolean()) {
                report.fail(where, "field \"true\" must be true or false");
                truth = nullptr;
            }
            auto explanation = report.teaching(s, where, "explanation");
            auto misconception = report.teaching(s, where, "misconception");
            if (explanation && misconception)
                report.not_repeating(where, *explanation, *misconception, "the misconception");
            if (text && truth && explanation && misconception)
                out.push_back({*text, truth->get<bool>(), *explanation, *misconception});
        },
        on_top, top_fields);
    // The balance only means something once every statement is sound: 40 to 60 % true.
    if (count && out.size() == *count && (!statements || *count == *statements)) {
        // As numbers, 1 for true and 0 for false, so the pattern check for answer positions serves
        // here with two possible values.
        std::vector<int> truths;
        for (const auto& st : out) truths.push_back(st.is_true);
        check_irregular(report, truths, "statements", 2);
        std::size_t trues = 0;
        for (const auto& s : out) trues += s.is_true;
        // The limits scale with the size of the bank in whole-number arithmetic, rounding down: 20
        // statements allow 8 to 12 true ones, 25 allow 10 to 15, and 7 allow 56 / 20 = 2 to 84 /
        // 20 = 4.
        const std::size_t low = *count * kMinTrue / kStatements, high = *count * kMaxTrue / kStatements;
        if (trues < low || trues > high)
            report.fail("", "has " + plural(trues, "true statement") + ", expected " + std::to_string(low) +
                                " to " + std::to_string(high));
    }
    return out;
}

// A true-or-false bank played against a countdown: its statements, the countdown's length and
// what each correct answer winds it back, in ticks of the frame clock.
struct TimedTrueFalse {
    std::vector<Statement> statements;
    // Zero means that the field was missing or wrong; read_timed_true_false relies on that, since
    // a proper value is at least 1.
    std::int64_t countdown_ticks = 0, wind_back_ticks = 0;
};

TimedTrueFalse read_timed_true_false(Report& report) {
    TimedTrueFalse out;
    auto ticks = [&](const json& top, const char* name, std::int64_t& into) {
        const json* v = report.field(top, "top level", name);
        if (!v) return;
        // The test for an unsigned number comes first, so the value is read only when it is one;
        // negative numbers and fractions fail there. Zero is refused because it stands for "not
        // read" here.
        if (!v->is_number_unsigned() || v->get<std::uint64_t>() == 0 || v->get<std::uint64_t>() > 24 * 3600)
            report.fail("top level",
                        std::string("field \"") + name + "\" must be a whole number of ticks, 1 to 86400");
        else
            into = v->get<std::int64_t>();
    };
    // No fixed number of statements is asked for, so the share of true ones is scaled to however
    // many the file holds.
    out.statements = read_true_false(
        report, std::nullopt,
        [&](const json& top) {
            ticks(top, "countdown_ticks", out.countdown_ticks);
            ticks(top, "wind_back_ticks", out.wind_back_ticks);
            // Compared only once the countdown is known; a wind-back that failed is still 0 and
            // cannot trigger a second message. Equal lengths are refused too.
            if (out.countdown_ticks && out.wind_back_ticks >= out.countdown_ticks)
                report.fail("top level", "wind_back_ticks must be shorter than countdown_ticks");
        },
        {"countdown_ticks", "wind_back_ticks"});
    return out;
}

// The level 4 hydrogen electrode activity: the texts of its steps, the metals measured against
// the electrode (each E° as a number and as the reading the voltmeter shows), the ladder's scale
// and its check questions.
constexpr std::size_t kElectrodePieces = 3, kMeasuredMetals = 4, kCheckQuestions = 3;
// The limits in characters for the texts of this activity: card titles, card texts and the short
// labels; each field names the one that applies to it.
constexpr std::size_t kMaxCardTitle = 50, kMaxCardText = 120, kMaxLabel = 32;
constexpr double kMaxPotential = 3.5;  // volts: no half-cell reaches further from zero

struct ElectrodePiece {
    std::string piece, label, title, text;
};
// The voltage stands twice on purpose, as a number and as the text shown. The reader demands that
// reading equals volts(potential, 2) and that title, wrong_side and wrong_rung contain that same
// text, so the three cannot drift apart.
struct MeasuredMetal {
    std::string symbol, name, couple, solution, half_equation;
    double potential = 0;
    std::string reading, title, text, wrong_side, wrong_rung;
};
// Like a metal's reading, but with one decimal place: a potential of -0.5 must read "−0.5 V".
struct LadderTick {
    double potential = 0;
    std::string reading;
};
// The five groups of loose texts are maps from field name to text, filled by `group` while
// reading. The generator looks the names up with at(), so a name must be spelt alike in both
// places.
struct HydrogenElectrode {
    std::map<std::string, std::string> start, built, measure, ladder, check;
    std::vector<ElectrodePiece> build;
    std::vector<MeasuredMetal> metals;
    std::vector<LadderTick> ticks;
    std::vector<MultipleChoice> questions;
};

// A potential as the game writes it: its sign (none for zero), `decimals` places, a no-break
// space and "V", e.g. "−0.76 V".
std::string volts(double v, int decimals) {
    char digits[32];
    // The size is formatted without a sign, which is chosen separately below, so that the minus is
    // U+2212 and not the hyphen printf would write.
    std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(v));
    // Zero is judged on the rounded digits, not on v: -0.004 with two places prints "0.00" and so
    // gets no sign.
    const bool zero = std::string_view(digits).find_first_not_of("0.") == std::string_view::npos;
    return std::string(zero ? "" : v < 0 ? "\u2212" : "+") + digits + "\u00a0V";
}

// How a text breaks the way values and equations are written: a plain space between a value and
// its unit, a potential in volts without its sign, or a plain space beside an equation's sign
// (+, −, =, → or ⇌ standing between spaces). Empty when it keeps to them.
std::string loose_notation(std::string_view s) {
    constexpr std::string_view nbsp = "\u00a0", minus = "\u2212";
    // Tells whether a unit starts at i. No letter may follow, so "K" counts in "298 K" but not in
    // "2 KCl", where it begins a formula.
    auto unit_at = [&](std::size_t i) {
        for (std::string_view u : {"V", "mol/dm", "bar", "K", "kPa"})
            if (s.substr(i, u.size()) == u) {
                const std::size_t end = i + u.size();
                if (end == s.size() || !std::isalpha(static_cast<unsigned char>(s[end]))) return true;
            }
        return false;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Every digit is looked at, and the last digit before a space is the one that can trigger
        // the next check. Having i + 1 inside the text makes i + 2 at most its end, which substr
        // accepts.
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) continue;
        if (i + 1 < s.size() && s[i + 1] == ' ' && unit_at(i + 2))
            return "writes a plain space between a value and its unit, use a no-break space";
        // A potential: digits, a point, digits, then " V".
        if (i + 1 < s.size() && s[i + 1] == '.' &&
            (i == 0 || !std::isdigit(static_cast<unsigned char>(s[i - 1])))) {
            // Runs over the decimals. The check starts only at a digit with a point after it and
            // no digit before it, so each number of that form is examined once, with what stands
            // before it as its sign.
            std::size_t end = i + 2;
            while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
            // Only a number followed by a no-break space and a unit is taken further; a plain
            // decimal such as a concentration without a unit needs no sign.
            if (s.substr(end, nbsp.size()) != nbsp || !unit_at(end + nbsp.size())) continue;
            // A reading such as "0.00 V" is exempt, as volts writes zero without a sign too.
            const bool zero = s.substr(i, end - i).find_first_not_of("0.") == std::string_view::npos;
            const bool signed_ = (i >= 1 && s[i - 1] == '+') ||
                                 (i >= minus.size() && s.substr(i - minus.size(), minus.size()) == minus);
            if (!zero && !signed_)
                return "gives a potential without its sign, write +0.34\u00a0V or \u22120.76\u00a0V";
        }
    }
    for (std::string_view sign : {"+", "\u2212", "=", "\u2192", "\u21cc"})
        for (std::size_t at = s.find(sign); at != std::string_view::npos; at = s.find(sign, at + 1)) {
            // A sign counts as an operator only with a space of either kind on both sides, and
            // fails when at least one of them is plain. In "is −0.76" the sign has a space before
            // it and a digit after, so it passes as part of the number.
            const bool space_before = at > 0 && s[at - 1] == ' ';
            const bool space_after = at + sign.size() < s.size() && s[at + sign.size()] == ' ';
            const bool nb_before = at >= nbsp.size() && s.substr(at - nbsp.size(), nbsp.size()) == nbsp;
            const bool nb_after = s.substr(at + sign.size(), nbsp.size()) == nbsp;
            if ((space_before && (space_after || nb_after)) || (space_after && nb_before))
                return "writes a plain space beside \"" + std::string(sign) +
                       "\" in an equation, use no-break spaces";
        }
    // An empty answer means no complaint; callers test for that and put the field's name in front
    // of any other answer.
    return {};
}

HydrogenElectrode read_hydrogen_electrode(Report& report) {
    HydrogenElectrode out;
    // A text field of the file, checked for its notation too.
    auto text = [&](const json& obj, const std::string& where, const char* name, std::size_t max) {
        // A failed text comes back as an empty string. That is enough here, because the problem
        // has been counted and main writes nothing once there is one, so the gaps never reach the
        // output.
        auto t = report.text(obj, where, name, max);
        if (!t) return std::string();
        if (std::string why = loose_notation(*t); !why.empty()) {
            report.fail(where, std::string("field \"") + name + "\" " + why);
            return std::string();
        }
        return *t;
    };
    // An object of texts, each field with its longest length.
    auto group = [&](const json& top, const char* name,
                     std::initializer_list<std::pair<const char*, std::size_t>> fields) {
        // Stays empty when the group itself is missing or no object; otherwise it gets an entry
        // for each listed text, an empty one where the text failed.
        std::map<std::string, std::string> texts;
        const json* g = report.field(top, "top level", name);
        if (!g || !report.is_object(*g, name)) return texts;
        // Every listed name is allowed, those with a limit of 0 too. This is how "ticks" may stand
        // in the ladder group although it is a list and is read separately below.
        std::vector<std::string_view> known;
        for (const auto& f : fields) known.push_back(f.first);
        for (const auto& [key, value] : g->items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                report.fail(name, "unknown field \"" + key + "\"");
        for (const auto& [field, max] : fields)
            if (max > 0) texts[field] = text(*g, name, field, max);  // 0: a field that is no text
        return texts;
    };
    auto potential = [&](const json& obj, const std::string& where, double& into) {
        const json* v = report.field(obj, where, "potential");
        if (!v) return false;
        // The number test comes first because get would throw on another type. The limits
        // themselves are allowed, so exactly 3.5 passes in either direction.
        if (!v->is_number() || std::fabs(v->get<double>()) > kMaxPotential) {
            report.fail(where, "field \"potential\" must be a number of volts, \u22123.5 to +3.5");
            return false;
        }
        into = v->get<double>();
        return true;
    };
    // Handed to read_multiple_choice, which calls it once with the top-level object before reading
    // the questions. Everything in the file apart from the questions is read in here.
    auto on_top = [&](const json& top) {
        out.start =
            group(top, "start", {{"title", kMaxCardTitle}, {"text", kMaxCardText}, {"button", kMaxLabel}});
        out.built = group(top, "built",
                          {{"title", kMaxCardTitle},
                           {"text", kMaxCardText},
                           {"zero", kMaxLabel},
                           {"temperature", kMaxLabel},
                           {"pressure", kMaxLabel},
                           {"button", kMaxLabel}});
        out.measure = group(top, "measure",
                            {{"title", kMaxCardTitle},
                             {"text", kMaxCardText},
                             {"stand", kMaxLabel},
                             {"tray", kMaxLabel},
                             {"bridge", kMaxLabel},
                             {"meter", kMaxLabel}});
        out.ladder = group(top, "ladder",
                           {{"title", kMaxCardTitle},
                            {"axis", kMaxLabel},
                            {"hydrogen", kMaxLabel},
                            {"rung", kMaxLabel},
                            {"place", kMaxCardText},
                            {"taken", kMaxCardText},
                            {"done_title", kMaxCardTitle},
                            {"done_text", kMaxCardText},
                            {"button", kMaxLabel},
                            {"ticks", 0}});
        out.check = group(top, "check", {{"over", kMaxCardTitle}});

        for_each_in(report, top, "build", "piece", kElectrodePieces,
                    [&](const json& p, const std::string& where, std::size_t) {
                        report.only_fields(p, where, {"piece", "label", "title", "text"});
                        out.build.push_back(
                            {text(p, where, "piece", kMaxLabel), text(p, where, "label", kMaxLabel),
                             text(p, where, "title", kMaxCardTitle), text(p, where, "text", kMaxCardText)});
                    });

        // Both sets live across all metals, so the second metal with the same symbol or potential
        // is the one reported.
        std::set<std::string> symbols;
        std::set<double> potentials;
        for_each_in(
            report, top, "metals", "metal", kMeasuredMetals,
            [&](const json& m, const std::string& where, std::size_t) {
                report.only_fields(m, where,
                                   {"symbol", "name", "couple", "solution", "half_equation", "potential",
                                    "reading", "title", "text", "wrong_side", "wrong_rung"});
                // The potential is left at 0 here and filled in below. The values follow the order
                // of the struct's members, so a new member must be added at the same place in
                // both.
                MeasuredMetal metal{text(m, where, "symbol", 2),
                                    text(m, where, "name", kMaxLabel),
                                    text(m, where, "couple", kMaxLabel),
                                    text(m, where, "solution", kMaxLabel),
                                    text(m, where, "half_equation", kMaxLabel),
                                    0,
                                    text(m, where, "reading", kMaxLabel),
                                    text(m, where, "title", kMaxCardTitle),
                                    text(m, where, "text", kMaxCardText),
                                    text(m, where, "wrong_side", kMaxCardText),
                                    text(m, where, "wrong_rung", kMaxCardText)};
                if (!metal.symbol.empty() && !symbols.insert(metal.symbol).second)
                    report.fail(where, "symbol \"" + metal.symbol + "\" is measured twice");
                // The comparisons with the readings make sense only with a proper number, so they
                // are skipped when it was missing or out of range.
                if (potential(m, where, metal.potential)) {
                    if (metal.potential == 0)
                        report.fail(where, "a potential of 0.00\u00a0V is the hydrogen electrode's own");
                    else if (!potentials.insert(metal.potential).second)
                        report.fail(where,
                                    "shares its potential with another metal: each needs a rung of its own");
                    // The exact text demanded, with U+2212 and the no-break space: 0.34 gives
                    // "+0.34 V". A reading typed with a plain space therefore does not match, even
                    // if it looks the same.
                    const std::string shown = volts(metal.potential, 2);
                    if (!metal.reading.empty() && metal.reading != shown)
                        report.fail(where,
                                    "reads \"" + metal.reading + "\", its potential is \"" + shown + "\"");
                    // What the card and the reasons say is what the voltmeter showed.
                    for (const auto& [field, said] :
                         {std::pair{"title", &metal.title}, std::pair{"wrong_side", &metal.wrong_side},
                          std::pair{"wrong_rung", &metal.wrong_rung}})
                        if (!said->empty() && said->find(shown) == std::string::npos)
                            report.fail(where, std::string("field \"") + field +
                                                   "\" does not give the reading " + shown);
                }
                out.metals.push_back(std::move(metal));
            });

        // Whether the ladder is an object has been judged by group above, so another type is
        // passed over here without a second message.
        if (const json* ladder = report.field(top, "ladder", "ladder"); ladder && ladder->is_object())
            for_each_in(report, *ladder, "ticks", "tick", std::nullopt,
                        [&](const json& t, const std::string& where, std::size_t) {
                            report.only_fields(t, where, {"potential", "reading"});
                            // The reading is read while the tick is built and the number follows
                            // in the condition below; a tick is written with one decimal, unlike
                            // the metals' two.
                            LadderTick tick{0, text(t, where, "reading", kMaxLabel)};
                            if (potential(t, where, tick.potential) && !tick.reading.empty() &&
                                tick.reading != volts(tick.potential, 1))
                                report.fail(where, "reads \"" + tick.reading + "\", its potential is \"" +
                                                       volts(tick.potential, 1) + "\"");
                            out.ticks.push_back(std::move(tick));
                        });
        // The scale runs from the top down, holds zero and every metal's rung.
        bool descending = out.ticks.size() >= 2, has_zero = false;
        // The loop checks order and zero in one pass. Two equal neighbours also break the order,
        // so each tick has to lie strictly below the one before.
        for (std::size_t i = 0; i < out.ticks.size(); ++i) {
            has_zero = has_zero || out.ticks[i].potential == 0;
            if (i > 0 && out.ticks[i].potential >= out.ticks[i - 1].potential) descending = false;
        }
        // Whether the metals fit is asked only of a well-ordered scale, since only then are its
        // first and last ticks the highest and lowest potentials. A metal exactly on an end tick
        // fits.
        if (!descending || !has_zero)
            report.fail("ladder", "its ticks must run from the most positive down, through 0.0\u00a0V");
        else
            for (const MeasuredMetal& m : out.metals)
                if (m.potential > out.ticks.front().potential || m.potential < out.ticks.back().potential)
                    report.fail("ladder", "its ticks do not reach " + m.name + "'s " + volts(m.potential, 2));
    };
    // The file is read as a two-answer bank of three questions, and every other top-level field is
    // listed here so that it is not reported as unknown. A new section needs its name in this list
    // as well as a reader in on_top.
    out.questions = read_multiple_choice(report, kCheckQuestions, 2, on_top,
                                         {"start", "build", "built", "measure", "metals", "ladder", "check"});
    for (std::size_t i = 0; i < out.questions.size(); ++i) {
        // read_multiple_choice returns sound questions only, so two answers and one misconception
        // are sure to be there and the fixed indexes below hold.
        const MultipleChoice& q = out.questions[i];
        const std::string where = "question " + std::to_string(i + 1);
        for (const std::string* t :
             {&q.text, &q.answers[0], &q.answers[1], &q.explanation, &q.misconceptions[0]})
            if (std::string why = loose_notation(*t); !why.empty())
                report.fail(where, "\"" + *t + "\" " + why);
    }
    return out;
}

// A word-cross puzzle: words laid on a grid of rows x cols, each from (row, col) across or down.
struct CrossWord {
    std::string word, clue, explanation;
    // Counted from 0 at the top left, with the word's first letter on this square.
    std::int64_t row = 0, col = 0;
    bool across = true;
};
struct WordCross {
    // Zero until read; the reader refuses sizes below 3, so 0 can serve as the mark of a size that
    // failed.
    std::int64_t rows = 0, cols = 0;
    std::vector<CrossWord> words;
};

constexpr std::size_t kMaxClue = 110, kMaxWordLetters = 14, kMaxGrid = 16;

// The square of `w`'s letter k, and whether (r, c) lies on the grid.
std::pair<std::int64_t, std::int64_t> square(const CrossWord& w, std::int64_t k) {
    // k may also lie outside the word: -1 gives the square before its first letter and its length
    // the one after the last. A word across from (2, 1) has letter 3 at (2, 4); the same word down
    // has it at (5, 1).
    return w.across ? std::pair{w.row, w.col + k} : std::pair{w.row + k, w.col};
}

// A crossword a student can reason out, on a sound grid (`owners` lists the words on each square):
// each place stands apart, so the grid reads as numbered places (no letter just before or after a
// word, none beside a letter that is not a crossing); no two places share a clue; and when a word
// is offered, with the words before it placed, no other empty place takes it: none of the same
// direction and length whose placed letters it matches.
void check_places(Report& report, const WordCross& out, const std::vector<std::vector<int>>& owners) {
    // Squares off the grid count as empty, so callers may ask about the neighbours of a word at
    // the edge without a test of their own.
    auto owned = [&](std::int64_t r, std::int64_t c) {
        return r >= 0 && c >= 0 && r < out.rows && c < out.cols &&
               !owners[static_cast<std::size_t>(r * out.cols + c)].empty();
    };
    auto at = [](std::int64_t r, std::int64_t c) {
        return "row " + std::to_string(r) + ", column " + std::to_string(c);
    };
    // Reduces a clue to its words in lower case, so two clues that differ only in case, spacing or
    // punctuation count as the same.
    auto folded = [](std::string_view clue) {
        std::string f;
        for (const std::string& w : words_of(clue)) f += w + " ";
        return f;
    };
    for (std::size_t i = 0; i < out.words.size(); ++i) {
        const CrossWord& w = out.words[i];
        const std::string where = "word " + std::to_string(i + 1);
        const auto len = static_cast<std::int64_t>(w.word.size());
        // The squares just before and just after the word along its own direction. A letter there
        // would make the row or column read as one longer word.
        const auto [br, bc] = square(w, -1);
        const auto [ar, ac] = square(w, len);
        if (owned(br, bc) || owned(ar, ac)) {
            const bool before = owned(br, bc);
            report.fail(where, "\"" + w.word + "\" runs into a letter at " +
                                   (before ? at(br, bc) : at(ar, ac)) +
                                   "; a place must start and end beside empty squares");
        }
        for (std::int64_t k = 0; k < len; ++k) {
            const auto [r, c] = square(w, k);
            // On a crossing the neighbours belong to the other word and are meant to be there, so
            // only squares with a single owner are examined.
            if (owners[static_cast<std::size_t>(r * out.cols + c)].size() > 1) continue;  // a crossing
            // The neighbours at right angles to the word: above and below for a word across, left
            // and right for a word down.
            for (const auto& [nr, nc] : {w.across ? std::pair{r - 1, c} : std::pair{r, c - 1},
                                         w.across ? std::pair{r + 1, c} : std::pair{r, c + 1}})
                if (owned(nr, nc)) {
                    report.fail(where, "\"" + w.word + "\" lies alongside a letter at " + at(nr, nc) +
                                           " that crosses it nowhere; keep places apart");
                    // Leaves only the pair of neighbours, so a square gives at most one message
                    // and the next letter is still checked.
                    break;
                }
        }
        // Looks back at earlier words only, so two equal clues are reported once, at the later
        // word.
        for (std::size_t j = 0; j < i; ++j)
            if (folded(out.words[j].clue) == folded(w.clue))
                report.fail(where,
                            "has the clue of word " + std::to_string(j + 1) + "; every place needs its own");
    }
    // Plays the puzzle in the order of the list: when word k is offered, words 0 to k - 1 are on
    // the grid and the later places are still empty.
    for (std::size_t k = 0; k < out.words.size(); ++k) {
        const CrossWord& w = out.words[k];
        for (std::size_t j = k + 1; j < out.words.size(); ++j) {
            const CrossWord& other = out.words[j];
            // A place of another direction or length cannot be mistaken for this one, so only
            // places of the same shape are compared.
            if (other.across != w.across || other.word.size() != w.word.size()) continue;
            bool fits = true;
            for (std::int64_t n = 0; fits && n < static_cast<std::int64_t>(w.word.size()); ++n) {
                // Only letters already on the grid can rule a place out. If an earlier word has
                // put a T on the first square of another three-letter place, CAT does not fit it;
                // if no earlier word touches that place, CAT fits and the puzzle is refused.
                const auto [r, c] = square(other, n);
                for (int owner : owners[static_cast<std::size_t>(r * out.cols + c)])
                    if (static_cast<std::size_t>(owner) < k &&
                        w.word[static_cast<std::size_t>(n)] != other.word[static_cast<std::size_t>(n)])
                        fits = false;
            }
            if (fits)
                report.fail("word " + std::to_string(k + 1),
                            "\"" + w.word + "\" also fits the empty place of word " + std::to_string(j + 1) +
                                " (\"" + other.word +
                                "\") when it is offered; give it a shape or a crossing "
                                "letter no other empty place shares");
        }
    }
}

WordCross read_word_cross(Report& report) {
    WordCross out;
    // Reads one side of the grid. On failure the value stays 0, which stops the reader before it
    // builds a grid.
    auto size = [&](const json& top, const char* name, std::int64_t& into) {
        const json* v = report.field(top, "top level", name);
        if (!v) return;
        if (!v->is_number_unsigned() || v->get<std::uint64_t>() < 3 || v->get<std::uint64_t>() > kMaxGrid)
            report.fail("top level", std::string("field \"") + name + "\" must be a whole number from 3 to " +
                                         std::to_string(kMaxGrid));
        else
            into = v->get<std::int64_t>();
    };
    const auto count = for_each_item(
        report, "words", "word", std::nullopt,
        [&](const json& w, const std::string& where, std::size_t) {
            report.only_fields(w, where, {"word", "clue", "row", "col", "across", "explanation"});
            CrossWord cw;
            bool ok = true;
            if (auto word = report.text(w, where, "word", kMaxWordLetters)) {
                cw.word = *word;
                for (char c : cw.word)
                    if (c < 'A' || c > 'Z') ok = false;
                // Placed after the loop over the letters, so a word with several bad characters is
                // reported once. Capital ASCII letters also make one byte one square, which the
                // grid below depends on.
                if (!ok) report.fail(where, "word \"" + cw.word + "\" must be capital letters A to Z only");
                if (cw.word.size() < 2) {
                    report.fail(where, "word \"" + cw.word + "\" must have at least 2 letters");
                    ok = false;
                }
            } else {
                ok = false;
            }
            if (auto clue = report.text(w, where, "clue", kMaxClue))
                cw.clue = *clue;
            else
                ok = false;
            if (auto explanation = report.teaching(w, where, "explanation"))
                cw.explanation = *explanation;
            else
                ok = false;
            // Both numbers go through the same checks. A negative number does not parse as
            // unsigned, so it is refused here, and the grid check later has to look at the far end
            // only.
            for (const char* name : {"row", "col"}) {
                const json* v = report.field(w, where, name);
                if (!v || !v->is_number_unsigned()) {
                    if (v)
                        report.fail(where,
                                    std::string("field \"") + name + "\" must be a whole number from 0");
                    ok = false;
                    continue;
                }
                (std::string_view(name) == "row" ? cw.row : cw.col) = v->get<std::int64_t>();
            }
            if (const json* a = report.field(w, where, "across")) {
                if (!a->is_boolean()) {
                    report.fail(where, "field \"across\" must be true or false");
                    ok = false;
                } else {
                    cw.across = a->get<bool>();
                }
            } else {
                ok = false;
            }
            if (ok) out.words.push_back(std::move(cw));
        },
        [&](const json& top) {
            size(top, "rows", out.rows);
            size(top, "cols", out.cols);
        },
        {"rows", "cols"});
    // Goes on only with every word sound and both sizes known: messages count words by their place
    // in the list, and crossings cannot be judged with a word left out.
    if (!count || out.words.size() != *count || !out.rows || !out.cols) return out;

    // The grid: every word inside it, crossing letters equal, every word crossing another.
    std::vector<std::string> grid(static_cast<std::size_t>(out.rows),
                                  std::string(static_cast<std::size_t>(out.cols), '.'));
    // One entry per square, row by row, so the square (r, c) is at r * cols + c. With CAT across
    // and COIN down both from (0, 0), entry 0 holds the two word indexes and the others one or
    // none.
    std::vector<std::vector<int>> owners(grid.size() * static_cast<std::size_t>(out.cols));
    std::set<std::string> seen;
    // Compared again at the end to see whether the grid itself gave any problem, apart from those
    // reported earlier.
    const int problems_before = report.problems();
    for (std::size_t i = 0; i < out.words.size(); ++i) {
        const CrossWord& w = out.words[i];
        const std::string where = "word " + std::to_string(i + 1);
        if (!seen.insert(w.word).second) report.fail(where, "\"" + w.word + "\" appears twice");
        const auto len = static_cast<std::int64_t>(w.word.size());
        const std::int64_t end_row = w.across ? w.row : w.row + len - 1;
        const std::int64_t end_col = w.across ? w.col + len - 1 : w.col;
        // Rows and columns cannot be negative, so only the last square needs checking. A word that
        // leaves the grid is skipped, which keeps the indexes below within it.
        if (end_row >= out.rows || end_col >= out.cols) {
            report.fail(where, "\"" + w.word + "\" runs off the " + std::to_string(out.rows) + "x" +
                                   std::to_string(out.cols) + " grid");
            continue;
        }
        for (std::int64_t k = 0; k < len; ++k) {
            const auto r = static_cast<std::size_t>(w.across ? w.row : w.row + k);
            const auto c = static_cast<std::size_t>(w.across ? w.col + k : w.col);
            char& cell = grid[r][c];
            const char letter = w.word[static_cast<std::size_t>(k)];
            if (cell != '.' && cell != letter)
                report.fail(where, "\"" + w.word + "\" puts " + letter + " at row " + std::to_string(r) +
                                       ", column " + std::to_string(c) + " where another word has " + cell);
            // The new letter is kept even after a clash, so a third word on this square is
            // compared with the later one.
            cell = letter;
            // Words are entered in the order of the list, so the indexes on each square rise. The
            // check for overlaps below compares neighbours in that order.
            owners[r * static_cast<std::size_t>(out.cols) + c].push_back(static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < out.words.size(); ++i) {
        bool crosses = false;
        for (const auto& o : owners) {
            // A square with fewer than two words is no crossing and can neither join nor overlap
            // any.
            if (o.size() < 2) continue;
            for (int w : o) crosses = crosses || w == static_cast<int>(i);
            // Two words of the same direction on one square lie on top of each other instead of
            // crossing. The message comes from the earlier of the two, once for each square they
            // share.
            for (std::size_t a = 0; a + 1 < o.size(); ++a)
                if (o[a] == static_cast<int>(i) && out.words[static_cast<std::size_t>(o[a])].across ==
                                                       out.words[static_cast<std::size_t>(o[a + 1])].across)
                    report.fail("word " + std::to_string(i + 1),
                                "\"" + out.words[i].word + "\" overlaps \"" +
                                    out.words[static_cast<std::size_t>(o[a + 1])].word +
                                    "\" in the same direction");
        }
        if (!crosses)
            report.fail("word " + std::to_string(i + 1),
                        "\"" + out.words[i].word + "\" crosses no other word");
    }
    // check_places indexes the owners of each square without looking at the bounds, so it may run
    // only after every word has been found inside the grid.
    if (report.problems() == problems_before) check_places(report, out, owners);
    return out;
}

std::vector<Sentence> read_fill_blank(Report& report) {
    std::vector<Sentence> out;
    for_each_item(
        report, "sentences", "sentence", kSentences,
        [&](const json& s, const std::string& where, std::size_t index) {
            report.only_fields(s, where, {"parts"});
            const json* parts = report.array(s, where, "parts");
            if (!parts) return;

            Sentence sentence;
            // Begins with one empty text, and each blank adds another, which keeps texts one
            // longer than blanks. The parts "An ", blank, " loses", blank become the texts "An ",
            // " loses" and "".
            sentence.texts.emplace_back();
            bool ok = true;
            for (std::size_t p = 0; p < parts->size(); ++p) {
                const json& part = (*parts)[p];
                if (part.is_string()) {
                    const std::string text = part.get<std::string>();
                    const std::string part_where = where + ", part " + std::to_string(p + 1);
                    if (!report.outside_fonts(text, part_where, "the text")) ok = false;
                    // Neighbouring text parts are joined, so a long passage may be split over
                    // several strings in the file without changing the sentence.
                    sentence.texts.back() += text;
                    continue;
                }
                if (!part.is_object()) {
                    report.fail(where + ", part " + std::to_string(p + 1),
                                "must be a text or a blank {\"right\", \"wrong\"}");
                    ok = false;
                    continue;
                }
                const std::string blank_where =
                    where + ", blank " + std::to_string(sentence.blanks.size() + 1);
                report.only_fields(part, blank_where,
                                   {"right", "wrong", "explanation", "misconception", "side"});
                auto right = report.text(part, blank_where, "right", kMaxAnswer);
                auto wrong = report.text(part, blank_where, "wrong", kMaxAnswer);
                // Compared without regard to ASCII case, since a student could not choose between
                // two words that differ only in a capital.
                if (right && wrong && same_word(*right, *wrong)) {
                    report.fail(blank_where, "right and wrong are the same word \"" + *right + "\"");
                    ok = false;
                }
                auto explanation = report.teaching(part, blank_where, "explanation");
                auto misconception = report.teaching(part, blank_where, "misconception");
                if (explanation && misconception)
                    report.not_repeating(blank_where, *explanation, *misconception, "the misconception");
                // Three states are needed: left, right and not known. The last makes the blank
                // unusable.
                std::optional<bool> on_left;
                if (const json* side = report.field(part, blank_where, "side")) {
                    // A JSON value of another type is simply unequal to both words, so a number or
                    // a list ends in the same message.
                    if (*side == "left" || *side == "right")
                        on_left = *side == "left";
                    else
                        report.fail(blank_where, "field \"side\" must be \"left\" or \"right\"");
                }
                // For on_left this asks whether a side was read, not which one: a blank with its
                // right word on the right holds false and still passes.
                ok = ok && right && wrong && explanation && misconception && on_left;
                sentence.blanks.push_back({right.value_or(""), wrong.value_or(""), explanation.value_or(""),
                                           misconception.value_or(""), on_left.value_or(true)});
                sentence.texts.emplace_back();
            }
            // A file with too many sentences still has them all read, so an index beyond the table
            // is possible and must not be looked up.
            if (index < kSentences && sentence.blanks.size() != kBlankCounts[index]) {
                report.fail(where, "has " + plural(sentence.blanks.size(), "blank") + ", expected " +
                                       std::to_string(kBlankCounts[index]));
                ok = false;
            }
            // The sentence as it reads with every right word in place. The last text is added
            // after the loop, as it has no blank behind it.
            std::string filled;
            for (std::size_t b = 0; b < sentence.blanks.size(); ++b)
                filled += sentence.texts[b] + sentence.blanks[b].right;
            filled += sentence.texts.back();
            if (ok && is_blank(filled)) {
                report.fail(where, "is empty");
                ok = false;
            }
            // Only the right words count towards the length; a longer wrong word does not.
            if (ok && char_count(filled) > kMaxSentence) {
                report.fail(where, "is " + std::to_string(char_count(filled)) +
                                       " characters long when filled, at most " +
                                       std::to_string(kMaxSentence));
                ok = false;
            }
            if (ok) out.push_back(std::move(sentence));
        });
    // The sides are judged only when all sentences are sound, as a missing one would bring blanks
    // together that do not follow each other.
    if (out.size() == kSentences) {
        // The sides of all blanks run on across the borders of the sentences, as a player meets
        // them. Both lists grow in step, so an index in one names the blank at the same index in
        // the other.
        std::vector<int> sides;
        std::vector<std::string> names;
        for (std::size_t s = 0; s < out.size(); ++s)
            for (std::size_t b = 0; b < out[s].blanks.size(); ++b) {
                sides.push_back(out[s].blanks[b].right_on_left ? 0 : 1);
                names.push_back("sentence " + std::to_string(s + 1) + ", blank " + std::to_string(b + 1));
            }
        check_irregular(report, sides, "blanks", 2, [&](std::size_t i) { return names[i]; });
    }
    return out;
}

std::vector<Scene> read_intro(Report& report) {
    std::vector<Scene> out;
    double total = 0;
    const auto count = for_each_item(
        report, "scenes", "scene", std::nullopt, [&](const json& s, const std::string& where, std::size_t) {
            report.only_fields(s, where, {"title", "caption", "seconds"});
            auto title = report.text(s, where, "title", kMaxTitle);
            auto caption = report.text(s, where, "caption", kMaxCaption);
            const json* seconds = report.field(s, where, "seconds");
            // The type is tested first, then that the number is finite and above 0; a scene
            // without length is refused here instead of lowering the total unnoticed.
            if (seconds && !(seconds->is_number() && std::isfinite(seconds->get<double>()) &&
                             seconds->get<double>() > 0)) {
                report.fail(where, "field \"seconds\" must be a number above 0");
                seconds = nullptr;
            }
            if (!title || !caption || !seconds) return;
            out.push_back({*title, *caption, seconds->get<double>()});
            total += out.back().seconds;
        });
    if (count == 0u) report.fail("", "has no scenes");
    // The total is held against the limits only when every scene was counted into it; one faulty
    // scene would otherwise bring a second, misleading message about the length. Both limits are
    // allowed values.
    if (!out.empty() && out.size() == count && (total < kMinIntroSeconds || total > kMaxIntroSeconds)) {
        std::ostringstream msg;
        msg << "scenes last " << total << " seconds, expected " << kMinIntroSeconds << " to "
            << kMaxIntroSeconds;
        report.fail("", msg.str());
    }
    return out;
}

// {"facts": [...], "tips": [...]}: the house ads' fact cards and banner tips. The video card tells
// of the Daniell cell it shows, so at least one fact is marked "cell".
HouseAds read_house_ads(Report& report) {
    HouseAds out;
    // The file has two lists on an equal footing, so it is loaded here and both lists are walked
    // with for_each_in, instead of going through for_each_item, which takes one.
    auto doc = load_json(report, {{"facts", "fact"}, {"tips", "tip"}});
    if (!doc || !report.is_object(*doc, "top level")) return out;
    report.only_fields(*doc, "top level", {"facts", "tips"});
    const auto facts = for_each_in(report, *doc, "facts", "fact", std::nullopt,
                                   [&](const json& f, const std::string& where, std::size_t) {
                                       report.only_fields(f, where, {"symbol", "title", "text", "cell"});
                                       auto symbol = report.text(f, where, "symbol", kMaxSymbol);
                                       auto title = report.text(f, where, "title", kMaxFactTitle);
                                       auto text = report.text(f, where, "text", kMaxFactText);
                                       // The mark may be left out and is false then, so it is
                                       // looked up with find, which reports nothing, instead of
                                       // through Report::field.
                                       bool cell = false;
                                       if (auto it = f.find("cell"); it != f.end()) {
                                           if (!it->is_boolean()) {
                                               report.fail(where, "field \"cell\" must be true or false");
                                               return;
                                           }
                                           cell = it->get<bool>();
                                       }
                                       if (symbol && title && text)
                                           out.facts.push_back({*symbol, *title, *text, cell});
                                   });
    const auto tips = for_each_in(report, *doc, "tips", "tip", std::nullopt,
                                  [&](const json& t, const std::string& where, std::size_t) {
                                      report.only_fields(t, where, {"symbol", "text"});
                                      auto symbol = report.text(t, where, "symbol", kMaxSymbol);
                                      auto text = report.text(t, where, "text", kMaxTip);
                                      if (symbol && text) out.tips.push_back({*symbol, *text});
                                  });
    if (facts == 0u) report.fail("", "has no facts");
    if (tips == 0u) report.fail("", "has no tips");
    // Asked only when there are facts and all are sound: a fact dropped for another flaw may have
    // been the one that was marked.
    bool any_cell = false;
    for (const HouseFact& f : out.facts) any_cell = any_cell || f.cell;
    if (facts && *facts > 0 && out.facts.size() == *facts && !any_cell)
        report.fail("", "has no fact marked \"cell\": true, for the video card about the Daniell cell");
    return out;
}

std::optional<std::string> read_narration(Report& report) {
    auto text = read_file(report.file());
    if (!text) {
        report.fail("", "cannot be read");
        return std::nullopt;
    }
    // This file is plain text and does not pass through the JSON parser, so its encoding is
    // checked here before it is copied into a string literal.
    if (!valid_utf8(*text)) {
        report.fail("", "is not valid UTF-8");
        return std::nullopt;
    }
    const auto first = text->find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        report.fail("", "is empty");
        return std::nullopt;
    }
    // Cuts white space at both ends, so an empty line at the end of the file does not count as a
    // second paragraph.
    std::string body = text->substr(first, text->find_last_not_of(" \t\r\n") - first + 1);
    // Windows line ends turn into a space and a line feed, so an empty line between paragraphs
    // becomes "\n \n". That is the second form looked for below.
    for (char& c : body)
        if (c == '\r' || c == '\t') c = ' ';
    if (body.find("\n\n") != std::string::npos || body.find("\n \n") != std::string::npos) {
        report.fail("", "must be one paragraph");
        return std::nullopt;
    }
    // Counts what stands between white space, so a number or a lone dash counts as a word.
    std::size_t words = 0;
    std::istringstream in(body);
    for (std::string w; in >> w;) ++words;
    if (words < kMinNarrationWords || words > kMaxNarrationWords) {
        report.fail("", "has " + plural(words, "word") + ", expected " + std::to_string(kMinNarrationWords) +
                            " to " + std::to_string(kMaxNarrationWords));
        return std::nullopt;
    }
    // Comes after the paragraph check, which needs the line feeds. The lines of the paragraph are
    // joined by spaces into one running text.
    for (char& c : body)
        if (c == '\n') c = ' ';
    return body;
}

// A C++ string_view literal holding exactly `s`. UTF-8 passes through; quotes, backslashes and
// control bytes are escaped, and so is a '?' after a '?' (no trigraph in older dialects). Octal
// escapes always take three digits so a following digit cannot join them.
std::string literal(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '?': out += out.back() == '?' ? "\\?" : "?"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                // Only ASCII control bytes and DEL are meant. Bytes from 0x80 up belong to UTF-8
                // sequences and go through unchanged.
                if (c < 0x20 || c == 0x7F) {
                    // The three digits are the top two bits and twice three bits of the byte: 0x1B
                    // gives \033 and 0x7F gives \177.
                    const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                                          static_cast<char>('0' + ((c >> 3) & 7)),
                                          static_cast<char>('0' + (c & 7)), 0};
                    out += octal;
                } else {
                    out += ch;
                }
        }
    }
    // The sv suffix keeps the length with the text, so a zero byte would not end it early. The
    // code around it must have string_view_literals in use, which generate sees to in each pack's
    // namespace.
    return out + "\"sv";
}

std::string number(double v) {
    char buf[64];
    // Writes the shortest form that reads back as the same double, with a point whatever the
    // locale is.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ec == std::errc() ? end : buf);
    // A whole number needs a point to be a floating literal in C++: 26 becomes 26.0. A number with
    // an exponent is one already.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

struct Sources {
    // Paths, one for each single bank. In a pack's own data they start as the reference's paths
    // and are replaced for each file that the pack has itself.
    std::string multiple_choice, true_false, fill_blank, intro, narration, house_ads, hydrogen_electrode;
};

// Banks given by name on the command line (--two-answer NAME COUNT FILE, ...).
struct NamedBanks {
    // Each list keeps the order of the command line, and the bank's name is what the generated
    // lookup compares with.
    std::vector<std::pair<std::string, std::vector<MultipleChoice>>> two_answer;
    std::vector<std::pair<std::string, TimedTrueFalse>> timed_true_false;
    std::vector<std::pair<std::string, WordCross>> word_cross;
};

std::string true_false(const Statement& s) {
    return "TrueFalse{" + literal(s.text) + ", " + (s.is_true ? "true" : "false") + ",\n          " +
           literal(s.explanation) + ",\n          " + literal(s.misconception) + "}";
}

// One lookup function per kind of bank: each bank a static vector, found by its name; null for a
// name the pack has no bank of.
template <class Bank, class Write>
void generate_lookup(std::ostringstream& o, const char* type, const char* function,
                     const std::vector<std::pair<std::string, Bank>>& banks, Write write) {
    // Marked as maybe unused because a pack without banks of this kind gets a function that never
    // reads the name and would otherwise draw a warning.
    o << "const " << type << "* " << function << "([[maybe_unused]] std::string_view name) {\n";
    for (const auto& [name, bank] : banks) {
        // Each bank becomes a static inside its own branch, built when it is first asked for and
        // kept until the program ends, so the pointer handed out stays valid.
        o << "  if (name == " << literal(name) << ") {\n    static const " << type << " bank";
        // Puts the braces with the bank's contents directly behind the word "bank". That is why
        // each writer passed in opens with a brace and leaves the semicolon to this function.
        write(bank);
        o << ";\n    return &bank;\n  }\n";
    }
    o << "  return nullptr;\n}\n\n";
}

void generate_named(std::ostringstream& o, const NamedBanks& banks) {
    generate_lookup(
        o, "std::vector<TwoAnswerQuestion>", "two_answer_bank", banks.two_answer, [&](const auto& qs) {
            o << "{\n";
            for (const auto& q : qs)
                o << "        TwoAnswerQuestion{" << literal(q.text) << ", {{" << literal(q.answers[0])
                  << ", " << literal(q.answers[1]) << "}}, " << q.correct << ",\n          "
                  << literal(q.explanation) << ",\n          {{" << literal(q.misconceptions[0]) << "}}},\n";
            o << "    }";
        });
    generate_lookup(o, "TimedTrueFalseBank", "timed_true_false_bank", banks.timed_true_false,
                    [&](const auto& b) {
                        o << "{\n      {\n";
                        for (const auto& st : b.statements) o << "        " << true_false(st) << ",\n";
                        o << "      },\n      " << b.countdown_ticks << ", " << b.wind_back_ticks << "}";
                    });
    generate_lookup(o, "WordCross", "word_cross_bank", banks.word_cross, [&](const auto& b) {
        o << "{" << b.rows << ", " << b.cols << ",\n      {\n";
        for (const auto& w : b.words)
            o << "        CrossWord{" << literal(w.word) << ", " << literal(w.clue) << ", " << w.row << ", "
              << w.col << ", " << (w.across ? "true" : "false") << ",\n          " << literal(w.explanation)
              << "},\n";
        o << "      }}";
    });
}

void generate_hydrogen_electrode(std::ostringstream& o, const HydrogenElectrode& he) {
    // at() throws for a name that is not in the group. It can count on them all, because main
    // reaches this only with no problem reported, and then group has stored every listed text.
    auto at = [](const std::map<std::string, std::string>& g, const char* key) { return literal(g.at(key)); };
    // The values are written without member names, in the order in which the program's types
    // declare them. A member added or moved there must be added or moved here too.
    o << "const HydrogenElectrode* hydrogen_electrode() {\n  static const HydrogenElectrode content{\n";
    o << "      {" << at(he.start, "title") << ", " << at(he.start, "text") << ", " << at(he.start, "button")
      << "},\n      {{\n";
    for (const auto& p : he.build)
        o << "          ElectrodePiece{" << literal(p.piece) << ", " << literal(p.label) << ", "
          << literal(p.title) << ",\n                         " << literal(p.text) << "},\n";
    o << "      }},\n      {" << at(he.built, "title") << ", " << at(he.built, "text") << ", "
      << at(he.built, "zero") << ", " << at(he.built, "temperature") << ", " << at(he.built, "pressure")
      << ", " << at(he.built, "button") << "},\n";
    o << "      {" << at(he.measure, "title") << ", " << at(he.measure, "text") << ", "
      << at(he.measure, "stand") << ", " << at(he.measure, "tray") << ", " << at(he.measure, "bridge") << ", "
      << at(he.measure, "meter") << "},\n      {\n";
    for (const auto& m : he.metals)
        o << "          MeasuredMetal{" << literal(m.symbol) << ", " << literal(m.name) << ", "
          << literal(m.couple) << ", " << literal(m.solution) << ",\n                        "
          << literal(m.half_equation) << ", " << number(m.potential) << ", " << literal(m.reading)
          << ",\n                        " << literal(m.title) << ",\n                        "
          << literal(m.text) << ",\n                        " << literal(m.wrong_side)
          << ",\n                        " << literal(m.wrong_rung) << "},\n";
    o << "      },\n      {" << at(he.ladder, "title") << ", " << at(he.ladder, "axis") << ", "
      << at(he.ladder, "hydrogen") << ",\n       {\n";
    for (const auto& t : he.ticks)
        o << "           LadderTick{" << number(t.potential) << ", " << literal(t.reading) << "},\n";
    o << "       },\n       " << at(he.ladder, "rung") << ", " << at(he.ladder, "place") << ", "
      << at(he.ladder, "taken") << ",\n       " << at(he.ladder, "done_title") << ", "
      << at(he.ladder, "done_text") << ", " << at(he.ladder, "button") << "},\n      " << at(he.check, "over")
      << ",\n      {\n";
    for (const auto& q : he.questions)
        o << "          TwoAnswerQuestion{" << literal(q.text) << ", {{" << literal(q.answers[0]) << ", "
          << literal(q.answers[1]) << "}}, " << q.correct << ",\n            " << literal(q.explanation)
          << ",\n            {{" << literal(q.misconceptions[0]) << "}}},\n";
    o << "      }};\n  return &content;\n}\n\n";
}

// Which of the files a pack has of its own; a partial pack takes the others from the reference.
struct Own {
    // True unless PackReader::take finds no file for the pack. A false flag keeps the bank from
    // being written into the pack's namespace and its case out of the dispatch.
    bool multiple_choice = true, true_false = true, fill_blank = true, intro = true, narration = true,
         house_ads = true, hydrogen_electrode = true;
};

// The banks of one pack written into its namespace `space`, each a function giving a pointer to its
// static data; only the pack's own banks are written.
std::string generate(const std::string& space, const Own& own, const std::vector<MultipleChoice>& mc,
                     const std::vector<Statement>& tf, const std::vector<Sentence>& fb,
                     const std::vector<Scene>& intro, const std::string& narration, const HouseAds& ads,
                     const NamedBanks& named, const HydrogenElectrode& hydrogen) {
    std::ostringstream o;
    o << "namespace " << space << " {\n\n"
      << "using namespace std::string_view_literals;\n\n";
    // Writes the head of a function that returns a static vector; it must be followed by the items
    // and then by `close`, which ends the vector and the function.
    auto open = [&](const char* type, const char* function) {
        o << "const std::vector<" << type << ">* " << function << "() {\n"
          << "  static const std::vector<" << type << "> items{\n";
    };
    const char* const close = "  };\n  return &items;\n}\n\n";

    if (own.multiple_choice) {
        open("MultipleChoiceQuestion", "level1_multiple_choice");
        for (const auto& q : mc) {
            o << "      MultipleChoiceQuestion{" << literal(q.text) << ",\n"
              << "                             {{";
            for (std::size_t a = 0; a < q.answers.size(); ++a) o << (a ? ", " : "") << literal(q.answers[a]);
            o << "}},\n                             " << q.correct << ",\n                             "
              << literal(q.explanation) << ",\n                             {{";
            for (std::size_t m = 0; m < q.misconceptions.size(); ++m)
                o << (m ? ",\n                               " : "") << literal(q.misconceptions[m]);
            o << "}}},\n";
        }
        o << close;
    }
    if (own.true_false) {
        open("TrueFalse", "level1_true_false");
        for (const auto& st : tf) o << "      " << true_false(st) << ",\n";
        o << close;
    }
    if (own.fill_blank) {
        open("Sentence", "level1_fill_blank");
        for (const auto& sn : fb) {
            o << "      Sentence{\n          {";
            for (std::size_t t = 0; t < sn.texts.size(); ++t)
                o << (t ? ",\n           " : "") << literal(sn.texts[t]);
            o << "},\n          {";
            for (std::size_t b = 0; b < sn.blanks.size(); ++b)
                o << (b ? ",\n           " : "") << "Blank{" << literal(sn.blanks[b].right) << ", "
                  << literal(sn.blanks[b].wrong) << ",\n                 "
                  << literal(sn.blanks[b].explanation) << ",\n                 "
                  << literal(sn.blanks[b].misconception) << ", "
                  << (sn.blanks[b].right_on_left ? "Side::left" : "Side::right") << "}";
            o << "}},\n";
        }
        o << close;
    }
    if (own.intro) {
        open("IntroScene", "physical_chemistry_intro");
        // Each scene carries its length twice, in seconds and in ticks rounded to the nearest
        // whole one. The rounding is done scene by scene, so the sum of the ticks may differ
        // slightly from the rounded total.
        for (const auto& sc : intro)
            o << "      IntroScene{" << literal(sc.title) << ", " << literal(sc.caption) << ", "
              << number(sc.seconds) << ", " << static_cast<long>(std::lround(sc.seconds * kFramesPerSecond))
              << "},\n";
        o << close;
    }
    if (own.narration)
        o << "const std::string_view* physical_chemistry_narration() {\n"
          << "  static constexpr std::string_view text = " << literal(narration)
          << ";\n  return &text;\n}\n\n";
    // Facts and tips come from one file, so a single flag governs both functions, and a pack has
    // either both or neither.
    if (own.house_ads) {
        open("HouseFact", "house_facts");
        for (const auto& f : ads.facts)
            o << "      HouseFact{" << literal(f.symbol) << ", " << literal(f.title) << ",\n                "
              << literal(f.text) << ", " << (f.cell ? "true" : "false") << "},\n";
        o << close;
        open("HouseTip", "house_tips");
        for (const auto& t : ads.tips)
            o << "      HouseTip{" << literal(t.symbol) << ", " << literal(t.text) << "},\n";
        o << close;
    }
    // Written for every pack, even without named banks: the dispatch falls back on the reference's
    // lookup functions, so they must exist in any case.
    generate_named(o, named);
    if (own.hydrogen_electrode) generate_hydrogen_electrode(o, hydrogen);
    o << "}  // namespace " << space << "\n\n";
    return o.str();
}

// [SECTION] Screen texts (--texts NAME FILE)
//
// A texts file holds what one screen or activity says, as one object: each key names a text, a
// group of texts (an object) or a list of them (whose items share one shape). The code reaches
// them as fields of a type made from the file's shape (content/texts.h), so a text the code needs
// and the file lacks fails the build, and a second language is a second file of the same shape.
// A text may hold placeholders such as {count}, filled in by content::fill.

constexpr std::size_t kMaxText = 300;  // a paragraph on a card
// A field "why" is the one-line reason an experiment gives for a miss, held as a misconception is.
constexpr std::string_view kReasonKey = "why";

// A tree of a whole texts file. The kind tells which of the three members holds the contents; the
// other two stay empty.
struct TextNode {
    enum class Kind { Text, Group, List } kind = Kind::Text;
    std::string text;                                      // Text
    std::vector<std::pair<std::string, TextNode>> fields;  // Group, in key order
    std::vector<TextNode> items;                           // List, all of one shape
};

// The name becomes both the accessor function and, through type_name, the struct's name. In the
// inputs the root is still empty; it is filled in the data of each pack.
struct TextsFile {
    std::string name, file;
    TextNode root;
};

// The rule for anything that ends up as an identifier in the generated code: "count_2" passes,
// while "2nd", "Count" and the empty string do not. It serves for keys, placeholders, bank names
// and language codes.
bool is_key(std::string_view k) {
    if (k.empty() || k[0] < 'a' || k[0] > 'z') return false;
    for (char c : k)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Words a field of a C++ struct cannot be called.
bool is_cpp_word(std::string_view k) {
    static const std::set<std::string_view> words = {
        "alignas",   "alignof",   "and",       "asm",       "auto",          "bitand",   "bitor",
        "bool",      "break",     "case",      "catch",     "char",          "class",    "compl",
        "concept",   "const",     "consteval", "constexpr", "constinit",     "continue", "co_await",
        "co_return", "co_yield",  "decltype",  "default",   "delete",        "do",       "double",
        "else",      "enum",      "explicit",  "export",    "extern",        "false",    "float",
        "for",       "friend",    "goto",      "if",        "inline",        "int",      "long",
        "mutable",   "namespace", "new",       "noexcept",  "not",           "nullptr",  "operator",
        "or",        "private",   "protected", "public",    "register",      "requires", "return",
        "short",     "signed",    "sizeof",    "static",    "static_assert", "struct",   "switch",
        "template",  "this",      "throw",     "true",      "try",           "typedef",  "typeid",
        "typename",  "union",     "unsigned",  "using",     "virtual",       "void",     "volatile",
        "while",     "xor"};
    return words.count(k) > 0;
}

// False, with a report, when a text's braces are not placeholders like {count}.
bool placeholders_sound(Report& report, std::string_view s, const std::string& where,
                        const std::string& what) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only a brace that no placeholder has used up gets here, since the scan jumps over the
        // whole of each sound placeholder.
        if (s[i] == '}') {
            report.fail(where, what + " has a } that closes no placeholder");
            return false;
        }
        if (s[i] != '{') continue;
        // Takes the nearest closing brace. In "{a{b}" the name would be "a{b", which is no key, so
        // nested braces are refused as well, and so is an empty pair.
        const std::size_t end = s.find('}', i);
        if (end == std::string_view::npos || !is_key(s.substr(i + 1, end - i - 1))) {
            report.fail(where,
                        what + " has a placeholder that is not a lower-case name in braces, such as {count}");
            return false;
        }
        // The loop's own step then moves past the closing brace, so it is not taken for a stray
        // one.
        i = end;
    }
    return true;
}

// The shape of a node: what its type is made of, so that a list's items can be compared.
std::string shape(const TextNode& n) {
    switch (n.kind) {
        case TextNode::Kind::Text: return "t";
        case TextNode::Kind::List:
            // The first item stands for all, since the reader has refused lists with differing
            // items. Two groups with only a title give "[2 {title:t,}]"; the length is part of it
            // because it is part of the array's type.
            return "[" + std::to_string(n.items.size()) + " " + shape(n.items[0]) + "]";
        case TextNode::Kind::Group: {
            std::string s = "{";
            // The keys are included with their shapes, so two groups match only with the same
            // names as well as the same kinds.
            for (const auto& [k, v] : n.fields) s += k + ":" + shape(v) + ",";
            return s + "}";
        }
    }
    return "";
}

std::string type_name(std::string_view key) {
    std::string out;
    // Set at the start and after each underscore, so the next character becomes a capital:
    // "done_title" gives DoneTitle. A digit there stays as it is, so "step_2" and "step2" both
    // give Step2.
    bool up = true;
    for (char c : key) {
        if (c == '_') {
            up = true;
            continue;
        }
        out += up && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        up = false;
    }
    return out;
}

// A list's item type: the list's name made singular ("pieces" gives Piece), or NameItem.
std::string item_type_name(std::string_view key) {
    std::string t = type_name(key);
    // The name must be longer than the ending, so that cutting the ending off leaves something.
    auto ends = [&](std::string_view e) { return t.size() > e.size() && t.ends_with(e); };
    // The endings are tried from the particular to the general, because a plain "s" would match
    // them all: "stories" gives Story, "boxes" gives Box, "notes" gives Note. A name such as
    // "glass" has no singular to make and gives GlassItem.
    if (ends("ies")) return t.substr(0, t.size() - 3) + "y";
    if (ends("ches") || ends("shes") || ends("sses") || ends("xes")) return t.substr(0, t.size() - 2);
    if (ends("s") && !ends("ss")) return t.substr(0, t.size() - 1);
    return t + "Item";
}

// `key` names the node in its group; empty for a text in a list.
std::optional<TextNode> read_text_node(Report& report, const json& v, const std::string& where,
                                       const std::string& key, std::set<std::string> types);

// Where a node inside `where` is, in messages: "pieces 3", "start".
std::string inside(const std::string& where, const std::string& part) {
    // Leaves out the words "top level" as soon as there is something more exact to say, so a
    // message reads "ladder, ticks 3".
    return where == "top level" ? part : where + ", " + part;
}

// The fields of an object; `types` holds the type names of the enclosing structs, which no
// field's type may repeat.
std::optional<TextNode> read_text_group(Report& report, const json& obj, const std::string& where,
                                        std::set<std::string> types) {
    TextNode group{TextNode::Kind::Group, {}, {}, {}};
    bool ok = true;
    // A group without fields would become a struct with nothing in it, which no code could use.
    if (obj.empty()) {
        report.fail(where, "holds no texts");
        return std::nullopt;
    }
    // Covers the fields of this one group and remembers the key, so the message can name the field
    // that took the type's name first.
    std::map<std::string, std::string> made;  // type name -> the key that makes it
    for (const auto& [key, value] : obj.items()) {
        const std::string what = "field \"" + key + "\"";
        if (!is_key(key)) {
            report.fail(where, "key \"" + key + "\" must be lower-case letters, digits and _, from a letter");
            ok = false;
            continue;
        }
        if (is_cpp_word(key)) {
            report.fail(where, "key \"" + key + "\" is a word of C++, name it otherwise");
            ok = false;
            continue;
        }
        if (value.is_object() || value.is_array()) {
            // Only groups and lists are looked at here, since a plain text needs no struct. The
            // clash can come from an enclosing struct or from a neighbour: the keys "step_2" and
            // "step2" differ but would both declare Step2.
            const std::string type = value.is_object() ? type_name(key) : item_type_name(key);
            if (types.count(type) || made.count(type)) {
                report.fail(where, what + " would make a second type named " + type +
                                       (made.count(type) ? " (as \"" + made[type] + "\" does)" : "") +
                                       ", name it otherwise");
                ok = false;
                continue;
            }
            made[type] = key;
        }
        auto node = read_text_node(report, value, where, key, types);
        if (!node) {
            ok = false;
            continue;
        }
        group.fields.emplace_back(key, std::move(*node));
    }
    // One bad field drops the whole group, after all its fields have been checked, so every
    // problem in it is shown and no incomplete type gets any further.
    if (!ok) return std::nullopt;
    return group;
}

std::optional<TextNode> read_text_node(Report& report, const json& v, const std::string& where,
                                       const std::string& key, std::set<std::string> types) {
    const std::string what = key.empty() ? "the text" : "field \"" + key + "\"";
    if (v.is_string()) {
        // The key alone decides the limit: a text called "why" is held to the 120 characters of a
        // teaching line, any other to 300. Texts in a list come with an empty key and so get the
        // longer limit.
        auto s = report.text_value(v, where, what, key == kReasonKey ? kMaxTeachLine : kMaxText);
        if (!s || !placeholders_sound(report, *s, where, what)) return std::nullopt;
        return TextNode{TextNode::Kind::Text, *s, {}, {}};
    }
    if (v.is_object()) {
        // The set was passed by value, so the name added here is seen by the nodes inside this one
        // but not by its neighbours.
        types.insert(type_name(key));
        return read_text_group(report, v, inside(where, key), types);
    }
    if (!v.is_array()) {
        report.fail(where, what + " must be a text, a group of texts or a list of them");
        return std::nullopt;
    }
    // Refusing empty lists here is what lets shape and declare_type read the first item without
    // asking.
    if (v.empty()) {
        report.fail(where, what + " is an empty list");
        return std::nullopt;
    }
    TextNode list{TextNode::Kind::List, {}, {}, {}};
    types.insert(item_type_name(key));
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string item_where = inside(where, key + " " + std::to_string(i + 1));
        // Stays empty when the item is a list or failed to read; the message has been given by
        // then, and the test below only marks the list as unusable.
        std::optional<TextNode> item;
        if (v[i].is_array())
            report.fail(item_where, "is a list in a list, make it a group");
        else if (v[i].is_object())
            item = read_text_group(report, v[i], item_where, types);
        else
            item = read_text_node(report, v[i], item_where, "", types);
        if (!item) {
            ok = false;
            continue;
        }
        // Every item is measured against the first sound one, because all of them share a single
        // struct or text type in the generated array.
        if (!list.items.empty() && shape(*item) != shape(list.items[0])) {
            report.fail(item_where,
                        "is not of the shape of " + key + " 1 (the same fields, lists of the same length)");
            ok = false;
            continue;
        }
        list.items.push_back(std::move(*item));
    }
    if (!ok) return std::nullopt;
    return list;
}

std::optional<TextNode> read_texts(Report& report) {
    // No nouns are given, so a repeated key is reported without the item it stands in.
    auto doc = load_json(report, {});
    if (!doc || !report.is_object(*doc, "top level")) return std::nullopt;
    return read_text_group(report, *doc, "top level", {});
}

// The C++ type of a node, declaring the structs it needs into `decl` at `indent`.
std::string declare_type(std::ostringstream& decl, const TextNode& n, const std::string& key,
                         const std::string& indent);

void declare_struct(std::ostringstream& decl, const std::string& name, const TextNode& group,
                    const std::string& indent) {
    decl << indent << "struct " << name << " {\n";
    // The members are gathered apart, because declare_type writes the structs it needs straight
    // into decl. The nested structs thus stand before the members that use them, as C++ requires.
    std::ostringstream members;
    for (const auto& [key, value] : group.fields)
        members << indent << "    " << declare_type(decl, value, key, indent + "    ") << " " << key << ";\n";
    decl << members.str() << indent << "};\n";
}

std::string declare_type(std::ostringstream& decl, const TextNode& n, const std::string& key,
                         const std::string& indent) {
    switch (n.kind) {
        case TextNode::Kind::Text: return "std::string_view";
        case TextNode::Kind::Group: declare_struct(decl, type_name(key), n, indent); return type_name(key);
        case TextNode::Kind::List: {
            // All items have one shape, so the first gives the type of the whole array. Lists of
            // lists have been refused, which leaves only texts and groups.
            const TextNode& first = n.items[0];
            std::string item = "std::string_view";
            if (first.kind == TextNode::Kind::Group) {
                item = item_type_name(key);
                declare_struct(decl, item, first, indent);
            }
            // The length is part of the type, for example std::array<Piece, 3>, so code can count
            // on it at compile time. It is also why a translation must have as many items as the
            // reference.
            return "std::array<" + item + ", " + std::to_string(n.items.size()) + ">";
        }
    }
    return "";
}

// The value of a node as an initialiser of its type.
void initialiser(std::ostringstream& o, const TextNode& n, const std::string& indent) {
    switch (n.kind) {
        case TextNode::Kind::Text: o << literal(n.text); break;
        case TextNode::Kind::Group:
            o << "{\n";
            // Designated initialisers must follow the order of the members. This loop and
            // declare_struct walk the fields in the same order, and that has to stay so; the
            // parser hands over keys sorted, so the order in a translated file makes no
            // difference.
            for (const auto& [key, value] : n.fields) {
                o << indent << "    ." << key << " = ";
                initialiser(o, value, indent + "    ");
                o << ",\n";
            }
            o << indent << "}";
            break;
        case TextNode::Kind::List:
            // Two pairs of braces: the outer for std::array itself, the inner for the plain array
            // inside it.
            o << "{{\n";
            for (const TextNode& item : n.items) {
                o << indent << "    ";
                initialiser(o, item, indent + "    ");
                o << ",\n";
            }
            o << indent << "}}";
            break;
    }
}

std::string generate_texts_header(const std::vector<TextsFile>& files) {
    std::ostringstream o;
    o << "// Generated by content_gen from the texts files of cmake/content.cmake; edit those files.\n"
      << "// Reached through content/content.h.\n"
      << "#pragma once\n\n#include <array>\n#include <string_view>\n\n"
      << "namespace rq::content::texts {\n\n";
    for (const TextsFile& f : files) {
        o << "// " << f.file << "\n";
        // The types come from the files handed in, the reference's, and every pack's values are
        // then written as initialisers of these same types.
        declare_struct(o, type_name(f.name), f.root, "");
        o << "const " << type_name(f.name) << "& " << f.name << "();\n\n";
    }
    o << "}  // namespace rq::content::texts\n";
    return o.str();
}

void generate_texts(std::ostringstream& o, const std::vector<TextsFile>& files) {
    o << "namespace texts {\n\n";
    for (const TextsFile& f : files) {
        // Written from the global namespace, because inside a pack's namespace the plain name
        // texts would find the pack's own texts namespace, which holds functions and no types.
        const std::string type = "::rq::content::texts::" + type_name(f.name);
        // Constexpr, so the texts are fixed at compile time and the pointer returned stays valid
        // for the whole run.
        o << "const " << type << "* " << f.name << "() {\n  static constexpr " << type << " t";
        initialiser(o, f.root, "  ");
        o << ";\n  return &t;\n}\n\n";
    }
    o << "}  // namespace texts\n\n";
}

// Writes `text` to `path` unless it holds it already, so that what includes it is not rebuilt
// when only the texts changed.
bool write_if_changed(const std::string& path, const std::string& text) {
    // A file that is not there yet cannot be read and so falls through to being written.
    if (auto old = read_file(path); old && *old == text) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the stream is tested, since an error such as a full disk may show only when
    // the last of the text is flushed.
    out.close();
    return static_cast<bool>(out);
}

// Returns the exit code for a bad command line, so that main can end with a single return
// statement.
int usage(const std::string& why) {
    std::cerr
        << "content_gen: " << why << "\n"
        << "usage: content_gen --multiple-choice FILE --true-false FILE --fill-blank FILE\n"
        << "                   --intro FILE --narration FILE --hydrogen-electrode FILE --output FILE.cpp\n"
        << "                   [--two-answer|--timed-true-false|--word-cross NAME FILE]...\n"
        << "                   [--texts NAME FILE]...   a screen's texts, reached as texts::NAME()\n"
        << "                   [--header FILE.h]   where the texts' types go (content/texts.h)\n"
        << "                   [--characters FILE]   every text keeps to the characters in FILE\n"
        << "                   [--pack CODE DIR CHARACTERS]...   language packs, the first the\n"
        << "                       reference whose files the options name (instead of --characters)\n";
    return 2;
}

// [SECTION] Language packs (--pack CODE DIR CHARACTERS)
//
// Every text a student reads or hears comes in one pack per language, the same files under each
// pack's folder; the first pack is the reference (English), whose files the options name. A
// pack's pack.json gives the language's own name, its direction and whether it is complete: a
// complete pack has every file of the reference, a partial one takes the reference's file wherever
// it has none. Each file of a pack keeps its own rules, with the pack's fonts, and the reference's
// shape: the same keys, as many items, the same blank counts.

struct Pack {
    // The code ends up in the pack's namespace, as in pack_en, and in the table of languages. An
    // empty dir marks content given without packs, which has no pack.json.
    std::string code, dir, characters_file;
    std::string name;  // the language's own name ("Español")
    bool rtl = false;
    // True unless pack.json says otherwise, so a pack that forgets the field is held to the full
    // set of files.
    bool complete = true;
    Characters characters;
};

struct NamedFile {
    // The kind is the option as typed, such as "--word-cross", and PackReader::read picks the
    // reader by it.
    std::string kind, name, file;
};

// The files the command line names: the reference pack's.
struct Inputs {
    Sources src;
    std::vector<NamedFile> named;
    std::vector<TextsFile> texts;
};

// What one pack holds, read and checked; `own` says which files are its own.
struct PackData {
    Sources src;
    Own own;
    std::vector<MultipleChoice> mc;
    std::vector<Statement> tf;
    std::vector<Sentence> fb;
    std::vector<Scene> intro;
    std::string narration;
    HouseAds ads;
    HydrogenElectrode hydrogen;
    NamedBanks named;              // its own banks only
    std::vector<TextsFile> texts;  // its own texts only, each read soundly
};

std::optional<Characters> load_characters(const std::string& file) {
    auto text = read_file(file);
    if (!text || !valid_utf8(*text)) {
        std::cerr << file << ": cannot be read as UTF-8 text\n";
        return std::nullopt;
    }
    // Remembers the file's name along with the set, because a name that is not empty is what turns
    // the check on.
    Characters c{file, {}};
    for (char32_t cp : code_points(*text))
        if (cp != '\n') c.allowed.insert(cp);
    return c;
}

// pack.json: {"name": "Español", "direction": "ltr", "complete": true}.
void read_manifest(Report& report, Pack& pack, bool reference) {
    auto doc = load_json(report, {});
    // On failure the pack keeps its defaults, which does no harm since the problem is counted and
    // no output follows.
    if (!doc || !report.is_object(*doc, "top level")) return;
    report.only_fields(*doc, "top level", {"name", "direction", "complete"});
    if (auto name = report.text(*doc, "top level", "name", kMaxTitle)) pack.name = *name;
    if (const json* d = report.field(*doc, "top level", "direction")) {
        // Compared as JSON values, so a direction that is no string is unequal to both and gets
        // the same message. Unlike "complete", this field is required.
        if (*d != "ltr" && *d != "rtl")
            report.fail("top level", "field \"direction\" must be \"ltr\" or \"rtl\"");
        else
            pack.rtl = *d == "rtl";
    }
    if (auto it = doc->find("complete"); it != doc->end()) {
        if (!it->is_boolean())
            report.fail("top level", "field \"complete\" must be true or false");
        else
            pack.complete = it->get<bool>();
    }
    // A partial pack takes what it lacks from the reference, so the reference has nothing to fall
    // back on and must have everything itself.
    if (reference && !pack.complete)
        report.fail("top level", "the first pack is the reference the others follow: it must be complete");
}

// The nouns of each kind of bank's lists, for messages ("question 3").
const std::map<std::string, std::string> list_nouns = {{"questions", "question"}, {"statements", "statement"},
                                                       {"sentences", "sentence"}, {"scenes", "scene"},
                                                       {"facts", "fact"},         {"tips", "tip"},
                                                       {"words", "word"}};

// A translated bank has the reference's shape: the same fields everywhere, as many items in
// every list and as many blanks in every sentence; its texts, grids and numbers are its own.
void same_keys(Report& report, const json& mine, const json& theirs, const std::string& where,
               const std::string& ref_file) {
    // Ends the recursion at anything that is not a pair of objects. Texts and numbers are not
    // compared, so a translation is free to differ in them.
    if (!mine.is_object() || !theirs.is_object()) return;
    for (const auto& [key, value] : theirs.items()) {
        auto found = mine.find(key);
        if (found == mine.end()) {
            report.fail(where, "lacks field \"" + key + "\", which " + ref_file + " has");
            continue;
        }
        // Nested objects are compared field by field, and plain values return at once. `where`
        // stays the same, so the message names the nearest numbered item.
        if (!value.is_array() || !found->is_array()) {
            same_keys(report, *found, value, where, ref_file);
            continue;
        }
        if (key == "parts") {  // a sentence's words are its own; its blanks are the reference's
            std::vector<const json*> blanks, ref_blanks;
            // Only the objects among the parts are blanks. The text parts between them may be
            // split otherwise in another language, so their number is not compared.
            for (const json& part : *found)
                if (part.is_object()) blanks.push_back(&part);
            for (const json& part : value)
                if (part.is_object()) ref_blanks.push_back(&part);
            if (blanks.size() != ref_blanks.size()) {
                report.fail(where, "has " + plural(blanks.size(), "blank") + ", " + ref_file + " has " +
                                       std::to_string(ref_blanks.size()));
                continue;
            }
            // Blanks are paired in the order they stand, so each translated one is checked against
            // the reference's blank with the same number.
            for (std::size_t b = 0; b < blanks.size(); ++b)
                same_keys(report, *blanks[b], *ref_blanks[b], where + ", blank " + std::to_string(b + 1),
                          ref_file);
            continue;
        }
        const auto noun = list_nouns.find(key);
        // Lists of different length are not compared any further, as the items would no longer
        // correspond.
        if (found->size() != value.size()) {
            report.fail(where, noun != list_nouns.end() && where == "top level"
                                   ? "has " + plural(found->size(), noun->second) + ", " + ref_file +
                                         " has " + std::to_string(value.size())
                                   : "field \"" + key + "\" has " + plural(found->size(), "item") + ", " +
                                         ref_file + " has " + std::to_string(value.size()));
            continue;
        }
        // Known lists name their items, such as "question 3"; for the others, such as the answers
        // of a question, the place of the item around them is kept.
        for (std::size_t i = 0; i < value.size(); ++i)
            same_keys(report, (*found)[i], value[i],
                      noun != list_nouns.end() ? noun->second + " " + std::to_string(i + 1) : where,
                      ref_file);
    }
    // The second pass goes the other way and finds fields that only the translation has.
    for (const auto& [key, value] : mine.items())
        if (!theirs.contains(key))
            report.fail(where, "has field \"" + key + "\", which " + ref_file + " lacks");
}

// The same for a texts file, whose shape is its type in the code.
void same_texts(Report& report, const TextNode& mine, const TextNode& theirs, const std::string& where,
                const std::string& ref_file) {
    auto kind = [](const TextNode& n) {
        return n.kind == TextNode::Kind::Text    ? "a text"
               : n.kind == TextNode::Kind::Group ? "a group"
                                                 : "a list";
    };
    // Different kinds end the comparison here, since there is nothing below them that could be
    // matched.
    if (mine.kind != theirs.kind) {
        report.fail(where, std::string("is ") + kind(mine) + " where " + ref_file + " has " + kind(theirs));
        return;
    }
    if (mine.kind == TextNode::Kind::List) {
        if (mine.items.size() != theirs.items.size()) {
            report.fail(where, "has " + plural(mine.items.size(), "item") + ", " + ref_file + " has " +
                                   std::to_string(theirs.items.size()));
            return;
        }
        for (std::size_t i = 0; i < mine.items.size(); ++i)
            same_texts(report, mine.items[i], theirs.items[i], where + " " + std::to_string(i + 1), ref_file);
        return;
    }
    // Two texts always match, whatever they say; only groups are left to compare.
    if (mine.kind != TextNode::Kind::Group) return;
    for (const auto& [key, value] : theirs.fields) {
        // Fields are found by name and not by position, so one missing field does not make all the
        // later ones look wrong.
        auto found = std::find_if(mine.fields.begin(), mine.fields.end(),
                                  [&](const auto& f) { return f.first == key; });
        if (found == mine.fields.end())
            report.fail(where, "lacks \"" + key + "\", which " + ref_file + " has");
        else
            same_texts(report, found->second, value, inside(where, key), ref_file);
    }
    for (const auto& [key, value] : mine.fields)
        if (std::none_of(theirs.fields.begin(), theirs.fields.end(),
                         [&](const auto& f) { return f.first == key; }))
            report.fail(where, "has \"" + key + "\", which " + ref_file + " lacks");
}

// Says nothing when the file cannot be read or parsed: compare calls it only after the pack's file
// has been read without a problem, and leaves the shape unchecked if either result is missing.
std::optional<json> parsed(const std::string& file) {
    auto text = read_file(file);
    if (!text) return std::nullopt;
    try {
        return json::parse(*text);
    } catch (const json::parse_error&) {
        return std::nullopt;
    }
}

// Reads one pack. `reference` is null for the reference itself; for another pack it is the
// reference's data, which a partial pack's missing files take and every file is checked against.
class PackReader {
public:
    // Keeps references and a pointer, so the packs and the reference's data must outlive the
    // reader.
    PackReader(const Pack& pack, const Pack& ref, const PackData* reference)
        : m_pack(pack), m_ref(ref), m_reference(reference) {}

    int problems() const { return m_problems; }

    PackData read(const Inputs& in) {
        // The font check looks at this global and not at a parameter, so it must be set before the
        // first file of the pack is read. Otherwise the texts would be judged by the characters of
        // the pack before.
        g_characters = m_pack.characters;
        PackData d;
        // Starts from the reference's paths; take replaces each one for which this pack has a
        // file.
        d.src = in.src;
        take(in.src.multiple_choice, d.src.multiple_choice, d.own.multiple_choice, d.mc, &PackData::mc,
             [](Report& r) { return read_multiple_choice(r); });
        take(in.src.true_false, d.src.true_false, d.own.true_false, d.tf, &PackData::tf,
             [](Report& r) { return read_true_false(r); });
        take(in.src.fill_blank, d.src.fill_blank, d.own.fill_blank, d.fb, &PackData::fb,
             [](Report& r) { return read_fill_blank(r); });
        take(in.src.intro, d.src.intro, d.own.intro, d.intro, &PackData::intro,
             [](Report& r) { return read_intro(r); });
        take(
            in.src.narration, d.src.narration, d.own.narration, d.narration, &PackData::narration,
            [](Report& r) { return read_narration(r).value_or(""); }, false);
        take(in.src.house_ads, d.src.house_ads, d.own.house_ads, d.ads, &PackData::ads,
             [](Report& r) { return read_house_ads(r); });
        take(in.src.hydrogen_electrode, d.src.hydrogen_electrode, d.own.hydrogen_electrode, d.hydrogen,
             &PackData::hydrogen, [](Report& r) { return read_hydrogen_electrode(r); });
        for (const NamedFile& f : in.named) {
            const auto path = file_of(f.file);
            // A bank that a partial pack lacks is simply left out. In the generated code the
            // pack's lookup then gives null for that name and the reference's bank is used.
            if (!path) continue;
            Report report(*path);
            if (f.kind == "--two-answer")
                d.named.two_answer.emplace_back(f.name, read_multiple_choice(report, std::nullopt, 2));
            else if (f.kind == "--timed-true-false")
                d.named.timed_true_false.emplace_back(f.name, read_timed_true_false(report));
            else
                d.named.word_cross.emplace_back(f.name, read_word_cross(report));
            compare(report, *path, f.file);
            m_problems += report.problems();
        }
        for (const TextsFile& t : in.texts) {
            const auto path = file_of(t.file);
            if (!path) continue;
            Report report(*path);
            auto root = read_texts(report);
            if (root && m_reference) {
                // Matched by the name from the command line, because the reference keeps only the
                // texts it could read, so positions need not agree.
                auto ref = std::find_if(m_reference->texts.begin(), m_reference->texts.end(),
                                        [&](const TextsFile& r) { return r.name == t.name; });
                // A file that stands for every pack is the reference's own and need not be
                // compared with itself.
                if (ref != m_reference->texts.end() && *path != t.file)
                    same_texts(report, *root, ref->root, "top level", t.file);
            }
            // Only files without a single problem are kept, so what stands in the list is a whole
            // tree of one shape.
            if (root && report.problems() == 0) d.texts.push_back({t.name, *path, std::move(*root)});
            m_problems += report.problems();
        }
        return d;
    }

private:
    // The pack's file for the reference's `file`; nothing when the pack has none. A file outside
    // the reference's folder (a test's fixture) stands for every pack.
    std::optional<std::string> file_of(const std::string& file) {
        if (!m_reference) return file;
        // The slash belongs to the prefix, so that a folder "packs/en" does not claim a file from
        // "packs/en2".
        const std::string prefix = m_ref.dir + "/";
        if (file.rfind(prefix, 0) != 0) return file;
        // With the reference in packs/en and this pack in packs/es, "packs/en/intro.json" becomes
        // "packs/es/intro.json", so subfolders have to be named alike in every pack.
        const std::string path = m_pack.dir + "/" + file.substr(prefix.size());
        if (std::filesystem::exists(path)) return path;
        // The same empty result is a problem for a complete pack and quite normal for a partial
        // one. It is counted here and not in a Report, as there is no file to make one for.
        if (m_pack.complete) {
            std::cerr << path << ": missing: the " << m_pack.code << " pack (" << m_pack.dir
                      << "/pack.json) is complete, so it translates every file of the reference, " << file
                      << " among them\n";
            ++m_problems;
        }
        return std::nullopt;
    }

    // A translation has its reference's shape.
    void compare(Report& report, const std::string& path, const std::string& ref_file, bool is_json = true) {
        // A file with problems of its own is not compared, because the differences in shape would
        // mostly repeat them. Plain text has no shape to compare.
        if (!m_reference || path == ref_file || !is_json || report.problems() > 0) return;
        // Parses both files afresh, since the readers turn the JSON into their own types and do
        // not keep it.
        auto mine = parsed(path), theirs = parsed(ref_file);
        if (mine && theirs) same_keys(report, *mine, *theirs, "top level", ref_file);
    }

    // Handles one single bank: finds the pack's file, reads and compares it and adds up its
    // problems. When there is none, the flag is cleared and the reference's value is copied
    // through `field`, a pointer to the same member that `into` refers to.
    template <class T, class Read>
    void take(const std::string& file, std::string& source, bool& own, T& into, T PackData::*field, Read read,
              bool is_json = true) {
        const auto path = file_of(file);
        if (!path) {
            own = false;
            if (m_reference) into = m_reference->*field;
            return;
        }
        source = *path;
        Report report(*path);
        into = read(report);
        compare(report, *path, file, is_json);
        m_problems += report.problems();
    }

    const Pack& m_pack;
    const Pack& m_ref;
    // Null marks the reference pack itself; every test for it below asks whether there is
    // something to fall back on or to compare with.
    const PackData* m_reference;
    int m_problems = 0;
};

// The dispatch of one function over the packs: the chosen language's own, else the reference's.
// `call` is the function's name with its arguments, `own(k)` whether pack k has one.
void dispatch(std::ostringstream& o, const std::string& result, const std::string& signature,
              const std::string& call, const std::vector<Pack>& packs,
              const std::function<bool(std::size_t)>& own, const std::string& none = "") {
    // Writes a function that keeps a pointer, tries the chosen language first and then the
    // reference. The pointer is needed because a lookup by name may find nothing in the chosen
    // pack.
    o << "const " << result << "& " << signature << " {\n  const " << result << "* found = nullptr;\n"
      << "  switch (detail::language_index()) {\n";
    // Begins at 1, as pack 0 is the reference and is reached through the default. The case numbers
    // are positions in `packs`, so they must match the order in which languages() lists them.
    for (std::size_t k = 1; k < packs.size(); ++k)
        if (own(k))
            o << "    case " << k << ": found = pack_" << packs[k].code << "::" << call << "; break;\n";
    o << "    default: break;\n  }\n"
      << "  if (!found) found = pack_" << packs[0].code << "::" << call << ";\n";
    // Functions without a name argument always find something, as the reference has every such
    // bank. A lookup by name can fail even there, and then a shared empty value is returned, so
    // the caller still gets a valid reference.
    if (none.empty())
        o << "  return *found;\n}\n\n";
    else
        o << "  static const " << result << " none{};\n  return found ? *found : none;\n}\n\n";
}

std::string generate_packs(const std::vector<Pack>& packs, const std::vector<PackData>& data) {
    std::ostringstream o;
    o << "// Generated by content_gen from the language packs";
    // Content given without packs has no folder, so its language code is shown instead.
    for (const Pack& p : packs) o << " " << (p.dir.empty() ? p.code : p.dir);
    o << ".\n// Edit those files, not this one.\n\n#include \"content/content.h\"\n\n";
    for (std::size_t k = 0; k < packs.size(); ++k) {
        const PackData& d = data[k];
        const std::string space = "rq::content::pack_" + packs[k].code;
        // Each pack gets its own namespace, which is how the same function names can exist once
        // for every language.
        o << generate(space, d.own, d.mc, d.tf, d.fb, d.intro, d.narration, d.ads, d.named, d.hydrogen);
        o << "namespace " << space << " {\n\n";
        generate_texts(o, d.texts);
        o << "}  // namespace " << space << "\n\n";
    }
    o << "namespace rq::content {\n\nusing namespace std::string_view_literals;\n\n"
      << "std::span<const Language> languages() {\n  static constexpr Language packs[] = {\n";
    // The order of this table is what a language's index refers to, the same as in the generated
    // switch statements.
    for (const Pack& p : packs)
        o << "      {" << literal(p.code) << ", " << literal(p.name) << ", " << (p.rtl ? "true" : "false")
          << "},\n";
    o << "  };\n  return packs;\n}\n\n";
    // Makes the question "does pack k have this bank" for one flag of Own. The flag is captured by
    // value, while data is held by reference and must outlive the call.
    auto owns = [&](bool Own::*flag) { return [&data, flag](std::size_t k) { return data[k].own.*flag; }; };
    dispatch(o, "std::vector<MultipleChoiceQuestion>", "level1_multiple_choice()", "level1_multiple_choice()",
             packs, owns(&Own::multiple_choice));
    dispatch(o, "std::vector<TrueFalse>", "level1_true_false()", "level1_true_false()", packs,
             owns(&Own::true_false));
    dispatch(o, "std::vector<Sentence>", "level1_fill_blank()", "level1_fill_blank()", packs,
             owns(&Own::fill_blank));
    dispatch(o, "std::vector<IntroScene>", "physical_chemistry_intro()", "physical_chemistry_intro()", packs,
             owns(&Own::intro));
    dispatch(o, "std::vector<HouseFact>", "house_facts()", "house_facts()", packs, owns(&Own::house_ads));
    dispatch(o, "std::vector<HouseTip>", "house_tips()", "house_tips()", packs, owns(&Own::house_ads));
    dispatch(o, "HydrogenElectrode", "hydrogen_electrode()", "hydrogen_electrode()", packs,
             owns(&Own::hydrogen_electrode));
    // Does not use dispatch, since the text is returned by value: a lambda called on the spot
    // picks the pack's pointer, and the star in front reads the text through it.
    o << "std::string_view physical_chemistry_narration() {\n  return "
      << "*[]() -> const std::string_view* {\n    switch (detail::language_index()) {\n";
    for (std::size_t k = 1; k < packs.size(); ++k)
        if (data[k].own.narration)
            o << "      case " << k << ": return pack_" << packs[k].code
              << "::physical_chemistry_narration();\n";
    o << "      default: return pack_" << packs[0].code
      << "::physical_chemistry_narration();\n    }\n  }();\n}\n\n";
    auto has_named = [&](auto NamedBanks::*list) {
        // Asks whether the pack has any bank of this kind, not a certain one. Which names it knows
        // is settled when the generated function runs, where null leads on to the reference.
        return [&data, list](std::size_t k) { return !(data[k].named.*list).empty(); };
    };
    dispatch(o, "std::vector<TwoAnswerQuestion>", "two_answer_bank(std::string_view name)",
             "two_answer_bank(name)", packs, has_named(&NamedBanks::two_answer), "none");
    dispatch(o, "TimedTrueFalseBank", "timed_true_false_bank(std::string_view name)",
             "timed_true_false_bank(name)", packs, has_named(&NamedBanks::timed_true_false), "none");
    dispatch(o, "WordCross", "word_cross_bank(std::string_view name)", "word_cross_bank(name)", packs,
             has_named(&NamedBanks::word_cross), "none");
    o << "namespace texts {\n\n";
    // Goes by the reference's texts, which define the accessors. For each of them a pack counts
    // only when it has a file of that very name.
    for (const TextsFile& t : data[0].texts)
        dispatch(o, type_name(t.name), t.name + "()", "texts::" + t.name + "()", packs, [&](std::size_t k) {
            return std::any_of(data[k].texts.begin(), data[k].texts.end(),
                               [&](const TextsFile& f) { return f.name == t.name; });
        });
    o << "}  // namespace texts\n\n}  // namespace rq::content\n";
    return o.str();
}
}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opts;
    // These options are all required, as the loop after the parsing shows; the optional ones are
    // handled one by one above the lookup in this set.
    const std::set<std::string> known = {"--multiple-choice", "--true-false",        "--fill-blank",
                                         "--intro",           "--narration",         "--house-ads",
                                         "--output",          "--hydrogen-electrode"};
    std::vector<NamedFile> named_files;
    std::vector<TextsFile> texts_files;
    std::vector<Pack> packs;
    std::string characters_file, header;
    // Steps by two, for an option and its one value. Options with more values add the difference
    // themselves before they continue.
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--two-answer" || key == "--timed-true-false" || key == "--word-cross" ||
            key == "--texts") {
            // Checks that both values are there before reading them, as the loop condition covers
            // only the option itself.
            if (i + 2 >= argc) return usage(key + " needs a name and a file");
            const std::string name = argv[i + 1];
            if (!is_key(name) || is_cpp_word(name))
                return usage(key + " " + name + ": the name must be lower-case letters, digits and _");
            // Two texts files of one name would declare the same struct and the same accessor
            // twice, so the repeat is caught before any file is read.
            for (const TextsFile& t : texts_files)
                if (key == "--texts" && t.name == name) return usage("--texts " + name + " is given twice");
            if (key == "--texts")
                texts_files.push_back({name, argv[i + 2], {}});
            else
                named_files.push_back({key, name, argv[i + 2]});
            // Together with the loop's own step of two this skips the option, the name and the
            // file.
            i += 1;
            continue;
        }
        if (key == "--pack") {
            if (i + 3 >= argc) return usage("--pack needs a language code, a folder and a characters file");
            const std::string code = argv[i + 1];
            // The code becomes part of a namespace's name, so it must meet the rule for
            // identifiers as well as being short.
            if (!is_key(code) || code.size() > 3 || is_cpp_word(code))
                return usage("--pack " + code + ": a language code is two or three lower-case letters");
            for (const Pack& p : packs)
                if (p.code == code) return usage("--pack " + code + " is given twice");
            Pack p;
            p.code = code, p.dir = argv[i + 2], p.characters_file = argv[i + 3];
            packs.push_back(std::move(p));
            // With the loop's two this makes four: the option, the code, the folder and the
            // characters file.
            i += 2;
            continue;
        }
        if (key == "--header") {
            if (i + 1 >= argc) return usage(key + " needs a file");
            header = argv[i + 1];
            continue;
        }
        if (key == "--characters") {
            if (i + 1 >= argc) return usage(key + " needs a file");
            characters_file = argv[i + 1];
            continue;
        }
        if (!known.count(key)) return usage("unknown option " + key);
        if (i + 1 >= argc) return usage(key + " needs a file");
        // A required option given twice keeps its last value.
        opts[key] = argv[i + 1];
    }
    for (const auto& key : known)
        if (!opts.count(key)) return usage("missing " + key);
    if (!packs.empty() && !characters_file.empty())
        return usage("--characters is for content without packs; each --pack names its own characters");
    // Without packs the content is treated as a single complete pack with no folder, so everything
    // after this needs only one path through the code.
    if (packs.empty()) {  // one set of files, in English
        Pack p;
        p.code = "en", p.name = "English", p.characters_file = characters_file;
        packs.push_back(std::move(p));
    }

    int problems = 0;
    for (std::size_t k = 0; k < packs.size(); ++k) {
        Pack& p = packs[k];
        if (!p.characters_file.empty()) {
            auto c = load_characters(p.characters_file);
            // Ends at once, because load_characters has given its message and without the list no
            // text of this pack could be judged.
            if (!c) return 1;
            p.characters = std::move(*c);
        }
        // Without a folder there is no pack.json; the name and the other settings stand as set
        // above.
        if (p.dir.empty()) continue;
        // Set here as well as in PackReader::read, because the manifest's own text, the language's
        // name, is checked against the pack's characters too.
        g_characters = p.characters;
        Report report(p.dir + "/pack.json");
        // All manifests are read before any content, so it is known for each pack whether a
        // missing file is a problem.
        read_manifest(report, p, k == 0);
        problems += report.problems();
    }

    // Filled by position, so the order of the options here must be that of the members of Sources.
    const Inputs in{{opts["--multiple-choice"], opts["--true-false"], opts["--fill-blank"], opts["--intro"],
                     opts["--narration"], opts["--house-ads"], opts["--hydrogen-electrode"]},
                    named_files,
                    texts_files};
    std::vector<PackData> data;
    data.reserve(packs.size());  // the reference's data stays where the other packs see it
    for (std::size_t k = 0; k < packs.size(); ++k) {
        // The first pack is read without a reference and becomes the reference for the rest. It
        // must therefore come first, both on the command line and in this loop.
        PackReader reader(packs[k], packs[0], k == 0 ? nullptr : &data[0]);
        data.push_back(reader.read(in));
        problems += reader.problems();
    }
    // Decided only after every pack has been read, so one run lists the problems of all languages,
    // and neither the header nor the output is touched when there are any.
    if (problems > 0) {
        std::cerr << "content_gen: " << plural(static_cast<std::size_t>(problems), "problem")
                  << " in the content\n";
        return 1;
    }

    const std::string code = generate_packs(packs, data);
    // The header carries only types, made from the reference's texts. It is left alone when these
    // are unchanged, so a new wording does not rebuild everything that includes it, while the
    // output file is written on every good run.
    if (!header.empty() && !write_if_changed(header, generate_texts_header(data[0].texts))) {
        std::cerr << "content_gen: cannot write " << header << "\n";
        return 1;
    }
    const std::string& path = opts["--output"];
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << code;
    out.close();
    // Asked after close, so that an error while flushing the last part is noticed too and does not
    // end as a success.
    if (!out) {
        std::cerr << "content_gen: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
