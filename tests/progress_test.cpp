// Player progress on the real scene: the ten star records and the lives meter, what they keep in
// the store across launches, the unlocking they drive, and the out-of-lives panel with its timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/script_driver.h"
#include "game/root_nodes.h"
#include "game_fixture.h"
#include "quiz/pieces.h"
#include "runtime/scene.h"

namespace rq {
namespace {

// Runs the whole game under a script driver on an in-memory store and compares what the scene
// shows with what the store holds. Saved state is read at launch, so most tests write store values
// first, relaunch, and then read node frames and stored strings back. The record table is shared:
// the restore tests go through all of it, while the award tests work on one record and the level
// button it steps. The lives tests move the meter directly or let its timers run, counting ticks
// exactly, because the refill, the regeneration and the clock each fall on a known tick.
struct RecordCase {
    const char* path;
    const char* record;
    const char* property;
    // Entry 0 belongs to frame 1, which shows no stars, so a frame is always one more than its
    // star count: values[2] is frame 3, two stars, and values[3] is frame 4, three stars.
    std::array<const char*, 4> values;  // of frames 1..4
    const char* button;                 // level button stepped at 3 stars
};

// Typed out letter for letter: a stored rating is only found again under exactly these names.
const RecordCase records[] = {
    {"levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but.multichoisstarl1",
     "mltuchoisl1star",
     "playerName1",
     {"mltuchoisl1star1", "mltuchoisl1star2", "mltuchoisl1star3", "mltuchoisl1star4"},
     "ElectrochemistryLeve1e"},
    {"levelsdataelectrochemistry.levelstage.Filltheblank1but.filltheblankstar",
     "elcl1filltheblankstar",
     "playerName111",
     {"elcl1filltheblankstar1", "elcl1filltheblankstar2", "elcl1filltheblankstar3", "elcl1filltheblankstar4"},
     "ElectrochemistryLeve1e"},
    {"levelsdataelectrochemistry.levelstage.Trueorfalse1but.truefalsestar",
     "elcl1trueorfalsestar",
     "playerName11",
     {"elcl1trueorfalsestar1", "elcl1trueorfalsestar2", "elcl1trueorfalsestar3", "elcl1trueorfalsestar4"},
     "ElectrochemistryLeve1e"},
    {"level2dataelectrochemistry.elcl2stage.elcl2multiplechoice.elcl2multiplestar",
     "elcl1filltheblankstar1",
     "playerName1111",
     {"elcl1filltheblankstar11", "elcl1filltheblankstar21", "elcl1filltheblankstar31",
      "elcl1filltheblankstar41"},
     "ElectrochemistryLeve1e"},
    {"level2dataelectrochemistry.elcl2stage.Voltabutton.voltastare",
     "elcl1filltheblankstar1w",
     "playerName1111w",
     {"elcl1filltheblankstar11w", "elcl1filltheblankstar21w", "elcl1filltheblankstar31w",
      "elcl1filltheblankstar41w"},
     "ElectrochemistryLeve1e"},
    {"level3dataelectrochemistry.elcl3stage.Daniellcell.daniellstare",
     "elcl1filltheblankstar1g12",
     "playerName1111g12",
     {"elcl1filltheblankstar11g12", "elcl1filltheblankstar21g12", "elcl1filltheblankstar31g12",
      "elcl1filltheblankstar41g12"},
     "ElectrochemistryLeve2e"},
    {"level3dataelectrochemistry.elcl3stage.elcl3Timemodegame.elcl3timstar",
     "elcl1filltheblankstar1g",
     "playerName1111g",
     {"elcl1filltheblankstar11g", "elcl1filltheblankstar21g", "elcl1filltheblankstar31g",
      "elcl1filltheblankstar41g"},
     "ElectrochemistryLeve2e"},
    {"level3dataelectrochemistry.elcl3stage.elcl3Wordcross.elcl3wordcross",
     "elcl1filltheblankstar1gm",
     "playerName1111gm",
     {"elcl1filltheblankstar11gm", "elcl1filltheblankstar21gm", "elcl1filltheblankstar31gm",
      "elcl1filltheblankstar41gm"},
     "ElectrochemistryLeve2e"},
    {"level4dataelectrochemistry.elcl4stage.elcl4Timemodebutton.elcl4timemodestar",
     "elcl1filltheblankstar15fg",
     "playerName11115fg",
     {"elcl1filltheblankstar115fg", "elcl1filltheblankstar215fg", "elcl1filltheblankstar315fg",
      "elcl1filltheblankstar415fg"},
     "ElectrochemistryLeve4e"},
    {"level4dataelectrochemistry.elcl4stage.elcl4Standardhydrogenelectrode.elcl4hydrogenstar",
     "elcl1filltheblankstar15f",
     "playerName11115f",
     {"elcl1filltheblankstar115f", "elcl1filltheblankstar215f", "elcl1filltheblankstar315f",
      "elcl1filltheblankstar415f"},
     "ElectrochemistryLeve4e"},
};

// The award tests use this record. It is stored as elcl1filltheblankstar1g12 under
// playerName1111g12, and reaching three stars steps ElectrochemistryLeve2e.
const char* const daniell = "level3dataelectrochemistry.elcl3stage.Daniellcell.daniellstare";
// Ends in a dot so that a button name can be appended directly to form a full path.
const char* const menu = "LevelsElectrochemistry.";

// The real game under the script driver, on a memory store that outlives relaunches.
class Progress : public testing::GameTest {
protected:
    bool called(const std::vector<std::string>& log, const std::string& call) {
        // Matches a whole log entry, not a part of one, so the text given must be the complete
        // call with its arguments.
        return std::find(log.begin(), log.end(), call) != log.end();
    }
    // Stored lives, then a fresh launch.
    void launch_with_life(const std::string& value) {
        store("myName", "playerName", value);
        relaunch();
        // Takes the launch's own calls out of the log. Tests that compare the next calls() with an
        // exact list depend on this, since a launch on an empty meter makes calls too.
        calls();
    }
};

// ---- Star records ----

TEST_F(Progress, AFirstLaunchShowsNoStarsAndStoresValueOneForEveryRecord) {
    for (const RecordCase& r : records) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(frame(r.path), 1);
        EXPECT_EQ(stored(r.record, r.property), r.values[0]);
    }
}

TEST_F(Progress, EveryRecordRestoresEachStoredRatingAndKeepsItStored) {
    for (int k = 1; k <= 4; ++k) {
        // Ratings count from 1 and the array from 0, hence k - 1. All ten records get the same
        // rating, so one launch checks them together.
        for (const RecordCase& r : records) store(r.record, r.property, r.values[static_cast<size_t>(k - 1)]);
        relaunch();
        relaunch();  // the restore wrote it back, so a second launch finds it again
        for (const RecordCase& r : records) {
            SCOPED_TRACE(std::string(r.path) + " at value " + std::to_string(k));
            EXPECT_EQ(frame(r.path), k);
            EXPECT_FALSE(node(r.path).playing());
            EXPECT_EQ(stored(r.record, r.property), r.values[static_cast<size_t>(k - 1)]);
        }
    }
}

TEST_F(Progress, AStoredValueThatIsNoneOfTheFourReadsAsNoStarsAndIsOverwritten) {
    // Each entry builds a bad value from the record and its index; only the case that borrows from
    // another record needs the index, wrapping from the tenth record to the first. Names and
    // values overlap between records: elcl1filltheblankstar1 is the name of the fourth record and
    // also a valid value of the second. A value therefore has to be matched exactly, and only
    // against its own record's four.
    const std::vector<std::pair<const char*, std::function<std::string(const RecordCase&, size_t)>>> bad = {
        {"another letter case",
         [](const RecordCase& r, size_t) {
             std::string v = r.values[3];
             // Changes only the first letter, so mltuchoisl1star4 becomes Mltuchoisl1star4, which
             // must not count as three stars.
             v[0] = static_cast<char>(std::toupper(v[0]));
             return v;
         }},
        {"empty", [](const RecordCase&, size_t) { return std::string(); }},
        {"junk", [](const RecordCase&, size_t) { return std::string("3 stars"); }},
        {"trailing space", [](const RecordCase& r, size_t) { return std::string(r.values[3]) + " "; }},
        {"another record's 3 stars",
         [](const RecordCase&, size_t i) { return std::string(records[(i + 1) % 10].values[3]); }},
        {"the record's own name", [](const RecordCase& r, size_t) { return std::string(r.record); }},
    };
    for (const auto& [what, value] : bad) {
        for (size_t i = 0; i < std::size(records); ++i)
            store(records[i].record, records[i].property, value(records[i], i));
        // All ten bad values are in place before this one launch, so a bad value in one record
        // cannot hide behind a valid one in another.
        relaunch();
        for (size_t i = 0; i < std::size(records); ++i) {
            SCOPED_TRACE(std::string(what) + ": " + records[i].path);
            EXPECT_EQ(frame(records[i].path), 1);
            EXPECT_EQ(stored(records[i].record, records[i].property), records[i].values[0]);
        }
    }
}

// A memory store that notes each write as "record property value".
class WriteLog : public Store {
public:
    // Reads pass straight through without being noted, so the log holds writes alone.
    std::optional<std::string> read(const std::string& record, const std::string& property) override {
        return values.read(record, property);
    }
    bool write(const std::string& record, const std::string& property, const std::string& value) override {
        // Noted before the write is passed on, so an attempt is logged whatever the inner store
        // returns.
        writes.push_back(record + " " + property + " " + value);
        return values.write(record, property, value);
    }
    // Public so that a test can prepare stored values here directly. Going through the outer write
    // would put the preparation in the log and spoil the check for launches that write nothing.
    MemoryStore values;
    std::vector<std::string> writes;
};

// Builds the same text that WriteLog notes, with the value counted from 1. The first record at
// value 1 gives "mltuchoisl1star playerName1 mltuchoisl1star1".
std::string write_of(const RecordCase& r, int value) {
    return std::string(r.record) + " " + r.property + " " + r.values[static_cast<size_t>(value - 1)];
}

// A kill between two writes of one restore would keep the first, so a restore writes only where
// nothing valid was stored, and only the default.
TEST(Restore, ALaunchWritesOnlyWhereNoValidValueWasStored) {
    // Declared before the driver, which keeps a pointer to it through the options, so the store is
    // destroyed after the driver.
    WriteLog store;
    std::ostringstream out, err;
    DriverOptions options;
    options.store = &store;
    // Constructing the driver already performs the first launch. The writes checked against the
    // defaults below come from here, without any relaunch.
    ScriptDriver driver(options, out, err);
    // Clears the log first so that it holds the writes of this launch only, and sorts it
    // afterwards because the order in which nodes restore is not part of what is tested.
    auto relaunch = [&] {
        store.writes.clear();
        std::istringstream script("relaunch\n");
        EXPECT_EQ(driver.run(script, "t"), 0) << err.str();
        std::sort(store.writes.begin(), store.writes.end());
    };
    // Looks the node up through the driver on each call, so a result after a relaunch comes from
    // the current game and not from a node kept from the previous one.
    auto frame = [&](const char* path) { return driver.game().stage().find(path)->current_frame(); };

    std::vector<std::string> defaults{"myName playerName life1"};
    for (const RecordCase& r : records) defaults.push_back(write_of(r, 1));
    std::sort(defaults.begin(), defaults.end());
    std::sort(store.writes.begin(), store.writes.end());
    EXPECT_EQ(store.writes, defaults) << "a first launch stores each default once";

    // Every rating and a lives state stored: a launch shows them and writes nothing.
    for (int lives : {1, 4, 8}) {
        // Shifts the ratings by the lives number so that the records differ from one another and
        // all four values occur. With lives at 1, the first record gets index 1, which is frame 2;
        // with lives at 4 it gets index 0, which is frame 1.
        for (size_t i = 0; i < std::size(records); ++i)
            store.values.write(records[i].record, records[i].property, records[i].values[(i + lives) % 4]);
        store.values.write("myName", "playerName", "life" + std::to_string(lives));
        relaunch();
        SCOPED_TRACE("life" + std::to_string(lives));
        for (size_t i = 0; i < std::size(records); ++i)
            EXPECT_EQ(frame(records[i].path), static_cast<int>((i + lives) % 4) + 1) << records[i].path;
        // A stored lives value shows one frame further on: life1 is frame 2 and life8 is frame 9.
        EXPECT_EQ(frame("health"), lives + 1);
        EXPECT_EQ(store.writes, std::vector<std::string>{});
    }

    // Only the invalid values are replaced, each by its default.
    store.values.write(records[2].record, records[2].property, "junk");
    // life8 is the highest valid state, so life9 must be treated like any other junk.
    store.values.write("myName", "playerName", "life9");
    relaunch();
    // The expected list is written in sorted order, as relaunch leaves the log. The other nine
    // records still hold valid ratings and must not appear in it.
    EXPECT_EQ(store.writes, (std::vector<std::string>{write_of(records[2], 1), "myName playerName life1"}));
}

TEST_F(Progress, RecordsAtThreeStarsStepTheirLevelButtonsAtEveryLaunchBeforeAnyTap) {
    // Checks that every button exists before any frame is compared, so a wrong name in the table
    // stops the test here.
    for (const RecordCase& r : records) ASSERT_NE(find(std::string(menu) + r.button), nullptr) << r.button;
    // Nothing stored: the menu opens with every button and the lock overlay on frame 1.
    for (int b = 1; b <= 10; ++b)
        EXPECT_EQ(frame(std::string(menu) + "ElectrochemistryLeve" + std::to_string(b) + "e"), 1);
    EXPECT_EQ(frame(std::string(menu) + "levellock"), 1);

    for (const RecordCase& r : records) store(r.record, r.property, r.values[3]);
    // Each button stands at 1 plus the number of its records at three stars: five for the first
    // gives 6, three for the second gives 4, two for the fourth gives 3. The second launch must
    // show the same frames, since the steps are counted afresh and do not add up from launch to
    // launch.
    for (int launch = 0; launch < 2; ++launch) {
        relaunch();
        SCOPED_TRACE("launch " + std::to_string(launch + 1));
        EXPECT_EQ(frame(std::string(menu) + "ElectrochemistryLeve1e"), 6);
        EXPECT_EQ(frame(std::string(menu) + "ElectrochemistryLeve2e"), 4);
        EXPECT_EQ(frame(std::string(menu) + "ElectrochemistryLeve3e"), 1);
        EXPECT_EQ(frame(std::string(menu) + "ElectrochemistryLeve4e"), 3);
        EXPECT_EQ(frame(std::string(menu) + "ElectrochemistryLeve5e"), 1);
        EXPECT_EQ(frame(std::string(menu) + "levellock"), 2);
    }
}

// The table has just two records on the second level's screen, and both step
// ElectrochemistryLeve1e, taking it from 1 to 3. The lock opens although the other records have
// nothing stored and the second button has not moved.
TEST_F(Progress, TheTwoLevelTwoRecordsAtThreeStarsOpenTheLock) {
    ASSERT_NE(find(std::string(menu) + "ElectrochemistryLeve1e"), nullptr);
    store("elcl1filltheblankstar1", "playerName1111", "elcl1filltheblankstar41");
    store("elcl1filltheblankstar1w", "playerName1111w", "elcl1filltheblankstar41w");
    relaunch();
    EXPECT_EQ(frame(std::string(menu) + "ElectrochemistryLeve1e"), 3);
    EXPECT_EQ(frame(std::string(menu) + "ElectrochemistryLeve2e"), 1);
    EXPECT_EQ(frame(std::string(menu) + "levellock"), 2);
}

// The star awards of one play, as a rating counter or an inline rating makes them.
class BestOf : public Progress {
protected:
    void play_earning(int stars) {
        node("quiznumstar.quizstar").go_to_and_stop(1);  // every opening starts the display afresh
        // Awards the stars one at a time from 1 upwards, as a real play does, so the display ends
        // on frame stars + 1 whatever the stored record does with them.
        for (int j = 1; j <= stars; ++j) award_star(driver.game().stage().root(), daniell, j);
    }
    int button() { return frame(std::string(menu) + "ElectrochemistryLeve2e"); }
};

TEST_F(BestOf, APlayBelowTheStoredRatingLeavesItAndStillShowsItsOwnStars) {
    // Two stars are stored, which is frame 3. The first play below earns fewer and the second
    // earns exactly as many, so neither may change the record.
    store("elcl1filltheblankstar1g12", "playerName1111g12", "elcl1filltheblankstar31g12");
    relaunch();
    play_earning(1);
    EXPECT_EQ(frame(daniell), 3);
    EXPECT_EQ(stored("elcl1filltheblankstar1g12", "playerName1111g12"), "elcl1filltheblankstar31g12");
    EXPECT_EQ(frame("quiznumstar.quizstar"), 2);
    play_earning(2);
    EXPECT_EQ(frame(daniell), 3);
    EXPECT_EQ(frame("quiznumstar.quizstar"), 3);
}

TEST_F(BestOf, ABetterPlayRaisesTheRecordStarByStarWritingEachThroughAtOnce) {
    ASSERT_NE(find(std::string(menu) + "ElectrochemistryLeve2e"), nullptr);
    // Starts from one star, frame 2. The first award therefore only equals the record, the second
    // raises it to frame 3, and the third reaches frame 4 and is the only one that steps the
    // button.
    store("elcl1filltheblankstar1g12", "playerName1111g12", "elcl1filltheblankstar21g12");
    relaunch();
    Clip& root = driver.game().stage().root();
    node("quiznumstar.quizstar").go_to_and_stop(1);
    award_star(root, daniell, 1);
    EXPECT_EQ(frame(daniell), 2);
    award_star(root, daniell, 2);
    EXPECT_EQ(frame(daniell), 3);
    EXPECT_EQ(stored("elcl1filltheblankstar1g12", "playerName1111g12"), "elcl1filltheblankstar31g12");
    EXPECT_EQ(button(), 1);
    award_star(root, daniell, 3);
    EXPECT_EQ(frame(daniell), 4);
    EXPECT_EQ(stored("elcl1filltheblankstar1g12", "playerName1111g12"), "elcl1filltheblankstar41g12");
    EXPECT_EQ(button(), 2);
    EXPECT_EQ(frame("quiznumstar.quizstar"), 4);

    // Replaying at 3 stars earns stars on the display, never another step of the button.
    play_earning(3);
    EXPECT_EQ(frame("quiznumstar.quizstar"), 4);
    EXPECT_EQ(frame(daniell), 4);
    EXPECT_EQ(button(), 2);
    // The button is rebuilt at the next launch: one step for the one record at 3 stars.
    relaunch();
    EXPECT_EQ(button(), 2);
}

TEST_F(BestOf, StarsEarnedFromNothingSurviveARestart) {
    play_earning(2);
    EXPECT_EQ(frame(daniell), 3);
    relaunch();
    EXPECT_EQ(frame(daniell), 3);
    // The display of a single play is not kept in the store, so it starts again at frame 1 while
    // the record keeps its two stars.
    EXPECT_EQ(frame("quiznumstar.quizstar"), 1);
}

TEST_F(BestOf, AFailedWriteIsIgnoredAndTheRatingStillShows) {
    // Switched on after the fixture's launch, which has already stored the default. That is why
    // the store still holds the no-stars value at the end while the scene shows two stars.
    driver.fakes().memory_store.fail_writes = true;
    play_earning(2);
    EXPECT_EQ(frame(daniell), 3);
    EXPECT_EQ(stored("elcl1filltheblankstar1g12", "playerName1111g12"), "elcl1filltheblankstar11g12");
}

// ---- Lives ----

TEST_F(Progress, FirstLaunchShowsAFullMeterAndTheFirstWrongAnswerKeepsLifeOneStored) {
    EXPECT_EQ(frame("health"), 1);
    EXPECT_FALSE(node("health").playing());
    EXPECT_EQ(stored("myName", "playerName"), "life1");
    node("health").prev_frame();  // a life regained on the first meter changes nothing
    EXPECT_EQ(frame("health"), 1);
    run("play answerRorW.wronganswer\ntick 23");
    EXPECT_EQ(frame("health"), 2);
    // Frames 1 and 2 share the value life1; from frame 2 on, frame f stores life(f - 1). A
    // relaunch after the first loss therefore returns to frame 2, and frame 1 appears only when no
    // valid value was stored.
    EXPECT_EQ(stored("myName", "playerName"), "life1");
    relaunch();
    EXPECT_EQ(frame("health"), 2);
}

TEST_F(Progress, TheMeterRestoresEveryStoredStateAndNothingElse) {
    for (int k = 1; k <= 8; ++k) {
        const std::string value = "life" + std::to_string(k);
        launch_with_life(value);
        SCOPED_TRACE(value);
        EXPECT_EQ(frame("health"), k + 1);
        EXPECT_FALSE(node("health").playing());
        EXPECT_EQ(stored("myName", "playerName"), value);
        EXPECT_EQ(frame("videoads"), k == 8 ? 2 : 1);
    }
    // These cover another letter case, numbers just outside 1 to 8, missing parts and stray
    // spaces. life33 would pass as life3 if only the beginning were compared.
    for (const char* bad :
         {"Life3", "LIFE3", "life0", "life9", "", "life", "life33", " life3", "life3 ", "3", "junk"}) {
        launch_with_life(bad);
        SCOPED_TRACE(std::string("stored \"") + bad + "\"");
        EXPECT_EQ(frame("health"), 1);
        EXPECT_EQ(stored("myName", "playerName"), "life1");
        EXPECT_EQ(frame("videoads"), 1);
    }
}

TEST_F(Progress, EachLifeLostIsWrittenThroughBeforeTheNextTick) {
    launch_with_life("life1");
    // No tick runs in either loop, so each value must be stored by the frame change itself. Going
    // up, frame 3 stores life2 and frame 9 stores life8; the second loop goes back down to life1.
    for (int f = 3; f <= 9; ++f) {
        node("health").next_frame();
        EXPECT_EQ(frame("health"), f);
        EXPECT_EQ(stored("myName", "playerName"), "life" + std::to_string(f - 1));
    }
    for (int f = 8; f >= 2; --f) {
        node("health").prev_frame();
        EXPECT_EQ(stored("myName", "playerName"), "life" + std::to_string(f - 1));
    }
}

TEST_F(Progress, ALifeRegainedOnAFullMeterChangesNothing) {
    launch_with_life("life1");
    node("health").prev_frame();  // a run of five
    EXPECT_EQ(frame("health"), 2);
    EXPECT_EQ(stored("myName", "playerName"), "life1");
    // Jumps the regeneration timer to one tick before it is due, which spares the test more than
    // ten thousand ticks.
    node("health.power").go_to_and_play(10319);
    tick(1);  // regeneration
    EXPECT_EQ(frame("health"), 2);
    EXPECT_EQ(stored("myName", "playerName"), "life1");
    EXPECT_EQ(frame("videoads"), 1);
}

// Starting from frame 6, the step to 7 must leave the log without a check and the step to 8 must
// produce one. The result is logged some ticks after the request, so both steps get the same wait
// of 11 ticks.
TEST_F(Progress, OnlyEnteringFrameEightRequestsAConnectivityCheck) {
    launch_with_life("life5");
    node("health").next_frame();  // to 7
    tick(11);
    EXPECT_FALSE(called(calls(), "log WiFi connection enabled"));
    node("health").next_frame();  // to 8
    tick(11);
    std::vector<std::string> log = calls();
    EXPECT_TRUE(called(log, "log WiFi connection enabled"));
    EXPECT_TRUE(called(log, "ads.init"));
}

TEST_F(Progress, RunningOutOfLivesOpensThePanelAndStartsTheCountdown) {
    launch_with_life("life7");
    // The video button exists only on the panel's second frame, so it cannot be found before the
    // panel opens, and the countdown stands still until then.
    EXPECT_EQ(find("videoads.adsvideob"), nullptr);
    EXPECT_FALSE(node("videoads.waittime").playing());
    node("health").next_frame();
    EXPECT_EQ(frame("videoads"), 2);
    EXPECT_FALSE(node("videoads").playing());
    ASSERT_NE(find("videoads.adsvideob"), nullptr);
    EXPECT_TRUE(node("videoads.adsvideob").on_screen());
    EXPECT_TRUE(node("videoads.waittime").playing());
    EXPECT_EQ(stored("myName", "playerName"), "life8");
    EXPECT_EQ(calls(), (std::vector<std::string>{"ads.cache-video rq-video-0001",
                                                 "ads.cache-interstitial rq-inter-0001"}));
}

TEST_F(Progress, AWrongAnswerOnAnEmptyMeterCostsNothingMore) {
    launch_with_life("life8");
    tick(100);
    run("play answerRorW.wronganswer\ntick 23");
    EXPECT_EQ(frame("health"), 9);
    // The countdown starts on frame 1 and has run 100 + 23 ticks, so 124 shows that the wrong
    // answer neither stopped nor restarted it.
    EXPECT_EQ(frame("videoads.waittime"), 124);
    EXPECT_EQ(stored("myName", "playerName"), "life8");
}

TEST_F(Progress, ARelaunchOnAnEmptyMeterShowsThePanelAndStartsTheCountdownAgain) {
    launch_with_life("life8");
    EXPECT_EQ(frame("health"), 9);
    EXPECT_EQ(frame("videoads"), 2);
    EXPECT_TRUE(node("videoads.waittime").playing());
    tick(2000);
    relaunch();
    // The countdown's position is not stored. The 2000 ticks already waited are lost, and the full
    // 3119 are needed again.
    EXPECT_EQ(frame("videoads.waittime"), 1);
    EXPECT_TRUE(node("videoads.waittime").playing());
    tick(3118);
    EXPECT_EQ(frame("health"), 9);
    tick(1);
    EXPECT_EQ(frame("health"), 6);
}

TEST_F(Progress, WaitingOutTheCountdownRefillsToFrameSixAndClosesThePanel) {
    launch_with_life("life8");
    tick(3118);
    EXPECT_EQ(frame("health"), 9);
    EXPECT_EQ(frame("videoads"), 2);
    calls();
    tick(1);
    EXPECT_EQ(frame("health"), 6);
    EXPECT_FALSE(node("health").playing());
    EXPECT_EQ(stored("myName", "playerName"), "life5");
    EXPECT_EQ(frame("videoads"), 1);
    EXPECT_EQ(find("videoads.adsvideob"), nullptr);
    tick(2);  // plays on to its last frame and comes to rest on frame 1
    EXPECT_EQ(frame("videoads.waittime"), 1);
    EXPECT_FALSE(node("videoads.waittime").playing());
    tick(9);  // the connectivity check it requested
    EXPECT_TRUE(called(calls(), "log WiFi connection enabled"));
    // Longer than a whole countdown, so a timer that had started again would show. The total since
    // launch is 3119 + 2 + 9 + 5000 = 8130 ticks, still short of the 10319 at which regeneration
    // would move the meter.
    tick(5000);
    EXPECT_EQ(frame("health"), 6);
}

TEST_F(Progress, RegenerationGivesALifeBackEvery10320Ticks) {
    launch_with_life("life4");
    // A launch puts the timer on frame 1, so the first life comes back after 10319 ticks, on frame
    // 10320. The next one takes a full 10320, because one tick is spent returning to frame 1.
    tick(10318);
    EXPECT_EQ(frame("health"), 5);
    tick(1);
    EXPECT_EQ(frame("health"), 4);
    EXPECT_EQ(stored("myName", "playerName"), "life3");
    tick(10319);
    EXPECT_EQ(frame("health"), 4);
    tick(1);
    EXPECT_EQ(frame("health"), 3);
}

TEST_F(Progress, RegenerationWhileThePanelIsShownLeavesThePanelAndTheCountdownRunning) {
    launch_with_life("life8");
    tick(500);
    node("health.power").go_to_and_play(10319);
    calls();
    tick(1);
    EXPECT_EQ(frame("health"), 8);
    EXPECT_EQ(frame("videoads"), 2);
    EXPECT_TRUE(node("videoads.waittime").playing());
    EXPECT_EQ(frame("videoads.waittime"), 502);
    tick(9);
    EXPECT_TRUE(called(calls(), "log WiFi connection enabled"));
    // 500 + 1 + 9 = 510 ticks have passed since launch, so this stops one tick before the
    // countdown's end. The refill then takes the meter from 8 to 6.
    tick(3119 - 510 - 1);
    EXPECT_EQ(frame("health"), 8);
    tick(1);
    EXPECT_EQ(frame("health"), 6);
    EXPECT_EQ(frame("videoads"), 1);
}

TEST_F(Progress, EmptyingTheMeterAgainDuringTheCountdownDoesNotRestartIt) {
    launch_with_life("life8");
    tick(1000);
    node("health").prev_frame();  // a life comes back
    node("health").next_frame();  // and is lost again
    EXPECT_EQ(frame("health"), 9);
    EXPECT_EQ(frame("videoads"), 2);
    EXPECT_EQ(frame("videoads.waittime"), 1001);
    // One clock step lasts 24 ticks: 1000 / 24 is 41 in whole numbers, so the clock is on frame
    // 42.
    EXPECT_EQ(frame("videoads.waitclock"), 1 + 1000 / 24);  // the clock shows the countdown's time, not 2:10
    tick(3119 - 1000 - 1);
    EXPECT_EQ(frame("health"), 9);
    tick(1);
    EXPECT_EQ(frame("health"), 6);
}

TEST_F(Progress, AVideoRefillsTheMeter407TicksAfterTheTapThatShowedIt) {
    launch_with_life("life8");
    tick(50);
    calls();
    // The video has to be ready before the tap, because the tap asks for readiness first and shows
    // the video only on a yes. Adverts are cached again in either case.
    run("ads video ready\ntap videoads.adsvideob");
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"ads.video-ready", "ads.show-video", "ads.cache-video rq-video-0001",
                                        "ads.cache-interstitial rq-inter-0001"}));
    EXPECT_TRUE(node("videoads.skipvideotime").playing());
    tick(406);
    EXPECT_EQ(frame("health"), 9);
    tick(1);
    EXPECT_EQ(frame("health"), 6);
    EXPECT_FALSE(node("health").playing());
    EXPECT_EQ(stored("myName", "playerName"), "life5");
    EXPECT_EQ(frame("videoads"), 1);
    tick(2);
    EXPECT_EQ(frame("videoads.skipvideotime"), 1);
    EXPECT_FALSE(node("videoads.skipvideotime").playing());
    // The countdown was not stopped by the video: at its end it sets frame 6 whatever the meter shows.
    EXPECT_TRUE(node("videoads.waittime").playing());
    node("health").prev_frame();
    node("health").prev_frame();
    // 50 + 407 + 2 ticks have passed, which leaves the countdown one tick short of its end. The
    // meter was moved from 6 to 4 just before, so the last tick shows that the countdown sets
    // frame 6 even when that takes lives away.
    tick(3119 - 50 - 407 - 2 - 1);
    EXPECT_EQ(frame("health"), 4);
    tick(1);
    EXPECT_EQ(frame("health"), 6);
}

