// The built-in ads service of the desktop program: house cards instead of a remote network.
//
// - The banner is a small card with a rotating chemistry tip in the corner it was asked for; it
//   stays until the program ends.
// - An interstitial is a full-screen chemistry fact. One is ready when it has been cached and an
//   interval (settings::interstitial_interval_s) has passed since the last one was shown, or
//   since start-up, so the game's own requests show at most one per interval and none at launch.
//   It can be closed by a tap after interstitial_min_ms and closes by itself after
//   interstitial_max_ms.
// - The rewarded "video" is an animated card about the Daniell cell with a countdown of
//   video_countdown_s; a tap closes it once the countdown has ended. Showing it uses the cached one.
//
// HouseAds is plain logic on an injectable clock: it says what is on screen at a moment (view())
// and which pointer input a card takes. While a card is shown it takes every press that begins,
// and the game goes on ticking underneath. What a view looks like is art (house_ads_look); the
// desktop program paints it over the game (platform/desktop/house_ads.h). The facts and tips
// come from content/ads/house_ads.json.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services.h"
#include "runtime/art.h"

namespace rq {

inline constexpr int interstitial_min_ms = 3000;  // shown at least this long before a tap closes it
inline constexpr int interstitial_max_ms = 8000;  // then it closes by itself
inline constexpr int video_countdown_s = 15;      // the video card's countdown; then it can be closed
inline constexpr int video_steps_per_second = 4;  // animation steps of the video card (redraws a second)
inline constexpr int banner_tip_ms = 20000;       // each banner tip stays this long

// What the house ads show at one moment. Equal views draw the same pixels.
struct HouseAdsView {
    enum class Card { None, Interstitial, Video };

    bool banner = false;
    art::Rect banner_box;  // design px
    int tip = 0;           // index into content::house_tips()
    Card card = Card::None;
    int fact = 0;          // index into content::house_facts()
    int seconds_left = 0;  // until the card can be closed; 0 once it can
    int step = 0;          // the video card's animation step, video_steps_per_second a second

    bool operator==(const HouseAdsView& o) const {
        return banner == o.banner && banner_box.x == o.banner_box.x && banner_box.y == o.banner_box.y &&
               banner_box.w == o.banner_box.w && banner_box.h == o.banner_box.h && tip == o.tip &&
               card == o.card && fact == o.fact && seconds_left == o.seconds_left && step == o.step;
    }
};

class HouseAds : public Ads {
public:
    // Time since some fixed moment.
    using Clock = std::function<std::chrono::milliseconds()>;
    static Clock steady_clock();

    // `shows` false makes the service that shows nothing: it answers like this one, and its
    // view stays empty.
    explicit HouseAds(Clock clock = steady_clock(),
                      std::chrono::milliseconds interstitial_interval = default_interval(),
                      bool shows = true);

    void init() override {}
    // Places the banner; asked again for the same place, it goes on as it was.
    void show_banner(const std::string& unit, int width, int height, Corner corner) override;
    void cache_interstitial(const std::string& unit) override;
    bool interstitial_ready() override;
    void show_interstitial() override;  // only a ready one
    void cache_video(const std::string& unit) override;
    bool video_ready() override;
    void show_video() override;  // uses the cached one; over any card that is up

    HouseAdsView view() const;
    // How long view() stays as it is if nothing is asked of the service meanwhile: until the next
    // banner tip, or the next second or animation step of a card.
    std::chrono::milliseconds until_view_changes() const;
    bool covering() const { return view().card != HouseAdsView::Card::None; }

    // Pointer input; true when the ads took it and the game must not get it. A press that begins
    // while a card is up belongs to the card up to its release, which closes the card when it may
    // be closed. A press the game already had stays the game's.
    bool press();
    bool motion() const { return m_pressed || covering(); }
    bool release();

    static std::chrono::milliseconds default_interval();

private:
    using ms = std::chrono::milliseconds;
    ms now() const { return m_clock(); }
    HouseAdsView::Card card_at(ms t) const;
    void open(HouseAdsView::Card card, int fact);

    Clock m_clock;
    ms m_interval;
    bool m_shows;
    ms m_last_interstitial;  // start-up counts as the last one shown

    bool m_banner = false;
    art::Rect m_banner_box;
    ms m_banner_since{0};

    bool m_interstitial_cached = false;
    bool m_video_cached = false;

    HouseAdsView::Card m_card = HouseAdsView::Card::None;
    ms m_card_since{0};
    int m_card_fact = 0;
    int m_next_fact = 0;       // the interstitials go through every fact in turn
    int m_next_cell_fact = 0;  // the video cards through the cell facts
    bool m_pressed = false;
};

// The art of a view in design px (nothing when it shows nothing). A card covers the whole
// screen with opaque paint; the banner covers only its box.
art::Look house_ads_look(const HouseAdsView& view);

// Where a card that stays up must be painted again when its view goes from `drawn` to `now`
// (design px): the areas of its countdown and animation, or the whole screen for another card.
// Nothing when the two draw the same.
std::vector<art::Rect> house_card_changes(const HouseAdsView& drawn, const HouseAdsView& now);

// Whether the banner looks different in the two views.
bool house_banner_changed(const HouseAdsView& drawn, const HouseAdsView& now);

}  // namespace rq
