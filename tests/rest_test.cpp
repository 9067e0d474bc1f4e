// Resting when nobody plays: which clips are ambient, how they slow and stand still without input
// and pick up again at the next, and how long a front end may sleep meanwhile. Driven tick by tick.
#include "runtime/rest.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "game/fakes.h"
#include "runtime/scene.h"
#include "shell/game.h"
#include "ui/ui.h"

namespace rq {
namespace {

art::Look dot() {
    return {{ui::rect_item({0, 0, 10, 10}, ui::palette::card, 0)}};
}

// Decoration of `frames` frames that moves a little on each.
ClipBuilder loop(const std::string& kind, int frames) {
    ClipBuilder b(kind, frames);
    b.look(dot());
    for (int f = 1; f <= frames; ++f) b.pose(f, art::Pose{.dx = static_cast<float>(f)});
    return b;
}

// The menu's electron under a container that has played its opening and rests; a delay with a
// frame action, looping; an intro that plays with a decoration of its own.
ClipDefPtr scene() {
    ClipBuilder opening("opening", 10);
    opening.on(10, [](Clip& c) { c.stop(); });
    opening.child("electron", loop("electron", 72).build());
    ClipBuilder delay = loop("delay", 24);
    delay.on(24, [](Clip&) {});
    ClipBuilder intro("intro", 2000);
    intro.child("spark", loop("spark", 30).build());
    intro.on(2000, [](Clip& c) { c.go_to_and_play(1); });
    return ClipBuilder("root")
        .child("opening", opening.build())
        .child("delay", delay.build())
        .child("intro", intro.build())
        .build();
}

// Frames each clip has moved through over `ticks` ticks.
std::map<std::string, int> moves_over(Stage& stage, int ticks) {
    const char* paths[] = {"opening.electron", "delay", "intro", "intro.spark"};
    std::map<std::string, int> moved;
    for (int t = 0; t < ticks; ++t) {
        std::map<std::string, int> before;
        for (const char* p : paths) before[p] = stage.find(p)->frame_now();
        stage.tick();
        for (const char* p : paths) moved[p] += stage.find(p)->frame_now() != before[p];
    }
    return moved;
}

TEST(Rest, OnlyAmbientDecorationSlowsAndStandsStill) {
    EXPECT_TRUE(loop("electron", 72).build()->ambient);
    EXPECT_FALSE(loop("one frame", 1).build()->ambient);
    EXPECT_FALSE(ClipBuilder("still", 5).look(dot()).build()->ambient) << "nothing changes between frames";
    EXPECT_FALSE(loop("with an action", 5).on(3, [](Clip&) {}).build()->ambient);
    EXPECT_FALSE(loop("with a sound", 5).sound("click").build()->ambient);
    EXPECT_FALSE(loop("with a child of some frames", 5)
                     .child("c", ClipBuilder("c").look(dot()).build(), 0, 0, FrameSet(2, 3))
                     .build()
                     ->ambient);

    // Stretches of ticks from launch with no input: ticks 1-240 at full pace, 241-720 a frame every
    // sixth (idle 246, 252, ... 720: 80 frames), none after.
    struct Stretch {
        int ticks;
        int electron;  // frames the ambient electron moves through
    };
    const Stretch stretches[] = {{240, 240}, {60, 10}, {420, 70}, {600, 0}};
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calmer motion" : "default options");
        Stage stage(scene());
        stage.set_calm([calm] { return calm; });
        stage.launch();
        for (const Stretch& s : stretches) {
            const std::map<std::string, int> moved = moves_over(stage, s.ticks);
            EXPECT_EQ(moved.at("opening.electron"), calm ? 0 : s.electron)
                << "after tick " << stage.tick_count();
            // The game's time: never slowed, nor the decoration of a playing intro unless motion
            // is calmer.
            EXPECT_EQ(moved.at("delay"), s.ticks);
            EXPECT_EQ(moved.at("intro"), s.ticks);
            EXPECT_EQ(moved.at("intro.spark"), calm ? 0 : s.ticks);
        }
    }
}

TEST(Rest, InputPicksUpWhereTheAnimationStood) {
    Stage stage(scene());
    stage.launch();
    moves_over(stage, 1000);
    Clip& electron = *stage.find("opening.electron");
    const auto after = [](int frame, int moves) { return 1 + (frame - 1 + moves) % 72; };
    int stood = electron.frame_now();
    EXPECT_EQ(stood, after(1, 320));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "a move" : "a tap");
        if (round == 0) stage.pointer_move(5, 5);
        if (round == 1) stage.pointer_down(5, 5), stage.pointer_up(5, 5);
        EXPECT_EQ(stage.idle_ticks(), 0u);
        stage.tick();
        EXPECT_EQ(electron.frame_now(), after(stood, 1));
        EXPECT_EQ(moves_over(stage, 245).at("opening.electron"), 239 + 1) << "slowed again after 10 s";
        moves_over(stage, 1000);
        EXPECT_EQ(electron.frame_now(), after(stood, 320)) << "standing still again after 30 s";
        stood = electron.frame_now();
    }

    // The game's own input: a key and a return to the foreground count, through any front end.
    FakePlatform fakes;
    Game game(fakes.services(), scene());
    game.launch();
    for (int t = 0; t < 50; ++t) game.tick();
    game.key_down(Key::Other);
    EXPECT_EQ(game.stage().idle_ticks(), 0u);
    for (int t = 0; t < 50; ++t) game.tick();
    game.activate();
    EXPECT_EQ(game.stage().idle_ticks(), 0u);
}

TEST(Rest, AFrontEndSleepsUntilTheNextFrameOfTheRestingPace) {
    // Only the electron on screen: every tick it is seen to move wakes the front end, no other.
    ClipBuilder opening("opening", 10);
    opening.on(10, [](Clip& c) { c.stop(); });
    opening.child("electron", loop("electron", 72).build());
    Stage stage(ClipBuilder("root").child("opening", opening.build()).build());
    stage.launch();
    for (int t = 0; t < 10; ++t) stage.tick();  // the opening's action
    constexpr int limit = 100;
    std::map<int, int> sleeps;  // by idle tick at the start of the sleep
    while (stage.tick_count() < 1000) {
        const int quiet = quiet_ticks(stage, limit);
        sleeps[static_cast<int>(stage.idle_ticks())] = quiet;
        const std::uint64_t revision = stage.revision();
        for (int t = 0; t < quiet; ++t) stage.tick();
        ASSERT_EQ(stage.revision(), revision)
            << quiet << " quiet ticks from tick " << stage.tick_count() - quiet;
        if (quiet == limit) continue;
        stage.tick();
        ASSERT_NE(stage.revision(), revision) << "tick " << stage.tick_count() << " was not worth a wake";
    }
    EXPECT_EQ(sleeps.at(100), 0) << "full pace";
    EXPECT_EQ(sleeps.at(240), 5) << "slowed: the next frame at idle 246";
    EXPECT_EQ(sleeps.at(720), limit) << "standing still";
    stage.pointer_move(1, 1);
    EXPECT_EQ(quiet_ticks(stage, limit), 0) << "moving again at the input";
    stage.set_calm([] { return true; });
    EXPECT_EQ(quiet_ticks(stage, limit), limit) << "calmer motion: standing still from the start";
}

}  // namespace
}  // namespace rq
