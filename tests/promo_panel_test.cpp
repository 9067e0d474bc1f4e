// The promotional panel on the real scene: where it sits on every screen a player reaches, an item
// that arrives late, an animation's timing, and a game that runs the same with or without an item.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/script_driver.h"
#include "game/fakes.h"
#include "shell/game.h"
#include "ui/ui.h"

namespace rq {
namespace {

const std::string address = "https://127.0.0.1/promo.png";

void walk(Clip& clip, const std::function<void(Clip&)>& visit) {
    visit(clip);
    for (const auto& child : clip.slots())
        if (child) walk(*child, visit);
}

// Every armed control on screen.
std::vector<Clip*> controls(Stage& stage) {
    std::vector<Clip*> out;
    walk(stage.root(), [&](Clip& c) {
        bool armed = c.armed(PointerEvent::Tap) || c.armed(PointerEvent::Press);
        if (armed && c.on_screen() && !stage.own_area(c).empty()) out.push_back(&c);
    });
    return out;
}

void tap(Game& game, Clip& control) {
    art::Rect b = game.stage().bounds(control);
    game.pointer_down(b.cx(), b.cy());
    game.pointer_up(b.cx(), b.cy());
}

// A seeded player: taps a control that a tap at its centre reaches, then lets some ticks pass.
// `after_step` sees the game after every tap and after every run of ticks.
void random_player(Game& game, unsigned seed, int steps, const std::function<void(Game&)>& after_step) {
    std::mt19937 rng(seed);
    for (int i = 0; i < steps; ++i) {
        Stage& stage = game.stage();
        std::vector<Clip*> reachable;
        for (Clip* c : controls(stage)) {
            art::Rect b = stage.bounds(*c);
            Clip* hit = stage.hit_test(b.cx(), b.cy());
            for (Clip* h = hit; h; h = h->parent())
                if (h == c) {
                    reachable.push_back(c);
                    break;
                }
        }
        if (!reachable.empty()) {
            tap(game, *reachable[rng() % reachable.size()]);
            after_step(game);
        }
        // Mostly a moment, sometimes long enough for an intro or a feedback to play out.
        int ticks = rng() % 8 == 0 ? 400 : 1 + int(rng() % 30);
        for (int t = 0; t < ticks; ++t) game.tick();
        after_step(game);
    }
}

TEST(PromoPanel, SitsWhereNoControlLiesOnAnyScreenAPlayerReaches) {
    const art::Rect place = ui::layout::promo;
    std::set<std::string> screens;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::ostringstream out, err;
        ScriptDriver driver{DriverOptions{}, out, err};
        // Levels 3 to 5 open, as after level 1's stars; half the walks offline, so that the
        // no-connection message comes up.
        std::istringstream setup("media address " + address + "\nmedia ok\nnet " +
                                 (seed % 2 ? "eth0:up" : "wifi:up") +
                                 "\nrelaunch\ngoto LevelsElectrochemistry.levellock 2\ntick 30\n");
        ASSERT_EQ(driver.run(setup, "setup"), 0) << err.str();
        Game& game = driver.game();
        random_player(game, seed, 250, [&](Game& g) {
            Clip& panel = *g.stage().find("adsn");
            ASSERT_TRUE(panel.on_screen());
            art::Rect b = g.stage().bounds(panel);
            ASSERT_TRUE(place.x <= b.x && place.y <= b.y && b.x + b.w <= place.x + place.w &&
                        b.y + b.h <= place.y + place.h)
                << "the panel keeps to its place";
            for (Clip* c : controls(g.stage()))
                ASSERT_FALSE(g.stage().bounds(*c).overlaps(place)) << c->path() << " lies under the panel";
            screens.insert(std::string(g.stage().find("banartext")->current_label()));
            if (g.stage().find("internetconnction.internetmasseg")->on_screen()) screens.insert("offline");
        });
    }
    // The walk went through the menus and into the activities, not round one screen.
    std::string names;
    for (const std::string& s : screens) names += " " + s;
    EXPECT_GE(screens.size(), 11u) << names;
}

// A media service that keeps the load and lets the test say when the item arrives.
struct HeldMedia : Media {
    std::vector<std::string> loads;
    std::function<void(MediaItem)> done;
    void load(const std::string& url, std::function<void(MediaItem)> d) override {
        loads.push_back(url);
        done = std::move(d);
    }
};

MediaItem solid(int width, int height, std::vector<unsigned char> rgba_per_frame, std::vector<int> ms) {
    MediaItem item;
    item.width = width, item.height = height;
    for (size_t i = 0; i + 3 < rgba_per_frame.size(); i += 4) {
        std::vector<unsigned char> f;
        for (int p = 0; p < width * height; ++p)
            f.insert(f.end(), rgba_per_frame.begin() + i, rgba_per_frame.begin() + i + 4);
        item.frames.push_back(std::move(f));
    }
    item.frame_ms = std::move(ms);
    return item;
}

class PromoGame : public ::testing::Test {
protected:
    FakePlatform fakes;
    HeldMedia media;
    std::unique_ptr<Game> game;

