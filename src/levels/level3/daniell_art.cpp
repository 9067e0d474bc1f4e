/*
 * Draws everything seen of a Daniell cell experiment: each piece as it waits in the tray and as it
 * stands in the cell, the cards and text around them, and looping clips of moving ions and
 * electrons. The drawings are stateless functions that build a look from fixed rectangles. The
 * positions in `cell` are shared by the standing pieces and the clips, so moving a beaker, plate
 * or lead moves its particles too. For a clip, a list of start and end points becomes one look per
 * frame, and `loop_clip` turns those looks into a clip that stays blank until played.
 */
#include "levels/level3/daniell_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "content/content.h"
#include "levels/level3/level3.h"
#include "ui/apparatus.h"
#include "ui/shapes.h"

namespace rq::level3::daniell {

namespace {

using apparatus::Point;
using art::Color;
using art::Item;
namespace palette = ui::palette;
using ui::decor;

// The cell's pieces where the bench puts them.
namespace cell {
// The cell is a mirror image about x = 415: left and right edges add up to 830 for the beakers
// (160 + 670), the plates (196 + 634), the bridge (318 + 512) and the meter (340 + 490). Shifting
// one piece sideways means shifting its counterpart.
constexpr Rect zinc_beaker{160, 340, 210, 220};
constexpr Rect copper_beaker{460, 340, 210, 220};
constexpr Rect zinc{196, 250, 32, 262};
constexpr Rect copper{602, 250, 32, 262};
// Spans x 318 to 512, so the left leg falls inside the zinc beaker, which ends at 370, and the
// right leg inside the copper one, which starts at 460. Its bottom at 470 lies below the liquid
// surface, about 402 at the default level of 0.72.
constexpr Rect bridge{318, 290, 194, 180};  // its legs dip into the two solutions
constexpr Rect meter{340, 120, 150, 82};    // clear of the no-connection strip and its shadow
// Half the meter's height down, 120 + 82 / 2, so both leads meet it at the middle of its sides.
constexpr float wire_y = 161;
// Both leads are listed in the direction zinc to copper: this one ends at the meter and the next
// one starts there. `wire_in_cell` takes the meter ends with back() and front(), and
// `electrons_on_wire` joins the two lists as they are, so reversing either breaks both.
const std::vector<Point> zinc_lead{{zinc.cx(), zinc.y}, {zinc.cx(), wire_y}, {meter.x, wire_y}};
const std::vector<Point> copper_lead{
    {meter.x + meter.w, wire_y}, {copper.cx(), wire_y}, {copper.cx(), copper.y}};
constexpr float legend_y = 600;
}  // namespace cell

// What the pieces are called where they stand in the cell.
const content::texts::DaniellCell::InCell& names() {
    return content::texts::daniell_cell().in_cell;
}

// A piece's drawing in the tray stands in the lifted box, about its middle.
constexpr float tray_cx = lifted.x + lifted.w / 2, tray_top = lifted.y;

using ui::add;
using ui::faded;

using ui::line_label;

// The minus stroke is always drawn; a positive ion gets a second, upright stroke that turns it
// into a plus. The sign comes from `positive` alone, so the caller must pair it with the right
// colour.
Look ion(float cx, float cy, Color fill, bool positive, float alpha) {
    const float r = 9;
    Look l;
    add(l, ui::ellipse_item({cx - r, cy - r, 2 * r, 2 * r}, art::Paint::solid(fill),
                            art::Paint::solid(palette::card), 1.5f));
    Item mark;
    mark.kind = Item::Kind::Path;
    mark.path = {{art::PathOp::Kind::Move, cx - 4.5f, cy}, {art::PathOp::Kind::Line, cx + 4.5f, cy}};
    if (positive) {
        mark.path.push_back({art::PathOp::Kind::Move, cx, cy - 4.5f});
        mark.path.push_back({art::PathOp::Kind::Line, cx, cy + 4.5f});
    }
    mark.stroke = art::Paint::solid(palette::card);
    mark.stroke_width = 2;
    add(l, mark);
    return faded(l, alpha);
}

// A clip that rests at frame 1 with nothing to show and, once played, loops `looks` (frames 2 on).
ClipDefPtr loop_clip(std::string kind, const std::vector<Look>& looks) {
    // One more than the looks, because frame 1 is the blank rest frame: 72 looks fill frames 2 to
    // 73. `looks` must hold at least one entry, or there is no frame 2 to loop to.
    const int last = static_cast<int>(looks.size()) + 1;
    ClipBuilder b(std::move(kind), last);
    b.rests().transparent();
    for (int f = 2; f <= last; ++f) b.look(f, f, decor(looks[static_cast<size_t>(f - 2)]));
    // Jumps back to 2, not 1, so the blank rest frame doesn't flicker once per round.
    b.on(last, [](Clip& c) { c.go_to_and_play(2); });
    return b.build();
}

// One particle's straight path, given as the centre of its ball at the start and at the end.
struct Drift {
    Point from, to;
    Color colour;
    bool positive;
};

// `count` frames of particles moving along their drifts, each a share of the loop behind the
// last, fading in and out at the ends.
std::vector<Look> drifting(const std::vector<Drift>& drifts, int count) {
    std::vector<Look> looks;
    for (int f = 0; f < count; ++f) {
        Look l;
        for (size_t i = 0; i < drifts.size(); ++i) {
            const Drift& d = drifts[i];
            // Progress along the path, wrapped into 0 up to but not including 1. With 72 frames
            // and 4 drifts, drift 1 at frame 60 gives 0.833 + 0.25 = 1.083, which wraps to 0.083.
            // As 1 is never reached, the last frame runs on into the first without a repeated
            // position.
            float t = std::fmod(static_cast<float>(f) / static_cast<float>(count) +
                                    static_cast<float>(i) / static_cast<float>(drifts.size()),
                                1.f);
            // Fades over the first and last tenth of the way: 0.05 gives half strength, anything
            // from 0.1 to 0.9 gives full. The leap from the end back to the start thus happens
            // while the particle is invisible.
            const float alpha = std::clamp(std::min(t, 1 - t) * 10, 0.f, 1.f);
            add(l, ion(d.from.first + (d.to.first - d.from.first) * t,
                       d.from.second + (d.to.second - d.from.second) * t, d.colour, d.positive, alpha));
        }
        looks.push_back(l);
    }
    return looks;
}

// The loop lengths are in frames, and the times given hold at 24 frames a second.
constexpr int ion_loop = 72;       // three seconds for an ion to cross
constexpr int electron_loop = 96;  // four seconds round the wire
constexpr int electrons = 8;
constexpr int stir_loop = 24;  // a second for the bridge's ions to sway and back

}  // namespace

// Two decimals are always shown, so 1.1 reads "1.10 V" and 0 reads "0.00 V". Text beyond 15
// characters would be cut off, not overrun the buffer.
std::string volts(float v) {
    char s[16];
    std::snprintf(s, sizeof s, "%.2f V", static_cast<double>(v));
    return s;
}

// [SECTION] The pieces

Look znso4_in_tray() {
    return apparatus::beaker({tray_cx - 62, tray_top + 10, 124, 140}, apparatus::liquid::zinc_sulphate);
}

Look zinc_in_tray() {
    return apparatus::plate({tray_cx - 14, tray_top, 28, lifted.h}, palette::zinc);
}

Look cuso4_in_tray() {
    return apparatus::beaker({tray_cx - 62, tray_top + 10, 124, 140}, apparatus::liquid::copper_sulphate);
}

Look copper_in_tray() {
    return apparatus::plate({tray_cx - 14, tray_top, 28, lifted.h}, palette::copper);
}

Look bridge_in_tray() {
    // The bridge (18 to 142), the beakers (10 to 150) and the voltmeter (31 to 129) are all
    // centred 80 px below `tray_top`, so a change of height needs a matching change of offset.
    return apparatus::salt_bridge({lifted.x, tray_top + 18, lifted.w, 124});
}

// A coil of wire with a clip at each end.
Look wire_in_tray() {
    const float cx = tray_cx, top = tray_top;
    Look drawing;
    Item coil;
    coil.kind = Item::Kind::Path;
    coil.path.push_back({art::PathOp::Kind::Move, cx - 70, top + 116});
    // Three full turns of 16 short segments each. The sideways swing outpaces the steady advance
    // of 92 px, so the line doubles back on itself and reads as loops. It begins and ends at the
    // top of a turn, at cx - 46 and cx + 46, from where straight strokes run to the clips.
    for (int i = 0; i <= 48; ++i) {
        const float t = static_cast<float>(i) / 48.f, a = t * 6.f * std::numbers::pi_v<float>;
        coil.path.push_back(
            {art::PathOp::Kind::Line, cx - 46 + 92 * t + 18 * std::sin(a), top + 80 - 40 * std::cos(a)});
    }
    coil.path.push_back({art::PathOp::Kind::Line, cx + 70, top + 116});
    coil.stroke = art::Paint::solid(palette::ink);
    coil.stroke_width = 3;
    add(drawing, coil);
    for (float x : {cx - 70, cx + 70})
        add(drawing, ui::rect_item({x - 8, top + 110, 16, 16}, palette::wrong, 3));
    return drawing;
}

Look voltmeter_in_tray() {
    return apparatus::voltmeter({lifted.x, tray_top + 31, lifted.w, 98}, volts(0));
}

// The unnamed float gives the standing pieces one signature; only `voltmeter_in_cell` makes use of
// the value.
Look znso4_in_cell(float) {
    Look l = apparatus::beaker(cell::zinc_beaker, apparatus::liquid::zinc_sulphate);
    // The label sits in the gap between the plate's lower end at 512 and the beaker's bottom at
    // 560.
    add(l, line_label({cell::zinc_beaker.x, 518, cell::zinc_beaker.w, 36}, names().zinc_sulphate));
    return l;
}

Look cuso4_in_cell(float) {
    Look l = apparatus::beaker(cell::copper_beaker, apparatus::liquid::copper_sulphate);
    add(l, line_label({cell::copper_beaker.x, 518, cell::copper_beaker.w, 36}, names().copper_sulphate));
    return l;
}

Look zinc_in_cell(float) {
    Look l = apparatus::plate(cell::zinc, palette::zinc);
    // Placed to the right of the plate because the lead rises from its top at x = 212. The copper
    // label mirrors it to the left, where 116 is the label's width of 112 plus the same gap of 4.
    add(l, line_label({cell::zinc.x + cell::zinc.w + 4, 206, 112, 34}, names().zinc, 24, 700,
                      palette::ink_soft, art::Align::Left));
    return l;
}

Look copper_in_cell(float) {
    Look l = apparatus::plate(cell::copper, palette::copper);
    add(l, line_label({cell::copper.x - 116, 206, 112, 34}, names().copper, 24, 700, palette::copper_ink,
                      art::Align::Right));
    return l;
}

Look bridge_in_cell(float) {
    Look l = apparatus::salt_bridge(cell::bridge);
    // Wider than the bridge: its name and formula on one line at reading size.
    add(l, line_label({cell::bridge.x - 40, cell::bridge.y - 38, cell::bridge.w + 80, 34}, names().bridge));
    return l;
}

// The clips at the ends of the leads, open until the voltmeter closes the circuit.
Look wire_in_cell(float) {
    Look l;
    add(l, apparatus::wire(cell::zinc_lead));
    add(l, apparatus::wire(cell::copper_lead));
    for (Point p : {cell::zinc_lead.back(), cell::copper_lead.front()})
        add(l, ui::rect_item({p.first - 7, p.second - 7, 14, 14}, palette::wrong, 3));
    return l;
}

// `settled` scales the reading: 0 shows "0.00 V" and 1 the full cell voltage. It isn't clamped
// here, so the caller keeps it in that range.
Look voltmeter_in_cell(float settled) {
    return apparatus::voltmeter(cell::meter, volts(cell_volts * settled));
}

Look tray_card(const std::string& title, const std::string& formula) {
    Look l = ui::card(tray);
    Item ring = ui::rect_item(tray, palette::card, 24);
    ring.fill = art::Paint::none();
    ring.stroke = art::Paint::solid(ui::accent(level));
    ring.stroke_width = 4;
    add(l, ring);
    // Where the piece waits, a shade that shows when it is lifted.
    add(l, ui::rect_item(lifted, palette::card_shade, 16));
    add(l, line_label({tray.x + 12, tray.y + 190, tray.w - 24, 36}, title, 26));
    add(l, line_label({tray.x + 12, tray.y + 226, tray.w - 24, 34}, formula, 24, 400, palette::ink_soft));
    return decor(l);
}

Look in_tray(const Look& drawing) {
    // The whole box takes the pointer, so a thin plate is as easy to pick up as a beaker.
    Item pad = ui::rect_item(lifted, palette::clear);
    // Only the drawing goes through `decor`; the pad has to stay outside it to remain the part
    // that takes the pointer.
    pad.fill = art::Paint::none();
    Look l{{pad}};
    add(l, decor(drawing));
    return l;
}

Look ghost(const Look& in_cell) {
    return decor(faded(in_cell, 0.22f));
}

// [SECTION] The cards and the bench

Look bench_card() {
    return decor(ui::card(bench));
}

// The heading lines take up the top 96 px and the body starts at 104, leaving 14 px free at the
// bottom. A card must therefore be well over 118 px high to have room for a body.
Look text_card(Rect card, const std::string& over, const std::string& title, const std::string& body) {
    Look l = ui::card(card);
    add(l, line_label({card.x + 28, card.y + 20, card.w - 56, 34}, over, 24, 700, ui::accent_face(level),
                      art::Align::Left));
    add(l, line_label({card.x + 28, card.y + 54, card.w - 56, 42}, title, 30, 700, palette::ink,
                      art::Align::Left));
    Item text = ui::text_item({card.x + 28, card.y + 104, card.w - 56, card.h - 118}, body, 24, 400,
                              palette::ink_soft, art::Align::Left);
    text.style.middle = false;
    add(l, text);
    return decor(l);
}

Look legend() {
    // When `electron` is set, the ball comes from `apparatus::electron`, and `colour` and
    // `positive` are not read.
    struct Entry {
        std::string_view text;
        Color colour;
        bool positive, electron;
    };
    const auto& says = content::texts::daniell_cell().legend;
    const Entry entries[] = {{says.electron, palette::sulphate, false, true},
                             {says.zinc_ion, palette::zinc_ion, true, false},
                             {says.copper_ion, palette::copper_ion, true, false},
                             {says.potassium_ion, palette::potassium_ion, true, false},
                             {says.nitrate_ion, palette::nitrate_ion, false, false}};
    Look l;
    float x = bench.x + 34;
    for (const Entry& e : entries) {
        add(l, e.electron ? apparatus::electron(x, cell::legend_y + 16, 9)
                          : ion(x, cell::legend_y + 16, e.colour, e.positive, 1));
        add(l, line_label({x + 16, cell::legend_y, 84, 32}, e.text, 24, 700, palette::ink, art::Align::Left));
        x += 108;
    }
    return decor(l);
}

// `index` counts from 0 at the top of the panel. A stage fills 142 px down to the end of its
// caption, and stages are 144 apart, so a taller caption would run into the next one: index 2
// starts 306 px below the panel's top.
Look result_stage(int index, const std::string& title, const std::string& equation,
                  const std::string& caption, float alpha) {
    // Each stage's caption has room for two lines at reading size.
    const float y = panel.y + 18 + static_cast<float>(index) * 144;
    Look l = ui::star(panel.x + 34, y + 17, 15, true);
    add(l, line_label({panel.x + 58, y, panel.w - 78, 34}, title, 24, 700, ui::accent_face(level),
                      art::Align::Left));
    add(l, line_label({panel.x + 24, y + 36, panel.w - 48, 40}, equation, 28, 700, palette::ink,
                      art::Align::Left));
    Item text = ui::text_item({panel.x + 24, y + 76, panel.w - 48, 66}, caption, 24, 400, palette::ink_soft,
                              art::Align::Left);
    text.style.middle = false;
    add(l, text);
    return faded(decor(l), alpha);
}

// [SECTION] Animated parts

ClipDefPtr zinc_side_ions() {
    // Zinc ions start 10 px off the plate's right face and move away from it, as the metal
    // dissolves, while nitrate comes out of the bridge's left leg to balance their charge. List
    // order sets the timing, each drift running a quarter loop ahead of the one before.
    const float x = cell::zinc.x + cell::zinc.w + 10;
    return loop_clip(
        "znso42",
        drifting({{{x, 430}, {x + 70, 446}, palette::zinc_ion, true},
                  {{cell::bridge.x + 10, 470}, {cell::bridge.x - 40, 500}, palette::nitrate_ion, false},
                  {{x, 480}, {x + 74, 470}, palette::zinc_ion, true},
                  {{x, 455}, {x + 66, 490}, palette::zinc_ion, true}},
                 ion_loop));
}

ClipDefPtr copper_side_ions() {
    // Here the copper ions end at the plate's left face, where they are deposited, and potassium
    // leaves the bridge's right leg to replace their charge.
    const float x = cell::copper.x - 10;
    return loop_clip("cuso42", drifting({{{x - 72, 440}, {x, 432}, palette::copper_ion, true},
                                         {{cell::bridge.x + cell::bridge.w - 10, 470},
                                          {cell::bridge.x + cell::bridge.w + 40, 500},
                                          palette::potassium_ion,
                                          true},
                                         {{x - 70, 486}, {x, 476}, palette::copper_ion, true},
                                         {{x - 66, 460}, {x, 456}, palette::copper_ion, true}},
                                        ion_loop));
}

// Through the voltmeter, which is drawn over them.
ClipDefPtr electrons_on_wire() {
    std::vector<Point> way = cell::zinc_lead;
    // Joining the lists adds a straight stretch from (340, 161) to (490, 161) across the meter.
    // The whole way is 217 + 150 + 217 = 584 px, so eight electrons travel 73 px apart, from zinc
    // to copper.
    way.insert(way.end(), cell::copper_lead.begin(), cell::copper_lead.end());
    const float length = ui::path_length(way);
    std::vector<Look> looks;
    for (int f = 0; f < electron_loop; ++f) {
        Look l;
        for (int e = 0; e < electrons; ++e) {
            const float t =
                std::fmod(static_cast<float>(f) / electron_loop + static_cast<float>(e) / electrons, 1.f);
            auto [x, y] = ui::point_along(way, t * length);
            add(l, apparatus::electron(x, y, 8));
        }
        looks.push_back(l);
    }
    return loop_clip("wire2", looks);
}

ClipDefPtr bridge_ions() {
    const float y = cell::bridge.y + 11, x0 = cell::bridge.x + 50, x1 = cell::bridge.x + cell::bridge.w - 50;
    std::vector<Drift> sway;
    for (int i = 0; i < 4; ++i) {
        // Four ions spread evenly from x = 368 to 462 along the top of the bridge, about 31 px
        // apart and alternating between potassium and nitrate. `k` picks both colour and sign,
        // which keeps the two in step.
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / 3.f;
        const bool k = i % 2 == 0;
        sway.push_back({{x - 6, y}, {x + 6, y}, k ? palette::potassium_ion : palette::nitrate_ion, k});
    }
    std::vector<Look> looks = drifting(sway, stir_loop);
    // The ions stay in the gel: drawn without the fades at the ends of a drift.
    for (Look& l : looks)
        for (Item& it : l.items) it.alpha = 1;
    return loop_clip("bridg2", looks);
}

}  // namespace rq::level3::daniell
