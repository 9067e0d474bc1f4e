/*
 * Serves the game's own banner, interstitial and video cards in place of an ad network, and draws
 * them. The service keeps only flags, start times and fact indexes; view() turns these and the
 * clock into a snapshot, and the art functions draw from that snapshot alone. A caller compares
 * the snapshot it drew with a new one to learn what to repaint, and until_view_changes() says how
 * long it can wait before asking. Presses go through press() and then release(), which closes a
 * card once its countdown has run out.
 */
#include "ads/house_ads.h"

#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "game/settings.h"
#include "runtime/units.h"
#include "ui/apparatus.h"
#include "ui/ui.h"

namespace rq {

using Card = HouseAdsView::Card;
using art::Item;
using art::Look;
using art::Rect;
namespace palette = ui::palette;
using content::house_facts;
using content::house_tips;

// [SECTION] The service

HouseAds::Clock HouseAds::steady_clock() {
    // A steady clock does not jump when the system time is set. Its starting point is arbitrary,
    // so only differences between readings mean anything.
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

std::chrono::milliseconds HouseAds::default_interval() {
    return std::chrono::seconds(settings::interstitial_interval_s);
}

// The interstitial interval counts from construction, so the first interstitial has to wait it out
// too.
HouseAds::HouseAds(Clock clock, std::chrono::milliseconds interstitial_interval, bool shows)
    : m_clock(std::move(clock)),
      m_interval(interstitial_interval),
      m_shows(shows),
      m_last_interstitial(now()) {}

void HouseAds::show_banner(const std::string&, int width, int height, Corner corner) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    // A 320 x 50 banner at TopRight gets x = design_width - 320 and y = 0.
    Rect box{right ? design_width - w : 0, bottom ? design_height - h : 0, w, h};
    bool same = m_banner && box.x == m_banner_box.x && box.y == m_banner_box.y && box.w == m_banner_box.w &&
                box.h == m_banner_box.h;
    // Asking again for the same box keeps m_banner_since, so repeated advert refreshes do not
    // restart the tips from the first one.
    if (same) return;
    m_banner = true;
    m_banner_box = box;
    m_banner_since = now();
}

void HouseAds::cache_interstitial(const std::string&) {
    m_interstitial_cached = true;
}

// The interval runs from the last opening, not the last closing. card_at is used rather than
// m_card because a timed-out interstitial stays in m_card.
bool HouseAds::interstitial_ready() {
    ms t = now();
    return m_interstitial_cached && t - m_last_interstitial >= m_interval && card_at(t) == Card::None;
}

// Showing uses up the cached flag, so another cache_interstitial call is needed before the next
// one. Facts are taken in turn and wrap at the end of the list.
void HouseAds::show_interstitial() {
    if (!interstitial_ready()) return;
    m_interstitial_cached = false;
    m_last_interstitial = now();
    open(Card::Interstitial, m_next_fact);
    m_next_fact = (m_next_fact + 1) % static_cast<int>(house_facts().size());
}

void HouseAds::cache_video(const std::string&) {
    m_video_cached = true;
}

bool HouseAds::video_ready() {
    return m_video_cached;
}

void HouseAds::show_video() {
    if (!m_video_cached) return;
    m_video_cached = false;
    // Holds the indexes of the facts that have a cell, and m_next_cell_fact counts within this
    // list, not within house_facts(). If facts 1 and 4 qualify, the videos show 1, 4, 1 and so on.
    // At least one fact must qualify, or the index and the modulo below have nothing to work on.
    std::vector<int> cell;
    for (size_t i = 0; i < house_facts().size(); ++i)
        if (house_facts()[i].cell) cell.push_back(static_cast<int>(i));
    open(Card::Video, cell[static_cast<size_t>(m_next_cell_fact)]);
    m_next_cell_fact = (m_next_cell_fact + 1) % static_cast<int>(cell.size());
}

// Replaces whatever card is up; the countdown, animation and timeout are all measured from the
// time set here.
void HouseAds::open(Card card, int fact) {
    m_card = card;
    m_card_since = now();
    m_card_fact = fact;
}

// An interstitial ends by itself at interstitial_max_ms, worked out on reading without changing
// m_card. A video has no such limit and stays until release() closes it.
Card HouseAds::card_at(ms t) const {
    if (m_card == Card::Interstitial && t - m_card_since >= ms(interstitial_max_ms)) return Card::None;
    return m_card;
}

HouseAdsView HouseAds::view() const {
    HouseAdsView v;
    if (!m_shows) return v;
    ms t = now();
    if (m_banner) {
        v.banner = true;
        v.banner_box = m_banner_box;
        // Dividing two durations gives a plain count of whole tip periods, which wraps over the
        // list of tips.
        v.tip = static_cast<int>((t - m_banner_since) / ms(banner_tip_ms) %
                                 static_cast<long>(house_tips().size()));
    }
    v.card = card_at(t);
    if (v.card == Card::None) return v;
    v.fact = m_card_fact;
    long elapsed = static_cast<long>((t - m_card_since).count());
    long closes_at = v.card == Card::Interstitial ? interstitial_min_ms : video_countdown_s * 1000L;
    // Rounds up to whole seconds: 1001 ms left shows 2, 1 ms left shows 1, and 0 comes only when
    // the wait is fully over. Later times would go negative, hence the max.
    v.seconds_left = static_cast<int>(std::max(0L, (closes_at - elapsed + 999) / 1000));
    // Capping elapsed at closes_at stops the step at video_countdown_s * video_steps_per_second,
    // the total that video_look divides by.
    if (v.card == Card::Video)
        v.step = static_cast<int>(std::min(elapsed, closes_at) * video_steps_per_second / 1000);
    return v;
}

// Returns ms::max() when no change is due, so a caller must not add the result to a time point
// unchecked.
std::chrono::milliseconds HouseAds::until_view_changes() const {
    ms wait = ms::max();
    if (!m_shows) return wait;
    const ms t = now();
    // The time left of the current tip: 300 ms into it, banner_tip_ms - 300. At an exact boundary
    // this is a full period, never zero.
    if (m_banner) wait = ms(banner_tip_ms) - (t - m_banner_since) % ms(banner_tip_ms);
    // A card's countdown seconds, its animation steps and the interstitial's end all fall on these.
    constexpr ms card_step(1000 / video_steps_per_second);
    if (card_at(t) != Card::None) wait = std::min(wait, card_step - (t - m_card_since) % card_step);
    return wait;
}

// True means the card took the press, and the game beneath should not get it.
bool HouseAds::press() {
    if (!covering()) return false;
    m_pressed = true;
    return true;
}

// Answers for the press that was taken, even if the interstitial timed out in between, so the game
// never sees half a tap. The position is not looked at: once the countdown is at 0 a tap anywhere
// closes the card, and before that it is swallowed.
bool HouseAds::release() {
    if (!m_pressed) return false;
    m_pressed = false;
    HouseAdsView v = view();
    if (v.card != Card::None && v.seconds_left == 0) m_card = Card::None;
    return true;
}

// [SECTION] The art

namespace {

constexpr Rect full_screen{0, 0, design_width, design_height};

namespace interstitial {
constexpr Rect card{140, 90, 1000, 540};
constexpr Rect tile{200, 150, 150, 150};
constexpr Rect kicker{380, 156, 640, 40};
constexpr Rect title{380, 198, 660, 64};
constexpr Rect body{200, 330, 880, 180};
// Must contain both the wait text and the button, as it is the only area repainted while the
// seconds count down.
constexpr Rect bottom{300, 524, 680, 96};  // the wait, then the continue control
constexpr Rect button{490, 536, 300, 72};
constexpr float close_x = 1088, close_y = 142, close_r = 32;
}  // namespace interstitial

namespace video {
constexpr Rect card{140, 50, 1000, 620};
constexpr Rect kicker{190, 72, 760, 44};
constexpr float ring_x = 1070, ring_y = 112, ring_r = 36, ring_width = 8;
// Reaches 46 each way from (ring_x, ring_y), past the ring's radius plus its full width, 36 + 8 =
// 44, so a repaint of this box covers the whole ring.
constexpr Rect ring{1024, 66, 92, 92};  // the countdown ring, later the close control
constexpr Rect cell{300, 122, 700, 298};
constexpr Rect title{190, 426, 920, 52};
constexpr Rect body{190, 480, 920, 100};
constexpr Rect button{490, 592, 300, 64};
constexpr int electrons = 7;
constexpr float electron_r = 10;

// Worked out once and shared by the drawing and the repaint area, so both follow the same wire.
const apparatus::DaniellLayout& layout() {
    static const apparatus::DaniellLayout at = apparatus::daniell_layout(cell, true);
    return at;
}

// Where the electrons move along the wire, in whole design px (a repaint's edge then falls between
// pixels at the design size).
Rect animation() {
    // The box starts inside out, so the first wire point sets all four edges. Wire x from 400.5 to
    // 700 with a pad of 12 gives 388 to 712, a width of 324.
    float x0 = design_width, y0 = design_height, x1 = 0, y1 = 0;
    for (auto [x, y] : layout().wire)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    const float pad = electron_r + 2;
    x0 = std::floor(x0 - pad), y0 = std::floor(y0 - pad), x1 = std::ceil(x1 + pad), y1 = std::ceil(y1 + pad);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace video

Item line_of_text(Rect box, std::string_view s, float size, int weight, art::Color color,
                  art::Align align = art::Align::Left) {
    Item it = ui::text_item(box, std::string(s), size, weight, color, align);
    it.style.wrap = false;  // one line, smaller when it must
    return it;
}

// A chemical symbol on a coloured tile, as on a periodic table: the metals in their own colours,
// the rest in the accent of a level.
void add_tile(Look& l, Rect box, std::string_view symbol, int level, float size) {
    art::Color face = symbol == "Cu"   ? ui::under_white(palette::copper)
                      : symbol == "Zn" ? ui::under_white(palette::zinc)
                                       : ui::accent_face(level);
    l.items.push_back(ui::rect_item(box, face, std::min(box.w, box.h) * 0.18f));
    l.items.push_back(line_of_text({box.x + 6, box.y, box.w - 12, box.h}, symbol, size, 700, palette::on_dark,
                                   art::Align::Center));
}

// Cycles through levels 1 to 5: fact 0 gives 1, fact 4 gives 5, fact 5 gives 1 again.
int fact_level(int fact) {
    return fact % 5 + 1;
}

constexpr float tip_text_size = 24;

Look banner_look(const HouseAdsView& v) {
    const Rect& b = v.banner_box;
    const content::HouseTip& tip = house_tips()[static_cast<size_t>(v.tip) % house_tips().size()];
    float pad = b.h * 0.1f;
    Rect face{b.x + pad, b.y + pad, b.w - 2 * pad, b.h - 2 * pad};
    Look l{
        {ui::outlined(face, palette::banner_face, palette::on_dark.with_alpha(0.25f), 1.5f, face.h * 0.3f)}};
    // Text the player reads is at least 24 design units: the tip has the whole face.
    const float text_x = face.x + pad * 2;
    l.items.push_back(line_of_text({text_x, face.y, face.x + face.w - pad * 2 - text_x, face.h}, tip.text,
                                   tip_text_size, 600, palette::on_dark));
    return l;
}

// The close control at a place, and the continue control below: both say a tap goes on.
void add_close_controls(Look& l, float cx, float cy, float r, Rect button) {
    l = ui::join(std::move(l),
                 ui::round_button(ui::Icon::Close, cx, cy, r, palette::card_shade, palette::ink));
    l = ui::join(std::move(l), ui::button(button, std::string(content::texts::house_ads().go_on)));
}

Look interstitial_look(const HouseAdsView& v) {
    const content::HouseFact& f = house_facts()[static_cast<size_t>(v.fact)];
    Look l = ui::join(ui::background(0), ui::card(interstitial::card));
    add_tile(l, interstitial::tile, f.symbol, fact_level(v.fact), 56);
    l.items.push_back(
        line_of_text(interstitial::kicker, content::texts::house_ads().kicker, 26, 600, palette::ink_soft));
    l.items.push_back(line_of_text(interstitial::title, f.title, 42, 700, palette::ink));
    l.items.push_back(
        ui::text_item(interstitial::body, std::string(f.text), 32, 400, palette::ink, art::Align::Left));
    // No control is drawn during the wait, in step with release(), which closes nothing until
    // seconds_left is 0.
    if (v.seconds_left > 0)
        l.items.push_back(line_of_text(
            interstitial::bottom,
            content::fill(content::texts::house_ads().wait, {{"seconds", std::to_string(v.seconds_left)}}),
            26, 400, palette::ink_soft, art::Align::Center));
    else
        add_close_controls(l, interstitial::close_x, interstitial::close_y, interstitial::close_r,
                           interstitial::button);
    return l;
}

// A Daniell cell at work: electrons run along the wire from the zinc anode to the copper cathode,
// one spacing a second; `step` moves them on.
void add_cell(Look& l, int step) {
    const apparatus::DaniellLayout& at = video::layout();
    l = ui::join(std::move(l), apparatus::daniell_cell(at));
    const float spacing = ui::path_length(at.wire) / video::electrons;
    // After one second of steps the shift wraps to 0 just as each electron reaches the place of
    // the next, so the loop has no visible jump. With a wire 700 long the spacing is 100; half a
    // second in, the electrons sit at 50, 150, up to 650, all still on the wire.
    const float shift = std::fmod(static_cast<float>(step) * spacing / video_steps_per_second, spacing);
    for (int k = 0; k < video::electrons; ++k) {
        auto [x, y] = ui::point_along(at.wire, shift + static_cast<float>(k) * spacing);
        l = ui::join(std::move(l), apparatus::electron(x, y, video::electron_r));
    }
    l = ui::join(std::move(l), apparatus::voltmeter(at.meter, "1.10 V"));  // they pass through it
}

Look video_look(const HouseAdsView& v) {
    const content::HouseFact& f = house_facts()[static_cast<size_t>(v.fact)];
    Look l = ui::join(ui::background(0), ui::card(video::card));
    bool done = v.seconds_left == 0;
    l.items.push_back(line_of_text(
        video::kicker,
        done ? content::texts::house_ads().video.done : content::texts::house_ads().video.watching, 26, 600,
        palette::ink_soft));
    add_cell(l, v.step);
    l.items.push_back(line_of_text(video::title, f.title, 36, 700, palette::ink, art::Align::Center));
    l.items.push_back(ui::text_item(video::body, std::string(f.text), 28, 400, palette::ink));
    // The close control takes the ring's place, so the countdown art below is left out.
    if (done) {
        add_close_controls(l, video::ring_x, video::ring_y, 32, video::button);
        return l;
    }
    const float total = video_countdown_s * video_steps_per_second;
    l.items.push_back(ui::ring(video::ring_x, video::ring_y, video::ring_r, video::ring_r,
                               palette::card_shade, video::ring_width));
    // The arc shrinks from the full circle at step 0 towards nothing at the last step.
    l.items.push_back(ui::arc(video::ring_x, video::ring_y, video::ring_r,
                              1 - static_cast<float>(v.step) / total, ui::accent_face(0), video::ring_width));
    l.items.push_back(line_of_text({video::ring_x - 28, video::ring_y - 22, 56, 44},
                                   std::to_string(v.seconds_left), 30, 700, palette::ink,
                                   art::Align::Center));
    return l;
}

}  // namespace

// A card takes the whole screen, so the banner is drawn only when no card is up.
Look house_ads_look(const HouseAdsView& v) {
    switch (v.card) {
        case Card::Interstitial: return interstitial_look(v);
        case Card::Video: return video_look(v);
        case Card::None: break;
    }
    return v.banner ? banner_look(v) : Look{};
}

// Lists the areas to repaint for a card that is still up. The list is also empty when the card has
// just gone, so empty does not mean that the screen is current.
std::vector<Rect> house_card_changes(const HouseAdsView& drawn, const HouseAdsView& now) {
    if (now.card == Card::None || drawn == now) return {};
    if (drawn.card != now.card || drawn.fact != now.fact ||
        (drawn.seconds_left == 0) != (now.seconds_left == 0))
        return {full_screen};
    // The views can still differ here in the banner or its tip, which a card does not show.
    if (drawn.seconds_left == now.seconds_left && drawn.step == now.step) return {};
    if (now.card == Card::Interstitial) return {interstitial::bottom};
    return {video::ring, video::animation()};
}

// With no banner in either view, leftover differences in tip or box do not count as a change.
bool house_banner_changed(const HouseAdsView& drawn, const HouseAdsView& now) {
    if (drawn.banner != now.banner) return true;
    if (!now.banner) return false;
    const Rect &a = drawn.banner_box, &b = now.banner_box;
    return drawn.tip != now.tip || a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h;
}

}  // namespace rq