    void launch(const std::string& url = address) {
        Services s = fakes.services();
        s.media = &media;
        s.promo_content_url = url;
        game = std::make_unique<Game>(s);
        game->launch();
    }
    void tick(int n) {
        for (int i = 0; i < n; ++i) game->tick();
    }
    Clip* item() { return game->stage().find("adsn.promoitem"); }
    // The first red byte of the item's picture on its current frame.
    int shown_red() {
        Clip* c = item();
        auto looks = c->def().looks_at(c->frame_now());
        return looks.empty() ? -1 : (*looks.back())[looks.back()->size() - 1].pixels()->rgba[0];
    }
};

TEST_F(PromoGame, AnItemArrivingAfterThePanelRestsIsStillShownScaledToFitItsFrame) {
    launch();
    tick(18);
    EXPECT_TRUE(media.loads.empty());
    tick(1);
    ASSERT_EQ(media.loads, std::vector<std::string>{address});
    tick(200);
    Clip& panel = *game->stage().find("adsn");
    EXPECT_EQ(panel.current_frame(), 22);
    EXPECT_FALSE(panel.playing());
    EXPECT_EQ(item(), nullptr);

    const auto revision = game->stage().revision();
    media.done(solid(400, 100, {10, 20, 30, 255}, {0}));
    ASSERT_NE(item(), nullptr);
    EXPECT_TRUE(item()->on_screen());
    EXPECT_GT(game->stage().revision(), revision) << "the front end learns there is something to draw";
    EXPECT_EQ(shown_red(), 10);
    const art::Item picture = item()->def().looks_at(1).back()->unpacked().items.back();
    const art::Rect box = picture.box, place = ui::layout::promo;
    EXPECT_NEAR(box.w / box.h, 4.0, 1e-3) << "the item keeps its proportions";
    EXPECT_TRUE(box.x >= place.x && box.y >= place.y && box.x + box.w <= place.x + place.w &&
                box.y + box.h <= place.y + place.h);
    EXPECT_NEAR(box.cx(), place.cx(), 0.01);
    EXPECT_NEAR(box.cy(), place.cy(), 0.01);
    EXPECT_EQ(game->stage().hit_test(box.cx(), box.cy()), &panel)
        << "the item is passive; the panel takes the point";
    tick(100);
    EXPECT_EQ(panel.current_frame(), 22);
    EXPECT_EQ(media.loads.size(), 1u) << "one load per launch";
}

TEST_F(PromoGame, AnAnimationHoldsEachFrameForItsOwnTimeAndNeverChangesTwiceInATick) {
    launch();
    tick(19);
    // 500 ms is 12 ticks; 10 ms rounds to none and is held one tick; 1 s is 24 ticks; a frame
    // without a time of its own is held one tick.
    media.done(solid(2, 2, {1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255, 4, 0, 0, 255}, {500, 10, 1000}));
    ASSERT_NE(item(), nullptr);
    std::string seen;
    for (int t = 0; t < 2 * 38; ++t) {
        seen += char('0' + shown_red());
        tick(1);
    }
    const std::string loop = std::string(12, '1') + "2" + std::string(24, '3') + "4";
    EXPECT_EQ(seen, loop + loop);
}

TEST_F(PromoGame, WithoutAnAddressNothingIsFetchedAndAMalformedItemIsNotShown) {
    launch("");
    tick(60);
    EXPECT_TRUE(media.loads.empty());
    EXPECT_EQ(item(), nullptr);

    launch();
    tick(19);
    MediaItem short_frame = solid(4, 4, {9, 9, 9, 255}, {0});
    short_frame.frames[0].pop_back();
    media.done(std::move(short_frame));
    EXPECT_EQ(item(), nullptr);
}

// The state of every node but the panel's item, and every platform call.
std::string snapshot(Game& game, const CallLog& calls) {
    std::ostringstream s;
    walk(game.stage().root(), [&](Clip& c) {
        if (c.path().rfind("adsn.", 0) == 0) return;
        s << c.path() << " " << c.frame_now() << (c.playing_now() ? "p" : "s")
          << (c.visible_now() ? "v" : "h") << " " << c.x() << "," << c.y() << "\n";
    });
    for (const std::string& call : calls.calls()) s << call << "\n";
    return s.str();
}

TEST(PromoPanel, AnItemOrNoneChangesNothingElseInTheGame) {
    std::string with_none, with_item;
    for (bool arrives : {false, true}) {
        std::ostringstream out, err;
        ScriptDriver driver{DriverOptions{}, out, err};
        std::istringstream setup("media address " + address + "\nmedia " + (arrives ? "ok" : "fail") +
                                 "\nrelaunch\n");
        ASSERT_EQ(driver.run(setup, "setup"), 0) << err.str();
        std::string trace;
        random_player(driver.game(), 7, 200, [&](Game& g) { trace += snapshot(g, driver.fakes().calls); });
        ASSERT_EQ(driver.game().stage().find("adsn.promoitem") != nullptr, arrives);
        (arrives ? with_item : with_none) = trace;
    }
    EXPECT_TRUE(with_item == with_none) << "the two runs part somewhere";
}

}  // namespace
}  // namespace rq
