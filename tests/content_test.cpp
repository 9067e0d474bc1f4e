// The question banks and intro texts as the game sees them: compiled in, complete, and the same
// as the files under content/.

#include "content/content.h"

#include <gtest/gtest.h>

#include "levels/level3/daniell_art.h"
#include "quiz/activity.h"

#if __has_include(<pango/pangocairo.h>)
#include <pango/pangocairo.h>
// Set only when the Pango header is found. The two layout tests near the end sit behind this
// macro, so a build without Pango still runs the data checks and leaves the text-fitting ones out.
#define RQ_TEST_WITH_PANGO 1
#endif

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace rq::content {
namespace {

using nlohmann::json;

// Reads a JSON file by its path under RQ_SOURCE_DIR. The open check is an EXPECT, which does not
// stop the function: a missing file is first reported by its path, then json::parse throws on the
// unreadable stream and ends the test.
json source(const std::string& relative) {
    std::ifstream in(std::string(RQ_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    return json::parse(in);
}

TEST(Content, MultipleChoiceHasTenQuestionsOfThreeDistinctAnswers) {
    const auto& questions = level1_multiple_choice();
    ASSERT_EQ(questions.size(), 10u);
    // The index is kept so that SCOPED_TRACE can number the question from 1; a failure in the
    // fourth question reads "question 4".
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const auto& q = questions[i];
        SCOPED_TRACE("question " + std::to_string(i + 1));
        EXPECT_FALSE(q.text.empty());
        EXPECT_GE(q.correct, 0);
        EXPECT_LT(q.correct, 3);
        // The set compares the text of the answers, not their addresses, so two equal answers
        // collapse into one and the size drops below 3.
        std::set<std::string_view> distinct(q.answers.begin(), q.answers.end());
        EXPECT_EQ(distinct.size(), 3u);
        // One empty answer would still count as a distinct value and leave the size at 3, so
        // emptiness needs its own check.
        EXPECT_EQ(distinct.count(""), 0u);
    }
}

TEST(Content, TrueFalseHasTwentyStatementsRoughlyHalfTrue) {
    const auto& statements = level1_true_false();
    ASSERT_EQ(statements.size(), 20u);
    const auto trues =
        std::count_if(statements.begin(), statements.end(), [](const TrueFalse& s) { return s.is_true; });
    // Of 20 statements, 8 to 12 may be true, which leaves 8 to 12 false. A rewrite can shift the
    // balance by two either way before this fails.
    EXPECT_GE(trues, 8);
    EXPECT_LE(trues, 12);
    for (const auto& s : statements) EXPECT_FALSE(s.text.empty());
}

TEST(Content, FillBlankHasTheFifteenSentencesOf147Blanks) {
    // Blanks per sentence, in the order of the bank: the first has 11, the third 5. Adding,
    // removing or moving a sentence, or changing its blanks, means changing this list and the
    // total of 147 below.
    const std::vector<std::size_t> counts{11, 9, 5, 7, 7, 11, 14, 12, 8, 9, 11, 13, 18, 4, 8};
    const auto& sentences = level1_fill_blank();
    // This has to be an ASSERT: the loop indexes counts by sentence, and a longer bank would read
    // past its end.
    ASSERT_EQ(sentences.size(), counts.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        const auto& s = sentences[i];
        SCOPED_TRACE("sentence " + std::to_string(i + 1));
        EXPECT_EQ(s.blank_count(), counts[i]);
        // Texts and blanks alternate, starting and ending with a text, so a sentence of 5 blanks
        // has 6 texts. A blank at either end, or two blanks side by side, is kept in step by an
        // empty text.
        EXPECT_EQ(s.texts.size(), s.blanks.size() + 1);
        for (const auto& b : s.blanks) {
            EXPECT_FALSE(b.right.empty());
            EXPECT_FALSE(b.wrong.empty());
            // Equal choices would leave the player nothing to decide, so the two words must differ
            // as well as be present.
            EXPECT_NE(b.right, b.wrong);
        }
        total += s.blank_count();
    }
    EXPECT_EQ(total, 147u);
}

// The generator must neither drop, reorder nor alter anything on the way into the program.
TEST(Content, EmbeddedDataMatchesTheContentFiles) {
    // source() returns a temporary document and at() a reference into it. Plain auto copies the
    // array out before the document is destroyed; auto& here would dangle. The other source()
    // calls in this test rely on the same copy.
    const auto mc = source("content/level1/multiple_choice.json").at("questions");
    // Sizes are compared with ASSERT before each loop, because the loop indexes both sides and a
    // short bank would be read out of range.
    ASSERT_EQ(mc.size(), level1_multiple_choice().size());
    for (std::size_t i = 0; i < mc.size(); ++i) {
        const auto& q = level1_multiple_choice()[i];
        EXPECT_EQ(q.text, mc[i].at("text").get<std::string>());
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_EQ(q.answers[a], mc[i].at("answers")[a].get<std::string>());
        EXPECT_EQ(q.correct, mc[i].at("correct").get<int>());
        EXPECT_EQ(q.explanation, mc[i].at("explanation").get<std::string>());
        // Three answers with one right leave two wrong ones, hence two misconception lines per
        // question.
        for (std::size_t m = 0; m < 2; ++m)
            EXPECT_EQ(q.misconceptions[m], mc[i].at("misconceptions")[m].get<std::string>());
    }

    const auto tf = source("content/level1/true_false.json").at("statements");
    ASSERT_EQ(tf.size(), level1_true_false().size());
    for (std::size_t i = 0; i < tf.size(); ++i) {
        EXPECT_EQ(level1_true_false()[i].text, tf[i].at("text").get<std::string>());
        EXPECT_EQ(level1_true_false()[i].is_true, tf[i].at("true").get<bool>());
        EXPECT_EQ(level1_true_false()[i].explanation, tf[i].at("explanation").get<std::string>());
        EXPECT_EQ(level1_true_false()[i].misconception, tf[i].at("misconception").get<std::string>());
    }

    const auto fb = source("content/level1/fill_blank.json").at("sentences");
    ASSERT_EQ(fb.size(), level1_fill_blank().size());
    for (std::size_t i = 0; i < fb.size(); ++i) {
        // Rebuild the sentence from its parts: adjacent texts join, each blank starts a new text.
        std::vector<std::string> texts{""};
        // The blanks stay as raw JSON, in order, for the field checks below. Parts "a", "b",
        // blank, "c" give texts {"ab", "c"} and one blank; parts that end in a blank leave a last
        // empty text.
        std::vector<json> blanks;
        for (const auto& part : fb[i].at("parts")) {
            if (part.is_string()) {
                texts.back() += part.get<std::string>();
            } else {
                // Whatever is not a string is taken as a blank. Opening the next text right away
                // keeps texts one longer than blanks, even when the next part is another blank or
                // there is none.
                blanks.push_back(part);
                texts.emplace_back();
            }
        }
        const auto& s = level1_fill_blank()[i];
        SCOPED_TRACE("sentence " + std::to_string(i + 1));
        // Both sizes must hold before the loops below, which run over the rebuilt parts and index
        // the compiled ones.
        ASSERT_EQ(s.texts.size(), texts.size());
        ASSERT_EQ(s.blanks.size(), blanks.size());
        for (std::size_t t = 0; t < texts.size(); ++t) EXPECT_EQ(s.texts[t], texts[t]);
        for (std::size_t b = 0; b < blanks.size(); ++b) {
            EXPECT_EQ(s.blanks[b].right, blanks[b].at("right").get<std::string>());
            EXPECT_EQ(s.blanks[b].wrong, blanks[b].at("wrong").get<std::string>());
            EXPECT_EQ(s.blanks[b].explanation, blanks[b].at("explanation").get<std::string>());
            EXPECT_EQ(s.blanks[b].misconception, blanks[b].at("misconception").get<std::string>());
            // The side is compared as a yes or no: the compiled blank must be Side::left exactly
            // when the JSON says "left".
            EXPECT_EQ(s.blanks[b].side == Side::left, blanks[b].at("side") == "left") << "blank " << b + 1;
        }
    }

    // The named banks: level 2's and the time mode's questions, level 4's statements, both crosswords.
    for (const char* name : {"level2", "level3"}) {
        // The two levels keep their two-answer questions under different file names, so the name
        // picks the file here and the matching bank key below: level2 goes with
        // level2_multiple_choice, level3 with level3_time_mode.
        const std::string file =
            std::string("content/") + name +
            (std::string(name) == "level2" ? "/multiple_choice.json" : "/time_mode.json");
        const auto qs = source(file).at("questions");
        const auto& bank =
            two_answer_bank(std::string(name) == "level2" ? "level2_multiple_choice" : "level3_time_mode");
        ASSERT_EQ(bank.size(), qs.size()) << file;
        for (std::size_t i = 0; i < qs.size(); ++i) {
            EXPECT_EQ(bank[i].text, qs[i].at("text").get<std::string>()) << file;
            EXPECT_EQ(bank[i].explanation, qs[i].at("explanation").get<std::string>()) << file;
            // A two-answer question has a single wrong answer, so index 0 is its whole list of
            // misconceptions.
            EXPECT_EQ(bank[i].misconceptions[0], qs[i].at("misconceptions")[0].get<std::string>()) << file;
        }
    }
    const auto timed = source("content/level4/timed_true_false.json").at("statements");
    // This bank is an object that holds its list in statements, unlike level 1's, which is the
    // list itself.
    ASSERT_EQ(timed_true_false_bank("level4_timed").statements.size(), timed.size());
    for (std::size_t i = 0; i < timed.size(); ++i) {
        const TrueFalse& st = timed_true_false_bank("level4_timed").statements[i];
        EXPECT_EQ(st.explanation, timed[i].at("explanation").get<std::string>());
        EXPECT_EQ(st.misconception, timed[i].at("misconception").get<std::string>());
    }
    for (const char* name : {"level3", "level5"}) {
        const auto words = source(std::string("content/") + name + "/word_cross.json").at("words");
        // The level name builds both the path and the key: "level3" reads
        // content/level3/word_cross.json and looks up "level3_word_cross".
        const WordCross& grid = word_cross_bank(std::string(name) + "_word_cross");
        ASSERT_EQ(grid.words.size(), words.size()) << name;
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(grid.words[i].word, words[i].at("word").get<std::string>()) << name;
            EXPECT_EQ(grid.words[i].explanation, words[i].at("explanation").get<std::string>()) << name;
        }
    }

    const auto intro = source("content/intro/physical_chemistry.json").at("scenes");
    ASSERT_EQ(intro.size(), physical_chemistry_intro().size());
    for (std::size_t i = 0; i < intro.size(); ++i) {
        EXPECT_EQ(physical_chemistry_intro()[i].title, intro[i].at("title").get<std::string>());
        EXPECT_EQ(physical_chemistry_intro()[i].caption, intro[i].at("caption").get<std::string>());
        // The seconds reach the program and this test by separate routes from decimal text, so
        // they are compared as doubles with gtest's few-ulp tolerance and not bit for bit.
        EXPECT_DOUBLE_EQ(physical_chemistry_intro()[i].seconds, intro[i].at("seconds").get<double>());
    }

    std::ifstream narration(std::string(RQ_SOURCE_DIR) + "/content/voice/narration-physical.txt");
    std::stringstream text;
    text << narration.rdbuf();
    std::string words, word;
    // Reading with >> splits on any whitespace, and the words are joined again with single spaces.
    // The file may therefore wrap its lines freely: "a cell\n  makes" must be compiled in as "a
    // cell makes".
    for (std::istringstream in(text.str()); in >> word;) words += (words.empty() ? "" : " ") + word;
    EXPECT_EQ(physical_chemistry_narration(), words);
}

TEST(Content, IntroCaptionsFitTheIntroBeforeItsMenuOpens) {
    // The intro opens the physical-chemistry menu at its frame 624, 26 seconds in.
    int frames = 0;
    for (const auto& scene : physical_chemistry_intro()) {
        EXPECT_FALSE(scene.title.empty());
        EXPECT_FALSE(scene.caption.empty());
        // Adding 0.5 before the cast rounds to the nearest frame at 24 frames a second: 3.15
        // seconds is 75.6 frames and becomes 76, while 3.1 seconds is 74.4 and becomes 74.
        EXPECT_EQ(scene.frames, static_cast<int>(scene.seconds * 24 + 0.5));
        // The total adds the rounded frames and not the seconds, so the rounding of each scene
        // counts towards the limit.
        frames += scene.frames;
    }
    // The captions must last at least 576 frames, which is 24 seconds, and end by frame 624. That
    // leaves a window of 48 frames, or two seconds, for changing their timing.
    EXPECT_GE(frames, 24 * 24);
    EXPECT_LE(frames, 624);
}

TEST(Content, SentenceShowsFilledBlanksAndGaps) {
    // Each blank lists right, wrong, explanation, misconception and side. The two blanks swap the
    // same pair of words, so showing a wrong word or the wrong blank's word would change the
    // result.
    const Sentence s{{"Zinc is the ", " and copper the ", "."},
                     {{"anode", "cathode", "", "", Side::left}, {"cathode", "anode", "", "", Side::right}}};
    struct Case {
        std::size_t filled;
        std::string shown;
    };
    // Blanks fill from the left: with 1 filled, the first shows its right word and the second the
    // default gap. A count past the end, 7 for two blanks, shows the full sentence and does not
    // fail.
    for (const Case& c :
         {Case{0, "Zinc is the ____ and copper the ____."}, Case{1, "Zinc is the anode and copper the ____."},
          Case{2, "Zinc is the anode and copper the cathode."},
          Case{7, "Zinc is the anode and copper the cathode."}})
        EXPECT_EQ(s.shown(c.filled), c.shown) << c.filled;
    // The gap can be replaced by the caller, here with a single character that takes several bytes
    // in UTF-8.
    EXPECT_EQ(s.shown(1, "…"), "Zinc is the anode and copper the ….");
    EXPECT_EQ(s.completed(), "Zinc is the anode and copper the cathode.");

    // A sentence that opens with a blank has an empty first text, and the output must start with
    // the gap itself, with no stray space.
    const Sentence leading{{"", " is oxidised"}, {{"Zinc", "Copper", "", "", Side::left}}};
    EXPECT_EQ(leading.shown(0, "__"), "__ is oxidised");
    EXPECT_EQ(leading.completed(), "Zinc is oxidised");
}

// A question's misconception lines stand for its wrong answers in order, around the right one.
TEST(Content, MisconceptionOfAnAnswerSkipsTheRightOne) {
    const MultipleChoiceQuestion q{"?", {{"a", "b", "c"}}, 1, "why b", {{"not a", "not c"}}};
    EXPECT_EQ(q.misconception(0), "not a");
    EXPECT_EQ(q.misconception(1), "");
    EXPECT_EQ(q.misconception(2), "not c");
    // An index outside the answers, above or below, yields an empty line just as the right answer
    // does, so a caller needs no range check of its own.
    EXPECT_EQ(q.misconception(3), "");
    EXPECT_EQ(q.misconception(-1), "");
    // With two answers the single line belongs to whichever is wrong: answer 1 when the right one
    // is 0, and answer 0 when it is 1.
    const TwoAnswerQuestion first{"?", {{"a", "b"}}, 0, "why a", {{"not b"}}};
    EXPECT_EQ(first.misconception(1), "not b");
    EXPECT_EQ(first.misconception(0), "");
    const TwoAnswerQuestion second{"?", {{"a", "b"}}, 1, "why b", {{"not a"}}};
    EXPECT_EQ(second.misconception(0), "not a");
}

// Every explanation and misconception line of every bank, named for messages.
std::vector<std::pair<std::string, std::string_view>> teaching_lines() {
    // The labels are owned strings, but the lines are views into the banks' own text. They stay
    // valid only while that text does, so the banks must outlive the returned list.
    std::vector<std::pair<std::string, std::string_view>> out;
    auto add = [&](const std::string& where, std::string_view line) { out.emplace_back(where, line); };
    for (std::size_t i = 0; i < level1_multiple_choice().size(); ++i) {
        const auto& q = level1_multiple_choice()[i];
        add("level 1 question " + std::to_string(i + 1), q.explanation);
        for (std::string_view m : q.misconceptions) add("level 1 question " + std::to_string(i + 1), m);
    }
    for (const char* bank : {"level2_multiple_choice", "level3_time_mode"})
        for (std::size_t i = 0; i < two_answer_bank(bank).size(); ++i) {
            const auto& q = two_answer_bank(bank)[i];
            add(std::string(bank) + " question " + std::to_string(i + 1), q.explanation);
            add(std::string(bank) + " question " + std::to_string(i + 1), q.misconceptions[0]);
        }
    // Shared by both true/false banks, since each statement has one explanation and one
    // misconception whichever bank it comes from.
    auto statements = [&](const std::string& bank, const std::vector<TrueFalse>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            add(bank + " statement " + std::to_string(i + 1), items[i].explanation);
            add(bank + " statement " + std::to_string(i + 1), items[i].misconception);
        }
    };
    statements("level 1", level1_true_false());
    statements("level 4", timed_true_false_bank("level4_timed").statements);
    for (std::size_t s = 0; s < level1_fill_blank().size(); ++s)
        for (std::size_t b = 0; b < level1_fill_blank()[s].blanks.size(); ++b) {
            const Blank& blank = level1_fill_blank()[s].blanks[b];
            const std::string where =
                "sentence " + std::to_string(s + 1) + ", blank " + std::to_string(b + 1);
            add(where, blank.explanation);
            add(where, blank.misconception);
        }
    // A crossword word adds one line only, its explanation. The word itself goes into the label,
    // as it names the entry better than a number would.
    for (const char* bank : {"level3_word_cross", "level5_word_cross"})
        for (const CrossWord& w : word_cross_bank(bank).words)
            add(std::string(bank) + " " + std::string(w.word), w.explanation);
    return out;
}

TEST(Content, EveryItemExplainsItsAnswerAndEachWrongAnswer) {
    // The expected total is 30 + 80 + 80 + 294 + 22 = 506 lines. A new item in any bank changes
    // it.
    const auto lines = teaching_lines();
    // 10 questions of three answers and 40 of two, 40 statements, 147 blanks, each with a line per
    // wrong answer, and 22 crossword words.
    EXPECT_EQ(lines.size(), 10u * 3 + 40 * 2 + 40 * 2 + 147 * 2 + 22);
    // An empty line is still collected and counted, so the total alone would not reveal one.
    for (const auto& [where, line] : lines) EXPECT_FALSE(line.empty()) << where;
}

#ifdef RQ_TEST_WITH_PANGO
// The checker holds each line to a number of characters; in the renderer's font it must take at
// most two lines of a question card's 896-unit text box at text size 26.
TEST(Content, EveryExplanationAndMisconceptionFitsTwoLinesOfTheCard) {
    // The default font map belongs to Pango and is not released here; the context created from it
    // is ours and is released at the end.
    PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans");
    // An absolute size is in device units times PANGO_SCALE, so the screen's resolution does not
    // scale it and 26 matches the card's own units.
    pango_font_description_set_absolute_size(font, 26 * PANGO_SCALE);
    int widest = 0;
    for (const auto& [where, line] : teaching_lines()) {
        PangoLayout* l = pango_layout_new(ctx);
        pango_layout_set_font_description(l, font);
        pango_layout_set_width(l, 896 * PANGO_SCALE);
        // Lines break only between words, so a word wider than the box would stick out without
        // adding a line.
        pango_layout_set_wrap(l, PANGO_WRAP_WORD);
        // A string_view need not end in a null character, so the length is passed. Pango counts it
        // in bytes, which is what size() gives for UTF-8.
        pango_layout_set_text(l, line.data(), static_cast<int>(line.size()));
        EXPECT_LE(pango_layout_get_line_count(l), 2) << where << ": " << line;
        // Despite the name this keeps the largest number of lines, not a width.
        widest = std::max(widest, pango_layout_get_line_count(l));
        g_object_unref(l);
    }
    EXPECT_EQ(widest, 2);  // the limit is used, so the check measures real lines
    pango_font_description_free(font);
    g_object_unref(ctx);
}

// A Daniell-cell piece's reason for a miss is drawn at reading size in the band over its step
// card: laid out in the renderer's font, it must stand inside the band's text box unshrunk.
TEST(Content, EveryDaniellReasonFitsItsBandAtReadingSize) {
    PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans");
    pango_font_description_set_absolute_size(font, 24 * PANGO_SCALE);
    // The box comes from the same helper and band constants as the level's layout, so moving the
    // band changes what this test demands.
    const art::Rect box = kit::misconception_text_box(level3::daniell::reason_band);
    int most_lines = 0;
    for (const auto& piece : texts::daniell_cell().pieces) {
        PangoLayout* l = pango_layout_new(ctx);
        pango_layout_set_font_description(l, font);
        // The box width is a float, and it is scaled before the cast so that a fraction of a unit
        // is kept.
        pango_layout_set_width(l, static_cast<int>(box.w * PANGO_SCALE));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD);
        pango_layout_set_text(l, piece.why.data(), static_cast<int>(piece.why.size()));
        PangoRectangle logical;
        // The logical rectangle covers the full height of the lines, with room above and below the
        // letters; the ink rectangle is not needed. Its height is in Pango units, hence the
        // division, and half a unit is allowed for rounding.
        pango_layout_get_extents(l, nullptr, &logical);
        EXPECT_LE(static_cast<float>(logical.height) / PANGO_SCALE, box.h + 0.5f)
            << piece.title << ": " << piece.why;
        most_lines = std::max(most_lines, pango_layout_get_line_count(l));
        g_object_unref(l);
    }
    EXPECT_GE(most_lines, 3);  // the lines do wrap, so the check measures a real box
    pango_font_description_free(font);
    g_object_unref(ctx);
}
#endif

TEST(Content, EveryRealSentenceShowsOneGapPerBlank) {
    for (const auto& s : level1_fill_blank()) {
        // With nothing filled, each blank appears as the marker. The count is right only as long
        // as no sentence contains "@@" in its own text.
        const std::string at_start = s.shown(0, "@@");
        std::size_t gaps = 0;
        // The search resumes two characters on, past the marker just found, so adjacent gaps
        // "@@@@" count as two and not three. In "@@ and @@" it finds positions 0 and 7, then
        // stops.
        for (auto p = at_start.find("@@"); p != std::string::npos; p = at_start.find("@@", p + 2)) ++gaps;
        EXPECT_EQ(gaps, s.blank_count()) << at_start;
    }
}

}  // namespace
}  // namespace rq::content
