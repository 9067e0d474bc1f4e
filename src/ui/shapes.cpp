/*
 * Makes plain art::Item values from coordinates and colours, and walks polylines by distance; it
 * keeps no state between calls. Boxes start in rect_item, round shapes meet in ellipse_item, and
 * lines, polygons and arcs are built by polyline, so a change to one of those three reaches the
 * makers above it. The two walking functions share the same point lists, which lets a caller move
 * something along the line it has drawn.
 */
#include "ui/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rq::ui {

using art::Item;
using art::Paint;
using art::PathOp;

Item rect_item(art::Rect box, art::Color fill, float radius) {
    Item it;
    // A zero or negative radius gives a plain Rect.
    it.kind = radius > 0 ? Item::Kind::RoundRect : Item::Kind::Rect;
    it.box = box;
    it.radius = radius;
    it.fill = Paint::solid(fill);
    return it;
}

Item outlined(art::Rect box, art::Color fill, art::Color stroke, float width, float radius) {
    Item it = rect_item(box, fill, radius);
    it.stroke = Paint::solid(stroke);
    it.stroke_width = width;
    return it;
}

Item ellipse_item(art::Rect box, Paint fill, Paint stroke, float stroke_width) {
    Item it;
    it.kind = Item::Kind::Ellipse;
    it.box = box;
    it.fill = std::move(fill);
    it.stroke = std::move(stroke);
    it.stroke_width = stroke_width;
    return it;
}

Item ellipse(float cx, float cy, float rx, float ry, Paint fill, Paint stroke, float width) {
    return ellipse_item({cx - rx, cy - ry, 2 * rx, 2 * ry}, std::move(fill), std::move(stroke), width);
}

Item circle(float cx, float cy, float r, art::Color fill) {
    return ellipse(cx, cy, r, r, Paint::solid(fill));
}

Item ring(float cx, float cy, float rx, float ry, art::Color stroke, float width, float rotation) {
    Item it = ellipse(cx, cy, rx, ry, Paint::none(), Paint::solid(stroke), width);
    it.rotation = rotation;
    return it;
}

Item segment(float x1, float y1, float x2, float y2, art::Color color, float width) {
    return polyline({{x1, y1}, {x2, y2}}, color, width);
}

Item polyline(const std::vector<Point>& points, art::Color stroke, float width, bool closed) {
    Item it;
    it.kind = Item::Kind::Path;
    // The first point must be a Move and the rest Lines; an empty list adds no points.
    for (size_t i = 0; i < points.size(); ++i)
        it.path.push_back({i ? PathOp::Kind::Line : PathOp::Kind::Move, points[i].first, points[i].second});
    if (closed) it.path.push_back({PathOp::Kind::Close});
    it.stroke = Paint::solid(stroke);
    it.stroke_width = width;
    return it;
}

Item polygon(const std::vector<Point>& points, art::Color fill) {
    // The closed path is borrowed from polyline, then its stroke is replaced with none so that
    // just the fill paints.
    Item it = polyline(points, fill, 0, true);
    it.stroke = Paint::none();
    it.fill = Paint::solid(fill);
    return it;
}

Item arc(float cx, float cy, float r, float share, art::Color color, float width, float start) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr int segments = 72;  // a full turn
    // At least one segment, so a share of 0 does not divide by zero below; a share of 0.25 gives
    // 18 segments and 19 points, 5 degrees apart.
    const int n = std::max(1, static_cast<int>(std::ceil(segments * share)));
    std::vector<Point> points;
    for (int i = 0; i <= n; ++i) {
        float a = start + 2 * pi * share * static_cast<float>(i) / static_cast<float>(n);
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return polyline(points, color, width);
}

Item decor(Item it) {
    it.hit = false;
    return it;
}

art::Look decor(art::Look look) {
    for (Item& it : look.items) it.hit = false;
    return look;
}

float path_length(const std::vector<Point>& path) {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i)
        total += std::hypot(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second);
    return total;
}

// On (0,0), (10,0), (10,10) a distance of 15 uses up the first 10, then goes halfway down the
// second segment to (10,5). A distance past the end stops at the last point, and a negative one at
// the first.
Point point_along(const std::vector<Point>& path, float distance) {
    if (path.empty()) return {0, 0};
    for (size_t i = 1; i < path.size(); ++i) {
        const Point &a = path[i - 1], &b = path[i];
        float seg = std::hypot(b.first - a.first, b.second - a.second);
        if (distance <= seg || i + 1 == path.size()) {
            // Repeated points make a segment of no length, which must not be divided by.
            float t = seg > 0 ? std::clamp(distance / seg, 0.f, 1.f) : 0;
            return {a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
        }
        distance -= seg;
    }
    // Reached with a single point, where the loop has no segment to visit.
    return path.front();
}

}  // namespace rq::ui
