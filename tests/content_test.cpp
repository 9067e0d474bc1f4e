// The question banks and intro texts as the game sees them: compiled in, complete, and the same
// as the files under content/.

#include "content/content.h"

#include <gtest/gtest.h>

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

json source(const std::string& relative) {
    std::ifstream in(std::string(RQ_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    return json::parse(in);
}

TEST(Content, MultipleChoiceHasTenQuestionsOfThreeDistinctAnswers) {
    const auto& questions = level1_multiple_choice();
    ASSERT_EQ(questions.size(), 10u);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const auto& q = questions[i];
        SCOPED_TRACE("question " + std::to_string(i + 1));
        EXPECT_FALSE(q.text.empty());
        EXPECT_GE(q.correct, 0);
        EXPECT_LT(q.correct, 3);
        std::set<std::string_view> distinct(q.answers.begin(), q.answers.end());
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_EQ(distinct.count(""), 0u);
    }
}

TEST(Content, TrueFalseHasTwentyStatementsRoughlyHalfTrue) {
    const auto& statements = level1_true_false();
    ASSERT_EQ(statements.size(), 20u);
    const auto trues =
        std::count_if(statements.begin(), statements.end(), [](const TrueFalse& s) { return s.is_true; });
    EXPECT_GE(trues, 8);
    EXPECT_LE(trues, 12);
    for (const auto& s : statements) EXPECT_FALSE(s.text.empty());
}

TEST(Content, FillBlankHasTheFifteenSentencesOf147Blanks) {
    const std::vector<std::size_t> counts{11, 9, 5, 7, 7, 11, 14, 12, 8, 9, 11, 13, 18, 4, 8};
    const auto& sentences = level1_fill_blank();
    ASSERT_EQ(sentences.size(), counts.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        const auto& s = sentences[i];
        SCOPED_TRACE("sentence " + std::to_string(i + 1));
        EXPECT_EQ(s.blank_count(), counts[i]);
        EXPECT_EQ(s.texts.size(), s.blanks.size() + 1);
        for (const auto& b : s.blanks) {
            EXPECT_FALSE(b.right.empty());
            EXPECT_FALSE(b.wrong.empty());
            EXPECT_NE(b.right, b.wrong);
        }
        total += s.blank_count();
    }
    EXPECT_EQ(total, 147u);
}

// The generator must neither drop, reorder nor alter anything on the way into the program.
TEST(Content, EmbeddedDataMatchesTheContentFiles) {
    const auto mc = source("content/en/level1/multiple_choice.json").at("questions");
    ASSERT_EQ(mc.size(), level1_multiple_choice().size());
    for (std::size_t i = 0; i < mc.size(); ++i) {
        const auto& q = level1_multiple_choice()[i];
        EXPECT_EQ(q.text, mc[i].at("text").get<std::string>());
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_EQ(q.answers[a], mc[i].at("answers")[a].get<std::string>());
        EXPECT_EQ(q.correct, mc[i].at("correct").get<int>());
    }

    const auto tf = source("content/en/level1/true_false.json").at("statements");
    ASSERT_EQ(tf.size(), level1_true_false().size());
    for (std::size_t i = 0; i < tf.size(); ++i) {
        EXPECT_EQ(level1_true_false()[i].text, tf[i].at("text").get<std::string>());
        EXPECT_EQ(level1_true_false()[i].is_true, tf[i].at("true").get<bool>());
    }

    const auto fb = source("content/en/level1/fill_blank.json").at("sentences");
    ASSERT_EQ(fb.size(), level1_fill_blank().size());
    for (std::size_t i = 0; i < fb.size(); ++i) {
        // Rebuild the sentence from its parts: adjacent texts join, each blank starts a new text.
        std::vector<std::string> texts{""};
        std::vector<std::pair<std::string, std::string>> blanks;
        for (const auto& part : fb[i].at("parts")) {
            if (part.is_string()) {
                texts.back() += part.get<std::string>();
            } else {
                blanks.emplace_back(part.at("right").get<std::string>(), part.at("wrong").get<std::string>());
                texts.emplace_back();
            }
        }
        const auto& s = level1_fill_blank()[i];
        SCOPED_TRACE("sentence " + std::to_string(i + 1));
        ASSERT_EQ(s.texts.size(), texts.size());
        ASSERT_EQ(s.blanks.size(), blanks.size());
        for (std::size_t t = 0; t < texts.size(); ++t) EXPECT_EQ(s.texts[t], texts[t]);
        for (std::size_t b = 0; b < blanks.size(); ++b) {
            EXPECT_EQ(s.blanks[b].right, blanks[b].first);
            EXPECT_EQ(s.blanks[b].wrong, blanks[b].second);
        }
    }

    const auto intro = source("content/en/intro/physical_chemistry.json").at("scenes");
    ASSERT_EQ(intro.size(), physical_chemistry_intro().size());
    for (std::size_t i = 0; i < intro.size(); ++i) {
        EXPECT_EQ(physical_chemistry_intro()[i].title, intro[i].at("title").get<std::string>());
        EXPECT_EQ(physical_chemistry_intro()[i].caption, intro[i].at("caption").get<std::string>());
        EXPECT_DOUBLE_EQ(physical_chemistry_intro()[i].seconds, intro[i].at("seconds").get<double>());
    }

    std::ifstream narration(std::string(RQ_SOURCE_DIR) + "/content/en/voice/narration-physical.txt");
    std::stringstream text;
    text << narration.rdbuf();
    std::string words, word;
    for (std::istringstream in(text.str()); in >> word;) words += (words.empty() ? "" : " ") + word;
    EXPECT_EQ(physical_chemistry_narration(), words);
}

TEST(Content, IntroCaptionsFitTheIntroBeforeItsMenuOpens) {
    // The intro opens the physical-chemistry menu at its frame 624, 26 seconds in.
    int frames = 0;
    for (const auto& scene : physical_chemistry_intro()) {
        EXPECT_FALSE(scene.title.empty());
        EXPECT_FALSE(scene.caption.empty());
        EXPECT_EQ(scene.frames, static_cast<int>(scene.seconds * 24 + 0.5));
        frames += scene.frames;
    }
    EXPECT_GE(frames, 24 * 24);
    EXPECT_LE(frames, 624);
}

TEST(Content, SentenceShowsFilledBlanksAndGaps) {
    const Sentence s{{"Zinc is the ", " and copper the ", "."}, {{"anode", "cathode"}, {"cathode", "anode"}}};
    struct Case {
        std::size_t filled;
        std::string shown;
    };
    for (const Case& c :
         {Case{0, "Zinc is the ____ and copper the ____."}, Case{1, "Zinc is the anode and copper the ____."},
          Case{2, "Zinc is the anode and copper the cathode."},
          Case{7, "Zinc is the anode and copper the cathode."}})
        EXPECT_EQ(s.shown(c.filled), c.shown) << c.filled;
    EXPECT_EQ(s.shown(1, "…"), "Zinc is the anode and copper the ….");
    EXPECT_EQ(s.completed(), "Zinc is the anode and copper the cathode.");

    const Sentence leading{{"", " is oxidised"}, {{"Zinc", "Copper"}}};
    EXPECT_EQ(leading.shown(0, "__"), "__ is oxidised");
    EXPECT_EQ(leading.completed(), "Zinc is oxidised");
}

TEST(Content, EveryRealSentenceShowsOneGapPerBlank) {
    for (const auto& s : level1_fill_blank()) {
        const std::string at_start = s.shown(0, "@@");
        std::size_t gaps = 0;
        for (auto p = at_start.find("@@"); p != std::string::npos; p = at_start.find("@@", p + 2)) ++gaps;
        EXPECT_EQ(gaps, s.blank_count()) << at_start;
    }
}

}  // namespace
}  // namespace rq::content
