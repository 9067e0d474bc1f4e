// The access options in the real game: tap to place against dragging in every activity with
// pieces, keyboard play through a quiz and an experiment, relaxed countdowns, and the options card.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/a11y.h"
#include "game/fakes.h"
#include "game/keyboard.h"
#include "game/paths.h"
#include "game_fixture.h"

namespace rq {
namespace {

// Dotted clip paths from a top-level clip down to a child. The tests append names such as
// ".cudrage" to them, so renaming a clip in one of these paths means changing it here too.
const char* const volta = "level2dataelectrochemistry.volta";
const char* const board = "level2dataelectrochemistry.volta.voltadrag2";
const char* const daniell = "level3dataelectrochemistry.Daniellcellqiz";
const char* const cross3 = "level3dataelectrochemistry.elcl3Wordcrossqiz";
const char* const cross5 = "level5dataelectrochemistry.wordcrosselcl5";

// One placement: the piece's path, the target's path, and how long the game then runs before the
// next one. The order of moves matters, because each starts from the state the last one left.
struct Move {
    std::string piece, target;
    int ticks;  // after it
};

struct Activity {
    const char* what;
    std::string set_up;  // driver lines that open it
    // In order. Only the board has several targets at once, so only there can a tap on a target
    // miss; elsewhere a tap off the one target puts the piece back, with no miss.
    std::vector<Move> moves;
    // Clips traced in addition to shared_watch, for state that belongs to this activity alone.
    std::vector<std::string> watched;
};

// Traced in every activity, ahead of the activity's own clips. Both ways of playing use the same
// list, so their traces can be compared as plain text.
const std::vector<std::string> shared_watch = {"soundquiz.correctsound",
                                               "soundquiz.wrongsound",
                                               "answerRorW.correctanswer",
                                               "answerRorW.wronganswer",
                                               "answerNum.answerNumCorrect.answerNumCorrect1",
                                               "answerNum.answerNumWrong.answerNumWrong1",
                                               "health",
                                               "quiznumstar.quizstar"};

std::vector<Activity> activities() {
    // Copied into std::string because two plain character pointers or literals cannot be joined
    // with +.
    const std::string v = volta, b = board, d = daniell, c3 = cross3, c5 = cross5;
    // Each script ends in a newline so that more driver lines can be appended directly, as the
    // board's set-up does.
    const std::string to_volta =
        "show level2dataelectrochemistry\nhide Chemistrybarnch\ntap "
        "level2dataelectrochemistry.elcl2stage.Voltabutton\n"
        "tick 1\ntap " +
        v + ".ElectroChemistryintro.Skipbutton12\ntick 15\ntap " + v + ".startbutton\n";
    // Moves levellock to frame 2 directly instead of playing the earlier levels, then goes in
    // through the menu button as a player would.
    const std::string to_level3 =
        "hide Chemistrybarnch\ngoto LevelsElectrochemistry.levellock 2\nshow LevelsElectrochemistry\n"
        "tap LevelsElectrochemistry.ElectrochemistryLeve2e\n";
    // The board's moves include two misses on purpose: cu2drag and redrag are each dropped on
    // zn2box before going to their own boxes. The comparison therefore covers wrong placings as
    // well as right ones. All seven Daniell pieces share one target, and the level 5 word cross
    // uses the same piece and box twice.
    return {
        {"the Volta plates",
         to_volta,
         {{v + ".cudrage", v + ".cudragebox", 5}, {v + ".zndrag", v + ".zndragebox", 100}},
         {v, v + ".cububle"}},
        {"the Volta board",
         to_volta + "drag " + v + ".cudrage onto " + v + ".cudragebox\ndrag " + v + ".zndrag onto " + v +
             ".zndragebox\ntick 200\ntap " + v + ".nextbutton\ntap " + v + ".nextbutton\ntick 30\n",
         {{b + ".cu2drag", b + ".zn2box", 23},
          {b + ".cu2drag", b + ".cu2box", 24},
          {b + ".oxdrag", b + ".oxbox", 24},
          {b + ".redrag", b + ".zn2box", 24},
          {b + ".redrag", b + ".rebox", 24},
          {b + ".zn2drag", b + ".zn2box", 24}},
         {v, b + ".vlotatostare"}},
        {"the Daniell cell",
         to_level3 + "tap level3dataelectrochemistry.elcl3stage.Daniellcell\ntap " + d + ".expermentdenial\n",
         {{d + ".znso4", d + ".boxdragdanial", 10},
          {d + ".zinc", d + ".boxdragdanial", 10},
          {d + ".cuso4", d + ".boxdragdanial", 10},
          {d + ".copper", d + ".boxdragdanial", 10},
          {d + ".bridge", d + ".boxdragdanial", 10},
          {d + ".wire22", d + ".boxdragdanial", 10},
          {d + ".voltmeter", d + ".boxdragdanial", 30}},
         {d, d + ".bridge", d + ".voltmeter"}},
        {"the level 3 word cross",
         to_level3 + "tap level3dataelectrochemistry.elcl3stage.elcl3Wordcross\n",
         {{c3 + ".elcdl3d1", c3 + ".elcdl3d1box1", 30}, {c3 + ".elcdl3d2", c3 + ".elcdl3d2box", 30}},
         {c3, c3 + ".elcl3awctostar"}},
        {"the level 5 word cross",
         "show level5dataelectrochemistry\ntick 30\ntap level5dataelectrochemistry.elcl5stage.Wordcrossl5\n",
         {{c5 + ".dragl5wc", c5 + ".dragboxl5wc", 30}, {c5 + ".dragl5wc", c5 + ".dragboxl5wc", 30}},
         {c5}},
    };
}

// One game on a store of its own.
class Player : public testing::GameTest {
public:
    // An empty body makes the fixture a class that can be created by hand, so one test can hold
    // two games side by side. GoogleTest does not call SetUp or TearDown on such objects.
    void TestBody() override {}
    using GameTest::count;
    using GameTest::find;
    using GameTest::frame;
    using GameTest::lives_lost;
    using GameTest::node;
    using GameTest::playing;
    using GameTest::relaunch;
    using GameTest::run;
    using GameTest::shown;
    using GameTest::stage;
    using GameTest::stored;
    using GameTest::tap;
    using GameTest::tick;
    // The trace of an activity played by drags, or by taps with tap to place on.
    std::string play(const Activity& a, bool by_taps) {
        // Stored before the relaunch so that the game starts with the option already on. The drag
        // run leaves the store alone.
        if (by_taps) run("store a11y tapToPlace 1");
        relaunch();
        run(a.set_up);
        std::vector<std::string> w = shared_watch;
        w.insert(w.end(), a.watched.begin(), a.watched.end());
        // Watching is set up after the activity has been opened and before the first move.
        watch(w);
        std::string where;
        for (const Move& m : a.moves) {
            if (by_taps) {
                tap(m.piece);
                // The first tap must pick the piece up. Without this check, a tap that did nothing
                // would only show later as a puzzling difference in the trace.
                EXPECT_EQ(stage().held(), find(m.piece)) << a.what << ": " << m.piece << " is held";
                tap(m.target);
            } else {
                run("drag " + m.piece + " onto " + m.target);
            }
            // Holds after a miss too: whichever way the piece was placed, nothing may stay in the
            // hand.
            EXPECT_EQ(stage().held(), nullptr) << a.what;
            // Read before the ticks below, so it records where the placing itself left the piece,
            // before later frames can move it. A piece that can no longer be found adds no line,
            // which differs from a run where it still exists.
            if (Clip* p = find(m.piece))
                where += m.piece + " " + std::to_string(p->x()) + "," + std::to_string(p->y()) + "\n";
            tick(m.ticks);
        }
        // Joins the trace and the positions, so one string comparison covers both.
        return trace() + where;
    }

