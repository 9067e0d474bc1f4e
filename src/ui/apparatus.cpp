/*
 * Turns plain rectangles into lists of vector items that picture electrochemistry apparatus, from
 * single pieces up to complete cells. Work runs in two steps: a layout function computes where the
 * pieces stand, and a drawing function takes that layout and appends the items of each piece to
 * one list. No state is kept between calls, so the same layout gives the same picture. The order
 * of the appends matters, because later items are painted over earlier ones: liquid, then what
 * stands in it, then a thin tint of the liquid again. The drawing functions read points of the
 * layout's paths by position without checking, so they need a layout filled by the matching layout
 * function.
 */
#include "ui/apparatus.h"

#include <algorithm>

#include "content/content.h"
#include "ui/ui.h"

namespace rq::apparatus {

using art::Item;
using art::Paint;
using art::PathOp;
namespace palette = ui::palette;

namespace {

using ui::add;

// The wall stroke is 2.5% of the width, held between 3 and 5: a beaker 100 wide gets 3, one 160
// wide gets 4. Both the beaker and its immersion tint take their insets from here, which keeps the
// two liquid areas aligned.
float glass_width(const Rect& beaker) {
    return std::clamp(beaker.w * 0.025f, 3.f, 5.f);
}

// The widest part of `r` no wider than `aspect` times its height, centred.
Rect fit(Rect r, float aspect) {
    // Only the width ever shrinks; height and top stay as given, and a rect that is already narrow
    // enough comes back unchanged. With aspect 2.4, a 1000 by 300 rect becomes 720 wide and its
    // left edge moves in by 140.
    if (r.w <= r.h * aspect) return r;
    float w = r.h * aspect;
    return {r.cx() - w / 2, r.y, w, r.h};
}

Item label(Rect box, std::string_view text, int weight = 700, art::Color color = palette::ink,
           art::Align align = art::Align::Center) {
    Item it = ui::text_item(box, std::string(text), 24, weight, color, align);
    it.style.wrap = false;  // one line, smaller when it must
    return it;
}

// The liquid of a beaker again, over what stands in it: plates and tubes read as dipped in.
Item immersion(const Rect& beaker, art::Color liquid, float level = 0.72f) {
    // This is the same area that beaker() fills, so `level` must be the one the beaker was drawn
    // with; otherwise the tint ends above or below the visible surface. At 45% of the liquid's own
    // alpha, the plates behind it still show.
    float g = glass_width(beaker), top = liquid_top(beaker, level);
    Item it = ui::rect_item({beaker.x + g / 2, top, beaker.w - g, beaker.y + beaker.h - top - g / 2},
                            liquid.with_alpha(liquid.a * 0.45f), std::min(8.f, beaker.w * 0.06f));
    return it;
}

}  // namespace

float liquid_top(Rect beaker, float level) {
    // y grows downwards, so level 0 is the beaker's bottom and level 1 its rim. A beaker at y 100
    // and 200 high, filled to 0.72, has its surface at 156.
    return beaker.y + beaker.h * (1 - level);
}

Look beaker(Rect r, art::Color liquid, float level) {
    // `c` is the size of the rounded bottom corners. Insets of g / 2 appear throughout because a
    // stroke spreads equally to both sides of its path, so the glass ends exactly on the edge of
    // `r`.
    const float g = glass_width(r), c = std::min(12.f, r.w * 0.08f), top = liquid_top(r, level);
    const float bottom = r.y + r.h;
    Look l;
    add(l, ui::rect_item({r.x + g / 2, top, r.w - g, bottom - top - g / 2}, liquid, c * 0.8f));
    add(l, ui::segment(r.x + g, top, r.x + r.w - g, top, glass.with_alpha(0.35f), 1.5f));  // the surface
    Item wall;
    wall.kind = Item::Kind::Path;
    // The path runs down the left side, along the bottom and up the right, and is left unclosed so
    // that no glass crosses the mouth. Each curve puts both control points on the square corner,
    // which rounds it. The wall is added after the liquid and so covers the liquid's edges.
    wall.path = {{PathOp::Kind::Move, r.x + g / 2, r.y + g / 2},
                 {PathOp::Kind::Line, r.x + g / 2, bottom - c},
                 {PathOp::Kind::Curve, r.x + g / 2, bottom - g / 2, r.x + g / 2, bottom - g / 2, r.x + c,
                  bottom - g / 2},
                 {PathOp::Kind::Line, r.x + r.w - c, bottom - g / 2},
                 {PathOp::Kind::Curve, r.x + r.w - g / 2, bottom - g / 2, r.x + r.w - g / 2, bottom - g / 2,
                  r.x + r.w - g / 2, bottom - c},
                 {PathOp::Kind::Line, r.x + r.w - g / 2, r.y + g / 2}};
    wall.stroke = Paint::solid(glass);
    wall.stroke_width = g;
    add(l, wall);
    // A highlight down the glass.
    add(l, ui::segment(r.x + g * 3, r.y + r.h * 0.18f, r.x + g * 3, r.y + r.h * 0.62f,
                       palette::on_dark.with_alpha(0.55f), g * 0.8f));
    return l;
}

Look plate(Rect r, art::Color metal) {
    // The edge is the metal's own colour at 60% brightness, so any metal passed in gets a matching
    // outline. Its alpha is fixed at 1.
    const art::Color edge{metal.r * 0.6f, metal.g * 0.6f, metal.b * 0.6f, 1};
    const float w = std::clamp(r.w * 0.1f, 1.5f, 2.5f);
    Look l;
    add(l, ui::outlined({r.x + w / 2, r.y + w / 2, r.w - w, r.h - w}, metal, edge, w,
                        std::min(3.f, r.w * 0.2f)));
    // A light streak left of the middle, kept 2 px clear of the outline at both ends. Its height
    // stays positive only while the plate is taller than 2 * w + 4, which is 9 px at the widest
    // outline.
    add(l, ui::rect_item({r.x + r.w * 0.22f, r.y + w + 2, r.w * 0.16f, r.h - 2 * w - 4},
                         palette::on_dark.with_alpha(0.3f)));
    return l;
}

Item wire(const std::vector<Point>& path, float width) {
    return ui::polyline(path, palette::ink, width);
}

Look bubbles(Rect r, int count) {
    Look l;
    // A count of zero or less skips the loop and gives an empty Look.
    const float base = std::clamp(r.w * 0.3f, 2.5f, 7.f), edge = std::max(1.f, base * 0.25f);
    for (int i = 0; i < count; ++i) {
        // The 0.5 for a single bubble avoids dividing by zero and puts it halfway up.
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;  // 0 lowest
        // The radius includes half the outline, so the position sums below keep the whole ring
        // inside `r`. For a width of 20, base is 6 and edge 1.5, so the radius grows from 4.35 at
        // the bottom to 7.35 at the top.
        float rad = base * (0.6f + 0.5f * t) + edge / 2;
        // Left, right, middle, repeating, so that neighbours in the column do not sit straight
        // above each other.
        float side = (i % 3 == 0) ? 0.25f : (i % 3 == 1) ? 0.75f : 0.5f;
        float x = r.x + rad + (r.w - 2 * rad) * side;
        float y = r.y + r.h - rad - (r.h - 2 * rad) * t;
        add(l, ui::ellipse(x, y, rad - edge / 2, rad - edge / 2,
                           Paint::solid(palette::on_dark.with_alpha(0.85f)), Paint::solid(glass), edge));
    }
    return l;
}

Look salt_bridge(Rect r) {
    // `t` is the thickness of the gel and `g` the glass on each side of it. The path below is the
    // tube's centre line, hence the inset of t / 2 + g, which brings the outer glass of the legs
    // to the edges of `r`.
    const float t = std::clamp(std::min(r.w, r.h) * 0.14f, 8.f, 18.f), g = 2;
    const float x0 = r.x + t / 2 + g, x1 = r.x + r.w - t / 2 - g;
    const float top = r.y + t / 2 + g, bottom = r.y + r.h - t / 2 - g;
    // Limiting each bend to a quarter of the span leaves at least half of the top straight, even
    // in a narrow bridge.
    const float k = std::min(t * 1.5f, (x1 - x0) / 4);  // the bends
    Item tube;
    tube.kind = Item::Kind::Path;
    tube.path = {{PathOp::Kind::Move, x0, bottom},
                 {PathOp::Kind::Line, x0, top + k},
                 {PathOp::Kind::Curve, x0, top, x0, top, x0 + k, top},
                 {PathOp::Kind::Line, x1 - k, top},
                 {PathOp::Kind::Curve, x1, top, x1, top, x1, top + k},
                 {PathOp::Kind::Line, x1, bottom}};
    // One path is stroked twice: wide in glass, then narrower in gel on top, leaving 2 px of glass
    // showing along each side. The glass must come first in the returned list or it would hide the
    // gel.
    Item edge = tube;
    edge.stroke = Paint::solid(glass);
    edge.stroke_width = t + 2 * g;
    Item gel = tube;
    gel.stroke = Paint::solid(palette::gel);  // potassium nitrate in agar
    gel.stroke_width = t;
    return {{edge, gel}};
}

Look voltmeter(Rect r, const std::string& reading) {
    const float edge = std::clamp(r.h * 0.07f, 2.f, 3.f), inset = r.h * 0.14f;
    Look l;
    add(l, ui::outlined({r.x + edge / 2, r.y + edge / 2, r.w - edge, r.h - edge}, palette::card, palette::ink,
                        edge, r.h * 0.22f));
    Rect display{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
    add(l, ui::rect_item(display, palette::display, r.h * 0.1f));
    // The display is 72% of the case's height and the text 78% of that, so a meter 52 high shows
    // its reading at about 29 px. Layouts that choose a meter height rely on this ratio.
    Item text = ui::text_item(display, reading, display.h * 0.78f, 700, palette::ink);
    text.style.wrap = false;
    add(l, text);
    return l;
}

Point minus_terminal(Rect m) {
    // The point lies below the case by 12% of its height. Leads end here and voltmeter_terminals()
    // centres its dots here, so moving it moves both together.
    return {m.x + m.w * 0.18f, m.y + m.h + m.h * 0.12f};
}

Point plus_terminal(Rect m) {
    return {m.x + m.w * 0.82f, m.y + m.h + m.h * 0.12f};
}

Look voltmeter_terminals(Rect m) {
    // The radius is 11% of the meter's height while the centre lies 12% below the case, so the
    // dot's own circle just clears the case. At a height of 52 that is 5.7 against 6.2.
    const float r = std::clamp(m.h * 0.11f, 5.f, 10.f);
    Look l;
    const auto [mx, my] = minus_terminal(m);
    const auto [px, py] = plus_terminal(m);
    add(l, ui::ellipse(mx, my, r, r, Paint::solid(palette::ink), Paint::solid(palette::ink), 1));
    add(l, ui::ellipse(px, py, r, r, Paint::solid(palette::wrong), Paint::solid(palette::ink), 1.5f));
    // Their signs beside them, outside, clear of the display and of the leads below.
    const float s = r * 0.9f, minus_x = mx - r * 2.6f, plus_x = px + r * 2.6f;
    add(l, ui::segment(minus_x - s, my, minus_x + s, my, palette::ink, 2));
    add(l, ui::segment(plus_x - s, py, plus_x + s, py, palette::wrong, 2));
    add(l, ui::segment(plus_x, py - s, plus_x, py + s, palette::wrong, 2));
    return l;
}

Look thermometer(Rect r) {
    // `bulb` is a radius, slightly less than the tube's full width, so the bulb is 1.9 tube widths
    // across. With the tube at half of `r`, the bulb takes 95% of the width.
    const float w = std::clamp(r.w * 0.5f, 4.f, 12.f), bulb = w * 0.95f, cx = r.cx();
    Look l;
    add(l,
        ui::outlined({cx - w / 2, r.y, w, r.h - bulb}, palette::card.with_alpha(0.8f), glass, 1.5f, w / 2));
    add(l, ui::ellipse(cx, r.y + r.h - bulb, bulb, bulb, Paint::solid(palette::wrong), Paint::solid(glass),
                       1.5f));
    // The red column runs from 45% of the height down to the bulb's centre. It comes after the
    // bulb so that it crosses the bulb's outline and the two read as one body of liquid. Its
    // height is fixed and shows no measured temperature.
    add(l, ui::rect_item({cx - w * 0.2f, r.y + r.h * 0.45f, w * 0.4f, r.h * 0.55f - bulb}, palette::wrong));
    for (int i = 1; i <= 4; ++i) {
        // The four marks fall at 24%, 36%, 48% and 60% of the height.
        const float y = r.y + r.h * 0.12f * static_cast<float>(i + 1);
        add(l, ui::segment(cx + w / 2, y, cx + w / 2 + w * 0.5f, y, glass, 1));
    }
    return l;
}

Look bulb(float cx, float cy, float s, bool lit) {
    // `r` is the radius of the glass. Around cy the glass spans from -0.42 s to +0.22 s and the
    // metal base from +0.24 s to +0.44 s; volta_layout() depends on these proportions to seat the
    // base on its wire.
    float r = s * 0.32f;
    Look l;
    if (lit) {
        // The halo is added first so that it glows from behind the glass. Its flat fill is
        // replaced by a gradient that fades to nothing at 1.9 r, so it has no visible rim.
        Item halo = ui::circle(cx, cy - s * 0.1f, r * 1.9f, palette::shine.with_alpha(0.35f));
        halo.fill = Paint::radial(cx, cy - s * 0.1f, r * 0.5f, r * 1.9f,
                                  {{0, palette::shine.with_alpha(0.6f)}, {1, palette::shine.with_alpha(0)}});
        add(l, halo);
    }
    add(l, ui::ellipse(cx, cy - s * 0.1f, r, r, Paint::solid(lit ? palette::shine : palette::card_shade),
                       Paint::solid(palette::ink_soft), 2.5f));
    add(l, ui::rect_item({cx - r * 0.5f, cy + r * 0.75f, r, s * 0.2f}, palette::zinc, 4));
    add(l, ui::polyline({{cx - r * 0.35f, cy + r * 0.7f},
                         {cx - r * 0.2f, cy - s * 0.12f},
                         {cx, cy},
                         {cx + r * 0.2f, cy - s * 0.12f},
                         {cx + r * 0.35f, cy + r * 0.7f}},
                        palette::filament, 2.5f));
    return l;
}

Look electron(float cx, float cy, float r) {
    Item ball = ui::circle(cx, cy, r, palette::sulphate);
    // The gradient's centre is shifted up and left by 30% of the radius, which makes the disc look
    // like a ball lit from that side.
    ball.fill = Paint::radial(cx - r * 0.3f, cy - r * 0.3f, 0, r,
                              {{0, palette::electron_light}, {1, palette::sulphate}});
    Look l{{ball}};
    add(l, ui::segment(cx - r * 0.45f, cy, cx + r * 0.45f, cy, palette::on_dark, std::max(1.5f, r * 0.22f)));
    return l;
}

// [SECTION] Cells

DaniellLayout daniell_layout(Rect r, bool labels) {
    // The height is never reduced, so a rect narrower than 2.4 times its height keeps its full
    // height.
    r = fit(r, 2.4f);
    DaniellLayout at;
    at.labels = labels;
    // daniell_cell() uses 38 of these 40 px: a gap of 6 and a label 32 high.
    const float body_h = r.h - (labels ? 40 : 0);  // the electrodes' names go under the beakers
    // At the lower limit of 44 the reading comes out at 44 * 0.72 * 0.78, about 24.7 px, so going
    // lower would break the 24 px minimum.
    const float mh = labels ? 52 : std::clamp(body_h * 0.2f, 44.f, 52.f);  // a reading of 24 px at least
    const float mw = std::clamp(r.w * 0.2f, 90.f, 150.f);
    at.meter = {r.cx() - mw / 2, r.y, mw, mh};
    const float bw = r.w * 0.3f, bh = body_h * 0.5f, bottom = r.y + body_h;
    at.zinc_beaker = {r.x + r.w * 0.06f, bottom - bh, bw, bh};
    at.copper_beaker = {r.x + r.w * 0.94f - bw, bottom - bh, bw, bh};
    const float pw = std::clamp(r.w * 0.035f, 10.f, 28.f);
    // The plate is as tall as the beaker but starts 32% higher, so it ends 32% above the beaker's
    // bottom. That free strip is where daniell_cell() writes the solutions' names.
    const float plate_top = at.zinc_beaker.y - bh * 0.32f, plate_h = bh;
    at.zinc = {at.zinc_beaker.x + bw * 0.3f - pw / 2, plate_top, pw, plate_h};
    at.copper = {at.copper_beaker.x + bw * 0.7f - pw / 2, plate_top, pw, plate_h};
    // The legs stand at 60% of the left beaker and 40% of the right one, on the inner side of
    // plates placed at 30% and 70%. They reach 60% of the beaker's depth, well under the surface
    // at 28%.
    const float bridge_left = at.zinc_beaker.x + bw * 0.6f, bridge_right = at.copper_beaker.x + bw * 0.4f;
    const float bridge_top = at.zinc_beaker.y - bh * 0.22f;
    at.bridge = {bridge_left, bridge_top, bridge_right - bridge_left,
                 at.zinc_beaker.y + bh * 0.6f - bridge_top};
    // The wire passes straight through the meter's centre as one path. The second point also tells
    // daniell_cell() the height of the level run, so keep the order of the points.
    const float wire_y = at.meter.cy();
    at.wire = {{at.zinc.cx(), at.zinc.y},
               {at.zinc.cx(), wire_y},
               {at.copper.cx(), wire_y},
               {at.copper.cx(), at.copper.y}};
    return at;
}

Look daniell_cell(const DaniellLayout& at, const std::string& reading) {
    Look l = beaker(at.zinc_beaker, liquid::zinc_sulphate);
    add(l, beaker(at.copper_beaker, liquid::copper_sulphate));
    add(l, salt_bridge(at.bridge));
    add(l, plate(at.zinc, palette::zinc));
    add(l, plate(at.copper, palette::copper));
    // The tints come after both the bridge and the plates, so that all of them look dipped in.
    add(l, immersion(at.zinc_beaker, liquid::zinc_sulphate));
    add(l, immersion(at.copper_beaker, liquid::copper_sulphate));
    // The wire goes in before the meter, whose case then hides the stretch running behind it.
    add(l, wire(at.wire));
    add(l, voltmeter(at.meter, reading));
    if (!at.labels) return l;

    const Rect &zb = at.zinc_beaker, &cb = at.copper_beaker;
    const float bottom = zb.y + zb.h, plate_bottom = at.zinc.y + at.zinc.h;
    const float band = bottom - plate_bottom;
    const auto& names = content::texts::apparatus().daniell;
    add(l, label({zb.x + 6, plate_bottom, zb.w - 12, band - 4}, names.zinc_sulphate));
    add(l, label({cb.x + 6, plate_bottom, cb.w - 12, band - 4}, names.copper_sulphate));
    // The names may be wider than the beaker by up to 15% on each side. That is 4.5% of the
    // layout's width, within the 6% margin left outside the beakers.
    const float name_w = std::min(260.f, zb.w * 1.3f);
    add(l, label({zb.cx() - name_w / 2, bottom + 6, name_w, 32}, names.anode));
    add(l, label({cb.cx() - name_w / 2, bottom + 6, name_w, 32}, names.cathode));
    add(l, label({zb.x + zb.w + 4, zb.y + 4, cb.x - zb.x - zb.w - 8, 30}, names.salt_bridge, 400,
                 palette::ink_soft));
    const float wire_y = at.wire[1].second;
    add(l, label({at.zinc.cx() + 8, wire_y + 6, at.meter.x - at.zinc.cx() - 16, 30}, names.electrons));
    return l;
}

VoltaLayout volta_layout(Rect r, bool labels) {
    r = fit(r, labels ? 2.4f : 1.8f);
    VoltaLayout at;
    at.labels = labels;
    // Each side takes at most a quarter of the width, so at least half is left for the beaker. For
    // 720 by 300 with labels, side is 160 and the beaker is min(400, 286) = 286 wide.
    at.side = labels ? std::min(160.f, r.w * 0.25f) : 0;
    const float side = at.side;
    const float body_h = r.h - (labels ? 40 : 0);  // the acid's name under it
    const float bh = body_h * 0.56f, bw = std::min(r.w - 2 * side, body_h * 1.1f);
    at.beaker = {r.cx() - bw / 2, r.y + body_h - bh, bw, bh};
    const float pw = std::clamp(bw * 0.07f, 10.f, 28.f);
    const float plate_top = at.beaker.y - bh * 0.3f, plate_h = bh * 1.1f;
    at.zinc = {at.beaker.x + bw * 0.26f - pw / 2, plate_top, pw, plate_h};
    at.copper = {at.beaker.x + bw * 0.74f - pw / 2, plate_top, pw, plate_h};
    const float surface = liquid_top(at.beaker);
    const float gap = bw * 0.13f;
    // A strip along the copper's left side, the one facing the zinc. It starts 4 px below the
    // surface and ends 2 px above the plate's foot, so no bubble leaves the acid.
    at.bubbles = {at.copper.x - gap, surface + 4, gap - 2, at.copper.y + at.copper.h - surface - 6};
    at.bulb_size = std::clamp(body_h * 0.24f, 26.f, 70.f);
    // With a bulb size of 50 the wire is 52.5 below the top and the bulb's cy 35.5. The halo, of
    // radius 30.4 around 30.5, then just touches the top of `r`, and the wire meets the middle of
    // the bulb's base. Change these factors only together with those in bulb().
    const float wire_y = r.y + at.bulb_size * 1.05f;  // the bulb's glow stays inside `r`
    at.bulb = {r.cx(), wire_y - at.bulb_size * 0.34f};
    at.wire = {{at.zinc.cx(), at.zinc.y},
               {at.zinc.cx(), wire_y},
               {at.copper.cx(), wire_y},
               {at.copper.cx(), at.copper.y}};
    return at;
}

Look volta_cell(const VoltaLayout& at) {
    Look l = beaker(at.beaker, liquid::dilute_acid);
    add(l, plate(at.zinc, palette::zinc));
    add(l, plate(at.copper, palette::copper));
    add(l, immersion(at.beaker, liquid::dilute_acid));
    // Added after the tint, so the bubbles keep their full brightness.
    add(l, bubbles(at.bubbles, 5));  // hydrogen, where the electrons reach the acid
    add(l, wire(at.wire));
    add(l, bulb(at.bulb.first, at.bulb.second, at.bulb_size, true));
    if (!at.labels) return l;

    const Rect& b = at.beaker;
    const float name_y = at.zinc.y + at.zinc.h * 0.3f;
    // The 10 px taken off is the gap to the beaker: the left name is right-aligned and ends 10 px
    // before the glass, the right one starts 10 px after it.
    const float w = at.side - 10;
    const auto& names = content::texts::apparatus().volta;
    add(l, label({b.x - at.side, name_y, w, 32}, names.zinc, 700, palette::ink, art::Align::Right));
    add(l, label({b.x + b.w + 10, name_y, w, 32}, names.copper, 700, palette::ink, art::Align::Left));
    add(l,
        label({b.x + b.w + 10, name_y + 34, w, 30}, names.bubbles, 400, palette::ink_soft, art::Align::Left));
    add(l, label({b.x - at.side, b.y + b.h + 6, b.w + 2 * at.side, 32}, names.acid, 400, palette::ink_soft));
    const float wire_y = at.wire[1].second;
    add(l, label({at.zinc.cx() + 8, wire_y + 6, at.copper.cx() - at.zinc.cx() - 16, 30}, names.electrons));
    return l;
}

// [SECTION] The hydrogen electrode

HydrogenLayout hydrogen_layout(Rect r) {
    HydrogenLayout at;
    const float w = r.w, h = r.h;
    // The cylinder and the beaker start at different heights but both end at the bottom of `r`,
    // since 0.34 + 0.66 and 0.44 + 0.56 each make 1.
    at.cylinder = {r.x, r.y + h * 0.34f, w * 0.17f, h * 0.66f};
    at.beaker = {r.x + w * 0.3f, r.y + h * 0.44f, w * 0.66f, h * 0.56f};
    const float hood_w = w * 0.2f, hood_cx = at.beaker.x + at.beaker.w * 0.4f;
    const float hood_top = r.y + h * 0.16f, hood_bottom = at.beaker.y + at.beaker.h * 0.84f;
    at.hood = {hood_cx - hood_w / 2, hood_top, hood_w, hood_bottom - hood_top};
    const float tube_w = std::max(8.f, w * 0.045f);
    // Measured down the beaker, the foil spans 48% to 68% of its depth and the hood ends at 84%.
    // The gas level then falls at 57%, far below the outer surface at 20%, which shows the acid
    // being pushed down.
    at.foil = {hood_cx - hood_w * 0.32f, hood_bottom - at.beaker.h * 0.36f, hood_w * 0.64f,
               at.beaker.h * 0.2f};
    at.electrode = {hood_cx - tube_w / 2, r.y, tube_w, at.foil.y - r.y};
    at.lead = {hood_cx, r.y};
    at.gas_level = at.foil.y + at.foil.h * 0.45f;  // the foil stands half in the gas, half in the acid
    const float inlet_y = hood_top + at.hood.h * 0.14f;
    const float regulator_top = at.cylinder.y - at.cylinder.w * 0.55f;
    // hydrogen_supply() takes the regulator's top from the first point and hydrogen_platinum()
    // takes the inlet's height from the last, so both ends must keep their meaning.
    at.gas = {{at.cylinder.cx(), regulator_top}, {at.cylinder.cx(), inlet_y}, {at.hood.x, inlet_y}};
    at.holes = {{at.hood.x + 2, hood_bottom - at.beaker.h * 0.08f},
                {at.hood.x + at.hood.w - 2, hood_bottom - at.beaker.h * 0.08f}};
    return at;
}

Look hydrogen_acid(const HydrogenLayout& at) {
    // The same 0.8 is written out in hydrogen_platinum() for the surface and the tint; change them
    // together.
    return beaker(at.beaker, liquid::hydrochloric_acid, 0.8f);
}

Look hydrogen_platinum(const HydrogenLayout& at, bool in_acid) {
    const Rect& h = at.hood;
    const float g = 2.5f, top = liquid_top(at.beaker, 0.8f);
    Look l;
    // The hood: a glass sleeve, the acid inside it pushed down below the foil's middle by the gas.
    add(l, ui::rect_item({h.x, h.y, h.w, at.gas_level - h.y}, palette::card.with_alpha(0.55f), 6));
    // Out of the acid the hood stays empty below the gas level, and the tint at the end is left
    // out as well.
    if (in_acid) {
        add(l, ui::rect_item({h.x, at.gas_level, h.w, h.y + h.h - at.gas_level},
                             liquid::hydrochloric_acid.with_alpha(0.9f)));
        add(l, ui::segment(h.x + g, at.gas_level, h.x + h.w - g, at.gas_level, glass.with_alpha(0.5f), 1.5f));
    }
    // The platinum wire sealed in its glass tube, and the foil coated with platinum black.
    const Rect& e = at.electrode;
    add(l, ui::outlined(e, palette::card.with_alpha(0.7f), glass, 1.5f, e.w / 2));
    // The wire runs 2 px into the foil, which is painted next and covers the joint.
    add(l, ui::segment(e.cx(), e.y + 4, e.cx(), at.foil.y + 2, palette::platinum.with_alpha(1), 2));
    add(l, ui::segment(e.cx(), e.y + 4, e.cx(), at.foil.y + 2, glass, 0.8f));
    add(l, ui::outlined(at.foil, palette::platinum_black, glass, 1.5f, 2));
    // Its edges: the hood open at the bottom, two holes near its foot, the inlet near its top.
    Item wall;
    wall.kind = Item::Kind::Path;
    // Height of the gap left in the wall for each hole, never under 6 px so that it still shows in
    // a small drawing.
    const float hole = std::max(6.f, at.beaker.h * 0.05f);
    const float hy = at.holes[0].second;
    // Each side is two separate strokes that stop half a hole above and below `hy`. Both sides use
    // the height of the first hole, so the holes must be level. Nothing joins the sides at the
    // foot, which keeps the hood open there.
    for (float x : {h.x, h.x + h.w}) {
        wall.path.push_back({PathOp::Kind::Move, x, h.y + 8});
        wall.path.push_back({PathOp::Kind::Line, x, hy - hole / 2});
        wall.path.push_back({PathOp::Kind::Move, x, hy + hole / 2});
        wall.path.push_back({PathOp::Kind::Line, x, h.y + h.h});
    }
    // The top begins and ends 8 px down, exactly where the side strokes start, and rounds both
    // corners in between.
    wall.path.push_back({PathOp::Kind::Move, h.x, h.y + 8});
    wall.path.push_back({PathOp::Kind::Curve, h.x, h.y, h.x, h.y, h.x + 8, h.y});
    wall.path.push_back({PathOp::Kind::Line, h.x + h.w - 8, h.y});
    wall.path.push_back({PathOp::Kind::Curve, h.x + h.w, h.y, h.x + h.w, h.y, h.x + h.w, h.y + 8});
    wall.stroke = Paint::solid(glass);
    wall.stroke_width = g;
    add(l, wall);
    const float inlet_y = at.gas.back().second;
    add(l, ui::segment(h.x - 14, inlet_y, h.x, inlet_y, glass, 9));
    add(l, ui::segment(h.x - 14, inlet_y, h.x, inlet_y, palette::card.with_alpha(0.8f), 5));
    // The tint covers the whole width of the beaker, so it must follow every part of the hood. It
    // is needed only when the hood reaches below the surface.
    if (in_acid && h.y + h.h > top) add(l, immersion(at.beaker, liquid::hydrochloric_acid, 0.8f));
    return l;
}

Look hydrogen_supply(const HydrogenLayout& at, const std::string& pressure) {
    const Rect& c = at.cylinder;
    Look l;
    // The cylinder, its shoulder rounded, and the regulator with its gauge on top.
    Item body = ui::rect_item(c, palette::cylinder, c.w * 0.45f);
    // Both ends of the gradient share one y, so the shading runs only from left to right,
    // brightest at 40%, and makes the flat shape look round.
    body.fill = Paint::linear(
        c.x, 0, c.x + c.w, 0,
        {{0, palette::cylinder_shade}, {0.4f, palette::cylinder_light}, {1, palette::cylinder_dark}});
    add(l, body);
    add(l, ui::segment(c.x + 3, c.y + c.h * 0.3f, c.x + c.w - 3, c.y + c.h * 0.3f,
                       palette::card.with_alpha(0.6f), 2));
    const float valve_w = c.w * 0.34f, top = at.gas.front().second;
    // The extra 4 px overlap the cylinder's top so that no gap shows at its rounded shoulder.
    add(l, ui::rect_item({c.cx() - valve_w / 2, top, valve_w, c.y - top + 4}, palette::ink_soft, 2));
    const float gauge_r = c.w * 0.36f, gy = c.y - c.w * 0.25f;
    add(l, ui::ellipse(c.cx() + c.w * 0.45f, gy, gauge_r, gauge_r, Paint::solid(palette::card),
                       Paint::solid(palette::ink), 2));
    // The needle's angle is fixed; `pressure` changes only the text.
    add(l, ui::segment(c.cx() + c.w * 0.45f, gy, c.cx() + c.w * 0.45f + gauge_r * 0.6f, gy - gauge_r * 0.55f,
                       palette::wrong, 2));
    // The tube to the hood's inlet.
    add(l, ui::polyline(at.gas, glass, 7));
    add(l, ui::polyline(at.gas, palette::tubing, 4));
    // Below 40 px the cylinder is too narrow for its text, so both labels are dropped. The
    // cylinder is 17% of the layout's width, so they appear from a width of about 236.
    if (c.w >= 40) {
        add(l, label({c.x, c.y + c.h * 0.36f - 2, c.w, 34}, content::texts::apparatus().hydrogen.gas, 700,
                     palette::on_dark));
        add(l, label({c.x - 4, top - 36, c.w * 2.4f, 34}, pressure, 700, palette::ink, art::Align::Left));
    }
    return l;
}

Look hydrogen_electrode(const HydrogenLayout& at, const std::string& pressure) {
    Look l = hydrogen_acid(at);
    add(l, hydrogen_platinum(at));
    add(l, hydrogen_supply(at, pressure));
    const float r = std::clamp(at.beaker.w * 0.035f, 2.5f, 6.f);
    for (int i = 0; i < 3; ++i)
        for (const auto& [x, y] : at.holes) {
            // Bubbles drift away from the hood: left from the left hole, right from the right one.
            // With a beaker 100 wide, r is 3.5, and the third bubble sits 14.5 px out and 23.8 px
            // up with a radius of 4.9.
            const float out = x < at.hood.cx() ? -1.f : 1.f;
            add(l, ui::ellipse(x + out * (r + 3 + 4 * static_cast<float>(i)),
                               y - static_cast<float>(i) * r * 3.4f, r * (1 + 0.2f * static_cast<float>(i)),
                               r * (1 + 0.2f * static_cast<float>(i)),
                               Paint::solid(palette::card.with_alpha(0.85f)), Paint::solid(glass), 1.2f));
        }
    return l;
}

Look half_cell(Rect b, Rect p, art::Color m, art::Color solution) {
    // The beaker and the tint both use the default level, which keeps their surfaces together.
    Look l = beaker(b, solution);
    add(l, plate(p, m));
    add(l, immersion(b, solution));
    return l;
}

HydrogenCellLayout hydrogen_cell_layout(Rect r) {
    HydrogenCellLayout at;
    const float w = r.w, h = r.h;
    const float mw = std::clamp(w * 0.3f, 120.f, 190.f), mh = std::clamp(h * 0.2f, 52.f, 84.f);
    at.meter = {r.x + w * 0.5f - mw / 2, r.y, mw, mh};
    // The hydrogen electrode ends at 96% of the height, and the stand takes the remaining 4%.
    at.hydrogen = hydrogen_layout({r.x, r.y + h * 0.3f, w * 0.56f, h * 0.66f});
    const Rect& acid = at.hydrogen.beaker;
    at.metal_beaker = {r.x + w * 0.7f, acid.y, acid.w * 0.92f, acid.h};
    at.stand = {at.metal_beaker.x - 12, acid.y + acid.h, at.metal_beaker.w + 24, h * 0.04f};
    const float pw = std::clamp(w * 0.04f, 12.f, 26.f);
    at.metal_plate = {at.metal_beaker.x + at.metal_beaker.w * 0.62f - pw / 2, acid.y - acid.h * 0.45f, pw,
                      acid.h * 1.3f};
    // The left leg stands at 80% of the acid beaker's width, clear of the hood, which covers about
    // 25% to 55% of it.
    const float left = acid.x + acid.w * 0.8f, right = at.metal_beaker.x + at.metal_beaker.w * 0.22f;
    const float bridge_top = acid.y - acid.h * 0.18f;
    at.bridge = {left, bridge_top, right - left, acid.y + acid.h * 0.62f - bridge_top};
    // Each lead drops from its terminal and runs level to its electrode's top.
    const auto [mx, my] = minus_terminal(at.meter);
    const auto [px, py] = plus_terminal(at.meter);
    // Both leads share this level, 20% of the meter's height under the terminals. For a height of
    // 400 the meter is 80 high, the terminals lie at 89.6 and the run at 105.6, above the
    // electrode's top at 120.
    const float run = my + at.meter.h * 0.2f;
    const auto [lx, ly] = at.hydrogen.lead;
    at.platinum_lead = {{lx, ly}, {lx, run}, {mx, run}, {mx, my}};
    at.metal_lead = {
        {px, py}, {px, run}, {at.metal_plate.cx(), run}, {at.metal_plate.cx(), at.metal_plate.y}};
    return at;
}

Look hydrogen_cell_frame(const HydrogenCellLayout& at, const std::string& reading) {
    Look l;
    // The two stands, the hydrogen electrode's on the left.
    const Rect& b = at.hydrogen.beaker;
    // Only the right stand is stored in the layout. This one repeats its 12 px overhang around the
    // acid beaker and borrows its y and height, so the two stay level.
    const Rect left{b.x - 12, at.stand.y, b.w + 24, at.stand.h};
    for (const Rect& s : {left, at.stand}) {
        add(l, ui::rect_item(s, palette::ink_soft, 4));
        add(l,
            ui::rect_item({s.cx() - s.w * 0.08f, s.y + s.h, s.w * 0.16f, s.h * 0.8f}, palette::ink_soft, 2));
    }
    add(l, salt_bridge(at.bridge));
    add(l, wire(at.platinum_lead));
    add(l, wire(at.metal_lead));
    add(l, voltmeter(at.meter, reading));
    // Drawn after the leads, so the dots cover the wire ends that meet at their centres.
    add(l, voltmeter_terminals(at.meter));
    return l;
}

}  // namespace rq::apparatus
