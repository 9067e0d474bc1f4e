// Navigation and sound on the real scene: what the player hears tick by tick (sound nodes, the
// two music tracks, the muter, the intro's narration), where taps land on the levels menu (the
// lock overlay, the rate card, the level nodes above it), and the outgoing links.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/script_driver.h"
#include "game/assets.h"
#include "game/settings.h"
#include "game_fixture.h"

namespace rq {
namespace {

// Each test drives a real scene through script lines passed to run() and single steps from tick(),
// then reads clip frames, hit-test results and the fake audio, call and device records. The sound
// and music tests count ticks exactly, because a clip's playhead, and with it the sounds, moves as
// ticks pass. The tables sound_nodes and landings hold the expected behaviour per node, and loops
// check every row of them. Steps within a test build on each other: a tap or show leaves the scene
// as the next expectation needs it, so they can't be reordered freely.
class Nav : public testing::GameTest {
protected:
    bool sounding(const std::string& sound) { return driver.fakes().audio.sounding(sound); }
    int starts(const std::string& sound) { return driver.fakes().audio.starts(sound); }
    // The path of what a tap at the centre of `path` lands on.
    std::string landing(const std::string& path) {
        art::Rect b = stage().bounds(node(path));
        // The hit may be the control itself, a child of it or something lying on top, so callers
        // compare path prefixes. With nothing under the point the result is an empty path, which
        // matches no control.
        Clip* hit = stage().hit_test(b.cx(), b.cy());
        return hit ? hit->path() : "";
    }
};

TEST_F(Nav, TheTraceKeepsEachTickAfterWhichAWatchedNodeMoved) {
    watch({"internetconnction"});
    run("play internetconnction");
    tick(2);
    const std::string t = trace();
    // Tick 0 records the resting frame 1: play alone doesn't move the playhead, the first tick
    // does, which gives frame 2 at tick 1.
    EXPECT_EQ(t.substr(0, t.find('\n')), "tick 0: internetconnction=1") << t;
    EXPECT_NE(t.find("tick 1: internetconnction=2"), std::string::npos) << t;
}

// A string shorter than the prefix compares unequal, so the empty path from a missed tap never
// passes for a non-empty prefix.
bool starts_with(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// [SECTION] Sound nodes

struct SoundCase {
    const char* node;
    const char* sound;
    // Counted from 1. A value of 1 means that play() itself starts the sound, before any tick; 2
    // means that it starts on the first tick.
    int from_frame;
};

const SoundCase sound_nodes[] = {
    {"clickbuttonsoundd", "click", 1},
    {"correctsound", "correct", 1},
    {"wrongsound", "wrong", 1},
    {"congratulations", "congratulations", 1},
    {"Choosethecorrectanswersound", "voice-choose", 2},
    {"Trueorfalsesound", "voice-truefalse", 1},
    {"writethesuitablesound", "voice-write", 1},
};

TEST_F(Nav, EachSoundNodeRestsThenSoundsOnceForItsWholeLengthAndRestsAgain) {
    for (const SoundCase& c : sound_nodes) {
        SCOPED_TRACE(c.node);
        Clip& s = node(std::string("soundquiz.") + c.node);
        ASSERT_EQ(s.current_frame(), 1);
        ASSERT_FALSE(s.playing());
        ASSERT_FALSE(sounding(c.sound));
        tick(30);
        EXPECT_FALSE(sounding(c.sound)) << "a resting node stays silent";

        // Starts are counted as a difference, so the checks hold whatever the log already
        // contains.
        const int before = starts(c.sound);
        s.play();
        EXPECT_EQ(sounding(c.sound), c.from_frame == 1);
        int ticks = 0, heard = 0;
        // The cap turns a node that never comes to rest into a failed expectation instead of an
        // endless loop.
        while (s.playing() && ticks < 2000) {
            tick();
            ++ticks;
            if (sounding(c.sound)) ++heard;
        }
        EXPECT_EQ(s.current_frame(), 1);
        EXPECT_FALSE(sounding(c.sound));
        // With N frames, N - 1 ticks lead from frame 1 to frame N and one more wraps to frame 1,
        // where the node stops.
        EXPECT_EQ(ticks, s.total_frames()) << "one pass through its frames, then rest";
        EXPECT_EQ(starts(c.sound), before + 1);
        // Heard from its frame until the wrap: long enough that the sound is never cut.
        const int audible = heard + (c.from_frame == 1 ? 1 : 0);
        // The loop samples after each tick, so it misses frame 1, which is added by hand when the
        // sound starts there. For 10 frames and from_frame 1 that is 9 heard plus 1, or 10; for
        // from_frame 2 it is 9 heard, which equals 10 - 2 + 1.
        EXPECT_EQ(audible, s.total_frames() - c.from_frame + 1);
        // A length of zero skips this check, leaving only the frame counts above to be tested.
        if (int length = assets::sound_ticks(c.sound)) {
            EXPECT_GE(audible, length);
        }

        // A second request plays it again; a request while it plays changes nothing.
        s.play();
        // This many ticks bring the node to the frame after from_frame, so the sound has begun in
        // both kinds of row before play() is called again.
        tick(c.from_frame);
        s.play();
        EXPECT_EQ(starts(c.sound), before + 2);
        EXPECT_TRUE(sounding(c.sound));
        // A full length is more than the pass still needs; the surplus ticks also show that the
        // ignored request did not queue another pass.
        tick(s.total_frames());
        EXPECT_FALSE(s.playing());
    }
}

TEST_F(Nav, WrongSoundEndsTheRunOfCorrectAnswersAtItsFrame21) {
    // Frame 4 stands for a run in progress. Nineteen ticks from frame 1 end on frame 20, the last
    // one before the reset.
    run("goto congratulationsb 4\nplay soundquiz.wrongsound\ntick 19\n");
    EXPECT_EQ(node("soundquiz.wrongsound").current_frame(), 20);
    EXPECT_EQ(node("congratulationsb").current_frame(), 4);
    tick();
    EXPECT_EQ(node("congratulationsb").current_frame(), 1);
    EXPECT_FALSE(node("congratulationsb").playing());
    EXPECT_TRUE(node("soundquiz.wrongsound").playing()) << "it plays on to its last frame";
}

// [SECTION] Music

TEST_F(Nav, MusicPlaysFromLaunchOnTheNormalTrackOnly) {
    EXPECT_TRUE(sounding("music"));
    EXPECT_FALSE(sounding("music-low"));
    tick(100);
    EXPECT_TRUE(sounding("music"));
    EXPECT_TRUE(node("soundbackground.soundup").playing());
    EXPECT_FALSE(node("soundbackground.soundstop").playing());
}

TEST_F(Nav, VoicePromptLowersTheMusicExactlyWhileItSpeaks) {
    Clip& prompt = node("soundquiz.Choosethecorrectanswersound");
    prompt.play();
    EXPECT_TRUE(sounding("music")) << "frame 1: not speaking yet";
    int spoken = 0;
    for (int t = 0; t < 2000 && prompt.playing(); ++t) {
        tick();
        SCOPED_TRACE("prompt frame " + std::to_string(prompt.current_frame()));
        ASSERT_EQ(sounding("music-low"), sounding("voice-choose"));
        ASSERT_EQ(sounding("music"), !sounding("voice-choose"));
        spoken += sounding("voice-choose");
    }
    // A prompt that never spoke would satisfy both comparisons in the loop, so at least one
    // speaking tick is required.
    EXPECT_GT(spoken, 0);
    EXPECT_TRUE(sounding("music"));
    EXPECT_FALSE(sounding("music-low"));
}

TEST_F(Nav, MuterSilencesTheNormalTrackWithinTwoTicksWhateverStartsIt) {
    // Tapping musicon turns the music off, and tapping musicoff further down turns it back on.
    run("tick 34\ntap Chemistrybarnch.musiconoff.musicon\ntick 2\n");
    ASSERT_FALSE(sounding("music"));

    // The voice prompt's end starts the normal track; the muter catches it.
    Clip& prompt = node("soundquiz.Choosethecorrectanswersound");
    prompt.play();
    while (prompt.playing()) {
        tick();
        // Frame 1 is left out because the prompt wraps to it at its end, and there the normal
        // track may sound until the muter acts.
        if (prompt.current_frame() > 1) {
            EXPECT_FALSE(sounding("music"));
            EXPECT_TRUE(sounding("music-low")) << "the muter leaves the lowered track alone";
        }
    }
    int silent_after = 0;
    while (sounding("music") && silent_after < 10) tick(), ++silent_after;
    EXPECT_LE(silent_after, 2);
    EXPECT_FALSE(sounding("music-low"));

    // Back from the background both tracks start; only the lowered one keeps sounding.
    driver.game().deactivate();
    EXPECT_FALSE(sounding("music"));
    EXPECT_FALSE(sounding("music-low"));
    driver.game().activate();
    EXPECT_TRUE(sounding("music-low"));
    silent_after = 0;
    while (sounding("music") && silent_after < 10) tick(), ++silent_after;
    EXPECT_LE(silent_after, 2);
    // A long stretch shows that the silence lasts and that the muter doesn't reach the lowered
    // track later on.
    for (int i = 0; i < 100; ++i) {
        tick();
        ASSERT_FALSE(sounding("music")) << "tick " << i;
        ASSERT_TRUE(sounding("music-low")) << "tick " << i;
    }

    // Turned on again, the music stays on.
    run("tap Chemistrybarnch.musiconoff.musicoff\n");
    EXPECT_TRUE(sounding("music"));
    tick(50);
    EXPECT_TRUE(sounding("music"));
    EXPECT_FALSE(node("soundbackground.soundstop").playing());
}

// [SECTION] The intro's narration

TEST_F(Nav, IntroNarratesUnderTheLoweredTrackAndIsLongEnoughForItsNarration) {
    Clip& intro = node("PhysicalChemistryintro");
    // The ticks below go as far as frame 624, so a shorter intro would make their frame numbers
    // meaningless.
    ASSERT_GE(intro.total_frames(), 624);
    if (int length = assets::sound_ticks("narration-physical")) {
        // The narration starts on frame 2, so one frame fewer than the total is there to hold it.
        EXPECT_GE(intro.total_frames() - 1, length) << "the narration would be cut at the wrap";
    }

    run("tick 33\ntap Chemistrybarnch.Physicalchemistryentry\n");
    EXPECT_FALSE(sounding("narration-physical")) << "the rest is silent";
    tick();
    EXPECT_TRUE(sounding("narration-physical"));
    EXPECT_TRUE(sounding("music-low"));
    EXPECT_FALSE(sounding("music"));
    tick(566);  // frame 568
    EXPECT_TRUE(sounding("music"));
    EXPECT_FALSE(sounding("music-low"));
    tick(56);  // frame 624
    EXPECT_FALSE(sounding("music"));
    EXPECT_TRUE(sounding("music-low"));
    while (intro.playing()) tick();
    EXPECT_FALSE(sounding("narration-physical"));
    EXPECT_TRUE(sounding("music"));
    EXPECT_FALSE(sounding("music-low"));
    // The switches between the two music tracks must not restart the narration.
    EXPECT_EQ(starts("narration-physical"), 1);
}

TEST_F(Nav, SkippedIntroFallsSilentWhenItComesToRest) {
    run("tick 33\ntap Chemistrybarnch.Physicalchemistryentry\ntick 40\ntap "
        "PhysicalChemistryintro.skipintro\n");
    Clip& intro = node("PhysicalChemistryintro");
    int ticks = 0;
    while (intro.playing()) tick(), ++ticks;
    // The skip button jumps to frame 620. From there, total - 620 ticks reach the last frame and
    // one more wraps to rest; an intro of 624 frames would take 5.
    EXPECT_EQ(ticks, intro.total_frames() - 620 + 1);
    EXPECT_FALSE(sounding("narration-physical"));
    EXPECT_TRUE(sounding("music"));
    EXPECT_FALSE(sounding("music-low"));
}

// [SECTION] Where taps land on the levels menu

struct Landing {
    const char* control;
    bool covered_at_first;  // by the lock overlay's frame 1
    bool covered_later;     // from its frame 2 on
};

// On frame 1 the overlay covers levels 2 and 4 to 10; from frame 2 on, only 6 to 10. The remaining
// controls are open on all frames.
const Landing landings[] = {
    {"level1entry", false, false},           {"ElectrochemistryLeve1e", false, false},
    {"ElectrochemistryLeve2e", true, false}, {"ElectrochemistryLeve3e", false, false},
    {"ElectrochemistryLeve4e", true, false}, {"ElectrochemistryLeve5e", true, false},
    {"ElectrochemistryLeve6e", true, true},  {"ElectrochemistryLeve7e", true, true},
    {"ElectrochemistryLeve8e", true, true},  {"ElectrochemistryLeve9e", true, true},
    {"ElectrochemistryLeve10e", true, true}, {"backbut2", false, false},
};

TEST_F(Nav, LockOverlayCoversExactlyTheLockedButtonsOnEachFrame) {
    run("show LevelsElectrochemistry\ntick 34\n");
    for (int lock_frame : {1, 2, 3}) {
        run("goto LevelsElectrochemistry.levellock " + std::to_string(lock_frame) + "\n");
        for (const Landing& l : landings) {
            const std::string path = std::string("LevelsElectrochemistry.") + l.control;
            SCOPED_TRACE(path + " with the overlay on frame " + std::to_string(lock_frame));
            // Frames 2 and 3 share one column, so the overlay must cover the same buttons on both.
            const bool covered = lock_frame == 1 ? l.covered_at_first : l.covered_later;
            const std::string got = landing(path);
            if (covered)
                EXPECT_TRUE(starts_with(got, "LevelsElectrochemistry.levellock.")) << got;
            else
                EXPECT_TRUE(starts_with(got, path)) << got;
        }
    }
}

TEST_F(Nav, RateCardLeavesEveryLevelButtonReachable) {
    run("store elcl1filltheblankstar1 playerName1111 elcl1filltheblankstar41\n"
        "store elcl1filltheblankstar1w playerName1111w elcl1filltheblankstar41w\n"
        "relaunch\nshow LevelsElectrochemistry\ntick 34\ntap "
        "LevelsElectrochemistry.ElectrochemistryLeve3e\n");
    // Without the card on screen the checks below would pass and prove nothing about it.
    ASSERT_TRUE(node("RateUs").visible());
    for (const Landing& l : landings) {
        // Levels 2, 4 and 5 stay in the check, so the setup must also leave the overlay beyond
        // frame 1.
        if (l.covered_later || std::string(l.control) == "ElectrochemistryLeve3e") continue;
        const std::string path = std::string("LevelsElectrochemistry.") + l.control;
        EXPECT_TRUE(starts_with(landing(path), path)) << path << " lands on " << landing(path);
    }
    EXPECT_EQ(landing("RateUs.ratebutton"), "RateUs.ratebutton");
    EXPECT_EQ(landing("RateUs.closebutton"), "RateUs.closebutton");
}

TEST_F(Nav, LevelNodesCoverTheLevelsMenuBeneathThem) {
    run("show LevelsElectrochemistry\ngoto LevelsElectrochemistry.levellock 2\ntick 34\n");
    std::string unbuilt;
    for (const char* level :
         {"level3dataelectrochemistry", "level4dataelectrochemistry", "level5dataelectrochemistry"}) {
        run(std::string("show ") + level + "\n");
        // Empty bounds mean there is nothing to hit. The level is noted and hidden again, and the
        // others are still checked.
        if (stage().bounds(node(level)).empty()) {
            unbuilt += std::string(" ") + level;
            run(std::string("hide ") + level + "\n");
            continue;
        }
        for (const Landing& l : landings) {
            const std::string path = std::string("LevelsElectrochemistry.") + l.control;
            art::Rect b = stage().bounds(node(path));
            Clip* hit = stage().hit_test(b.cx(), b.cy());
            std::string got = hit ? hit->path() : "";
            // An empty path fails here too, so a gap in the level's cover counts even where no
            // menu button takes the tap.
            EXPECT_TRUE(starts_with(got, level))
                << level << " leaves " << path << " open to taps (" << got << ")";
        }
        // Hidden before the next round, or this level could take taps that the next one lets
        // through.
        run(std::string("hide ") + level + "\n");
    }
    // Skipping comes last, so failures found in the levels that do have art are still reported.
    if (!unbuilt.empty()) GTEST_SKIP() << "no art yet, not checked:" << unbuilt;
}

// [SECTION] Links and exit

TEST_F(Nav, LinksOpenTheirSettingsAndExitClosesWithStatusZero) {
    run("tick 34\ncalls\ntap Chemistrybarnch.facebook\ntap Chemistrybarnch.share\n"
        "show LevelsElectrochemistry\ntap LevelsElectrochemistry.ElectrochemistryLeve3e\ntap "
        "RateUs.ratebutton\n");
    const std::vector<std::string> expected = {
        "link.open " + std::string(settings::social_page_link),
        "link.open " + std::string(settings::share_link),
        "browser.open " + std::string(settings::store_listing),
    };
    // The whole list is compared, so an extra call or a different order fails as well as a missing
    // link.
    EXPECT_EQ(driver.fakes().calls.calls(), expected);
    EXPECT_FALSE(driver.fakes().device.exited);
    // The levels menu goes first because it was shown over the main menu, whose exit button is
    // tapped next.
    run("hide LevelsElectrochemistry\ntap Chemistrybarnch.exitbut\n");
    EXPECT_FALSE(driver.fakes().device.exited);  // it asks first
    run("tap Chemistrybarnch.leavecard.leave\n");
    EXPECT_TRUE(driver.fakes().device.exited);
    EXPECT_EQ(driver.fakes().device.exit_status, 0);
}

}  // namespace
}  // namespace rq
