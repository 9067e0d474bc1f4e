/*
 * Builds each piece of apparatus as a list of vector items sized from the rect or centre it is
 * given. Items are appended from back to front, so fills go in first and outlines, highlights and
 * marks land over them. Two local helpers make the stroked paths and outlined boxes, and the rest
 * comes from the shared ui items. No state is kept between calls.
 */
#include "levels/level3/apparatus.h"

#include <algorithm>

#include "ui/ui.h"

namespace rq::level3::apparatus {

using art::Item;
using art::Paint;
using art::PathOp;

namespace {

Item path_item(std::initializer_list<PathOp> ops, Color stroke, float width) {
    Item it;
    it.kind = Item::Kind::Path;
    it.path = ops;
    it.stroke = Paint::solid(stroke);
    it.stroke_width = width;
    return it;
}

Item outlined(Rect r, Color fill, Color stroke, float width, float radius) {
    Item it = ui::rect_item(r, fill, radius);
    it.stroke = Paint::solid(stroke);
    it.stroke_width = width;
    return it;
}

}  // namespace

// Design y grows downwards, so level 0 gives the bottom and 1 the rim. A beaker at y 340, 220 high
// and filled to 0.72, has its surface at 340 + 220 * 0.28 = 401.6.
float liquid_top(Rect beaker, float level) {
    return beaker.y + beaker.h * (1 - level);
}

Look beaker(Rect r, Color liquid, float level) {
    // Glass thickness and corner size follow the width within limits: 210 wide gives g = 5 (5.25
    // clamped) and c = 12.
    const float g = std::clamp(r.w * 0.025f, 3.f, 5.f), c = std::min(12.f, r.w * 0.08f);
    const float top = liquid_top(r, level), bottom = r.y + r.h, left = r.x + g / 2, right = r.x + r.w - g / 2;
    Look l;
    // The liquid reaches the centre line of the glass stroke, so the glass drawn later covers its
    // edges and no gap shows.
    l.items.push_back(ui::rect_item({left, top, r.w - g, bottom - top - g / 2}, liquid, c * 0.8f));
    l.items.push_back(path_item({{PathOp::Kind::Move, left + g, top}, {PathOp::Kind::Line, right - g, top}},
                                glass.with_alpha(0.4f), 1.5f));
    // Runs from rim to rim without closing, which leaves the top open. Both control points of each
    // curve sit on the corner, pulling the bend tight.
    l.items.push_back(
        path_item({{PathOp::Kind::Move, left, r.y},
                   {PathOp::Kind::Line, left, bottom - c},
                   {PathOp::Kind::Curve, left, bottom - g / 2, left, bottom - g / 2, r.x + c, bottom - g / 2},
                   {PathOp::Kind::Line, r.x + r.w - c, bottom - g / 2},
                   {PathOp::Kind::Curve, right, bottom - g / 2, right, bottom - g / 2, right, bottom - c},
                   {PathOp::Kind::Line, right, r.y}},
                  glass, g));
    // A highlight down the glass.
    l.items.push_back(path_item({{PathOp::Kind::Move, r.x + g * 3, r.y + r.h * 0.18f},
                                 {PathOp::Kind::Line, r.x + g * 3, r.y + r.h * 0.6f}},
                                Color::hex(0xFFFFFF, 0.6f), g * 0.8f));
    return l;
}

Look plate(Rect r, Color metal) {
    const Color edge{metal.r * 0.6f, metal.g * 0.6f, metal.b * 0.6f, 1};
    Look l;
    l.items.push_back(outlined(r, metal, edge, 2, std::min(3.f, r.w * 0.2f)));
    l.items.push_back(
        ui::rect_item({r.x + r.w * 0.22f, r.y + 4, r.w * 0.16f, r.h - 8}, Color::hex(0xFFFFFF, 0.3f)));
    return l;
}

Item wire(const std::vector<Point>& path, float width) {
    Item it;
    it.kind = Item::Kind::Path;
    // Only the first point is a Move, so the lead is one unbroken line; an empty path gives an
    // item with no ops.
    for (size_t i = 0; i < path.size(); ++i)
        it.path.push_back({i ? PathOp::Kind::Line : PathOp::Kind::Move, path[i].first, path[i].second});
    it.stroke = Paint::solid(ui::palette::ink);
    it.stroke_width = width;
    return it;
}

Look salt_bridge(Rect r) {
    const float t = std::clamp(std::min(r.w, r.h) * 0.12f, 8.f, 24.f);
    const float x0 = r.x + t / 2, x1 = r.x + r.w - t / 2, top = r.y + t / 2, bottom = r.y + r.h;
    // At most a quarter of the span, so the two bends cannot meet on a narrow bridge.
    const float k = std::min(t * 1.5f, (x1 - x0) / 4);  // the bends
    auto tube = [&](Color c, float w) {
        return path_item({{PathOp::Kind::Move, x0, bottom},
                          {PathOp::Kind::Line, x0, top + k},
                          {PathOp::Kind::Curve, x0, top, x0, top, x0 + k, top},
                          {PathOp::Kind::Line, x1 - k, top},
                          {PathOp::Kind::Curve, x1, top, x1, top, x1, top + k},
                          {PathOp::Kind::Line, x1, bottom}},
                         c, w);
    };
    Look l;
    // The same path is stroked twice: the wider glass shows 2.5 px either side of the gel, so it
    // must go in first.
    l.items.push_back(tube(glass, t + 5));
    l.items.push_back(tube(Color::hex(0xF4F1E4), t));  // the gel holding the salt
    return l;
}

Look voltmeter(Rect r, const std::string& reading) {
    Look l;
    l.items.push_back(outlined(r, Color::hex(0xF2C94C), Color::hex(0x8A6D1A), 3, 12));
    const Rect screen{r.x + 12, r.y + 10, r.w - 24, r.h * 0.58f};
    l.items.push_back(ui::rect_item(screen, Color::hex(0x1E3A2B), 6));
    // Digits scale with the screen but never start below 24: a meter 82 high has a 47.6 screen and
    // digits of about 29.5.
    Item digits = ui::text_item(screen, reading, std::max(24.f, screen.h * 0.62f), 700, Color::hex(0x7CF5A6));
    digits.style.wrap = false;
    l.items.push_back(digits);
    const float ty = r.y + r.h - 12;
    l.items.push_back(ui::ellipse_item({r.x + 16, ty - 6, 12, 12}, Paint::solid(ui::palette::ink)));
    l.items.push_back(ui::ellipse_item({r.x + r.w - 28, ty - 6, 12, 12}, Paint::solid(ui::palette::wrong)));
    return l;
}

Look electron(float cx, float cy, float r) {
    Look l;
    // The ball is centred on the given point, so callers can pass a position on the wire directly.
    l.items.push_back(ui::ellipse_item({cx - r, cy - r, 2 * r, 2 * r}, Paint::solid(ui::palette::sulphate),
                                       Paint::solid(ui::palette::card), 1.5f));
    l.items.push_back(
        path_item({{PathOp::Kind::Move, cx - r * 0.5f, cy}, {PathOp::Kind::Line, cx + r * 0.5f, cy}},
                  ui::palette::card, std::max(1.5f, r * 0.3f)));
    return l;
}

}  // namespace rq::level3::apparatus
