// Level 1's true-or-false and fill-in-the-blank quizzes, played through the real game and the
// recording fakes: what each tap does, at which tick, to the shared display, the lives and the
// star records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/content.h"
#include "driver/script_driver.h"
#include "game_fixture.h"
#include "levels/level1/level1.h"
#include "levels/level1/sentence_layout.h"
#include "progress/star_record.h"
#include "ui/ui.h"

#if __has_include(<pango/pangocairo.h>)
#include <pango/pangocairo.h>
// Defined when the Pango header is found; without it FontMeasure and the test of word widths are
// left out of the build and the rest still runs.
#define RQ_TEST_WITH_PANGO 1
#endif

namespace rq {
namespace {

// The paths below are built from this string when the program starts, in the order they are
// written, so it has to stay first.
const std::string level = "levelsdataelectrochemistry";
const std::string stage_menu = level + ".levelstage";
const std::string tf = level + ".l1trueorfalse";
const std::string fb = level + ".l1filltheblank";
const std::string tf_star = stage_menu + ".Trueorfalse1but.truefalsestar";
const std::string fb_star = stage_menu + ".Filltheblank1but.filltheblankstar";
const std::string quizstar = "quiznumstar.quizstar";

// Sentences count from 1 here, as the frames of the quiz do: sentence_path(3) ends in ".elcl1q3".
std::string sentence_path(int s) {
    return fb + ".elcl1q" + std::to_string(s);
}

class Level1Quiz : public testing::GameTest {
protected:
    void SetUp() override { run("show " + level); }

    // Hides the base fixture's relaunch, which is not virtual, so that tests of this class find
    // the level on screen again after a relaunch.
    void relaunch() {
        GameTest::relaunch();
        run("show " + level);
    }

    // The path comes from the true-or-false star's record, but the tests of both quizzes read it.
    // They compare it before and after a play instead of expecting a fixed frame.
    int level_button() { return frame(star_record("truefalsestar").level_button); }

    void open_true_false() { tap(stage_menu + ".Trueorfalse1but"); }
    void open_fill_blank() { tap(stage_menu + ".Filltheblank1but"); }

