// Screen readers: what the game announces as the player answers, and the buttons the web page lays
// over the canvas for them (platform/web/screen_reader.h).
#include "platform/web/screen_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "game_fixture.h"

namespace rq {
namespace {

const std::string level1_quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
const std::string open_level1_quiz =
    "show levelsdataelectrochemistry\nhide Chemistrybarnch\n"
    "tap levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but\ntick 2";
const std::string fill_blank = "levelsdataelectrochemistry.l1filltheblank.elcl1q1";
const std::string open_fill_blank =
    "show levelsdataelectrochemistry\nhide Chemistrybarnch\n"
    "tap levelsdataelectrochemistry.levelstage.Filltheblank1but\ntick 2";
const std::string volta = "level2dataelectrochemistry.volta";
// The Volta experiment on its first drag step, the copper plate's.
const std::string volta_copper_step =
    "show level2dataelectrochemistry\nhide Chemistrybarnch\n"
    "tap level2dataelectrochemistry.elcl2stage.Voltabutton\ntick 1\n"
    "tap " +
    volta +
    ".ElectroChemistryintro.Skipbutton12\ntick 15\n"
    "tap " +
    volta + ".startbutton\ntick 1";

class ScreenReader : public testing::GameTest {
protected:
    // The announcements queued since the last call, joined by " | "; taken.
    std::string said() {
        std::string all;
        for (const std::string& s : std::exchange(driver.game().services().announcements, {}))
            all += (all.empty() ? "" : " | ") + s;
        return all;
    }
    std::vector<web::ReaderButton> buttons() {
        return web::reader_buttons(stage(), driver.game().services().a11y, {});
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const web::ReaderButton& b : buttons()) out.push_back(b.name);
        return out;
    }
    std::string listed() { return web::reader_lines(buttons()); }
    // A screen reader's activation: a press and release at the button's centre.
    void activate(const std::string& name) {
        for (const web::ReaderButton& b : buttons())
            if (b.name == name) {
                driver.game().pointer_down(b.area.cx(), b.area.cy());
                driver.game().pointer_up(b.area.cx(), b.area.cy());
                return;
            }
        ADD_FAILURE() << "no button " << name << " among\n" << listed();
    }
};

// What comes up with question k of the level 1 quiz: its number, then its text.
std::string question(int k) {
    const auto& bank = content::level1_multiple_choice();
    return "Question " + std::to_string(k) + " of 10 | " + std::string(bank[static_cast<size_t>(k - 1)].text);
}

TEST_F(ScreenReader, EveryWayOfAnsweringIsAnnouncedOnceAsItsFeedbackStarts) {
    struct Case {
        const char* name;
        std::string setup;
        std::string answer;
        const char* heard;  // on the tick after the answer
        std::string then;   // over the second after it
    };
    const Case cases[] = {
        {"a correct multiple-choice answer", open_level1_quiz, "tap " + level1_quiz + ".correct", "Correct",
         question(2)},
        // A wrong answer's misconception line is said after "Wrong".
        {"a wrong multiple-choice answer", open_level1_quiz, "tap " + level1_quiz + ".wrong", "Wrong",
         std::string(content::level1_multiple_choice()[0].misconceptions[0])},
        {"a right word in a blank", open_fill_blank, "tap " + fill_blank + ".right", "Correct", ""},
        {"a wrong word in a blank", open_fill_blank, "tap " + fill_blank + ".wrong", "Wrong",
         std::string(content::level1_fill_blank()[0].blanks[0].misconception)},
        {"a plate dropped on its place", volta_copper_step,
         "drag " + volta + ".cudrage onto " + volta + ".cudragebox", "Correct", ""},
        {"a plate dropped beside it", volta_copper_step, "drag " + volta + ".cudrage by -300 0", "Wrong", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        run(c.setup);
        said();
        run(c.answer);
        EXPECT_EQ(said(), "");  // the feedback starts playing on the next tick
        tick();
        EXPECT_EQ(said(), c.heard);
        tick(ticks_per_second);
        EXPECT_EQ(said(), c.then);
    }
}

TEST_F(ScreenReader, TheQuestionNumberAndTextAreAnnouncedAsTheQuestionComesUp) {
    run(open_level1_quiz);
    EXPECT_EQ(said(), question(1));
    for (int k = 2; k <= 4; ++k) {
        tap(level1_quiz + ".correct");
        tick(23);
        EXPECT_EQ(said(), "Correct | " + question(k));
    }
    tap(level1_quiz + ".backbut4");
    tick(2);
    EXPECT_EQ(said(), "");  // the display cleared says nothing
}

TEST_F(ScreenReader, TheResultsCardIsReadOutWithItsFinalCounts) {
    run(open_level1_quiz);
    tap(level1_quiz + ".wrong");
    tick(23);
    for (int k = 1; k <= 10; ++k) {
        tap(level1_quiz + ".correct");
        tick(23);
    }
    said();
    tick(2);  // the card counts again a tick after it comes up: the last answer's feedback counts then
    EXPECT_EQ(said(), "Results: 10 right, 1 wrong, 3 stars, best 3 stars");
}

TEST_F(ScreenReader, ButtonsStandForTheControlsATapReachesInReadingOrder) {
    run(open_level1_quiz);
    const std::vector<std::string> quiz = names();
    ASSERT_EQ(quiz.size(), 4u) << listed();
    EXPECT_EQ(quiz[0], "Back");
    for (size_t i = 1; i < quiz.size(); ++i) EXPECT_EQ(quiz[i].rfind("Answer: ", 0), 0u) << quiz[i];
    // Each stands over its control.
    for (const web::ReaderButton& b : buttons()) {
        Clip* hit = stage().hit_test(b.area.cx(), b.area.cy());
        ASSERT_TRUE(hit) << b.key;
        EXPECT_EQ(hit->path().rfind(b.key, 0), 0u) << b.key << " reaches " << hit->path();
    }

    // The lock overlay takes the taps meant for the levels it covers: they have no buttons, it has.
    relaunch();
    run("show LevelsElectrochemistry\nhide Chemistrybarnch\ntick 2");
    const std::string menu = listed();
    EXPECT_NE(menu.find("\tLevels 3 to 5, locked: master two activities\t"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Level 3: Daniell cell"), std::string::npos) << menu;
    const std::vector<std::string> order = names();
    ASSERT_GE(order.size(), 4u) << menu;
    EXPECT_EQ(order[0], "Back");
    EXPECT_EQ(order[1], "Level 1: Redox basics");
    EXPECT_EQ(order[2], "Level 2: Volta cell");
    EXPECT_EQ(order[3], "Levels 3 to 5, locked: master two activities");
}

TEST_F(ScreenReader, APieceHasAButtonOnlyWhileATapCanHoldItAndItsPlaceWhileItIsHeld) {
    run(volta_copper_step);
    EXPECT_EQ(listed().find("Copper plate"), std::string::npos) << "a tap on it would drop it where it is\n"
                                                                << listed();
    run("store a11y tapToPlace 1\nrelaunch");
    run(volta_copper_step);
    EXPECT_EQ(listed().find("Copper side of the cell"), std::string::npos) << listed();
    activate("Copper plate");
    ASSERT_TRUE(stage().held()) << listed();
    activate("Copper side of the cell");
    tick();
    EXPECT_EQ(node(volta).current_frame(), 3);  // the zinc plate's step
    EXPECT_EQ(said(), "Correct");
    const std::string now = listed();
    EXPECT_EQ(now.find("Copper plate"), std::string::npos) << "placed, it is no longer offered\n" << now;
    EXPECT_NE(now.find("\tZinc plate\t"), std::string::npos) << now;
}

TEST_F(ScreenReader, AnAdvertCardUpIsTheOneButton) {
    run(open_level1_quiz);
    HouseAdsView card;
    card.card = HouseAdsView::Card::Interstitial;
    card.seconds_left = 2;
    EXPECT_EQ(web::reader_lines(web::reader_buttons(stage(), {}, card)), "advert\tAdvert\t0\t0\t1280\t720\n");
    card.seconds_left = 0;
    EXPECT_EQ(web::reader_lines(web::reader_buttons(stage(), {}, card)),
              "advert\tClose the advert\t0\t0\t1280\t720\n");
}

}  // namespace
}  // namespace rq
