// Calmer motion: with the option on, frames whose poses are a slide, a shake or a pop are drawn
// where the motion settles, fading in, and a piece glides home as a fade; what the game does
// tick by tick stays the same.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/a11y.h"
#include "game/fakes.h"
#include "game_fixture.h"
#include "platform/web/draw_list.h"
#include "runtime/looks.h"
#include "runtime/scene.h"
#include "shell/game.h"

namespace rq {
namespace {

using art::Pose;

bool same_place(const Pose& a, const Pose& b) {
    return a.dx == b.dx && a.dy == b.dy && a.scale == b.scale && a.rotation == b.rotation;
}

std::string describe(const Pose& p) {
    std::ostringstream s;
    s << "(" << p.dx << "," << p.dy << " x" << p.scale << " " << p.rotation << "deg a" << p.alpha << ")";
    return s.str();
}

// [SECTION] Calm poses of a definition

TEST(CalmMotion, MotionFramesStandWhereTheMotionSettlesAndFadeIn) {
    // Frames 2 to 4 slide in from the left onto a resting offset of (5, 0) on frames 5 and 6;
    // frame 1 is a half-faded still.
    ClipBuilder b("slide", 6);
    b.pose(1, {.alpha = 0.5f});
    for (int f = 2; f <= 4; ++f) b.pose(f, {.dx = -30.f * static_cast<float>(5 - f), .scale = 0.8f});
    b.pose(5, {.dx = 5}).pose(6, {.dx = 5}).motion(2, 4);
    const ClipDefPtr def = b.build();

    struct Case {
        int frame;
        Pose calm;
    };
    // A span of three fades in over its three frames, never more slowly than calm_fade_frames.
    ASSERT_GE(looks::calm_fade_frames, 3);
    const Case cases[] = {
        {1, {.alpha = 0.5f}},  // outside the span: as posed
        {2, {.dx = 5, .alpha = 1.f / 3}},
        {3, {.dx = 5, .alpha = 2.f / 3}},
        {4, {.dx = 5, .alpha = 1}},
        {5, {.dx = 5}},
    };
    for (const Case& c : cases) {
        const Pose got = def->calm_pose_at(c.frame);
        EXPECT_TRUE(same_place(got, c.calm) && std::abs(got.alpha - c.calm.alpha) < 1e-6f)
            << "frame " << c.frame << ": " << describe(got) << ", expected " << describe(c.calm);
    }
    EXPECT_EQ(def->pose_at(1), (Pose{.alpha = 0.5f})) << "the posed frames are kept";
    EXPECT_EQ(def->pose_at(3), (Pose{.dx = -60, .scale = 0.8f}));

    // A span that runs to the last frame settles unmoved; a long one fades over calm_fade_frames
    // and keeps each frame's own fade.
    ClipBuilder tail("tail", 12);
    for (int f = 1; f <= 12; ++f)
        tail.pose(f,
                  {.dy = static_cast<float>(f), .scale = 1.1f, .alpha = f == 12 ? 0.5f : 1, .rotation = 3});
    tail.motion(1, 12);
    const ClipDefPtr t = tail.build();
    for (int f = 1; f <= 12; ++f) {
        const Pose p = t->calm_pose_at(f);
        EXPECT_TRUE(same_place(p, Pose{})) << "frame " << f << ": " << describe(p);
        const float fade = std::min(1.f, float(f) / float(looks::calm_fade_frames));
        EXPECT_FLOAT_EQ(p.alpha, fade * (f == 12 ? 0.5f : 1)) << "frame " << f;
    }

    // A clip with no motion span draws as posed either way.
    const ClipDefPtr plain = ClipBuilder("plain", 2).pose(2, {.dx = 40}).build();
    EXPECT_EQ(plain->calm_pose_at(2), plain->pose_at(2));
}

TEST(CalmMotion, APieceGlidingHomeIsDrawnAtHomeFadingIn) {
    Stage stage(ClipBuilder("root").child("piece", ClipBuilder("piece").build(), 100, 100).build());
    stage.launch();
    Clip& piece = *stage.find("piece");
    piece.glide_from(-60, 20, 4);
    std::string plain, calm;
    for (int i = 0; i <= 4; ++i) {
        const Pose p = drawn_pose(piece, false), c = drawn_pose(piece, true);
        plain += describe(p) + " ";
        calm += describe(c) + " ";
        stage.tick();
    }
    EXPECT_EQ(plain,
              "(-60,20 x1 0deg a1) (-33.75,11.25 x1 0deg a1) (-15,5 x1 0deg a1) (-3.75,1.25 x1 0deg a1) "
              "(0,0 x1 0deg a1) ");
    EXPECT_EQ(calm,
              "(0,0 x1 0deg a0) (0,0 x1 0deg a0.4375) (0,0 x1 0deg a0.75) (0,0 x1 0deg a0.9375) "
              "(0,0 x1 0deg a1) ");
}

// [SECTION] The game's own motions

struct Seen {
    Pose plain, calm;
};

class GameMotion : public testing::GameTest {
protected:
    // The drawn poses of `path` now and after each of the next `ticks` ticks, both ways, while it
    // stands on screen with a look; with the option off the pose is exactly its definition's.
    std::vector<Seen> watch_poses(const std::string& path, int ticks) {
        std::vector<Seen> seen;
        for (int i = 0; i <= ticks; ++i) {
            if (i > 0) tick();
            Clip* c = find(path);
            if (!c || !c->on_screen() || c->def().looks_at(c->frame_now()).empty()) continue;
            const Pose plain = drawn_pose(*c, false);
            EXPECT_EQ(plain, c->def().pose_at(c->frame_now())) << path << " at frame " << c->frame_now();
            seen.push_back({plain, drawn_pose(*c, true)});
        }
        return seen;
    }
};

TEST_F(GameMotion, SlidesShakesAndPopsAreDrawnStillWithAFadeIn) {
    const std::string quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
    const std::string to_quiz =
        "show LevelsElectrochemistry\ntick 34\ntap LevelsElectrochemistry.level1entry\ntick 2\n"
        "tap levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but\ntick 2";
    struct Case {
        const char* what;
        std::string setup;  // driver lines; the watch starts after them
        std::string path;
        int ticks;
        bool fades = true;  // else drawn still at once
    };
    const Case cases[] = {
        {"the main menu's sliding opening", "", "Chemistrybarnch.Physicalchemistryentry", 20},
        {"the physical-chemistry menu's cards rising in",
         "tick 33\ntap Chemistrybarnch.Physicalchemistryentry\ntick 1\ntap PhysicalChemistryintro.skipintro",
         "Chemistrybarnch.Physicalchemistryb.Spectroscopy", 20},
        {"the shaking cross", to_quiz + "\ntap " + quiz + ".wrong", "answerRorW.wronganswer", 22},
        {"the shaking wrong answer", to_quiz + "\ntap " + quiz + ".wrong", quiz + ".wrong", 22, false},
        {"the popping tick", to_quiz + "\ntap " + quiz + ".correct", "answerRorW.correctanswer", 22},
        {"five in a row", "goto congratulationsb 5\nplay congratulationsb", "congratulationsb", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        run(c.setup);
        const std::vector<Seen> seen = watch_poses(c.path, c.ticks);
        ASSERT_GE(seen.size(), 6u);
        std::string trace;
        bool moves = false, calm_moves = false;
        for (const Seen& s : seen) {
            trace += describe(s.plain) + " -> " + describe(s.calm) + "\n";
            moves |= !same_place(s.plain, seen.back().plain);
            calm_moves |= !same_place(s.calm, Pose{});
        }
        EXPECT_TRUE(moves) << "nothing to calm:\n" << trace;
        EXPECT_FALSE(calm_moves) << "moves with the option on:\n" << trace;
        if (!c.fades) {
            for (size_t i = 0; i < seen.size(); ++i)
                EXPECT_FLOAT_EQ(seen[i].calm.alpha, seen[i].plain.alpha) << "tick " << i << "\n" << trace;
            continue;
        }
        // It fades in: once the motion starts its alpha stays below the posed one for no more
        // than calm_fade_frames ticks, rising on each, and then is the posed one again.
        size_t from = 0;
        while (from < seen.size() && !(seen[from].calm.alpha < seen[from].plain.alpha)) ++from;
        ASSERT_LT(from, seen.size()) << "no fade:\n" << trace;
        size_t to = from + 1;
        for (; to < seen.size() && seen[to].calm.alpha < seen[to].plain.alpha; ++to)
            EXPECT_GT(seen[to].calm.alpha, seen[to - 1].calm.alpha) << "tick " << to << "\n" << trace;
        EXPECT_LE(to - from, size_t(looks::calm_fade_frames)) << trace;
        for (size_t i = to; i < seen.size(); ++i)
            EXPECT_FLOAT_EQ(seen[i].calm.alpha, seen[i].plain.alpha) << "tick " << i << "\n" << trace;
    }
}

// [SECTION] Game logic

// What the game logic decided by now: every node's frame, playing, visibility and position, in
// pre-order. Ambient decoration has no logic and stands still with calmer motion: its frame is
// left out.
void add_state(Clip& c, std::string& out) {
    const std::string frame = c.def().ambient ? "-" : std::to_string(c.frame_now());
    out += c.name() + " " + frame + (c.playing_now() ? "p" : "s") + (c.visible_now() ? "v " : "h ") +
           std::to_string(c.x()) + "," + std::to_string(c.y()) + "\n";
    for (const auto& child : c.slots())
        if (child) add_state(*child, out);
}

// Plays a script tick by tick with the option stored as `reduced`, drawing every tick as the web
// front end does; one line a tick: a hash of the tree's state and the platform calls made.
std::vector<std::string> logic_trace(const std::string& script, bool reduced) {
    MemoryStore store;
    store.write(a11y_record, "reducedMotion", reduced ? "1" : "0");
    std::ostringstream out, err;
    DriverOptions options;
    options.store = &store;
    ScriptDriver driver(options, out, err);
    EXPECT_EQ(reduced_motion(driver.game().stage()), reduced);
    std::vector<std::string> trace;
    web::DrawList draw;
    auto line = [&](const std::string& text) {
        EXPECT_EQ(driver.run_line(text, "trace", int(trace.size())), 0) << text << "\n" << err.str();
    };
    std::istringstream in(script);
    std::string text;
    while (std::getline(in, text)) {
        if (text.rfind("tick ", 0) != 0) {
            if (!text.empty() && text[0] != '#') line(text);
            continue;
        }
        for (int n = std::stoi(text.substr(5)); n > 0; --n) {
            driver.game().tick();
            draw.frame(driver.game().stage(), 1280, 720);
            std::string state;
            add_state(driver.game().stage().root(), state);
            std::string calls;
            for (const std::string& c : driver.fakes().calls.take()) calls += " " + c;
            trace.push_back(std::to_string(std::hash<std::string>{}(state)) + calls);
        }
    }
    return trace;
}

TEST(CalmMotionLogic, TheWholeGamePlaysTheSameTicksEitherWay) {
    std::ifstream in(RQ_SOURCE_DIR "/tests/scripts/playthrough.rqs");
    ASSERT_TRUE(in) << "no playthrough script";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> plain = logic_trace(script, false), calm = logic_trace(script, true);
    ASSERT_GT(plain.size(), 3000u);
    ASSERT_EQ(plain.size(), calm.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(calm[i], plain[i]) << "the game went another way at tick " << i + 1;
}

// [SECTION] Where the option starts

TEST(CalmMotionOption, TheDevicesSettingStandsInUntilAValueIsStored) {
    struct Case {
        const char* stored;  // null: none
        bool device;         // the front end's starting value (the page's prefers-reduced-motion)
        bool expected;
    };
    const Case cases[] = {
        {nullptr, false, false}, {nullptr, true, true}, {"1", false, true},
        {"0", true, false},      {"yes", true, true},   {"yes", false, false},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        if (c.stored) store.write(a11y_record, "reducedMotion", c.stored);
        A11y device;
        device.reduced_motion = c.device;
        const A11y got = load_a11y(store, device);
        EXPECT_EQ(got.reduced_motion, c.expected)
            << "stored " << (c.stored ? c.stored : "nothing") << ", device " << c.device;
        EXPECT_EQ(got.timer_scale, 1);
    }

    // The game takes the front end's value as the starting one.
    FakePlatform fakes;
    Services services = fakes.services();
    services.a11y.reduced_motion = true;
    Game game(services);
    game.launch();
    EXPECT_TRUE(reduced_motion(game.stage()));
    fakes.memory_store.write(a11y_record, "reducedMotion", "0");
    Game again(services);
    again.launch();
    EXPECT_FALSE(reduced_motion(again.stage()));
}

}  // namespace
}  // namespace rq