TEST_F(Progress, AVideoThatIsNotReadyOnlyCachesAdvertsAgain) {
    launch_with_life("life8");
    run("tap videoads.adsvideob");
    EXPECT_EQ(calls(), (std::vector<std::string>{"ads.video-ready", "ads.cache-video rq-video-0001",
                                                 "ads.cache-interstitial rq-inter-0001"}));
    EXPECT_FALSE(node("videoads.skipvideotime").playing());
    // Well past the 407 ticks of the video timer, so a timer started by mistake would have
    // refilled the meter by now.
    tick(500);
    EXPECT_EQ(frame("health"), 9);
    EXPECT_EQ(frame("videoads"), 2);
}

TEST_F(Progress, ASecondVideoWhileTheTimerRunsDoesNotRestartIt) {
    launch_with_life("life8");
    run("ads video ready\ntap videoads.adsvideob");
    tick(200);
    calls();
    run("tap videoads.adsvideob");
    EXPECT_TRUE(called(calls(), "ads.show-video"));
    // 200 + 206 = 406 ticks since the first tap, one short of the refill. Had the second tap
    // restarted the timer, the refill would come only at 607.
    tick(206);
    EXPECT_EQ(frame("health"), 9);
    tick(1);
    EXPECT_EQ(frame("health"), 6);
}

