// The house ads service: when its cards are ready and shown, what it shows at each moment, which
// pointer input it takes, what the game makes of it, and where its views say they changed. The
// pixels are tested in house_ads_painter_test.cpp.
#include "ads/house_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "game/fakes.h"
#include "game/settings.h"
#include "shell/game.h"
#include "ui/ui.h"

namespace rq {
namespace {

using namespace std::chrono_literals;
using Card = HouseAdsView::Card;
using ms = std::chrono::milliseconds;
using content::house_facts;
using content::house_tips;

// A service on a clock the test moves.
struct Ads {
    // The service reads the time through this, so now is declared first and already holds zero if
    // the clock is asked during construction. A copy of this struct would go on reading the
    // original's clock.
    ms now{0};
    HouseAds ads{[this] { return now; }, 180s};

    void at(ms t) { now = t; }
    // What the game does at a passed connectivity check.
    void refresh() {
        ads.init();
        ads.show_banner(std::string(settings::banner_ad_unit), static_cast<int>(ui::layout::ad_banner.w),
                        static_cast<int>(ui::layout::ad_banner.h), Corner::TopRight);
        // Caching comes before the readiness check, so a refresh with the interval behind it shows
        // a card at once. Showing uses that card up, and the next refresh caches another.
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
    // The card is cached at 0 s, so at 179,999 ms just the interval is lacking. One millisecond
    // later the same card is ready: the limit is inclusive.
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
        // An interstitial lasts 8 s and checks come 7 s apart, so the card of one check is still
        // up at the next. Reading covering() before the refresh keeps it from being counted twice.
        bool before = a.ads.covering();
        a.refresh();
        if (!before && a.ads.view().card == Card::Interstitial) shown.push_back(t);
    }
    // Checks fall on multiples of 7. The first one from 180 s on is 26 x 7 = 182, the first from
    // 362 s on is 364, and so on to 1092. A seventh card would need the check at 1274 s.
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
    // This video may be closed from 405 s, so the tap at 406 s takes it down. The interstitial is
    // ready right then: 206 s have passed since the last one, and the video did not restart the
    // interval.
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
    // Caching while the card is still up counts for the next one. Readiness of a video, unlike
    // that of an interstitial, does not wait for the screen to be free.
    a.ads.cache_video("unit");  // as the game does right after showing
    EXPECT_TRUE(a.ads.video_ready());
}

TEST(HouseAds, VideoCardsTellOfTheCellTheyShowAndInterstitialsGoThroughEveryFact) {
    Ads a;
    std::vector<int> facts;
    for (int k = 0; k < 3; ++k) {
        a.ads.cache_video("unit");
        // Nothing closes the card between rounds and the clock stays at 0, so the second and third
        // calls replace a card that is still up, with a different fact.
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
    // There were as many cards as facts, so finding them all marked also means that no fact came
    // twice before the others had their turn.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(house_facts().size()));
}

TEST(HouseAds, CountdownsAndWhatIsShownAtEachMoment) {
    struct Case {
        Card card;
        ms after;
        Card shown;
        int seconds_left, step;
    };
    // Seconds left are rounded up: a video at 249 ms has 14.751 s to go and reads 15, an
    // interstitial at 2,001 ms has 0.999 s and reads 1. The video's step is the elapsed time over
    // 250 ms, rounded down, so 14,999 ms gives 59, and it stops at 60. An interstitial has no
    // steps, and goes by itself at 8 s.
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
    // The press comes 7 s into the card's 8, so the card leaves while the pointer is still down.
    // The hold on the pointer is therefore separate from covering() and lasts until the release.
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
    // The stage is 1280 by 720, so a box 320 wide on the right starts at 1280 - 320 = 960. The one
    // 60 high at the bottom, further down, starts at 720 - 60 = 660.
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
    // The tip is the number of whole banner_tip_ms periods since the banner came up, modulo the
    // number of tips, so a full round ends on 0.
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
    // The last argument turns the showing off. Caching and using up still work, so a caller that
    // waits on video_ready() gets the same answers, while the view stays empty and the pointer
    // stays with the game.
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

// The game on the house ads: what start-up, the ad refresh and the watch-video control make of
// them.
class GameOnHouseAds : public ::testing::Test {
protected:
    void SetUp() override {
        Services s = fakes.services();
        // The house service is put in before the game is built, because launch() already uses the
        // ads: the banner is up once it returns.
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
    // The game is given a pointer to house, so it is declared last and destroyed first.
    std::unique_ptr<Game> game;
};

TEST_F(GameOnHouseAds, StartUpShowsTheBannerAndNoInterstitialThenPassedChecksShowOnePerInterval) {
    HouseAdsView v = house.view();
    EXPECT_TRUE(v.banner);
    const art::Rect& kept = ui::layout::ad_banner;  // the corner every screen keeps free
    EXPECT_EQ(v.banner_box.x, kept.x);
    EXPECT_EQ(v.banner_box.y, kept.y);
    EXPECT_EQ(v.banner_box.w, kept.w);
    EXPECT_EQ(v.banner_box.h, kept.h);
    EXPECT_EQ(v.card, Card::None) << "start-up caches one, but no interval has passed";
    check();
    EXPECT_EQ(house.view().card, Card::None);
    // This clock is set by hand and the game's ticks do not move it, so a check takes no time off
    // a card. From here on, 181 s is past the first interval, 185 s is 4 s into the card, 300 s is
    // 119 s after it was shown and 362 s is 181 s after.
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
    // The ads' clock stays at 0, so the card is still in its countdown throughout. The refill runs
    // on the game's ticks from the tap: after 406 the health is still on frame 9, and the next one
    // moves it.
    ticks(406);
    EXPECT_EQ(game->stage().find("health")->frame_now(), 9);
    ticks(1);
    EXPECT_EQ(game->stage().find("health")->frame_now(), 6) << "refilled, whatever the card does";
}

// [SECTION] What changes

TEST(HouseAdsDrawing, OnlyAChangeOfTheBannersTipOrPlaceChangesIt) {
    HouseAdsView a;
    a.banner = true;
    a.banner_box = ui::layout::ad_banner;
    HouseAdsView b = a;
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
