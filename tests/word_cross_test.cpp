// The level 3 word-cross puzzle played through the real game and the recording fakes: hits and
// their stars, misses, the skip control, the answer clip and leaving.
#include "quiz/word_cross.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/content.h"
#include "game/paths.h"
#include "game_fixture.h"
#include "progress/star_record.h"

namespace rq {
namespace {

const std::string level = paths::level3;
const std::string stage_menu = paths::level3_stage;
const std::string puzzle = level + ".elcl3Wordcrossqiz";
const std::string card = stage_menu + ".elcl3Wordcross";
const std::string star_path = card + ".elcl3wordcross";
const std::string counter = puzzle + ".elcl3awctostar";
const std::string delay = puzzle + ".elcl3wcdelay";
const std::string answer = puzzle + ".elcl3wcanswer";
const std::string quizstar = paths::star_display;
const std::string wrong_sound = "soundquiz.wrongsound";
const std::string click_sound = "soundquiz.clickbuttonsoundd";

std::string word(int k) {
    return puzzle + ".elcdl3d" + std::to_string(k);
}
std::string place(int k) {
    return word(k) + (k == 1 ? "box1" : "box");
}

class WordCross : public testing::GameTest {
protected:
    void SetUp() override { run("show " + level); }

    void relaunch_with_record(int stars) {
        const StarRecord& rec = star_record("elcl3wordcross");
        store(rec.record, rec.property, rec.values[static_cast<size_t>(stars)]);
        relaunch();
        run("show " + level);
    }
    void open() { tap(card); }
    void hit(int k) { run("drag " + word(k) + " onto " + place(k)); }
    void skip() { tap(puzzle + ".nextbutton"); }
    bool exists(const std::string& path) { return find(path) != nullptr; }
    int level_button() { return frame(star_record("elcl3wordcross").level_button); }

