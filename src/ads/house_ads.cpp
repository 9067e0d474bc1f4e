#include "ads/house_ads.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/scene.h"
#include "game/settings.h"
#include "ui/ui.h"

namespace rq {

using Card = HouseAdsView::Card;
using art::Item;
using art::Look;
using art::Rect;
namespace palette = ui::palette;

// Equations and values keep together on one line: their spaces are no-break spaces (U+00A0).
const std::vector<HouseFact>& house_facts() {
    static const std::vector<HouseFact> facts = {
        {"Zn", "Zinc is oxidised",
         "In a Daniell cell zinc is oxidised: Zn\u00A0→\u00A0Zn²⁺\u00A0+\u00A02e⁻. "
         "The zinc electrode is the anode.",
         true},
        {"H₂", "The reference electrode",
         "The standard hydrogen electrode is 0.00 V by definition. "
         "Every other standard electrode potential is measured against it."},
        {"e⁻", "Electrons in the wire",
         "Electrons flow from anode to cathode through the wire: "
         "from the zinc to the copper in a Daniell cell.",
         true},
        {"H₂O", "Splitting water",
         "In the electrolysis of water, hydrogen forms at the cathode and oxygen at the anode: "
         "two volumes of hydrogen for each volume of oxygen."},
        {"Cu", "Copper ions are reduced",
         "At the copper cathode copper ions take up electrons, Cu²⁺\u00A0+\u00A02e⁻\u00A0→\u00A0Cu, "
         "and copper metal is deposited.",
         true},
        {"Fe", "Rusting is redox",
         "When iron rusts, iron is oxidised and oxygen is reduced. "
         "A zinc coating protects iron because the zinc is oxidised first."},
        {"K⁺", "The salt bridge",
         "The salt bridge lets ions move between the two half-cells, "
         "keeping each solution electrically neutral so the current can flow.",
         true},
        {"e⁻", "OIL RIG",
         "Oxidation Is Loss of electrons, Reduction Is Gain. Every redox reaction does both at once."},
        {"V", "1.10 volts",
         "A Daniell cell gives 1.10 V under standard conditions: "
         "E°cell\u00A0=\u00A0E°cathode\u00A0–\u00A0E°anode = 0.34\u00A0V\u00A0–\u00A0(–0.76\u00A0V).",
         true},
        {"Zn", "The dry cell",
         "In a zinc–carbon dry cell the zinc case is the anode. A fresh cell gives about 1.5 V."},
        {"Li", "The strongest reducer",
         "Lithium's standard electrode potential, –3.04 V, is the most negative of any metal: "
         "lithium gives up its electron most readily."},
    };
    return facts;
}

const std::vector<HouseTip>& house_tips() {
    static const std::vector<HouseTip> tips = {
        {"e⁻", "Oxidation: loss of electrons"},   {"e⁻", "Reduction: gain of electrons"},
        {"Zn", "Daniell cell: zinc is oxidised"}, {"Cu", "Copper plates the cathode"},
        {"H₂", "SHE: 0.00 V by definition"},      {"RQ", "Enjoying Redox Quest? Rate us"},
    };
    return tips;
}

// [SECTION] The service

HouseAds::Clock HouseAds::steady_clock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

std::chrono::milliseconds HouseAds::default_interval() {
    return std::chrono::seconds(settings::interstitial_interval_s);
}

HouseAds::HouseAds(Clock clock, std::chrono::milliseconds interstitial_interval, bool shows)
    : m_clock(std::move(clock)),
      m_interval(interstitial_interval),
      m_shows(shows),
      m_last_interstitial(now()) {}

void HouseAds::show_banner(const std::string&, int width, int height, Corner corner) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    Rect box{right ? settings::design_width - w : 0, bottom ? settings::design_height - h : 0, w, h};
    bool same = m_banner && box.x == m_banner_box.x && box.y == m_banner_box.y && box.w == m_banner_box.w &&
                box.h == m_banner_box.h;
    if (same) return;
    m_banner = true;
    m_banner_box = box;
    m_banner_since = now();
}

void HouseAds::cache_interstitial(const std::string&) {
    m_interstitial_cached = true;
}

bool HouseAds::interstitial_ready() {
    ms t = now();
    return m_interstitial_cached && t - m_last_interstitial >= m_interval && card_at(t) == Card::None;
}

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
    std::vector<int> cell;
    for (size_t i = 0; i < house_facts().size(); ++i)
        if (house_facts()[i].cell) cell.push_back(static_cast<int>(i));
    open(Card::Video, cell[static_cast<size_t>(m_next_cell_fact)]);
    m_next_cell_fact = (m_next_cell_fact + 1) % static_cast<int>(cell.size());
}

