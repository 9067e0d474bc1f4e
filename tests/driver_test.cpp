// The script driver's language on a tiny scene: each command, and every error path with its
// message and exit status.
#include <gtest/gtest.h>

#include <sstream>

#include "driver/script_driver.h"
#include "platform/scene.h"
#include "shell/nav.h"

namespace rq {
namespace {

art::Look box(float w, float h) {
    art::Item it;
    it.box = {0, 0, w, h};
    it.fill = art::Paint::solid({1, 1, 1, 1});
    return {{it}};
}

// A counter clip stepped by a button, a draggable piece and a target, and a root that makes a
// few platform calls at start-up.
ClipDefPtr tiny_scene() {
    auto counter = ClipBuilder("counter", 5).rests().label(3, "three").build();
    auto button = ClipBuilder("button").look(box(100, 50)).build();
    auto piece = ClipBuilder("piece").look(box(20, 20)).build();
    auto target = ClipBuilder("target").look(box(40, 40)).build();
    auto panel = ClipBuilder("panel").child("button", button, 10, 10).build();
    return ClipBuilder("root")
        .child("counter", counter)
        .child("panel", panel, 100, 100)
        .child("piece", piece, 500, 500)
        .child("target", target, 800, 300)
        .child("player", ClipBuilder("player", 10).build())
        .on(1,
            [](Clip& root) {
                services(root).ads->init();
                services(root).device->keep_awake();
                below(root, "panel.button").arm_tap([](Clip& c) { at(c, "counter").next_frame(); });
                below(root, "piece").arm_press([](Clip& p) { p.stage().start_drag(p); });
                below(root, "piece").arm_release([](Clip& p) {
                    p.stage().stop_drag();
                    if (!p.stage().overlaps(p, *at(p, "target"))) p.set_position(500, 500);
                });
            })
        .build();
}

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const std::string& script) {
    std::ostringstream out, err;
    DriverOptions options;
    options.scene = tiny_scene;
    ScriptDriver driver(options, out, err);
    std::istringstream in(script);
    int status = driver.run(in, "t.rqs");
    return {status, out.str(), err.str()};
}

TEST(ScriptDriver, CommandsActOnTheScene) {
    struct Case {
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        {"print counter\n", "counter frame=1 label=- playing=0 visible=1 onscreen=1 x=0 y=0\n"},
        {"tap panel.button\ntap panel.button\nprint counter\n",
         "counter frame=3 label=three playing=0 visible=1 onscreen=1 x=0 y=0\n"},
        {"tapat 115 115\nexpect counter frame 2\n", ""},
        {"press 115 115\nmove 400 400\nrelease\nexpect counter frame 1\n", ""},
        {"tick 3\nexpect player frame 4\nexpect player playing\nstop player\nexpect player stopped\n", ""},
        {"goto counter 4\nexpect counter frame 4\nhide counter\nexpect counter hidden\nexpect counter "
         "offscreen\n",
         ""},
        {"# a comment\n\nexpect nothing absent\nexpect panel.nothing absent\n", ""},
        {"drag piece onto target\nexpect piece at 810 310\n", ""},
        {"remember piece\ndrag piece by 10 0\nexpect piece returned\n", ""},
        {"calls\n", "ads.init\ndevice.keep-awake\n"},
        {"expect call ads.init\nexpect call device.keep-awake\nexpect nocall ads\n", ""},
        {"store rec prop v1\nstore rec prop\nexpect store rec prop v1\nexpect store rec other -\n", "v1\n"},
        {"store rec prop v1\nrelaunch\nexpect store rec prop v1\nexpect counter frame 1\n", ""},
        {"ads video ready\nads interstitial unready\nnet wifi:up eth0:down\nnet\nmedia ok\n", ""},
        {"media address https://127.0.0.1/p.png\nmedia address -\n", ""},
        {"key back\nbackground\nforeground\n", ""},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.script);
        EXPECT_EQ(r.status, 0) << c.script << r.err;
        EXPECT_EQ(r.out, c.out) << c.script;
    }
}

TEST(ScriptDriver, FailedExpectationsExitOneWithFileAndLine) {
    struct Case {
        const char* script;
        const char* err;
    };
    const Case cases[] = {
        {"expect counter frame 2\n", "t.rqs:1: expected counter frame 2, got frame 1\n"},
        {"tick 1\nexpect counter label three\n", "t.rqs:2: expected counter label three, got label -\n"},
        {"expect player stopped\n", "t.rqs:1: expected player stopped, got playing\n"},
        {"expect counter absent\n", "t.rqs:1: expected counter absent, got present\n"},
        {"expect piece at 1 2\n", "t.rqs:1: expected piece at 1 2, got at 500 500\n"},
        {"expect store r p v\n", "t.rqs:1: expected store r p v, got -\n"},
        {"calls\nexpect call ads.init\n", "t.rqs:2: expected call ads.init, got no calls\n"},
        {"expect nocall ads\n", "t.rqs:1: expected no call ads, got ads.init\n"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.script);
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(ScriptDriver, BadScriptsExitTwoWithTheReason) {
    struct Case {
        const char* script;
        const char* err;
    };
    const Case cases[] = {
        {"jump 3\n", "t.rqs:1: unknown command jump\n"},
        {"tick\n", "t.rqs:1: tick: expected 1 argument(s)\n"},
        {"tick many\n", "t.rqs:1: not a whole number: many\n"},
        {"tapat 1 x\n", "t.rqs:1: not a number: x\n"},
        {"print nowhere\n", "t.rqs:1: no node at path nowhere\n"},
        {"tap panel.missing\n", "t.rqs:1: no node at path panel.missing\n"},
        {"tap player\n", "t.rqs:1: player has no on-screen area\n"},
        {"net wifi\n", "t.rqs:1: net: expected NAME:up or NAME:down, got wifi\n"},
        {"ads banner ready\n", "t.rqs:1: ads: expected interstitial or video, got banner\n"},
        {"media maybe\n", "t.rqs:1: media: expected ok, fail or address URL, got maybe\n"},
        {"media address\n", "t.rqs:1: media: expected 2 argument(s)\n"},
        {"expect counter wobbly\n", "t.rqs:1: expect: unknown check wobbly\n"},
        {"expect counter returned\n", "t.rqs:1: expect returned: counter was not remembered\n"},
        {"key home\n", "t.rqs:1: key: only 'back' is known\n"},
        {"screenshot a.png 0 10\n", "t.rqs:1: screenshot: size out of range\n"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(ScriptDriver, StopsAtTheFirstFailure) {
    Outcome r = run("expect counter frame 9\nbogus\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "t.rqs:1: expected counter frame 9, got frame 1\n");
}

}  // namespace
}  // namespace rq
