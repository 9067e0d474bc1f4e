// The window's sleep: which coming ticks can pass unseen. On small scenes, each thing that makes a
// tick matter; on the game's screens, that the ticks it would sleep through change no pixel and
// make no call and no sound.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "driver/script_driver.h"
#include "game/assets.h"
#include "game/nav.h"
#include "platform/desktop/render.h"
#include "platform/desktop/window.h"
#include "runtime/rest.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {
namespace {

art::Look box(float w, float h, float alpha = 1) {
    return {{ui::rect_item({0, 0, w, h}, ui::palette::card.with_alpha(alpha), 0)}};
}

// A 20-frame clip that plays from launch, with something happening on entering frame 9.
ClipDefPtr player(const std::string& what) {
    ClipBuilder b("player", 20);
    b.look(box(50, 50));
    if (what == "action") b.on(9, [](Clip&) {});
    if (what == "look") b.look(9, 20, box(60, 60));
    if (what == "pose") b.pose(9, art::Pose{.dx = 5});
    if (what == "sound") b.sound("click", 9);
    if (what == "child")
        b.child("spark", ClipBuilder("spark").look(box(5, 5)).build(), 0, 0, FrameSet(9, 20));
    return b.build();
}

int quiet_in(ClipDefPtr root, int limit = 100) {
    Stage stage(std::move(root));
    stage.launch();
    return quiet_ticks(stage, limit);
}

TEST(QuietTicks, EachChangeAClipMakesWakesTheWindowForIt) {
    struct Case {
        const char* what;
        bool hidden;
        int quiet;
    };
    const Case cases[] = {
        {"nothing", false, 100},                       // loops back to frame 1 unchanged
        {"action", false, 7},    {"action", true, 7},  // 7 ticks to frame 8
        {"look", false, 7},      {"look", true, 100},  // unseen when hidden
        {"pose", false, 7},      {"pose", true, 100}, {"sound", true, 7}, {"child", true, 7},
    };
    for (const Case& c : cases) {
        ClipBuilder root("root");
        ClipBuilder holder("holder");
        if (c.hidden) holder.hidden();
        root.child("holder", holder.child("player", player(c.what)).build());
        EXPECT_EQ(quiet_in(root.build()), c.quiet) << c.what << (c.hidden ? " hidden" : "");
    }
    EXPECT_EQ(quiet_in(ClipBuilder("root").child("p", player("nothing")).build(), 30), 30) << "the limit";
}

TEST(QuietTicks, WhatAnOpaqueScreenCoversIsNotSeen) {
    for (float cover_alpha : {1.f, 0.5f}) {
        ClipDefPtr root =
            ClipBuilder("root")
                .child("beneath", player("pose"))
                .child("screen",
                       ClipBuilder("screen").look(box(design_width, design_height, cover_alpha)).build())
                .build();
        EXPECT_EQ(quiet_in(root), cover_alpha < 1 ? 7 : 100) << "a cover of alpha " << cover_alpha;
    }
}

std::vector<unsigned char> pixels(Stage& stage) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 360);
    cairo_t* cr = cairo_create(s);
    Renderer().draw(stage, cr, 640, 360);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> out(data, data + cairo_image_surface_get_stride(s) * 360);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

int sounds_started(ScriptDriver& driver) {
    int n = 0;
    for (std::string_view name : assets::sound_names()) n += driver.fakes().audio.starts(std::string(name));
    return n;
}

// On the game's screens, the ticks the window would sleep through leave every pixel, call and
// sound as they were; the menus beneath other screens let it sleep for seconds.
TEST(QuietTicks, OnTheGamesScreensTheSleptTicksChangeNothing) {
    struct Screen {
        const char* name;
        const char* setup;
        int at_least;  // quiet ticks it must find there
    };
    const Screen screens[] = {
        {"main menu", "tick 60", 0},
        // Its electrons slowed after 10 s without input and still after 30 s; the regeneration
        // ring moves every 21.5 s.
        {"main menu, slowed", "tick 300", 5},
        {"main menu at rest", "tick 800", 200},
        {"main menu at rest, music off", "tap Chemistrybarnch.musiconoff.musicon\ntick 800", 200},
        {"levels menu", "show LevelsElectrochemistry\ntick 60", 24},
        {"level 1 menu", "show levelsdataelectrochemistry\ntick 60", 24},
        {"a level 1 question",
         "show levelsdataelectrochemistry\ntap "
         "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but\ntick 60",
         24},
        {"after an answer",
         "show levelsdataelectrochemistry\ntap "
         "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but\ntick "
         "60\ntap levelsdataelectrochemistry.elctrol1Choosethecorrectanswer.wrong",
         0},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        std::ostringstream out, err;
        ScriptDriver driver(DriverOptions{}, out, err);
        std::istringstream script(s.setup);
        ASSERT_EQ(driver.run(script, s.name), 0) << err.str();
        Stage& stage = driver.game().stage();
        for (int round = 0; round < 5; ++round) {
            const int quiet = quiet_ticks(stage, 240);
            if (round == 0) {
                EXPECT_GE(quiet, s.at_least);
            }
            driver.fakes().calls.clear();
            const auto before = pixels(stage);
            const int sounds = sounds_started(driver);
            for (int t = 0; t < quiet; ++t) driver.game().tick();
            EXPECT_TRUE(pixels(stage) == before) << "a pixel changed within " << quiet << " quiet ticks";
            EXPECT_TRUE(driver.fakes().calls.calls().empty()) << driver.fakes().calls.calls().front();
            EXPECT_EQ(sounds_started(driver), sounds);
            driver.game().tick();  // the one that matters, and on to the next stretch
        }
    }
}

}  // namespace
}  // namespace rq
