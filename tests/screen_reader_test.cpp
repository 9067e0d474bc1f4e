// Screen readers: what the game announces as the player answers, and the buttons the web page lays
// over the canvas for them (platform/web/screen_reader.h).
#include "platform/web/screen_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    volta + ".startbutton\ntick 3";  // and its instruction said

const std::string zinc_step =
    "The zinc plate: Drag the zinc plate in. The wire joins the two metals into a circuit.";

class ScreenReader : public testing::GameTest {
protected:
    // The announcements queued since the last call, joined by " | "; taken.
    std::string said() {
        std::string all;
        for (const std::string& s : std::exchange(driver.game().services().announcements, {}))
            all += (all.empty() ? "" : " | ") + s;
        return all;
    }
    std::vector<web::ReaderItem> items() { return web::reader_items(stage(), {}); }
    std::vector<web::ReaderItem> buttons() {
        std::vector<web::ReaderItem> out;
        for (web::ReaderItem& it : items())
            if (it.kind == web::ReaderItem::Kind::Button) out.push_back(std::move(it));
        return out;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const web::ReaderItem& b : buttons()) out.push_back(b.name);
        return out;
    }
    // Everything in reading order, a heading as "# NAME", a text as "NAME", a button as "[NAME]".
    std::vector<std::string> read() {
        std::vector<std::string> out;
        for (const web::ReaderItem& it : items())
            out.push_back(it.kind == web::ReaderItem::Kind::Heading ? "# " + it.name
                          : it.kind == web::ReaderItem::Kind::Text  ? it.name
                                                                    : "[" + it.name + "]");
        return out;
    }
    std::string listed() { return web::reader_lines(items()); }
    // A screen reader's activation: a press and release at the button's centre, as the page makes it.
    void activate(const std::string& name) {
        for (const web::ReaderItem& b : buttons())
            if (b.name == name) {
                web::activate(driver.game().services(), [&] {
                    driver.game().pointer_down(b.area.cx(), b.area.cy());
                    driver.game().pointer_up(b.area.cx(), b.area.cy());
                });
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
         "drag " + volta + ".cudrage onto " + volta + ".cudragebox", "Correct", zinc_step},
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
    for (const web::ReaderItem& b : buttons()) {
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

TEST_F(ScreenReader, EveryPieceAndPlaceHasItsButtonAndTheButtonsHoldAndPlaceWhateverTheOptions) {
    for (const char* options : {"", "store a11y tapToPlace 1\nrelaunch\n"}) {
        SCOPED_TRACE(*options ? "tap to place on" : "default options");
        relaunch();
        run(options + volta_copper_step);
        said();
        std::string now = listed();
        EXPECT_NE(now.find("\tCopper plate\t"), std::string::npos) << now;
        EXPECT_NE(now.find("\tCopper side of the cell\t"), std::string::npos) << now;
        // Nothing is held yet: the place waits.
        auto place = [&] {
            for (const web::ReaderItem& b : buttons())
                if (b.name == "Copper side of the cell") return b;
            return web::ReaderItem{};
        };
        EXPECT_TRUE(place().waiting);
        activate("Copper side of the cell");  // with nothing held, nothing happens
        EXPECT_EQ(node(volta).current_frame(), 2);
        activate("Copper plate");
        ASSERT_TRUE(stage().held()) << listed();
        EXPECT_FALSE(place().waiting);
        EXPECT_NE(listed().find("\tCopper plate\t"), std::string::npos);
        activate("Copper side of the cell");
        EXPECT_EQ(node(volta).current_frame(), 3);  // the zinc plate's step
        tick(2);
        EXPECT_EQ(said(), "Correct | " + zinc_step);
        now = listed();
        EXPECT_EQ(now.find("\tCopper plate\t"), std::string::npos) << "placed, it is no longer offered\n"
                                                                   << now;
        EXPECT_NE(now.find("\tZinc plate\t"), std::string::npos) << now;
        EXPECT_NE(now.find("\tZinc side of the cell\t"), std::string::npos) << now;
        // A tap by the finger still drops the piece where it lies with default options.
        if (!*options) {
            tap(volta + ".zndrag");
            EXPECT_FALSE(stage().held());
        }
    }
}

TEST_F(ScreenReader, TheTitleLeadsAsAHeadingThenWhatTheScreenShowsThenItsControlsAndStatusesInPlace) {
    run(open_level1_quiz);
    const std::vector<std::string> quiz = read();
    const auto& bank = content::level1_multiple_choice();
    ASSERT_GE(quiz.size(), 2u) << listed();
    EXPECT_EQ(quiz[0], "# Level 1 \u00B7 Choose the answer");
    EXPECT_EQ(quiz[1], bank[0].text);  // the question before its answers
    for (const char* status : {"0 right", "0 wrong", "Question 1 of 10", "Stars: 0 of 3"})
        EXPECT_NE(std::find(quiz.begin(), quiz.end(), status), quiz.end()) << status << "\n" << listed();
    EXPECT_EQ(std::count_if(quiz.begin(), quiz.end(),
                            [](const std::string& s) { return s.rfind("Lives: ", 0) == 0; }),
              1)
        << listed();
    tap(level1_quiz + ".correct");
    tick(30);
    EXPECT_EQ(read()[1], bank[1].text);
    EXPECT_NE(listed().find("\t1 right\t"), std::string::npos) << listed();
    EXPECT_NE(listed().find("\tQuestion 2 of 10\t"), std::string::npos) << listed();

    // A wrong answer's misconception line is read after the question while it shows.
    tap(level1_quiz + ".wrong");
    tick(4);
    const std::vector<std::string> wrong = read();
    ASSERT_GE(wrong.size(), 3u) << listed();
    EXPECT_EQ(wrong[1], bank[1].text);
    EXPECT_EQ(wrong[2], bank[1].misconceptions[0]) << listed();  // `.wrong` is the first wrong answer

    // What a screen drawn over it hides is not read: the experiment's instruction under its intro.
    relaunch();
    run("show level2dataelectrochemistry\nhide Chemistrybarnch\n"
        "tap level2dataelectrochemistry.elcl2stage.Voltabutton\ntick 1");
    const std::string first =
        "The Volta cell: The acid contains hydrogen ions, H\u207A. Tap Start to build the cell.";
    EXPECT_EQ(listed().find(first), std::string::npos) << listed();
    run("tap " + volta + ".ElectroChemistryintro.Skipbutton12\ntick 15");
    EXPECT_NE(listed().find(first), std::string::npos) << listed();
}

TEST_F(ScreenReader, TheOptionsCardReadsDownEachColumnAndItsVolumesSayTheirLevel) {
    run("tick 60\ntap Chemistrybarnch.optionsbut\ntick 2");
    const std::vector<std::string> expected{
        "Close options",
        "Tap to place: off",
        "Keyboard play: off",
        "Calmer motion: off",
        "Countdown: normal, chosen",
        "Countdown: twice as long",
        "Countdown: four times as long",
        "Countdown: off",
        "Music quieter, now 100 %",
        "Music louder, now 100 %",
        "Sound effects quieter, now 100 %",
        "Sound effects louder, now 100 %",
        "Voice quieter, now 100 %",
        "Voice louder, now 100 %",
    };
    EXPECT_EQ(names(), expected) << listed();
    activate("Music quieter, now 100 %");
    activate("Music quieter, now 90 %");
    EXPECT_NE(listed().find("\tMusic louder, now 80 %\t"), std::string::npos) << listed();
}

TEST_F(ScreenReader, EachDaniellStepIsReadAndSaidAsItComesAndItsPiecesAndBenchHaveButtons) {
    run("show level3dataelectrochemistry\nhide Chemistrybarnch\n"
        "tap level3dataelectrochemistry.elcl3stage.Daniellcell\ntick 2");
    EXPECT_EQ(said().rfind("Experiment: Build a Daniell cell. ", 0), 0u);
    activate("Start");
    tick(2);
    const std::string piece1 = "Piece 1 of 7: Zinc sulphate solution. Drag the beaker onto the bench.";
    EXPECT_EQ(said().rfind(piece1, 0), 0u);
    EXPECT_EQ(read()[1].rfind(piece1, 0), 0u) << listed();
    activate("Zinc sulphate solution");
    activate("The bench");
    tick(2);
    EXPECT_EQ(said().rfind("Correct | Piece 2 of 7: Zinc plate.", 0), 0u);
    EXPECT_NE(listed().find("\tZinc plate\t"), std::string::npos) << listed();
    EXPECT_EQ(listed().find("\tZinc sulphate solution\t"), std::string::npos) << "placed\n" << listed();
}

TEST_F(ScreenReader, AnAdvertCardUpIsTheOneButton) {
    run(open_level1_quiz);
    HouseAdsView card;
    card.card = HouseAdsView::Card::Interstitial;
    card.seconds_left = 2;
    EXPECT_EQ(web::reader_lines(web::reader_items(stage(), card)), "b\tadvert\tAdvert\t0\t0\t1280\t720\t\n");
    card.seconds_left = 0;
    EXPECT_EQ(web::reader_lines(web::reader_items(stage(), card)),
              "b\tadvert\tClose the advert\t0\t0\t1280\t720\t\n");
}

}  // namespace
}  // namespace rq
