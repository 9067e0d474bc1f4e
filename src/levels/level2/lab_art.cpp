#include "levels/level2/lab_art.h"

#include <algorithm>
#include <cmath>

namespace rq::level2::lab {

using art::Paint;
using art::PathOp;
using art::Pose;
namespace palette = ui::palette;

namespace {

void add(Look& l, Item it) {
    l.items.push_back(std::move(it));
}

Item outlined(Rect r, Color fill, Color stroke, float width, float radius) {
    Item it = ui::rect_item(r, fill, radius);
    it.stroke = Paint::solid(stroke);
    it.stroke_width = width;
    return it;
}

}  // namespace

// [SECTION] Items

Item circle(float cx, float cy, float r, Color fill) {
    return ui::ellipse_item({cx - r, cy - r, 2 * r, 2 * r}, Paint::solid(fill));
}

Item polyline(const std::vector<Point>& points, Color stroke, float width) {
    Item it;
    it.kind = Item::Kind::Path;
    for (size_t i = 0; i < points.size(); ++i)
        it.path.push_back({i ? PathOp::Kind::Line : PathOp::Kind::Move, points[i].first, points[i].second});
    it.stroke = Paint::solid(stroke);
    it.stroke_width = width;
    return it;
}

Item label(Rect box, std::string text, float size, int weight, Color color, art::Align align) {
    return ui::text_item(box, std::move(text), size, weight, color, align);
}

Look decor(Look look) {
    for (Item& it : look.items) it.hit = false;
    return look;
}

// [SECTION] Apparatus

float liquid_top(Rect r, float level) {
    return r.y + r.h * (1 - level);
}

Look beaker(Rect r, Color liquid, float level) {
    const float top = liquid_top(r, level), corner = 14;
    Look l;
    Item body = ui::rect_item({r.x + 3, top, r.w - 6, r.y + r.h - top - 3}, liquid, corner - 3);
    add(l, body);
    add(l, ui::rect_item({r.x + 3, top, r.w - 6, 4}, Color::hex(0xFFFFFF, 0.7f)));  // the surface
    Item wall = polyline({{r.x - 8, r.y}, {r.x, r.y + 6}, {r.x, r.y + r.h - corner}}, glass, 4);
    wall.path.push_back({PathOp::Kind::Curve, r.x, r.y + r.h, r.x, r.y + r.h, r.x + corner, r.y + r.h});
    wall.path.push_back({PathOp::Kind::Line, r.x + r.w - corner, r.y + r.h});
    wall.path.push_back(
        {PathOp::Kind::Curve, r.x + r.w, r.y + r.h, r.x + r.w, r.y + r.h, r.x + r.w, r.y + r.h - corner});
    wall.path.push_back({PathOp::Kind::Line, r.x + r.w, r.y + 6});
    add(l, wall);
    add(l, polyline({{r.x + 12, r.y + 24}, {r.x + 12, r.y + r.h - 28}}, Color::hex(0xFFFFFF, 0.55f), 5));
    for (int i = 1; i <= 3; ++i) {  // graduations
        float y = r.y + r.h * (0.25f * static_cast<float>(i));
        add(l, polyline({{r.x + r.w - 34, y}, {r.x + r.w - 12, y}}, glass.with_alpha(0.6f), 2));
    }
    return l;
}

Look plate(Rect r, Color metal) {
    const Color sheen{std::min(1.f, metal.r + 0.18f), std::min(1.f, metal.g + 0.18f),
                      std::min(1.f, metal.b + 0.18f)};
    Item face = outlined(r, metal, Color::hex(0x000000, 0.35f), 1.5f, 4);
    face.fill = Paint::linear(r.x, 0, r.x + r.w, 0, {{0, metal}, {0.45f, sheen}, {1, metal}});
    return {{face}};
}

Look plate_slot(Rect r) {
    Item glow = outlined({r.x - 6, r.y - 6, r.w + 12, r.h + 12}, Color::hex(0xFFFFFF, 0.35f),
                         ui::accent_face(2), 3, 8);
    glow.hit = false;
    return {{glow}};
}

Item wire(const std::vector<Point>& path, float width) {
    Item it = polyline(path, wire_colour, width);
    it.hit = false;
    return it;
}

Look bulb(float cx, float cy, float r, bool lit) {
    Look l;
    if (lit) {
        add(l,
            ui::ellipse_item({cx - r * 2, cy - r * 2.1f, r * 4, r * 4},
                             Paint::radial(cx, cy - r * 0.1f, r * 0.4f, r * 2,
                                           {{0, Color::hex(0xFFE27A, 0.8f)}, {1, Color::hex(0xFFE27A, 0)}})));
    }
    add(l, ui::ellipse_item({cx - r, cy - r * 1.1f, 2 * r, 2 * r},
                            Paint::solid(lit ? Color::hex(0xFFF3B0) : Color::hex(0xFFFFFF, 0.85f)),
                            Paint::solid(glass), 3));
    add(l, polyline({{cx - r * 0.4f, cy + r * 0.2f},
                     {cx - r * 0.2f, cy - r * 0.4f},
                     {cx, cy + r * 0.1f},
                     {cx + r * 0.2f, cy - r * 0.4f},
                     {cx + r * 0.4f, cy + r * 0.2f}},
                    lit ? Color::hex(0xE0902A) : glass, 2.5f));
    add(l, ui::rect_item({cx - r * 0.55f, cy + r * 0.75f, r * 1.1f, r * 0.55f}, Color::hex(0x8A9BA5), 3));
    return decor(l);
}

Look bubble(float cx, float cy, float r) {
    return decor({{ui::ellipse_item({cx - r, cy - r, 2 * r, 2 * r}, Paint::solid(Color::hex(0xFFFFFF, 0.85f)),
                                    Paint::solid(glass), 1.5f),
                   circle(cx - r * 0.35f, cy - r * 0.35f, r * 0.3f, Color::hex(0xFFFFFF))}});
}

Look electron(float cx, float cy, float r) {
    Look l{{ui::ellipse_item({cx - r, cy - r, 2 * r, 2 * r}, Paint::solid(palette::sulphate),
                             Paint::solid(Color::hex(0xFFFFFF)), 2)}};
    add(l, polyline({{cx - r * 0.45f, cy}, {cx + r * 0.45f, cy}}, Color::hex(0xFFFFFF), 2.5f));
    return decor(l);
}

Look chip(Rect r, const std::string& text, Color fill, Color ink, float size) {
    return decor({{ui::rect_item(r, fill, r.h / 2), label(r, text, size, 700, ink)}});
}

// [SECTION] Motion

ClipDefPtr moving(std::string kind, Look look, int frames, const std::function<Pose(int)>& pose, bool once) {
    ClipBuilder b(std::move(kind), frames);
    for (int f = 1; f <= frames; ++f) b.pose(f, pose(f));
    if (once) b.on(frames, [](Clip& c) { c.stop(); });
    return b.look(decor(std::move(look))).transparent().build();
}

Point along(const std::vector<Point>& path, float share) {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i)
        total += std::hypot(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second);
    float left = std::clamp(share, 0.f, 1.f) * total;
    for (size_t i = 1; i < path.size(); ++i) {
        float seg = std::hypot(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second);
        if (left <= seg && seg > 0) {
            float t = left / seg;
            return {path[i - 1].first + (path[i].first - path[i - 1].first) * t,
                    path[i - 1].second + (path[i].second - path[i - 1].second) * t};
        }
        left -= seg;
    }
    return path.back();
}

ClipDefPtr travelling(Look look, const std::vector<Point>& path, int period, int phase) {
    return moving("travel", std::move(look), period, [&](int f) {
        auto [x, y] = along(path, static_cast<float>((f - 1 + phase) % period) / static_cast<float>(period));
        Pose p;
        p.dx = x, p.dy = y;
        return p;
    });
}

}  // namespace rq::level2::lab