TEST_F(Progress, TheGameStaysAnswerableBeneathThePanel) {
    const std::string quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    run("show levelsdataelectrochemistry\ntap levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but");
    ASSERT_TRUE(node(quiz).visible());
    node("health").go_to_and_stop(8);
    node("health").next_frame();
    ASSERT_EQ(frame("videoads"), 2);
    // After a regeneration the next wrong answer empties the meter again, under the shown panel.
    node("health.power").go_to_and_play(10319);
    tick(1);
    EXPECT_EQ(frame("health"), 8);
    // The tap has to reach the quiz while the panel is shown. Both the lost life and the raised
    // wrong-answer count must follow, which proves the answer was really taken.
    run("tap " + quiz + ".wrong\ntick 23");
    EXPECT_EQ(frame("health"), 9);
    EXPECT_EQ(frame("answerNum.answerNumWrong.answerNumWrong1"), 2);
}

TEST_F(Progress, TheRegenerationRingAndTheClockMoveInSteps) {
    launch_with_life("life4");
    EXPECT_EQ(frame("health.power.ring"), 1);
    EXPECT_TRUE(node("health.power.ring").on_screen());
    tick(515);
    EXPECT_EQ(frame("health.power.ring"), 1);
    tick(1);
    EXPECT_EQ(frame("health.power.ring"), 2);
    // The ring has 20 steps of 516 ticks, 10320 in all. This brings the total to 10318 ticks, and
    // 1 + 10318 / 516 gives step 20, the last one before the life returns.
    tick(10319 - 516 - 1);
    EXPECT_EQ(frame("health.power.ring"), 20);
    tick(1);  // the life is back and the ring starts over
    EXPECT_EQ(frame("health"), 4);
    tick(1);
    EXPECT_EQ(frame("health.power.ring"), 1);
    // A full meter has nothing to regenerate.
    node("health").go_to_and_stop(2);
    EXPECT_FALSE(node("health.power.ring").on_screen());

    launch_with_life("life8");
    EXPECT_EQ(frame("videoads.waitclock"), 1);  // 2:10
    tick(23);
    EXPECT_EQ(frame("videoads.waitclock"), 1);
    tick(1);
    EXPECT_EQ(frame("videoads.waitclock"), 2);  // 2:09
    // 24 ticks have already run, so the total becomes 3096, which is 129 clock steps of 24 and
    // puts the clock on frame 130. The refill follows 23 ticks later, at 3119.
    tick(3096 - 24);
    EXPECT_EQ(frame("videoads.waitclock"), 130);  // 0:01
}