    // Taps every right choice of the sentence shown and waits for the advance.
    void complete_sentence(int s) {
        // The bank counts from 0 and sentences from 1. One tap is needed for every blank, because
        // a right choice moves the sentence on by one step.
        const int n =
            static_cast<int>(content::level1_fill_blank()[static_cast<size_t>(s - 1)].blank_count());
        for (int k = 0; k < n; ++k) tap(sentence_path(s) + ".right");
        // The completion is counted and the next sentence shown on the 23rd tick. The run in
        // congratulationsb takes its step one tick later, so tests that read it tick once more.
        tick(23);
    }
};

// [SECTION] True or false

using TrueFalse = Level1Quiz;

// Each question is checked at three moments: in the tick of the tap the stars change, at tick 23
// the answer is counted with the question still shown, and at tick 24 the next question appears.
TEST_F(TrueFalse, FullPlayFeedsBackAtTick23MovesOnAtTick24AndStarsAtFiveTenFifteen) {
    watch(
        {tf, tf + ".l1truefalsedelay", tf + ".l1tostar", "answerRorW.correctanswer", "quiznumstar.quizstar"});
    open_true_false();
    EXPECT_EQ(frame(tf), 1);
    // Frame 1 of quizNum20 is its resting state, so question q stands on frame q + 1.
    EXPECT_EQ(frame("quiznumstar.quizNum20"), 2);
    const int button_before = level_button();
    for (int q = 1; q <= 20; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        ASSERT_EQ(frame(tf), q);
        tap(tf + ".correct");
        // One star from 5 correct answers, two from 10, three from 15. The star clips show none on
        // frame 1, so 12 correct answers give two stars and frame 3.
        const int stars = q >= 15 ? 3 : q >= 10 ? 2 : q >= 5 ? 1 : 0;
        EXPECT_EQ(frame(quizstar), stars + 1);  // in the tick of the tap
        EXPECT_EQ(frame(tf_star), stars + 1);
        // Stops one tick short of the feedback, so that a count arriving early fails here.
        tick(22);
        EXPECT_EQ(count(true), q - 1);
        tick(1);
        EXPECT_EQ(count(true), q);
        EXPECT_EQ(frame(tf), q);
        tick(1);
        // Question 20 has no successor; what its last tick does is checked after the loop.
        if (q < 20) {
            EXPECT_EQ(frame(tf), q + 1);
            EXPECT_EQ(frame("quiznumstar.quizNum20"), q + 2);
        }
        // The delay must be back on its first frame and stopped, or the next answer would not get
        // its full 24 ticks.
        EXPECT_EQ(frame(tf + ".l1truefalsedelay"), 1);
        EXPECT_FALSE(playing(tf + ".l1truefalsedelay"));
    }
    // The end frame closes the quiz at once and hands over to the level 1 menu.
    EXPECT_EQ(frame(tf), 1);
    EXPECT_FALSE(shown(tf));
    EXPECT_TRUE(shown(stage_menu));
    EXPECT_EQ(frame("quiznumstar.quizNum20"), 1);
    // Reaching the end leaves the quiz's own label here, while the back control sets "level1".
    EXPECT_EQ(label("banartext"), "elcl1trueorfalse");
    EXPECT_EQ(frame(quizstar), 4);
    // It starts on frame 1 and steps once for every correct answer: 20 answers bring it to 21.
    EXPECT_EQ(frame(tf + ".l1tostar"), 21);
    EXPECT_EQ(count(true), 20);
    EXPECT_EQ(count(false), 0);
    EXPECT_EQ(lives_lost(), 0);
    EXPECT_EQ(level_button(), button_before + 1);
    // The number that ends the stored value is the star's frame, not the count of stars: three
    // stars are stored as 4.
    run("expect store elcl1trueorfalsestar playerName11 elcl1trueorfalsestar4");
}

// A correct answer first puts the run on frame 2, so that its fall back to 1 can be seen. The
// wrong clip starts with the tap, but the count, the life and the run all change at tick 23.
TEST_F(TrueFalse, WrongAnswerMovesOnCostsALifeAndEndsTheRun) {
    open_true_false();
    tap(tf + ".correct");
    tick(24);
    EXPECT_EQ(frame("congratulationsb"), 2);
    tap(tf + ".wrong");
    EXPECT_TRUE(playing("answerRorW.wronganswer"));
    tick(22);
    EXPECT_EQ(count(false), 0);
    EXPECT_EQ(lives_lost(), 0);
    tick(1);
    EXPECT_EQ(count(false), 1);
    EXPECT_EQ(lives_lost(), 1);
    EXPECT_EQ(frame("congratulationsb"), 1);
    EXPECT_EQ(frame(tf), 2);
    tick(1);
    EXPECT_EQ(frame(tf), 3);
    EXPECT_EQ(frame("quiznumstar.quizNum20"), 4);
    EXPECT_EQ(frame(tf + ".l1tostar"), 2);  // only the correct answer counted towards the stars
    EXPECT_EQ(count(true), 1);
}

// All three taps fall before any tick, so the first must lock the question at once. Had the second
// counted, l1tostar would stand on 3, and the third would have started the wrong clip.
TEST_F(TrueFalse, AQuestionTakesOneAnswerUntilTheNextIsShown) {
    open_true_false();
    tap(tf + ".correct");
    tap(tf + ".correct");
    tap(tf + ".wrong");
    EXPECT_EQ(frame(tf + ".l1tostar"), 2);
    EXPECT_FALSE(playing("answerRorW.wronganswer"));
    tick(24);
    EXPECT_EQ(frame(tf), 2);
    EXPECT_EQ(count(true), 1);
    EXPECT_EQ(count(false), 0);
    EXPECT_EQ(lives_lost(), 0);
    // The next question answers again.
    tap(tf + ".wrong");
    EXPECT_TRUE(playing("answerRorW.wronganswer"));
    EXPECT_TRUE(playing(tf + ".l1truefalsedelay"));
}

// The back control is tapped 10 ticks into the 24-tick delay, with both the feedback and the
// advance pending. They part ways: the feedback is still counted, the advance is dropped.
TEST_F(TrueFalse, BackDuringTheDelayClosesTheQuizForGoodAndTheNextOpeningStartsAtQuestionOne) {
    open_true_false();
    tap(tf + ".correct");
    tick(10);
    run("calls");
    tap(tf + ".backbut6");
    EXPECT_FALSE(shown(tf));
    EXPECT_TRUE(shown(stage_menu));
    EXPECT_EQ(label("banartext"), "level1");
    EXPECT_EQ(frame(tf + ".l1tostar"), 1);
    EXPECT_TRUE(playing("internetconnction"));
    // All three displays must be at rest, not just quizNum20, the one this quiz uses.
    for (const char* display : {"quizNum10", "quizNum15", "quizNum20"})
        EXPECT_EQ(frame(std::string("quiznumstar.") + display), 1) << display;
    // 14 ticks of the delay were left, so 30 more would show an advance that was still pending.
    tick(30);
    EXPECT_EQ(frame(tf), 1);  // the pending advance was dropped
    EXPECT_EQ(frame("quiznumstar.quizNum20"), 1);
    EXPECT_EQ(count(true), 1);  // the feedback still counted

    open_true_false();
    EXPECT_EQ(frame(tf), 1);
    EXPECT_EQ(frame("quiznumstar.quizNum20"), 2);
    EXPECT_EQ(count(true), 0);
    tap(tf + ".correct");  // question 1 is not left locked by the answer before leaving
    EXPECT_EQ(frame(tf + ".l1tostar"), 2);
    tick(24);
    EXPECT_EQ(frame(tf), 2);
    EXPECT_EQ(frame("quiznumstar.quizNum20"), 3);
}

TEST_F(TrueFalse, AfterTheEndTheQuizOpensAtQuestionOneAndAnswers) {
    open_true_false();
    for (int q = 1; q <= 20; ++q) {
        // Every fourth answer is wrong: questions 4, 8, 12, 16 and 20. That makes 5 lives lost and
        // 15 correct answers, the last of them on question 19, just enough for the third star.
        tap(tf + (q % 4 ? ".correct" : ".wrong"));
        tick(24);
    }
    ASSERT_FALSE(shown(tf));
    EXPECT_EQ(frame(quizstar), 4);  // 15 correct answers: three stars, kept after the end
    EXPECT_EQ(lives_lost(), 5);
    open_true_false();
    // The stars of the finished play stay on the display until this opening, which clears them.
    EXPECT_EQ(frame(quizstar), 1);
    tap(tf + ".wrong");
    EXPECT_TRUE(playing("answerRorW.wronganswer"));
    tick(24);
    EXPECT_EQ(frame(tf), 2);
}

// Works on the node's definition without running the game. The name of a control says whether it
// is the right answer, not what it reads: for a false statement "correct" reads False and "wrong"
// reads True.
TEST(TrueFalseArt, TheCorrectControlReadsTrueExactlyForTrueStatements) {
    const auto& bank = content::level1_true_false();
    ClipDefPtr quiz = level1::true_false_quiz_node();
    // Joins all the text of a control's first frame, so stray extra text would also fail the
    // comparison.
    auto label_on = [](const ClipDef& control) {
        std::string s;
        for (const art::PackedLook* l : control.looks_at(1))
            for (const art::Item& it : l->unpacked().items)
                if (it.kind == art::Item::Kind::Text) s += it.text;
        return s;
    };
    for (int k = 1; k <= 20; ++k) {
        SCOPED_TRACE("question " + std::to_string(k));
        const bool is_true = bank[static_cast<size_t>(k - 1)].is_true;
        int controls = 0;
        for (const ChildSlot& slot : quiz->children) {
            // Children present on every frame, those absent from this question's frame and the
            // misconception are passed over. What is left must be the two answer controls and
            // nothing else.
            if (slot.frames.every() || !slot.frames.has(k) || slot.name == kit::misconception_name) continue;
            ++controls;
            ASSERT_TRUE(slot.name == "correct" || slot.name == "wrong") << slot.name;
            EXPECT_EQ(label_on(*slot.def), (slot.name == "correct") == is_true ? "True" : "False");
            ASSERT_TRUE(slot.def->area);
            EXPECT_GE(slot.def->area->h, 64);
        }
        EXPECT_EQ(controls, 2);
        bool statement_shown = false;
        // The statement has to appear word for word as a single item of size 30 or more. If no
        // item matches, the flag stays false.
        for (const art::PackedLook* l : quiz->looks_at(k))
            for (const art::Item& it : l->unpacked().items)
                if (it.text == bank[static_cast<size_t>(k - 1)].text) statement_shown = it.style.size >= 30;
        EXPECT_TRUE(statement_shown);
    }
}

// [SECTION] Fill in the blank

using FillBlank = Level1Quiz;

// Unlike true or false, a right choice is counted in the tick of its tap. The completion adds one
// more at tick 23, and the next sentence appears on that same tick, not one later.
TEST_F(FillBlank, FullPlayCountsEveryRightChoiceAndEveryCompletion) {
    const auto& bank = content::level1_fill_blank();
    open_fill_blank();
    std::vector<bool> right_left;  // the side of the right word, step by step
    int expected = 0;
    for (int s = 1; s <= 15; ++s) {
        SCOPED_TRACE("sentence " + std::to_string(s));
        const std::string sentence = sentence_path(s);
        ASSERT_EQ(frame(fb), s);
        EXPECT_EQ(frame("quiznumstar.quizNum15"), s + 1);
        // The stars come when sentences 6, 11 and 15 are shown, not when they are completed.
        // Sentence 11 gives two stars, which is frame 3.
        EXPECT_EQ(frame(quizstar), s >= 15 ? 4 : s >= 11 ? 3 : s >= 6 ? 2 : 1);
        const int at_start = expected;
        const int n = static_cast<int>(bank[static_cast<size_t>(s - 1)].blank_count());
        for (int k = 1; k <= n; ++k) {
            ASSERT_EQ(frame(sentence), k);
            Clip* right = find(sentence + ".right");
            ASSERT_TRUE(right);
            // Which side a word is on is judged by the centre of its bounds against x 640, and
            // then compared with the side its bank entry names.
            right_left.push_back(driver.game().stage().bounds(*right).cx() < 640);
            EXPECT_EQ(right_left.back(),
                      bank[static_cast<size_t>(s - 1)].blanks[static_cast<size_t>(k - 1)].side ==
                          content::Side::left)
                << "blank " << k;
            tap(sentence + ".right");
            EXPECT_EQ(count(true), ++expected);
        }
        // The sentence's frame is its current step, so with n blanks filled it rests on n + 1, the
        // completed sentence.
        EXPECT_EQ(frame(sentence), n + 1);
        EXPECT_TRUE(playing(fb + ".elcl1fillblanddlaytime"));
        tick(22);
        EXPECT_EQ(frame(fb), s);
        // It must be idle just before the advance, so that finding it playing one tick later
        // proves the advance started it. Of sentences 2 to 15, that happens for sentence 8 alone.
        ASSERT_FALSE(playing("internetconnction"));
        tick(1);
        EXPECT_EQ(count(true), ++expected);
        EXPECT_EQ(expected - at_start, n + 1);
        // Sentence 14 has 4 blanks, and its completion makes 5.
        if (s == 14) {
            EXPECT_EQ(expected - at_start, 5);
        }
        if (s < 15) {
            EXPECT_EQ(playing("internetconnction"), s + 1 == 8) << "on showing sentence " << s + 1;
        }
    }
    // 147 right choices and 15 completions make 162.
    EXPECT_EQ(count(true), 162);
    EXPECT_EQ(count(false), 0);
    // Playing to the end leaves the quiz on frame 16, past the last sentence, whereas the back
    // control returns it to frame 1. Both hide it.
    EXPECT_EQ(frame(fb), 16);
    EXPECT_FALSE(shown(fb));
    EXPECT_TRUE(shown(stage_menu));
    EXPECT_EQ(label("banartext"), "level1");
    EXPECT_EQ(frame("quiznumstar.quizNum15"), 1);
    EXPECT_TRUE(playing("internetconnction"));
    EXPECT_EQ(frame(quizstar), 4);
    EXPECT_FALSE(playing(fb + ".elcl1fillblanddlaytime"));

    // The right word stands where its bank puts it (checked there for patterns), both sides serving.
    ASSERT_EQ(right_left.size(), 147u);
    const auto lefts = std::count(right_left.begin(), right_left.end(), true);
    // The two limits add up to 147, so they bind both sides alike: between 61 and 86 words on the
    // left leave between 61 and 86 on the right.
    EXPECT_GT(lefts, 60);
    EXPECT_LT(lefts, 87);
}

TEST_F(FillBlank, WrongChoicesCountAtOnceCostNoLifeAndRestartTheRunTwentyTicksLater) {
    open_fill_blank();
    for (int s = 1; s <= 4; ++s) complete_sentence(s);
    tick(1);  // the run takes its step on the tick after the feedback
    ASSERT_EQ(frame(fb), 5);
    ASSERT_EQ(frame("congratulationsb"), 5);  // four completions in a row
    const int right_before = count(true);
    // A wrong choice does not lock the sentence: three taps in one tick count three times, and the
    // sentence stays on its first step.
    for (int i = 1; i <= 3; ++i) {
        tap(sentence_path(5) + ".wrong");
        EXPECT_EQ(count(false), i);
    }
    EXPECT_EQ(frame(sentence_path(5)), 1);
    EXPECT_EQ(count(true), right_before);
    EXPECT_FALSE(playing("answerRorW.wronganswer"));
    // The run holds for 19 ticks and falls back on the 20th.
    tick(19);
    EXPECT_EQ(frame("congratulationsb"), 5);
    tick(1);
    EXPECT_EQ(frame("congratulationsb"), 1);
    // Runs well past the 23 ticks after which a wrong answer in true or false costs a life, to
    // show that none is taken here.
    tick(30);
    EXPECT_EQ(lives_lost(), 0);
    EXPECT_EQ(count(false), 3);
    // The run starts again from the next completion.
    complete_sentence(5);
    tick(1);
    EXPECT_EQ(frame("congratulationsb"), 2);
}

// The parameter: the stars the record holds before the play.
class FillBlankRating : public Level1Quiz, public ::testing::WithParamInterface<int> {};

TEST_P(FillBlankRating, StarsComeWithSentencesSixElevenAndFifteenAndTheRecordKeepsTheBest) {
    const int stored = GetParam();
    const StarRecord& rec = star_record("filltheblankstar");
    // The record is written before the relaunch, so that the game reads it at launch. The stored
    // rating, 0 to 3, picks the value to write.
    run("store " + rec.record + " " + rec.property + " " + rec.values[static_cast<size_t>(stored)]);
    relaunch();
    ASSERT_EQ(frame(fb_star), stored + 1);
    const int button_before = level_button();
    open_fill_blank();
    for (int s = 1; s <= 15; ++s) {
        const int earned = s >= 15 ? 3 : s >= 11 ? 2 : s >= 6 ? 1 : 0;
        // The display shows the stars of this play, while the record and the menu's star keep the
        // better of old and new. With two stars stored, sentence 6 puts quizstar on frame 2 and
        // leaves fb_star on 3.
        const int best = std::max(stored, earned);
        SCOPED_TRACE("sentence " + std::to_string(s));
        EXPECT_EQ(frame(quizstar), earned + 1);
        EXPECT_EQ(frame(fb_star), best + 1);
        run("expect store " + rec.record + " " + rec.property + " " + rec.values[static_cast<size_t>(best)]);
        // Sentence 15 is shown but not completed, because the third star already comes with its
        // showing.
        if (s < 15) complete_sentence(s);
    }
    // The level button steps on just when the third star is newly earned; a record that already
    // held three leaves it alone.
    EXPECT_EQ(level_button(), button_before + (stored < 3 ? 1 : 0));
    // Leaving on the last sentence keeps the third star.
    tap(fb + ".backbut5");
    EXPECT_EQ(frame(quizstar), 4);
    EXPECT_EQ(frame(fb_star), 4);
}

INSTANTIATE_TEST_SUITE_P(EachStoredRating, FillBlankRating, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "stars"; });

TEST_F(FillBlank, BackOnALaterSentenceThenAnOpeningStartsAtSentenceOneStepOne) {
    open_fill_blank();
    complete_sentence(1);
    complete_sentence(2);
    tap(sentence_path(3) + ".right");
    tap(sentence_path(3) + ".right");
    // Holds the two completed sentences and the two choices of the third, to compare with the
    // count after leaving.
    const int right = count(true);
    run("calls");
    tap(fb + ".backbut5");
    EXPECT_EQ(frame(fb), 1);
    EXPECT_FALSE(shown(fb));
    EXPECT_TRUE(shown(stage_menu));
    EXPECT_EQ(label("banartext"), "level1");
    EXPECT_EQ(frame("quiznumstar.quizNum15"), 1);
    EXPECT_TRUE(playing("internetconnction"));
    EXPECT_EQ(count(true), right);  // the display keeps this play until the next opening

    open_fill_blank();
    EXPECT_EQ(frame(fb), 1);
    EXPECT_EQ(frame(sentence_path(1)), 1);
    EXPECT_EQ(frame("quiznumstar.quizNum15"), 2);
    EXPECT_EQ(count(true), 0);
    EXPECT_EQ(count(false), 0);
    EXPECT_EQ(frame(quizstar), 1);
}

// The quiz reopens on the very sentence that was left, so its own step has to be rewound too;
// returning the quiz to frame 1 would still show three blanks filled.
TEST_F(FillBlank, SentenceOneStartsOverAfterLeavingItHalfFilled) {
    open_fill_blank();
    for (int k = 0; k < 3; ++k) tap(sentence_path(1) + ".right");
    ASSERT_EQ(frame(sentence_path(1)), 4);
    tap(fb + ".backbut5");
    open_fill_blank();
    EXPECT_EQ(frame(sentence_path(1)), 1);
    tap(sentence_path(1) + ".right");
    EXPECT_EQ(frame(sentence_path(1)), 2);
    EXPECT_EQ(count(true), 1);
}

TEST_F(FillBlank, BackDuringTheDelayDropsTheAdvanceButTheFeedbackStillCounts) {
    open_fill_blank();
    // Sentence 1 has 11 blanks, so these taps complete it and start the delay.
    for (int k = 0; k < 11; ++k) tap(sentence_path(1) + ".right");
    ASSERT_EQ(frame(sentence_path(1)), 12);
    tick(10);
    tap(fb + ".backbut5");
    EXPECT_EQ(frame(sentence_path(1)), 1);
    tick(30);
    EXPECT_EQ(frame(fb), 1);
    EXPECT_EQ(frame("quiznumstar.quizNum15"), 1);
    EXPECT_FALSE(playing(fb + ".elcl1fillblanddlaytime"));
    // The 11 choices and the completion, which was counted after the quiz had closed.
    EXPECT_EQ(count(true), 12);
    open_fill_blank();
    // Waits again with the quiz open, so that an advance left over from the earlier play would
    // show.
    tick(30);
    EXPECT_EQ(frame(fb), 1);
    EXPECT_EQ(frame(sentence_path(1)), 1);
}

// [SECTION] Art

// Every item of a node and of the children it can hold, on every frame, in the node's space.
using ItemCheck = std::function<void(const art::Rect&, const std::string&)>;
// Walks the tree, adding each child's offset to dx and dy so that nested items are measured in the
// root's space. A child is checked on all its own frames, whichever frames of its parent hold it.
// `where` grows into a path for the failure message. Every child must have a definition, since it
// is followed unchecked.
void each_item(const ClipDef& def, const ItemCheck& check, const std::string& where, float dx = 0,
               float dy = 0) {
    for (int k = 1; k <= def.frame_count; ++k)
        for (const art::PackedLook* l : def.looks_at(k))
            for (const art::Item& it : l->unpacked().items) {
                art::Rect b = it.bounds();
                check({b.x + dx, b.y + dy, b.w, b.h}, where + " frame " + std::to_string(k));
            }
    for (const ChildSlot& slot : def.children)
        each_item(*slot.def, check, where + "." + slot.name, dx + slot.x, dy + slot.y);
}

TEST(Level1QuizArt, NothingCoversTheTopStripOrTheBottomBar) {
    for (const auto& [name, def] : {std::pair{"l1trueorfalse", level1::true_false_quiz_node()},
                                    std::pair{"l1filltheblank", level1::fill_blank_quiz_node()}}) {
        each_item(
            *def,
            [](const art::Rect& b, const std::string& where) {
                // Everything must lie from the top edge of the back control down to the top edge
                // of the counters.
                EXPECT_GE(b.y, ui::layout::back.y) << where;
                EXPECT_LE(b.y + b.h, ui::layout::counters.y) << where;
            },
            name);
    }
}

TEST(SentenceLayout, EverySentenceFitsItsCardAtQuestionSizeInReadingOrder) {
    const art::Rect area = level1::sentence_area;
    int s = 0;
    for (const content::Sentence& sentence : content::level1_fill_blank()) {
        SCOPED_TRACE("sentence " + std::to_string(++s));
        const level1::SentenceLayout lay = level1::layout_sentence(sentence, area);
        EXPECT_TRUE(lay.fits);
        EXPECT_GE(lay.size, 30);
        int blanks = 0;
        const level1::SentencePiece* prev = nullptr;
        for (const level1::SentencePiece& p : lay.pieces) {
            if (p.kind == level1::SentencePiece::Kind::Blank) {
                // Blanks are numbered from 0 in reading order; a skipped or repeated number fails
                // here, and a missing one in the total below.
                EXPECT_EQ(p.blank, blanks++);
            }
            EXPECT_GE(p.box.x, area.x);
            // The 0.01 here and below absorbs float rounding where positions are summed from
            // widths.
            EXPECT_LE(p.box.x + p.box.w, area.x + area.w + 0.01f);
            EXPECT_GE(p.box.y, area.y);
            EXPECT_LE(p.box.y + p.box.h, area.y + area.h + 0.01f);
            // Pieces on the same line must not overlap and must run left to right; a new line may
            // start further left but never higher up.
            if (prev && prev->line == p.line) {
                EXPECT_GE(p.box.x, prev->box.x + prev->box.w - 0.01f);
            }
            if (prev) {
                EXPECT_GE(p.line, prev->line);
            }
            prev = &p;
        }
        EXPECT_EQ(blanks, static_cast<int>(sentence.blank_count()));
        // Every word of the sentence is there, in order.
        std::string words;
        // The layout splits the texts into words and drops the spaces, so both sides are compared
        // without them: "ab cd" becomes "abcd". Blanks add nothing to either side.
        for (const level1::SentencePiece& p : lay.pieces)
            if (p.kind == level1::SentencePiece::Kind::Word) words += p.text;
        std::string expected;
        for (std::string_view t : sentence.texts)
            for (char c : t)
                if (c != ' ') expected += c;
        EXPECT_EQ(words, expected);
    }
}

#ifdef RQ_TEST_WITH_PANGO
// The renderer's font, measured as the renderer lays text out.
class FontMeasure {
public:
    // Hinting and the rounding of glyph positions are turned off so that widths keep their
    // fractions; whole-pixel advances would add up to an error over a long run. The font map
    // belongs to Pango, the context to this object.
    FontMeasure() {
        m_ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(m_ctx, fo);
        cairo_font_options_destroy(fo);
        pango_context_set_round_glyph_positions(m_ctx, FALSE);
    }
    ~FontMeasure() { g_object_unref(m_ctx); }
    // Returns the logical width, which includes the space around the glyphs, not the inked one.
    // The size is set as absolute, not in points, and the result is divided by PANGO_SCALE, so it
    // can be compared with the item's box.
    double width(const art::Item& it) {
        PangoLayout* l = pango_layout_new(m_ctx);
        PangoFontDescription* fd = pango_font_description_new();
        pango_font_description_set_family(fd, it.style.family.c_str());
        pango_font_description_set_absolute_size(fd, it.style.size * PANGO_SCALE);
        pango_font_description_set_weight(fd, static_cast<PangoWeight>(it.style.weight));
        pango_layout_set_font_description(l, fd);
        pango_layout_set_text(l, it.text.c_str(), -1);
        PangoRectangle r;
        pango_layout_get_extents(l, nullptr, &r);
        pango_font_description_free(fd);
        g_object_unref(l);
        return r.width / double(PANGO_SCALE);
    }

private:
    PangoContext* m_ctx;
};

// The words are placed from estimated widths: in the real font each run must fit its box, or the
// renderer would shrink it, and must not fall short by so much that the spacing shows.
TEST(SentenceArt, EveryRunOfWordsFitsItsBoxInTheRenderersFont) {
    FontMeasure font;
    ClipDefPtr quiz = level1::fill_blank_quiz_node();
    int runs = 0;
    for (const ChildSlot& sentence : quiz->children) {
        // rfind from position 0 is a prefix test: it keeps the sentence nodes and skips the quiz's
        // other children.
        if (sentence.name.rfind("elcl1q", 0) != 0) continue;
        for (int k = 1; k <= sentence.def->frame_count; ++k)
            for (const art::PackedLook* l : sentence.def->looks_at(k))
                for (const art::Item& it : l->unpacked().items) {
                    // Wrapped text is left out, because its width on one line says nothing about
                    // how it fits its box.
                    if (it.kind != art::Item::Kind::Text || it.style.wrap) continue;
                    ++runs;
                    const double w = font.width(it);
                    EXPECT_LE(w, it.box.w + 0.5) << sentence.name << " step " << k << ": " << it.text;
                    if (it.style.align == art::Align::Left) {
                        // For a box 100 wide the run must measure from 89 to 100.5. The fixed 4
                        // gives short words some room, where a small error is a large share of the
                        // width.
                        EXPECT_GE(w, it.box.w * 0.93 - 4)
                            << sentence.name << " step " << k << ": " << it.text;
                    }
                }
    }
    // Without this the test would pass with nothing measured, for instance if the sentence nodes
    // were renamed.
    EXPECT_GT(runs, 1000);
}
#endif

}  // namespace
}  // namespace rq
