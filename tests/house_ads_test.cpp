// The house ads service: when its cards are ready and shown, what it shows at each moment, which
// pointer input it takes, what the game makes of it, and the pixels it draws (only where its views
// say they changed).
#include "platform/desktop/house_ads.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/fakes.h"
#include "game/settings.h"
#include "platform/desktop/render.h"
#include "shell/game.h"

namespace rq {
namespace {

using namespace std::chrono_literals;
using Card = HouseAdsView::Card;
using ms = std::chrono::milliseconds;

// A service on a clock the test moves.
struct Ads {
    ms now{0};
    HouseAds ads{[this] { return now; }, 180s};

    void at(ms t) { now = t; }
    // What the game does at a passed connectivity check.
    void refresh() {
        ads.init();
        ads.show_banner(std::string(settings::banner_ad_unit), 320, 50, Corner::TopRight);
        ads.cache_interstitial("unit");
        ads.cache_video("unit");
        if (ads.interstitial_ready())
            ads.show_interstitial();
        else
            ads.cache_interstitial("unit");
    }
    void tap() {
        ads.press();
        ads.release();
    }
};

TEST(HouseAds, TheIntervalIsTheSettingAndCountsFromStartUp) {
    EXPECT_EQ(HouseAds::default_interval(), std::chrono::seconds(settings::interstitial_interval_s));
    Ads a;
    a.ads.cache_interstitial("unit");
    a.at(179'999ms);
    EXPECT_FALSE(a.ads.interstitial_ready()) << "cached, but no interval since start-up";
    a.ads.show_interstitial();
    EXPECT_EQ(a.ads.view().card, Card::None) << "only a ready interstitial is shown";
    a.at(180s);
    EXPECT_TRUE(a.ads.interstitial_ready());
}

TEST(HouseAds, InterstitialsAppearAtMostOncePerInterval) {
    // A passed check every 7 s for 20 minutes.
    Ads a;
    std::vector<ms> shown;
    for (ms t{0}; t <= 1200s; t += 7s) {
        a.at(t);
        bool before = a.ads.covering();
        a.refresh();
        if (!before && a.ads.view().card == Card::Interstitial) shown.push_back(t);
    }
    ASSERT_EQ(shown.size(), 6u) << "at 182, 364, ... s: one a full interval after the one before";
    EXPECT_GE(shown[0], 180s);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i] - shown[i - 1], 180s);
}

TEST(HouseAds, AShownInterstitialIsUsedUpAndNoneIsReadyWhileACardIsUp) {
    Ads a;
    a.at(200s);
    EXPECT_FALSE(a.ads.interstitial_ready()) << "nothing cached";
    a.ads.cache_interstitial("unit");
    a.ads.show_interstitial();
    EXPECT_EQ(a.ads.view().card, Card::Interstitial);
    a.at(390s);  // long gone by itself, and an interval later
    EXPECT_FALSE(a.ads.interstitial_ready()) << "the shown one was used";
    a.ads.cache_interstitial("unit");
    a.ads.cache_video("unit");
    a.ads.show_video();
    EXPECT_FALSE(a.ads.interstitial_ready()) << "a card is up";
    a.at(406s);
    a.tap();
    EXPECT_TRUE(a.ads.interstitial_ready());
}

TEST(HouseAds, AVideoIsUsedByShowingItAndReadyAgainOnceCached) {
    Ads a;
    EXPECT_FALSE(a.ads.video_ready());
    a.ads.show_video();
    EXPECT_EQ(a.ads.view().card, Card::None) << "nothing cached, nothing shown";
    a.ads.cache_video("unit");
    EXPECT_TRUE(a.ads.video_ready());
    a.ads.show_video();
    EXPECT_EQ(a.ads.view().card, Card::Video);
    EXPECT_FALSE(a.ads.video_ready());
    a.ads.cache_video("unit");  // as the game does right after showing
    EXPECT_TRUE(a.ads.video_ready());
}

TEST(HouseAds, VideoCardsTellOfTheCellTheyShowAndInterstitialsGoThroughEveryFact) {
    Ads a;
    std::vector<int> facts;
    for (int k = 0; k < 3; ++k) {
        a.ads.cache_video("unit");
        a.ads.show_video();
        facts.push_back(a.ads.view().fact);
        EXPECT_TRUE(house_facts()[static_cast<size_t>(facts.back())].cell)
            << house_facts()[facts.back()].title;
    }
    EXPECT_NE(facts[0], facts[1]);
    EXPECT_NE(facts[1], facts[2]);

    Ads b;
    std::vector<bool> seen(house_facts().size());
    for (size_t k = 0; k < house_facts().size(); ++k) {
        b.at(b.now + 181s);
        b.refresh();
        ASSERT_EQ(b.ads.view().card, Card::Interstitial);
        seen[static_cast<size_t>(b.ads.view().fact)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(house_facts().size()));
}

TEST(HouseAds, CountdownsAndWhatIsShownAtEachMoment) {
    struct Case {
        Card card;
        ms after;
        Card shown;
        int seconds_left, step;
    };
    const Case cases[] = {
        {Card::Video, 0ms, Card::Video, 15, 0},
        {Card::Video, 249ms, Card::Video, 15, 0},
        {Card::Video, 250ms, Card::Video, 15, 1},
        {Card::Video, 1000ms, Card::Video, 14, 4},
        {Card::Video, 14'999ms, Card::Video, 1, 59},
        {Card::Video, 15s, Card::Video, 0, 60},
        {Card::Video, 60s, Card::Video, 0, 60},  // it waits for its tap, and stands still
        {Card::Interstitial, 0ms, Card::Interstitial, 3, 0},
        {Card::Interstitial, 2'001ms, Card::Interstitial, 1, 0},
        {Card::Interstitial, 3s, Card::Interstitial, 0, 0},
        {Card::Interstitial, 7'999ms, Card::Interstitial, 0, 0},
        {Card::Interstitial, 8s, Card::None, 0, 0},
    };
    for (const Case& c : cases) {
        Ads a;
        a.at(200s);
        if (c.card == Card::Video) {
            a.ads.cache_video("unit");
            a.ads.show_video();
        } else {
            a.ads.cache_interstitial("unit");
            a.ads.show_interstitial();
        }
        a.at(200s + c.after);
        HouseAdsView v = a.ads.view();
        SCOPED_TRACE(std::string(c.card == Card::Video ? "video" : "interstitial") + " after " +
                     std::to_string(c.after.count()) + " ms");
        EXPECT_EQ(v.card, c.shown);
        EXPECT_EQ(v.seconds_left, c.seconds_left);
        EXPECT_EQ(v.step, c.step);
        EXPECT_EQ(a.ads.covering(), c.shown != Card::None);
    }
}

TEST(HouseAds, ACardTakesThePointerUntilATapClosesItOnceItMay) {
    Ads a;
    EXPECT_FALSE(a.ads.press()) << "nothing up: the game's";
    EXPECT_FALSE(a.ads.motion());
    EXPECT_FALSE(a.ads.release());

    a.ads.cache_video("unit");
    a.ads.show_video();
    EXPECT_TRUE(a.ads.motion()) << "a card takes even the hover";
    a.at(5s);
    EXPECT_TRUE(a.ads.press());
    EXPECT_TRUE(a.ads.motion());
    EXPECT_TRUE(a.ads.release());
    EXPECT_EQ(a.ads.view().card, Card::Video) << "a tap during the countdown does not close it";
    a.at(15s);
    EXPECT_TRUE(a.ads.press());
    EXPECT_TRUE(a.ads.release());
    EXPECT_EQ(a.ads.view().card, Card::None);
    EXPECT_FALSE(a.ads.press()) << "closed: the pointer is the game's again";
    EXPECT_FALSE(a.ads.release());
}

TEST(HouseAds, APressTakenByACardThatClosesByItselfEndsWithTheCard) {
    Ads a;
    a.at(200s);
    a.ads.cache_interstitial("unit");
    a.ads.show_interstitial();
    a.at(207s);
    EXPECT_TRUE(a.ads.press());
    a.at(208s);  // gone by itself
    EXPECT_FALSE(a.ads.covering());
    EXPECT_TRUE(a.ads.motion()) << "the press is still the card's";
    EXPECT_TRUE(a.ads.release()) << "the game never saw the press, so it gets no release";
    EXPECT_FALSE(a.ads.motion());
    EXPECT_FALSE(a.ads.press());
}

TEST(HouseAds, TheBannerStandsInItsCornerAndItsTipsRotate) {
    Ads a;
    EXPECT_FALSE(a.ads.view().banner);
    a.ads.show_banner("unit", 320, 50, Corner::TopRight);
    HouseAdsView v = a.ads.view();
    ASSERT_TRUE(v.banner);
    EXPECT_EQ(v.banner_box.x, 960);
    EXPECT_EQ(v.banner_box.y, 0);
    EXPECT_EQ(v.banner_box.w, 320);
    EXPECT_EQ(v.banner_box.h, 50);
    EXPECT_EQ(v.tip, 0);
    a.at(ms(banner_tip_ms) - 1ms);
    a.ads.show_banner("unit", 320, 50, Corner::TopRight);  // a refresh does not start it over
    EXPECT_EQ(a.ads.view().tip, 0);
    a.at(ms(banner_tip_ms));
    EXPECT_EQ(a.ads.view().tip, 1);
    a.at(ms(banner_tip_ms) * static_cast<long>(house_tips().size()));
    EXPECT_EQ(a.ads.view().tip, 0) << "round again";

    a.ads.show_banner("unit", 300, 60, Corner::BottomLeft);
    v = a.ads.view();
    EXPECT_EQ(v.banner_box.x, 0);
    EXPECT_EQ(v.banner_box.y, 660);
    EXPECT_EQ(v.banner_box.w, 300);
}

TEST(HouseAds, TheServiceThatShowsNothingAnswersAlike) {
    ms now{0};
    HouseAds none([&] { return now; }, 180s, false);
    none.show_banner("unit", 320, 50, Corner::TopRight);
    none.cache_video("unit");
    EXPECT_TRUE(none.video_ready());
    none.show_video();
    EXPECT_FALSE(none.video_ready());
    EXPECT_FALSE(none.view().banner);
    EXPECT_EQ(none.view().card, Card::None);
    EXPECT_FALSE(none.press());
}

TEST(HouseAds, FactsAreWrittenInTheGameFont) {
    // The font has no U+2212 MINUS SIGN: minus signs are en dashes.
    auto check = [](std::string_view s) {
        EXPECT_EQ(s.find("\u2212"), std::string_view::npos) << s;
        EXPECT_FALSE(s.empty());
    };
    for (const HouseFact& f : house_facts()) check(f.symbol), check(f.title), check(f.text);
    for (const HouseTip& t : house_tips()) check(t.symbol), check(t.text);
}

// The game on the house ads: what start-up, the ad refresh and the watch-video control make of
// them.
class GameOnHouseAds : public ::testing::Test {
protected:
    void SetUp() override {
        Services s = fakes.services();
        s.ads = &house;
        game = std::make_unique<Game>(s);
        game->launch();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) game->tick();
    }
    // A connectivity check that passes (the fake network is on Wi-Fi), up to its ad refresh.
    void check() {
        game->stage().find("internetconnction")->play();
        ticks(12);
    }
    void tap(const char* path) {
        Clip* c = game->stage().find(path);
        ASSERT_TRUE(c && c->on_screen()) << path;
        art::Rect b = game->stage().bounds(*c);
        game->pointer_down(b.cx(), b.cy());
        game->pointer_up(b.cx(), b.cy());
    }

    FakePlatform fakes;
    ms now{0};
    HouseAds house{[this] { return now; }, 180s};
    std::unique_ptr<Game> game;
};

TEST_F(GameOnHouseAds, StartUpShowsTheBannerAndNoInterstitialThenPassedChecksShowOnePerInterval) {
    HouseAdsView v = house.view();
    EXPECT_TRUE(v.banner);
    EXPECT_EQ(v.banner_box.x, 960);
    EXPECT_EQ(v.banner_box.w, 320);
    EXPECT_EQ(v.banner_box.h, 50);
    EXPECT_EQ(v.card, Card::None) << "start-up caches one, but no interval has passed";
    check();
    EXPECT_EQ(house.view().card, Card::None);
    now = 181s;
    check();
    ASSERT_EQ(house.view().card, Card::Interstitial);
    int fact = house.view().fact;
    now = 185s;
    check();
    EXPECT_EQ(house.view().fact, fact) << "the card that is up stays";
    now = 300s;
    check();
    EXPECT_EQ(house.view().card, Card::None);
    now = 362s;
    check();
    EXPECT_EQ(house.view().card, Card::Interstitial);
}

TEST_F(GameOnHouseAds, TheWatchVideoControlShowsTheCardAndTheLivesComeBackAfter407Ticks) {
    game->stage().find("health")->go_to_and_stop(9);  // out of lives: the panel is shown
    ticks(1);
    tap("videoads.adsvideob");
    EXPECT_EQ(house.view().card, Card::Video);
    EXPECT_TRUE(house.video_ready()) << "the game caches the next one right after showing";
    ticks(406);
    EXPECT_EQ(game->stage().find("health")->frame_now(), 9);
    ticks(1);
    EXPECT_EQ(game->stage().find("health")->frame_now(), 6) << "refilled, whatever the card does";
}

// [SECTION] Drawing

// Pixels of an output, filled with a colour first, that views are painted on.
class Canvas {
public:
    static constexpr std::uint32_t fill = 0xFF203040;

    Canvas(int w = 1280, int h = 720) : m_w(w), m_h(h) {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        m_cr = cairo_create(m_surface);
        cairo_set_source_rgb(m_cr, 0x20 / 255.0, 0x30 / 255.0, 0x40 / 255.0);
        cairo_paint(m_cr);
    }
    ~Canvas() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    Canvas(const Canvas&) = delete;

    void paint(HouseAdsPainter& painter, const HouseAdsView& v, const art::Rect* clip = nullptr) {
        cairo_save(m_cr);
        if (clip) {
            art::Rect r = Renderer::view(m_w, m_h).apply(*clip);
            cairo_rectangle(m_cr, r.x, r.y, r.w, r.h);
            cairo_clip(m_cr);
        }
        painter.draw(v, m_cr, m_w, m_h);
        cairo_restore(m_cr);
        cairo_surface_flush(m_surface);
    }

    std::uint32_t at(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    // At a point in design px.
    std::uint32_t design(float x, float y) const { return at(int(x * m_w / 1280), int(y * m_h / 720)); }

    // Pixels of a design area darker than `level` in every channel (text in ink on a card).
    int dark_in(art::Rect r, int level = 0x80) const {
        int n = 0;
        for (int y = int(r.y * m_h / 720); y < int((r.y + r.h) * m_h / 720); ++y)
            for (int x = int(r.x * m_w / 1280); x < int((r.x + r.w) * m_w / 1280); ++x) {
                std::uint32_t p = at(x, y);
                n += int(p >> 16 & 0xff) < level && int(p >> 8 & 0xff) < level && int(p & 0xff) < level;
            }
        return n;
    }

    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    int m_w, m_h;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

constexpr std::uint32_t white = 0xFFFFFFFF;

HouseAdsView card_view(Card card, int fact, int seconds_left, int step = 0) {
    HouseAdsView v;
    v.banner = true;
    v.banner_box = {960, 0, 320, 50};
    v.card = card;
    v.fact = fact;
    v.seconds_left = seconds_left;
    v.step = step;
    return v;
}

TEST(HouseAdsDrawing, ACardCoversTheScreenWithItsFactAndShowsItsCloseControlOnceItMay) {
    HouseAdsPainter painter;
    Canvas waiting, closable;
    waiting.paint(painter, card_view(Card::Interstitial, 0, 2));
    closable.paint(painter, card_view(Card::Interstitial, 0, 0));
    for (const Canvas* c : {&waiting, &closable}) {
        for (int x : {0, 640, 1279})
            for (int y : {0, 719}) EXPECT_NE(c->at(x, y), Canvas::fill) << "covered at " << x << "," << y;
        EXPECT_EQ(c->design(160, 610), white) << "the card";
        EXPECT_GT(c->dark_in({200, 330, 880, 180}), 2000) << "the fact's text";
        EXPECT_GT(c->dark_in({380, 198, 660, 64}), 1000) << "its title";
    }
    // The continue control's face and the close control only once it may be closed.
    EXPECT_EQ(waiting.design(498, 572), white);
    EXPECT_NE(closable.design(498, 572), white);
    EXPECT_EQ(waiting.design(1088, 125), white);
    EXPECT_NE(closable.design(1088, 125), white);
}

TEST(HouseAdsDrawing, TheBannerDrawsOnlyInItsBoxWithItsTip) {
    HouseAdsPainter painter;
    Canvas c(640, 360);  // a smaller window: the same stretch as the game's
    HouseAdsView v;
    v.banner = true;
    v.banner_box = {960, 0, 320, 50};
    c.paint(painter, v);
    EXPECT_EQ(c.design(900, 25), Canvas::fill);
    EXPECT_EQ(c.design(1000, 70), Canvas::fill);
    EXPECT_NE(c.design(1100, 8), Canvas::fill) << "the banner's face";
    // White text on the dark face.
    int light = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 510; x < 635; ++x) light += (c.at(x, y) & 0xff) > 0xC0;
    EXPECT_GT(light, 40);
}

TEST(HouseAdsDrawing, DrawsWithinTheTargetsClip) {
    HouseAdsPainter painter;
    Canvas c;
    art::Rect clip{600, 300, 100, 100};
    c.paint(painter, card_view(Card::Video, 0, 10, 20), &clip);
    EXPECT_NE(c.design(650, 350), Canvas::fill);
    EXPECT_EQ(c.design(590, 350), Canvas::fill);
    EXPECT_EQ(c.design(650, 410), Canvas::fill);
}

// Painting the areas house_card_changes names, over the old view's pixels, gives the new view's
// pixels: what the window does while a card counts down.
TEST(HouseAdsDrawing, RepaintingTheChangedAreasGivesTheNewCard) {
    struct Case {
        const char* what;
        HouseAdsView from, to;
    };
    const Case cases[] = {
        {"video, electrons move", card_view(Card::Video, 0, 14, 5), card_view(Card::Video, 0, 14, 6)},
        {"video, a second passes", card_view(Card::Video, 2, 14, 7), card_view(Card::Video, 2, 13, 8)},
        {"video, countdown ends", card_view(Card::Video, 2, 1, 59), card_view(Card::Video, 2, 0, 60)},
        {"interstitial, a second passes", card_view(Card::Interstitial, 3, 3),
         card_view(Card::Interstitial, 3, 2)},
        {"interstitial, it may close", card_view(Card::Interstitial, 3, 1),
         card_view(Card::Interstitial, 3, 0)},
        {"another card", card_view(Card::Interstitial, 3, 0), card_view(Card::Video, 0, 15)},
    };
    HouseAdsPainter painter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<art::Rect> areas = house_card_changes(c.from, c.to);
        ASSERT_FALSE(areas.empty());
        Canvas repainted, fresh, old;
        repainted.paint(painter, c.from);
        old.paint(painter, c.from);
        for (const art::Rect& r : areas) repainted.paint(painter, c.to, &r);
        fresh.paint(painter, c.to);
        int differ = 0, changed = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x) {
                differ += repainted.at(x, y) != fresh.at(x, y);
                changed += old.at(x, y) != fresh.at(x, y);
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(changed, 0) << "the views draw alike";
    }
    EXPECT_TRUE(
        house_card_changes(card_view(Card::Video, 0, 9, 24), card_view(Card::Video, 0, 9, 24)).empty());
}

TEST(HouseAdsDrawing, OnlyAChangeOfTheBannersTipOrPlaceChangesIt) {
    HouseAdsView a = card_view(Card::None, 0, 0), b = a;
    EXPECT_FALSE(house_banner_changed(a, b));
    b.tip = 1;
    EXPECT_TRUE(house_banner_changed(a, b));
    b = a;
    b.banner_box.y = 670;
    EXPECT_TRUE(house_banner_changed(a, b));
    EXPECT_TRUE(house_banner_changed(HouseAdsView{}, a)) << "it appears";
}

}  // namespace
}  // namespace rq