void HouseAds::open(Card card, int fact) {
    m_card = card;
    m_card_since = now();
    m_card_fact = fact;
}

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
        v.tip = static_cast<int>((t - m_banner_since) / ms(banner_tip_ms) %
                                 static_cast<long>(house_tips().size()));
    }
    v.card = card_at(t);
    if (v.card == Card::None) return v;
    v.fact = m_card_fact;
    long elapsed = static_cast<long>((t - m_card_since).count());
    long closes_at = v.card == Card::Interstitial ? interstitial_min_ms : video_countdown_s * 1000L;
    v.seconds_left = static_cast<int>(std::max(0L, (closes_at - elapsed + 999) / 1000));
    if (v.card == Card::Video)
        v.step = static_cast<int>(std::min(elapsed, closes_at) * video_steps_per_second / 1000);
    return v;
}

bool HouseAds::press() {
    if (!covering()) return false;
    m_pressed = true;
    return true;
}

bool HouseAds::release() {
    if (!m_pressed) return false;
    m_pressed = false;
    HouseAdsView v = view();
    if (v.card != Card::None && v.seconds_left == 0) m_card = Card::None;
    return true;
}

// [SECTION] The art

namespace {

constexpr Rect full_screen{0, 0, settings::design_width, settings::design_height};

namespace interstitial {
constexpr Rect card{140, 90, 1000, 540};
constexpr Rect tile{200, 150, 150, 150};
constexpr Rect kicker{380, 156, 640, 40};
constexpr Rect title{380, 198, 660, 64};
constexpr Rect body{200, 330, 880, 180};
constexpr Rect bottom{300, 524, 680, 96};  // the wait, then the continue control
constexpr Rect button{490, 536, 300, 72};
constexpr float close_x = 1088, close_y = 142, close_r = 32;
}  // namespace interstitial

namespace video {
constexpr Rect card{140, 50, 1000, 620};
constexpr Rect kicker{190, 72, 760, 44};
constexpr float ring_x = 1070, ring_y = 112, ring_r = 36, ring_width = 8;
constexpr Rect ring{1024, 66, 92, 92};        // the countdown ring, later the close control
constexpr Rect animation{398, 126, 504, 90};  // where the electrons move
constexpr Rect title{190, 426, 920, 52};
constexpr Rect body{190, 480, 920, 100};
constexpr Rect button{490, 592, 300, 64};
// The cell.
constexpr float wire_y = 150, zinc_x = 422, copper_x = 878, bar_top = 200;
constexpr int electrons = 7;
}  // namespace video

Item shape(Item::Kind kind, Rect box, art::Paint fill, art::Paint stroke = {}, float stroke_width = 0,
           float radius = 0) {
    Item it;
    it.kind = kind;
    it.box = box;
    it.fill = std::move(fill);
    it.stroke = std::move(stroke);
    it.stroke_width = stroke_width;
    it.radius = radius;
    return it;
}

Item polyline(std::vector<std::pair<float, float>> points, art::Color color, float width) {
    Item it;
    it.kind = Item::Kind::Path;
    for (size_t i = 0; i < points.size(); ++i)
        it.path.push_back(
            {i ? art::PathOp::Kind::Line : art::PathOp::Kind::Move, points[i].first, points[i].second});
    it.stroke = art::Paint::solid(color);
    it.stroke_width = width;
    return it;
}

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

int fact_level(int fact) {
    return fact % 5 + 1;
}

Look banner_look(const HouseAdsView& v) {
    const Rect& b = v.banner_box;
    const HouseTip& tip = house_tips()[static_cast<size_t>(v.tip) % house_tips().size()];
    float pad = b.h * 0.1f;
    Rect face{b.x + pad, b.y + pad, b.w - 2 * pad, b.h - 2 * pad};
    Look l;
    l.items.push_back(shape(Item::Kind::RoundRect, face, art::Paint::solid(art::Color::hex(0x0A2A38, 0.92f)),
                            art::Paint::solid(art::Color::hex(0xFFFFFF, 0.25f)), 1.5f, face.h * 0.3f));
    Rect tile{face.x + pad, face.y + pad * 0.8f, face.h * 1.3f, face.h - pad * 1.6f};
    add_tile(l, tile, tip.symbol, v.tip % 5 + 1, face.h * 0.42f);
    float text_x = tile.x + tile.w + pad * 1.2f;
    l.items.push_back(line_of_text({text_x, face.y, face.x + face.w - pad - text_x, face.h}, tip.text,
                                   face.h * 0.44f, 600, palette::on_dark));
    return l;
}

// The close control at a place, and the continue control below: both say a tap goes on.
void add_close_controls(Look& l, float cx, float cy, float r, Rect button) {
    l = ui::join(std::move(l),
                 ui::round_button(ui::Icon::Close, cx, cy, r, palette::card_shade, palette::ink));
    l = ui::join(std::move(l), ui::button(button, "Tap to continue"));
}

Look interstitial_look(const HouseAdsView& v) {
    namespace at = interstitial;
    const HouseFact& f = house_facts()[static_cast<size_t>(v.fact)];
    Look l = ui::join(ui::background(0), ui::card(at::card));
    add_tile(l, at::tile, f.symbol, fact_level(v.fact), 56);
    l.items.push_back(line_of_text(at::kicker, "Did you know?", 26, 600, palette::ink_soft));
    l.items.push_back(line_of_text(at::title, f.title, 42, 700, palette::ink));
    l.items.push_back(ui::text_item(at::body, std::string(f.text), 32, 400, palette::ink, art::Align::Left));
    if (v.seconds_left > 0)
        l.items.push_back(line_of_text(at::bottom,
                                       "You can go on in " + std::to_string(v.seconds_left) + " s", 26, 400,
                                       palette::ink_soft, art::Align::Center));
    else
        add_close_controls(l, at::close_x, at::close_y, at::close_r, at::button);
    return l;
}

// A circle's arc from the top, clockwise, over `share` of the turn.
Item arc(float cx, float cy, float r, float share, art::Color color, float width) {
    std::vector<std::pair<float, float>> points;
    constexpr int segments = 72;
    int n = std::max(1, static_cast<int>(std::ceil(segments * share)));
    for (int i = 0; i <= n; ++i) {
        double a = -M_PI / 2 + 2 * M_PI * share * i / n;
        points.emplace_back(cx + r * static_cast<float>(std::cos(a)),
                            cy + r * static_cast<float>(std::sin(a)));
    }
    return polyline(std::move(points), color, width);
}

// A Daniell cell at work: electrons run along the wire from the zinc anode to the copper cathode;
// `step` moves them on.
void add_cell(Look& l, int step) {
    namespace at = video;
    const art::Color glass = palette::ink_soft, label = palette::ink;
    // Beakers with their solutions: zinc sulphate is colourless, copper sulphate blue.
    for (float x : {330.f, 750.f}) {
        bool copper = x > 600;
        art::Color solution = copper ? palette::sulphate.with_alpha(0.5f) : art::Color::hex(0xD5E6EC);
        l.items.push_back(shape(Item::Kind::Rect, {x + 3, 278, 214, 99}, art::Paint::solid(solution)));
        l.items.push_back(polyline({{x, 250}, {x, 380}, {x + 220, 380}, {x + 220, 250}}, glass, 4));
        // Beside the electrode, under the bridge's end.
        l.items.push_back(line_of_text({copper ? x + 5 : x + 115, 326, 100, 40}, copper ? "CuSO₄" : "ZnSO₄",
                                       22, 600, label, art::Align::Center));
    }
    // The salt bridge between them.
    l.items.push_back(
        polyline({{500, 300}, {500, 235}, {800, 235}, {800, 300}}, art::Color::hex(0xE3D3A8), 16));
    l.items.push_back(
        line_of_text({560, 242, 180, 30}, "salt bridge", 20, 400, palette::ink_soft, art::Align::Center));
    // The electrodes.
    l.items.push_back(shape(Item::Kind::RoundRect, {at::zinc_x - 17, at::bar_top, 34, 160},
                            art::Paint::solid(palette::zinc), art::Paint::solid(art::Color::hex(0x6E7B86)), 2,
                            4));
    l.items.push_back(shape(Item::Kind::RoundRect, {at::copper_x - 17, at::bar_top, 34, 160},
                            art::Paint::solid(palette::copper), art::Paint::solid(art::Color::hex(0x7E4A1E)),
                            2, 4));
    l.items.push_back(line_of_text({300, 386, 260, 32}, "Zn anode (–)", 24, 700, label, art::Align::Center));
    l.items.push_back(
        line_of_text({740, 386, 260, 32}, "Cu cathode (+)", 24, 700, label, art::Align::Center));
    // The wire, and the electrons on it.
    std::vector<std::pair<float, float>> wire = {{at::zinc_x, at::bar_top},
                                                 {at::zinc_x, at::wire_y},
                                                 {at::copper_x, at::wire_y},
                                                 {at::copper_x, at::bar_top}};
    l.items.push_back(polyline(wire, label, 4));
    float length = 2 * (at::bar_top - at::wire_y) + (at::copper_x - at::zinc_x);
    float spacing = length / at::electrons;
    float shift = std::fmod(step * spacing / video_steps_per_second, spacing);
    for (int k = 0; k < at::electrons; ++k) {
        float s = shift + k * spacing, x = 0, y = 0;
        float up = at::bar_top - at::wire_y, across = at::copper_x - at::zinc_x;
        if (s < up)
            x = at::zinc_x, y = at::bar_top - s;
        else if (s < up + across)
            x = at::zinc_x + (s - up), y = at::wire_y;
        else
            x = at::copper_x, y = at::wire_y + (s - up - across);
        l.items.push_back(shape(Item::Kind::Ellipse, {x - 8, y - 8, 16, 16}, art::Paint::solid(palette::gold),
                                art::Paint::solid(art::Color::hex(0x9A6A00)), 2));
    }
    l.items.push_back(line_of_text({452, 112, 110, 30}, "e⁻ →", 24, 700, label, art::Align::Center));
    // The voltmeter.
    l.items.push_back(shape(Item::Kind::RoundRect, {590, 126, 120, 48}, art::Paint::solid(palette::card),
                            art::Paint::solid(label), 3, 10));
    l.items.push_back(line_of_text({596, 128, 108, 44}, "1.10 V", 26, 700, label, art::Align::Center));
}

Look video_look(const HouseAdsView& v) {
    namespace at = video;
    const HouseFact& f = house_facts()[static_cast<size_t>(v.fact)];
    Look l = ui::join(ui::background(0), ui::card(at::card));
    bool done = v.seconds_left == 0;
    l.items.push_back(line_of_text(
        at::kicker, done ? "Thanks for watching! Your lives are on their way." : "Watch to refill your lives",
        26, 600, palette::ink_soft));
    add_cell(l, v.step);
    l.items.push_back(line_of_text(at::title, f.title, 36, 700, palette::ink, art::Align::Center));
    l.items.push_back(ui::text_item(at::body, std::string(f.text), 28, 400, palette::ink));
    if (done) {
        add_close_controls(l, at::ring_x, at::ring_y, 32, at::button);
        return l;
    }
    float total = video_countdown_s * video_steps_per_second;
    l.items.push_back(
        shape(Item::Kind::Ellipse,
              {at::ring_x - at::ring_r, at::ring_y - at::ring_r, 2 * at::ring_r, 2 * at::ring_r},
              art::Paint::none(), art::Paint::solid(palette::card_shade), at::ring_width));
    l.items.push_back(
        arc(at::ring_x, at::ring_y, at::ring_r, 1 - v.step / total, ui::accent_face(0), at::ring_width));
    l.items.push_back(line_of_text({at::ring_x - 28, at::ring_y - 22, 56, 44}, std::to_string(v.seconds_left),
                                   30, 700, palette::ink, art::Align::Center));
    return l;
}

}  // namespace

Look house_ads_look(const HouseAdsView& v) {
    switch (v.card) {
        case Card::Interstitial: return interstitial_look(v);
        case Card::Video: return video_look(v);
        case Card::None: break;
    }
    return v.banner ? banner_look(v) : Look{};
}

std::vector<Rect> house_card_changes(const HouseAdsView& drawn, const HouseAdsView& now) {
    if (now.card == Card::None || drawn == now) return {};
    if (drawn.card != now.card || drawn.fact != now.fact ||
        (drawn.seconds_left == 0) != (now.seconds_left == 0))
        return {full_screen};
    if (drawn.seconds_left == now.seconds_left && drawn.step == now.step) return {};
    if (now.card == Card::Interstitial) return {interstitial::bottom};
    return {video::ring, video::animation};
}

bool house_banner_changed(const HouseAdsView& drawn, const HouseAdsView& now) {
    if (drawn.banner != now.banner) return true;
    if (!now.banner) return false;
    const Rect &a = drawn.banner_box, &b = now.banner_box;
    return drawn.tip != now.tip || a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h;
}

}  // namespace rq
