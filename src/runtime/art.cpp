/*
 * Works out the areas that looks cover and fills in colours and paints as plain data. A look's
 * area is the union of the areas of its hit items. An item's area is its box, or the box around
 * its path's points, widened by its stroke.
 */
#include "runtime/art.h"

#include <algorithm>
#include <cmath>

namespace rq::art {

// Skipping an empty side keeps a default Rect, which sits at 0,0, from stretching a running union
// to the origin.
Rect Rect::united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    float l = std::min(x, o.x), t = std::min(y, o.y);
    float r = std::max(x + w, o.x + o.w), b = std::max(y + h, o.y + o.h);
    return {l, t, r - l, b - t};
}

// Edges that only touch do not overlap: x 0 to 10 against x 10 to 20 fails on 10 < 10.
bool Rect::overlaps(const Rect& o) const {
    if (empty() || o.empty()) return false;
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

Color Color::hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

Paint Paint::solid(Color c) {
    Paint p;
    p.kind = Kind::Solid;
    p.color = c;
    return p;
}

Paint Paint::linear(float x0, float y0, float x1, float y1, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
    p.stops = std::move(stops);
    return p;
}

Paint Paint::radial(float cx, float cy, float r0, float r1, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.x0 = p.x1 = cx, p.y0 = p.y1 = cy, p.r0 = r0, p.r1 = r1;
    p.stops = std::move(stops);
    return p;
}

Rect Item::bounds() const {
    Rect r = box;
    if (kind == Kind::Path && !path.empty()) {
        float l = INFINITY, t = INFINITY, rr = -INFINITY, b = -INFINITY;
        auto add = [&](float px, float py) {
            l = std::min(l, px), t = std::min(t, py), rr = std::max(rr, px), b = std::max(b, py);
        };
        for (const PathOp& op : path) {
            if (op.kind == PathOp::Kind::Close) continue;
            add(op.x1, op.y1);
            // Control points count too, so the box may be larger than the curve but never cuts it.
            if (op.kind == PathOp::Kind::Curve) add(op.x2, op.y2), add(op.x3, op.y3);
        }
        r = {l, t, rr - l, b - t};
    }
    if (stroke.kind != Paint::Kind::None && stroke_width > 0) {
        // The stroke straddles the outline: width 4 adds 2 on each side.
        float s = stroke_width / 2;
        r = {r.x - s, r.y - s, r.w + 2 * s, r.h + 2 * s};
    }
    return r;
}

Rect Look::bounds() const {
    Rect r;
    for (const Item& it : items)
        if (it.hit) r = r.united(it.bounds());
    return r;
}

}  // namespace rq::art
