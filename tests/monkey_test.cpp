// The monkey's checks and its cutting-down: each invariant caught on the real game when a set-up
// breaks it, and a planted fault in a small scene found and cut down to the lines that make it.
#include "driver/monkey.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/nav.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {
namespace {

// Runs the game's invariants against set-ups that break them, and runs the monkey over small
// scenes built here and over the game itself. One path feeds set-up lines to a script driver,
// checks after each and returns the first breach as text for a table of expected answers. The
// other hands a scene function to a new driver, runs the monkey with a fixed seed and picks the
// script out of its printed report. For the planted cover, that report is also played back on a
// driver of its own, which must fail in the same way.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Runs `setup` one line at a time on the game, checking after each as the monkey does; the first
// violation's kind and subject, or "" when all held.
std::string first_violation(const std::string& setup) {
    std::ostringstream out, err;
    ScriptDriver driver(DriverOptions{}, out, err);
    // One object serves the whole set-up, since a rating that drops from 3 to 2 can be told only
    // by comparison with an earlier check.
    Invariants invariants;
    auto check = [&]() -> std::string {
        // Worked out afresh for each check, because the line just run may have moved, shown or
        // covered a control.
        auto controls = reach_of_controls(driver.game().stage());
        auto v = invariants.check(driver.game().stage(), *driver.options().store, &controls);
        return v ? v->kind + " " + v->subject : "";
    };
    // Checks the launched game before any line runs, so that a breach already there isn't put down
    // to the first line, and an empty set-up still checks something.
    if (std::string v = check(); !v.empty()) return v;
    for (const std::string& line : lines_of(setup)) {
        std::string why;
        // A true result means the line failed. The text returned matches no expected violation, so
        // a mistyped set-up fails its case, even one that expects "".
        if (driver.run_command(line, why)) return "bad line " + line + ": " + why;
        if (std::string v = check(); !v.empty()) return v;
    }
    return "";
}

TEST(Invariants, HoldOnTheGameAndCatchEachBreach) {
    // The star cases step this clip with `goto` or write its record, mltuchoisl1star, with
    // `store`; the second leaves clip and record apart.
    const std::string star = "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but.multichoisstarl1";
    struct Case {
        const char* what;
        std::string setup;
        // "" expects all checks to hold. Otherwise the whole text must match, so a different
        // invariant tripping first fails the case too.
        const char* violation;
    };
    const Case cases[] = {
        {"a launch and a played question",
         "tick 60\nshow levelsdataelectrochemistry\nhide Chemistrybarnch\ntap "
         "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but\ntick 2\ntap "
         "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer.wrong\ntick 30",
         ""},
        {"a star record stepped up in order", "goto " + star + " 2\ngoto " + star + " 3", ""},
        {"the lives record written behind the meter", "store myName playerName life3", "lives health"},
        {"a star record written behind its clip", "store mltuchoisl1star playerName1 mltuchoisl1star3",
         "star mltuchoisl1star"},
        {"a star record sent back a frame", "goto " + star + " 3\ngoto " + star + " 2",
         "star-lower mltuchoisl1star"},
        {"a lower rating found at a relaunch",
         "goto " + star + " 4\nstore mltuchoisl1star playerName1 mltuchoisl1star2\nrelaunch",
         "star-lower mltuchoisl1star"},
        {"a units digit left playing", "play answerNum.answerNumCorrect.answerNumCorrect1",
         "counter answerNum.answerNumCorrect.answerNumCorrect1"},
    };
    for (const Case& c : cases) EXPECT_EQ(first_violation(c.setup), c.violation) << c.what;
}

art::Look box(float w, float h) {
    // The rectangle starts at the clip's own origin, so a child placed at (300, 20) with a 100 by
    // 80 box spans 300 to 400 across and 20 to 100 down.
    return {{ui::rect_item({0, 0, w, h}, ui::palette::card, 0)}};
}

// A menu of two buttons, `first` and `second`.
ClipDefPtr menu(const std::string& first, const std::string& second) {
    return ClipBuilder("menu")
        .look(box(600, 300))
        .child(first, ClipBuilder(first).look(box(100, 80)).build(), 20, 20)
        .child(second, ClipBuilder(second).look(box(100, 80)).build(), 300, 20)
        .build();
}

// The third tap on `go` shows a plain card over `other`.
ClipDefPtr planted_scene() {
    // The cover spans 320 to 380 by 30 to 90, inside `other` at 300 to 400 by 20 to 100, and so
    // lies over its centre at (350, 60). Nothing hides it again once it is shown.
    return ClipBuilder("root")
        .child("menu", menu("go", "other"))
        .child("taps", ClipBuilder("taps", 5).rests().build())
        .child("cover", ClipBuilder("cover").look(box(60, 60)).hidden().build(), 320, 30)
        .on(1,
            [](Clip& root) {
                // The frame of `taps` is the counter: it starts at 1, so three taps bring it to 4.
                below(root, "menu.go").arm_tap([](Clip& c) {
                    at(c, "taps").next_frame();
                    if (at(c, "taps").frame() == 4) at(c, "cover").show();
                });
                // The empty handler makes `other` a control that takes taps, which is what gives
                // covering it a meaning.
                below(root, "menu.other").arm_tap([](Clip&) {});
            })
        .build();
}

// `enter` opens a room that covers the menu and has no way back.
ClipDefPtr dead_end_scene() {
    return ClipBuilder("root")
        .child("menu", menu("enter", "stay"))
        .child("room", ClipBuilder("room")
                           .look(box(1280, 720))
                           .modal()
                           .hidden()
                           .child("lamp", ClipBuilder("lamp").look(box(100, 80)).build(), 500, 300)
                           .build())
        .on(1,
            [](Clip& root) {
                below(root, "menu.enter").arm_tap([](Clip& c) { at(c, "room").show(); });
                below(root, "menu.stay").arm_tap([](Clip&) {});
                // The lamp takes taps but does nothing, so the room has a live control and still
                // no tap in it brings the menu back.
                below(root, "room.lamp").arm_tap([](Clip&) {});
            })
        .build();
}

struct MonkeyRun {
    std::string fault, out;
};

// Takes the function that builds the scene, not a built one; null plays the real game. Driver and
// monkey write to the same `out`, so the report may hold lines from both.
MonkeyRun monkey_on(ClipDefPtr (*scene)(), MonkeyOptions options) {
    std::ostringstream out, err;
    DriverOptions d;
    d.scene = scene;
    ScriptDriver driver(d, out, err);
    std::string fault = run_monkey(driver, options, out);
    return {fault, out.str()};
}

// The script printed after the failure line, as the lines it would have in tests/scripts.
std::vector<std::string> printed_script(const std::string& out) {
    // Empty lines, # comments and lines that begin with "monkey " are dropped; what is left should
    // be script commands.
    std::vector<std::string> script;
    for (const std::string& line : lines_of(out))
        if (!line.empty() && line[0] != '#' && line.rfind("monkey ", 0) != 0) script.push_back(line);
    return script;
}

TEST(Monkey, FindsAPlantedCoverAndCutsTheStreamDownToTheTapsThatMakeIt) {
    MonkeyRun run = monkey_on(planted_scene, {.seed = 5, .ticks = 20000, .menus = {"menu"}});
    ASSERT_NE(run.fault.find("menu.other covered by cover"), std::string::npos) << run.out;
    // Exactly three taps must remain: two leave `taps` on frame 3 with no cover, and taps on
    // `other` or waits add nothing to the fault.
    EXPECT_EQ(printed_script(run.out),
              (std::vector<std::string>{"tap menu.go", "tap menu.go", "tap menu.go", "expect uncovered"}))
        << run.out;
    EXPECT_NE(run.out.find("it fails on its last line"), std::string::npos) << run.out;

    // The printed script fails the same way on its own.
    std::ostringstream out, err;
    DriverOptions d;
    d.scene = planted_scene;
    ScriptDriver driver(d, out, err);
    // Skips the first line, the failure report, which is not part of the script.
    std::istringstream script(run.out.substr(run.out.find('\n') + 1));
    EXPECT_EQ(driver.run(script, "cut.rqs"), 1);
    EXPECT_NE(err.str().find("menu.other covered by cover"), std::string::npos) << err.str();
}

TEST(Monkey, AScreenWithNoWayBackIsASoftLockCutDownToTheTapIntoIt) {
    MonkeyRun run =
        monkey_on(dead_end_scene, {.seed = 2, .ticks = 5000, .menus = {"menu"}, .route_every = 20});
    ASSERT_NE(run.fault.find("no menu after"), std::string::npos) << run.out;
    std::vector<std::string> script = printed_script(run.out);
    ASSERT_FALSE(script.empty()) << run.out;
    EXPECT_EQ(script.front(), "tap menu.enter") << run.out;
    // After the tap into the room there may be only waits, as many as the soft lock takes to show;
    // the count is left open.
    for (size_t i = 1; i < script.size(); ++i) EXPECT_EQ(script[i], "tick 48") << run.out;
}

TEST(Monkey, AGameRunHoldsEveryInvariantAndSaysWhatItDid) {
    MonkeyRun run = monkey_on(nullptr, {.seed = 1, .ticks = 5000, .menus = game_menus(), .route_every = 50});
    EXPECT_EQ(run.fault, "") << run.out;
    // Finding the text at position 0 makes this a prefix test; the two numbers are the seed and
    // the ticks asked for.
    EXPECT_EQ(run.out.rfind("monkey 1 5000: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("every invariant held"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace rq