    // Tab until the focus is on `path`; false (and a failure) when it never comes there.
    bool focus_on(const std::string& path) {
        // The focus is checked before each Tab, so a clip that already has it costs no key, and
        // one three stops ahead is found when i is 3. The limit keeps an unreachable path from
        // looping for ever.
        for (int i = 0; i < 80; ++i) {
            // The path is looked up afresh each round, since a Tab may change what is there. The
            // null check matters: without it, a missing clip would equal an absent focus and count
            // as reached.
            if (Clip* want = find(path); want && keyboard::focused(stage()) == want) return true;
            run("key tab");
        }
        // This failure does not stop the test, so callers need the returned false.
        ADD_FAILURE() << "Tab never reaches " << path;
        return false;
    }
    // Enter is pressed only once the focus has arrived; otherwise it would act on whichever
    // control happened to have it.
    void enter_on(const std::string& path) {
        if (focus_on(path)) run("key enter");
    }
    void keyboard_on() {
        run("store a11y keyboard 1");
        relaunch();
    }
};

TEST(Access, TapToPlaceGivesWhatADragGivesInEveryActivityWithPieces) {
    for (const Activity& a : activities()) {
        // A fresh pair for each activity, so the stored tapToPlace of one game cannot reach the
        // other.
        Player drags, taps;
        const std::string dragged = drags.play(a, false);
        const std::string tapped = taps.play(a, true);
        EXPECT_EQ(tapped, dragged) << a.what;
        // Two empty traces would also be equal, so this makes sure that something was really
        // recorded.
        EXPECT_NE(dragged.find("tick"), std::string::npos) << a.what;
    }
}

TEST(Access, KeysAloneWalkFromTheMainMenuThroughALevelOneQuiz) {
    Player p;
    p.keyboard_on();
    p.tick(40);
    p.enter_on("Chemistrybarnch.Physicalchemistryentry");
    p.tick(1);
    p.enter_on("PhysicalChemistryintro.skipintro");
    p.tick(60);
    p.enter_on("Chemistrybarnch.Physicalchemistryb.Electrochemistry");
    p.tick(40);
    p.enter_on("LevelsElectrochemistry.level1entry");
    p.tick(5);
    const std::string quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    p.enter_on("levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but");
    ASSERT_TRUE(p.shown(quiz));
    // The path of the right answer is the same for all ten questions, so the focus has to be found
    // again after each wait.
    for (int q = 1; q <= 10; ++q) {
        p.enter_on(quiz + ".correct");
        p.tick(23);
    }
    EXPECT_EQ(p.count(true), 10);
    EXPECT_EQ(p.count(false), 0);
    EXPECT_TRUE(p.shown("levelsdataelectrochemistry.levelstage"));
    // Ten right answers out of ten leave the star on frame 4.
    EXPECT_EQ(p.frame("levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but.multichoisstarl1"), 4);
}

TEST(Access, KeysAloneCompleteTheVoltaAndDaniellExperiments) {
    const std::string v = volta, b = board, d = daniell;
    Player p;
    p.keyboard_on();
    p.run("show level2dataelectrochemistry\nhide Chemistrybarnch");
    p.enter_on("level2dataelectrochemistry.elcl2stage.Voltabutton");
    p.tick(1);
    p.enter_on(v + ".ElectroChemistryintro.Skipbutton12");
    p.tick(15);
    p.enter_on(v + ".startbutton");
    // A piece: Enter holds it, Tab goes on to the targets, Enter puts it there.
    auto place = [&p](const std::string& piece, const std::string& target, int ticks) {
        p.enter_on(piece);
        // Checked between the two Enters, so a failure tells whether picking up or putting down
        // went wrong.
        EXPECT_EQ(p.stage().held(), p.find(piece)) << piece;
        p.enter_on(target);
        EXPECT_EQ(p.stage().held(), nullptr) << piece;
        p.tick(ticks);
    };
    place(v + ".cudrage", v + ".cudragebox", 5);
    place(v + ".zndrag", v + ".zndragebox", 200);
    p.enter_on(v + ".nextbutton");
    p.enter_on(v + ".nextbutton");
    p.tick(30);
    // A baseline, so that the next check counts only the life lost by this one miss.
    const int lost = p.lives_lost();
    place(b + ".cu2drag", b + ".zn2box", 23);  // a miss, by keys too
    EXPECT_EQ(p.lives_lost(), lost + 1);
    // Each short name gives both ends of a move: "cu2" becomes cu2drag and cu2box. The cu2 piece
    // comes first again, which shows that a missed piece can still be picked up and placed.
    for (const char* t : {"cu2", "ox", "re", "zn2"}) place(b + "." + t + "drag", b + "." + t + "box", 24);
    EXPECT_FALSE(p.shown(v));
    // The star reaches frame 4 even though a life was lost on the way.
    EXPECT_EQ(p.frame("level2dataelectrochemistry.elcl2stage.Voltabutton.voltastare"), 4);
    p.enter_on("banartext.results.close");  // the results card, by keys too

    p.run(
        "hide level2dataelectrochemistry\ngoto LevelsElectrochemistry.levellock 2\nshow "
        "LevelsElectrochemistry");
    p.enter_on("LevelsElectrochemistry.ElectrochemistryLeve2e");
    p.enter_on("level3dataelectrochemistry.elcl3stage.Daniellcell");
    p.enter_on(d + ".expermentdenial");
    // The same order as the Daniell moves in activities(), ending with the voltmeter.
    for (const char* piece : {"znso4", "zinc", "cuso4", "copper", "bridge", "wire22", "voltmeter"})
        place(d + "." + piece, d + ".boxdragdanial", 10);
    EXPECT_EQ(p.frame(d), 9);
    p.enter_on(d + ".nextbutton");
    EXPECT_EQ(p.frame(d), 10);
    EXPECT_EQ(p.frame(paths::star_display), 2);
}

// While the results card is up, the ring goes round its shown controls and nothing beneath it, and
// Enter uses them as a tap does.
TEST(Access, TheResultsCardsControlsAreTheRingsOnlyStopsAndEnterUsesThem) {
    Player p;
    p.keyboard_on();
    const std::string quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    p.run("show levelsdataelectrochemistry\nhide Chemistrybarnch");
    p.enter_on("levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but");
    // Jumps straight to frame 11 to bring up the results card without answering the questions.
    p.run("goto " + quiz + " 11\ntick 4");
    // Stops here if the card is missing, since the stops gathered below would then belong to some
    // other screen.
    ASSERT_TRUE(p.shown("banartext.results"));
    std::set<std::string> stops;
    // Twelve Tabs for three controls leave room for several rounds, so a stray stop beneath the
    // card would turn up too.
    for (int i = 0; i < 12; ++i) {
        p.run("key tab");
        if (const Clip* f = keyboard::focused(p.stage())) stops.insert(f->path());
    }
    const std::set<std::string> controls{"banartext.results.playagain", "banartext.results.next",
                                         "banartext.results.close"};
    // Comparing whole sets fails both for a control the ring skips and for a stop that should not
    // be there.
    EXPECT_EQ(stops, controls);
    p.enter_on("banartext.results.next");
    EXPECT_FALSE(p.shown("banartext.results"));
    EXPECT_TRUE(p.shown("levelsdataelectrochemistry.l1filltheblank"));
}

TEST(Access, WithTheOptionOffKeysDoNothing) {
    Player p;
    p.tick(40);
    p.run("key tab\nkey enter");
    EXPECT_EQ(p.stage().focus(), nullptr);
    // Fails only if the intro is both shown and playing; either one alone passes.
    EXPECT_FALSE(p.shown("PhysicalChemistryintro") && p.playing("PhysicalChemistryintro"));
}

TEST(Access, TheOptionsCardStoresEachChangeAndItActsAtOnceAndAfterARelaunch) {
    const std::string card = "Chemistrybarnch.optionscard";
    Player p;
    p.tick(40);
    EXPECT_FALSE(p.shown(card));
    p.tap("Chemistrybarnch.optionsbut");
    ASSERT_TRUE(p.shown(card));
    // On a switch, frame 1 is off and 2 is on; on the countdown choices, frame 2 marks the chosen
    // one.
    EXPECT_EQ(p.frame(card + ".keyboardplay"), 1);
    EXPECT_EQ(p.frame(card + ".timernormal"), 2);
    EXPECT_EQ(p.frame(card + ".musiclevel"), 11);
    // Nothing is written until a choice changes.
    EXPECT_EQ(p.stored("a11y", "keyboard"), "-");

    p.tap(card + ".keyboardplay");
    p.tap(card + ".taptoplace");
    p.tap(card + ".timerfour");
    for (int i = 0; i < 3; ++i) p.tap(card + ".effectsdown");
    p.tap(card + ".voicedown");
    p.tap(card + ".voiceup");
    EXPECT_EQ(p.frame(card + ".keyboardplay"), 2);
    EXPECT_EQ(p.frame(card + ".timerfour"), 2);
    EXPECT_EQ(p.frame(card + ".timernormal"), 1);
    // A level's frame is the volume divided by ten, plus one. Three steps down from 100 give 70,
    // which is frame 8, while an untouched level stands on 11.
    EXPECT_EQ(p.frame(card + ".effectslevel"), 8);
    // Each change is said for screen readers, since the card's looks show it only to the eye.
    const std::vector<std::string>& said = p.stage().services().announcements;
    // Guards the index below: the size is unsigned, so subtracting 3 from a shorter list would
    // wrap round.
    ASSERT_GE(said.size(), 3u);
    // The last three announcements come from the third effectsdown, then voicedown, then voiceup,
    // so the effects one is third from the end.
    EXPECT_EQ(said[said.size() - 3], "Sound effects 70%");
    EXPECT_EQ(said.back(), "Voice 100%");
    // And each switch and choice is named with how it stands.
    EXPECT_EQ(p.node(card + ".keyboardplay").def().spoken_name(p.frame(card + ".keyboardplay")),
              "Keyboard play: on");
    // Never tapped in this test, so it covers the wording for off.
    EXPECT_EQ(p.node(card + ".calmermotion").def().spoken_name(p.frame(card + ".calmermotion")),
              "Calmer motion: off");
    EXPECT_EQ(p.node(card + ".timerfour").def().spoken_name(p.frame(card + ".timerfour")),
              "Countdown: four times as long, chosen");
    // The live options, read before any relaunch, show that the changes act at once.
    const A11y& now = p.stage().services().a11y;
    EXPECT_TRUE(now.keyboard);
    EXPECT_TRUE(now.tap_to_place);
    EXPECT_EQ(now.timer_scale, 4);
    EXPECT_EQ(now.effects_volume, 70);
    EXPECT_EQ(now.voice_volume, 100);
    EXPECT_EQ(p.stored("a11y", "keyboard"), "1");
    EXPECT_EQ(p.stored("a11y", "timerScale"), "4");
    EXPECT_EQ(p.stored("a11y", "effectsVolume"), "70");
    EXPECT_EQ(p.stored("a11y", "musicVolume"), "-");    // never changed, never written
    EXPECT_EQ(p.stored("a11y", "voiceVolume"), "100");  // down and up again

    // Keyboard play acts at once: Tab moves a focus inside the card, which covers the menu.
    p.run("key tab");
    // Must stop the test on null, because the next line uses the pointer.
    ASSERT_NE(keyboard::focused(p.stage()), nullptr);
    // rfind with position 0 can match only at the very start, so this tests that the path begins
    // with the card's.
    EXPECT_EQ(keyboard::focused(p.stage())->path().rfind(card, 0), 0u);
    p.tap(card + ".keyboardplay");
    EXPECT_EQ(p.stage().focus(), nullptr);  // turned off, the ring goes

    p.tap(card + ".closeoptions");
    EXPECT_FALSE(p.shown(card));
    // From here the options come from the store, so the checks show the last choices: keyboard
    // play was turned off again just before.
    p.relaunch();
    EXPECT_EQ(p.stage().services().a11y.timer_scale, 4);
    EXPECT_FALSE(p.stage().services().a11y.keyboard);
    EXPECT_EQ(p.stage().services().a11y.effects_volume, 70);
}

TEST(Access, ASavedChangeWritesOnlyWhatChangedSoADeviceSettingIsNotStored) {
    MemoryStore store;
    A11y from_device;
    from_device.reduced_motion = true;  // the browser asks for calm motion; nothing is stored
    A11y now = from_device;
    now.keyboard = true;
    save_a11y(store, from_device, now);
    EXPECT_EQ(store.read("a11y", "keyboard"), std::optional<std::string>("1"));
    EXPECT_EQ(store.read("a11y", "reducedMotion"), std::nullopt);
    // Loading on top of the same device settings gives back the full set: keyboard from the store,
    // reduced motion from the device.
    EXPECT_EQ(load_a11y(store, from_device), now);
}

TEST(Access, StoredOptionsThatAreMissingOrBadReadAsTheirDefaults) {
    struct Case {
        const char *property, *value;
        A11y want;
    };
    // Each expected value is a default A11y with one field changed, so a case also fails if
    // reading one property disturbs another.
    A11y on;
    on.tap_to_place = true;
    A11y half;
    half.music_volume = 50;
    A11y twice;
    twice.timer_scale = 2;
    A11y off;
    off.timer_scale = 0;
    // An empty {} expects the plain defaults. Volumes are refused when out of range (101, -5),
    // when followed by other characters (5x) or when padded with zeros (0050). A timer scale of 3
    // or 8 is refused, while 0 is a valid stored choice and not a sign of a missing value.
    const Case cases[] = {
        {"tapToPlace", "1", on},     {"tapToPlace", "yes", {}},   {"tapToPlace", "", {}},
        {"musicVolume", "50", half}, {"musicVolume", "101", {}},  {"musicVolume", "-5", {}},
        {"musicVolume", "5x", {}},   {"musicVolume", "0050", {}}, {"timerScale", "2", twice},
        {"timerScale", "0", off},    {"timerScale", "3", {}},     {"timerScale", "8", {}},
    };
    for (const Case& c : cases) {
        // A new store for each case, so no earlier value is left to be read.
        MemoryStore store;
        store.write("a11y", c.property, c.value);
        EXPECT_EQ(load_a11y(store), c.want) << c.property << "=" << c.value;
    }
}

}  // namespace
}  // namespace rq