    std::pair<float, float> position(const std::string& path) { return {node(path).x(), node(path).y()}; }
    // Where its parent's definition puts it.
    bool at_start(const std::string& path) { return position(path) == node(path).slot_position(); }
};

TEST_F(WordCross, TenHitsMoveOnAfter23TicksWithStarsAtTheThirdSixthAndNinthHit) {
    for (int stored : {0, 3}) {
        SCOPED_TRACE("record at " + std::to_string(stored) + " stars");
        relaunch_with_record(stored);
        const int button_before = level_button();
        open();
        EXPECT_EQ(label("banartext"), "elcl3wordcross");
        EXPECT_FALSE(shown(stage_menu));
        EXPECT_EQ(frame(paths::question_number_10), 2);
        EXPECT_FALSE(playing(click_sound));  // the opening is silent
        for (int k = 1; k <= 10; ++k) {
            SCOPED_TRACE("word " + std::to_string(k));
            ASSERT_EQ(frame(puzzle), k);
            hit(k);
            const int stars = k >= 9 ? 3 : k >= 6 ? 2 : k >= 3 ? 1 : 0;
            EXPECT_EQ(frame(counter), k + 1);
            EXPECT_EQ(frame(quizstar), stars + 1);  // in the tick of the drop
            EXPECT_EQ(frame(star_path), std::max(stored, stars) + 1);
            EXPECT_TRUE(playing(paths::correct_feedback));
            EXPECT_FALSE(playing(wrong_sound));
            EXPECT_FALSE(at_start(word(k)));  // the word stays where it was released
            tick(22);
            EXPECT_EQ(frame(puzzle), k);
            EXPECT_EQ(count(true), k - 1);
            tick(1);
            EXPECT_EQ(count(true), k);
            if (k < 10) {
                EXPECT_EQ(frame(puzzle), k + 1);
                EXPECT_EQ(frame(paths::question_number_10), k + 2);
                EXPECT_EQ(frame(puzzle + "." + kit::grid_word_name(k)), 2);  // shown in the grid
            }
        }
        // The end frame returns to the menu at once, without the click of the back control.
        EXPECT_EQ(frame(puzzle), 1);
        EXPECT_FALSE(shown(puzzle));
        EXPECT_TRUE(shown(stage_menu));
        EXPECT_EQ(label("banartext"), "level3");
        EXPECT_EQ(frame(paths::question_number_10), 1);
        EXPECT_FALSE(playing(click_sound));
        EXPECT_TRUE(playing("internetconnction"));
        EXPECT_EQ(frame(quizstar), 4);
        EXPECT_EQ(frame(star_path), 4);
        EXPECT_EQ(level_button(), button_before + (stored < 3 ? 1 : 0));
        run("expect store elcl1filltheblankstar1gm playerName1111gm elcl1filltheblankstar41gm");
        run("calls");
    }
}

TEST_F(WordCross, AMissGoesHomeWithTheWrongSoundOnlyAndEndsTheRun) {
    open();
    const kit::WordCrossLayout lay = kit::word_cross_layout(content::word_cross_bank("level3_word_cross"));
    const auto& words = content::word_cross_bank("level3_word_cross").words;
    const art::Rect piece = stage().bounds(node(word(1)));
    // The squares of another word across, and of a word down.
    auto first = [&](bool across) {
        return *std::find_if(words.begin() + 1, words.end(),
                             [&](const content::CrossWord& w) { return w.across == across; });
    };
    const art::Rect other_across = lay.place(first(true)), other_down = lay.place(first(false));
    struct Case {
        const char* what;
        float dx, dy;
    };
    const Case cases[] = {
        {"dropped lower in the tray", 0, 170},
        {"onto another word's place across", other_across.cx() - piece.cx(), other_across.cy() - piece.cy()},
        {"onto a word's place down", other_down.cx() - piece.cx(), other_down.cy() - 40 - piece.cy()},
        {"onto the grid off every place", lay.grid.x + 20 - piece.cx(), lay.grid.y + 20 - piece.cy()},
    };
    run("goto congratulationsb 3");  // a run of two correct answers
    const auto start = position(word(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run("drag " + word(1) + " by " + std::to_string(c.dx) + " " + std::to_string(c.dy));
        EXPECT_EQ(position(word(1)), start);
        EXPECT_TRUE(playing(wrong_sound));
        EXPECT_FALSE(playing(paths::correct_feedback));
        EXPECT_FALSE(playing(paths::wrong_feedback));
        EXPECT_FALSE(playing(delay));
        EXPECT_EQ(frame(counter), 1);
        tick(24);
        EXPECT_EQ(frame(puzzle), 1);
        EXPECT_EQ(frame("health"), 1);
        EXPECT_EQ(frame(paths::wrong_units), 1);
        EXPECT_EQ(frame("congratulationsb"), 1);  // the wrong-choice sound ended the run
        run("goto congratulationsb 3");
    }
    hit(1);  // the word is still in play
    EXPECT_EQ(frame(counter), 2);
}

TEST_F(WordCross, AHitWordStaysAndTheSkipControlWaitsForItsAdvance) {
    open();
    hit(1);
    tick(23);
    ASSERT_EQ(frame(puzzle), 2);
    run("expect uncovered");
    hit(2);
    const auto placed = position(word(2));
    run("drag " + word(2) + " by 0 200");  // a placed word is not lifted again
    EXPECT_EQ(position(word(2)), placed);
    hit(2);
    skip();
    EXPECT_EQ(frame(puzzle), 2);
    EXPECT_EQ(frame(counter), 3);
    tick(23);
    EXPECT_EQ(frame(puzzle), 3);
    tick(30);
    EXPECT_EQ(frame(puzzle), 3);
    EXPECT_EQ(count(true), 2);
    // The next word skips at once, with no feedback and no count; the skipped word stays out of
    // the grid.
    skip();
    EXPECT_EQ(frame(puzzle), 4);
    EXPECT_EQ(frame(paths::question_number_10), 5);
    EXPECT_EQ(frame(counter), 3);
    EXPECT_FALSE(playing(paths::correct_feedback));
    EXPECT_EQ(frame(puzzle + "." + kit::grid_word_name(3)), 1);
    // Skipping every later word ends the puzzle with the two hits counted and no star.
    for (int k = 4; k <= 10; ++k) skip();
    EXPECT_FALSE(shown(puzzle));
    EXPECT_EQ(frame(puzzle), 1);
    EXPECT_EQ(frame(quizstar), 1);
    EXPECT_EQ(frame(star_path), 1);
}

TEST_F(WordCross, TheAnswerClipShowsWordOnesPlaceUntilWordOneHits) {
    open();
    run("expect uncovered");
    EXPECT_TRUE(shown(answer));
    EXPECT_EQ(frame(answer), 1);
    EXPECT_FALSE(playing(answer));
    // A press on the grid is the wrong press: it acts on the press, before any release.
    const art::Rect grid = stage().bounds(node(puzzle + ".wrongpress"));
    run("press " + std::to_string(grid.cx()) + " " + std::to_string(grid.cy()));
    EXPECT_TRUE(playing(wrong_sound));
    EXPECT_TRUE(playing(answer));
    run("release");
    tick(4);
    EXPECT_EQ(frame(answer), 5);
    EXPECT_TRUE(shown(answer + ".ghost"));
    tick(48);
    EXPECT_EQ(frame(answer), 1);
    EXPECT_FALSE(playing(answer));
    EXPECT_FALSE(exists(answer + ".ghost"));
    // Show me: straight to the ghost.
    tap(puzzle + ".showanswer");
    EXPECT_EQ(frame(answer), 5);
    EXPECT_TRUE(playing(answer));
    EXPECT_FALSE(playing(wrong_sound));
    tick(30);
    run("expect uncovered");  // the ghost stands over the grid, not over a control
    hit(1);
    EXPECT_FALSE(shown(answer));
    tick(23);
    EXPECT_FALSE(exists(answer));
    EXPECT_FALSE(exists(puzzle + ".wrongpress"));
    EXPECT_FALSE(exists(puzzle + ".showanswer"));
}

TEST_F(WordCross, LeavingDropsAPendingAdvanceAndEveryOpeningStartsAtWordOne) {
    for (int left_at : {1, 4}) {
        SCOPED_TRACE("left at word " + std::to_string(left_at));
        open();
        for (int k = 1; k < left_at; ++k) {
            hit(k);
            tick(23);
        }
        ASSERT_EQ(frame(puzzle), left_at);
        hit(left_at);
        tick(10);
        run("calls");
        tap(puzzle + ".backbuttonelcl3wc");
        EXPECT_FALSE(shown(puzzle));
        EXPECT_TRUE(shown(stage_menu));
        EXPECT_TRUE(playing(click_sound));
        EXPECT_TRUE(playing("internetconnction"));
        EXPECT_EQ(label("banartext"), "level3");
        EXPECT_EQ(frame(paths::question_number_10), 1);
        tick(30);
        EXPECT_EQ(frame(puzzle), 1);  // the pending advance was dropped
        EXPECT_EQ(frame(paths::question_number_10), 1);

        open();
        EXPECT_EQ(frame(puzzle), 1);
        EXPECT_TRUE(at_start(word(1)));
        EXPECT_TRUE(shown(answer));
        EXPECT_EQ(frame(answer), 1);
        EXPECT_EQ(frame(puzzle + "." + kit::grid_word_name(1)), 1);
        EXPECT_EQ(frame(counter), 1);
        EXPECT_EQ(frame(quizstar), 1);
        hit(1);  // free to be placed again
        EXPECT_EQ(frame(counter), 2);
        tick(23);
        EXPECT_EQ(frame(puzzle), 2);
        tap(puzzle + ".backbuttonelcl3wc");
    }
}

// Squares are numbered in reading order; an across and a down word that begin in one square
// share its number, and a square where no word begins has none.
TEST(CrosswordNumbers, StartsAreNumberedInReadingOrder) {
    const content::WordCross shared{.rows = 3,
                                    .cols = 4,
                                    .words = {{"ION", "", 2, 1, true, ""},
                                              {"CAT", "", 0, 0, true, ""},
                                              {"COIN", "", 0, 0, false, ""},
                                              {"TIN", "", 0, 2, false, ""}}};
    EXPECT_EQ(kit::word_numbers(shared), (std::vector<int>{3, 1, 1, 2}));
    EXPECT_EQ(kit::clue_name(shared.words[2], 1), "1 Down");
    // Level 3's bank: SALTBRIDGE begins in the eighth square, ELECTRON in the tenth.
    const std::vector<int> level3 = kit::word_numbers(content::word_cross_bank("level3_word_cross"));
    EXPECT_EQ(level3, (std::vector<int>{8, 4, 3, 9, 6, 5, 2, 10, 7, 1}));
}

}  // namespace
}  // namespace rq