// Only the meter and the panel on a stage: neither asks for a redraw between the steps of its
// ring or its clock, though both timers advance every tick.
TEST(ProgressDrawing, TheMeterAndThePanelChangeTheScreenOnlyWhenTheirLookChanges) {
    FakePlatform fakes;
    // Stored before the launch so that the panel opens at once and its countdown runs through the
    // whole test.
    fakes.memory_store.write("myName", "playerName", "life8");
    Services services = fakes.services();
    Stage stage(ClipBuilder("root")
                    .child("health", health_node())
                    .child("videoads", out_of_lives_panel_node())
                    .build());
    // The services must be set before the launch, which reads the stored lives through them, and
    // must outlive the stage, which is given only a pointer.
    stage.set_services(&services);
    stage.launch();
    ASSERT_EQ(stage.find("videoads")->current_frame(), 2);
    stage.tick();
    std::uint64_t before = stage.revision();
    // Runs up to tick 23, the last one within the clock's first step and far from the ring's first
    // change at 516. The revision must therefore stay the same here and change on tick 24.
    for (int t = 2; t <= 23; ++t) stage.tick();
    EXPECT_EQ(stage.revision(), before);
    stage.tick();  // the clock's next second
    EXPECT_NE(stage.revision(), before);
}

}  // namespace
}  // namespace rq
