/*
 * Draws the shell's pictograms as lists of items and turns looks into small moving clips. The
 * pictogram functions place their shapes as fractions of a size around a centre, and push them
 * back to front, so reordering the pushes changes what covers what. The clip functions work out a
 * pose for each frame while the clip is being built, so nothing is computed during play. Entrances
 * go through ease_out and entrance, while the looping clips space their poses so that the last
 * frame is one step short of the first.
 */
#include "shell/shell_art.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <tuple>

namespace rq::shell_art {

using art::Paint;
using art::PathOp;
using art::Pose;
namespace palette = ui::palette;

using ui::circle;
using ui::decor;
using ui::polygon;
using ui::polyline;
using ui::ring;
using ui::segment;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

void add(Look& l, Item it) {
    l.items.push_back(std::move(it));
}

}  // namespace

// [SECTION] Pieces

Look chip(Rect r, const std::string& label, Color fill, Color ink, float size) {
    // A corner radius of half the height rounds the ends into semicircles. The label loses 10 px
    // on both sides, so a chip 100 wide leaves 80 for its text.
    Look l{{ui::rect_item(r, fill, r.h / 2)}};
    add(l, ui::text_item({r.x + 10, r.y, r.w - 20, r.h}, label, size, 700, ink));
    return l;
}

// [SECTION] Pictograms

Look atom(float cx, float cy, float r) {
    Look l;
    const Color orbit = palette::sulphate.with_alpha(0.55f);
    // An ellipse looks the same after half a turn, so tilts 60 degrees apart spread the three
    // orbits evenly. An electron clip follows a ring when it is given the same radii, r and 0.36
    // r.
    for (float tilt : {0.f, 60.f, 120.f})
        add(l, ring(cx, cy, r, r * 0.36f, orbit, std::max(2.f, r * 0.03f), tilt));
    Item glow = circle(cx, cy, r * 0.32f, palette::gold.with_alpha(0.25f));
    // The gradient replaces the flat fill and reaches zero alpha exactly at the circle's edge, so
    // the glow has no visible rim. Its inner radius, 0.12 r, stays hidden under the nucleus of
    // 0.17 r.
    glow.fill = Paint::radial(cx, cy, r * 0.12f, r * 0.32f,
                              {{0, palette::halo.with_alpha(0.5f)}, {1, palette::halo.with_alpha(0)}});
    add(l, glow);
    Item nucleus = circle(cx, cy, r * 0.17f, palette::nucleus);
    // The light centre is shifted up and left, which makes the flat disc read as a lit ball.
    nucleus.fill = Paint::radial(cx - r * 0.05f, cy - r * 0.05f, 0, r * 0.17f,
                                 {{0, palette::nucleus_light}, {1, palette::nucleus_dark}});
    add(l, nucleus);
    return l;
}

Look flame(float cx, float cy, float s) {
    // The tongues share one base point, and the tip leans left by a tenth of w. With s = 100 the
    // base is at cy + 45 and the tips are at cy - 45, cy - 17 and cy + 9, so the largest must be
    // added first or it would cover the others.
    auto tongue = [&](float w, float h, Color c) {
        Item it;
        it.kind = Item::Kind::Path;
        float base = cy + s * 0.45f;
        it.path = {
            {PathOp::Kind::Move, cx, base},
            {PathOp::Kind::Curve, cx - w, base, cx - w * 0.9f, base - h * 0.55f, cx - w * 0.1f, base - h},
            {PathOp::Kind::Curve, cx + w * 0.2f, base - h * 0.6f, cx + w, base - h * 0.5f, cx + w * 0.55f,
             base - h * 0.25f},
            {PathOp::Kind::Curve, cx + w * 0.9f, base - h * 0.05f, cx + w * 0.4f, base, cx, base},
            {PathOp::Kind::Close}};
        it.fill = Paint::solid(c);
        return it;
    };
    Look l;
    add(l, tongue(s * 0.38f, s * 0.9f, palette::flame_outer));
    add(l, tongue(s * 0.25f, s * 0.62f, palette::flame_middle));
    add(l, tongue(s * 0.13f, s * 0.36f, palette::shine));
    return l;
}

Look stopwatch(float cx, float cy, float s) {
    float r = s * 0.42f;
    Look l;
    add(l, ui::rect_item({cx - s * 0.08f, cy - r - s * 0.14f, s * 0.16f, s * 0.1f}, palette::ink, 3));
    add(l, ui::ellipse(cx, cy, r, r, Paint::solid(palette::card), Paint::solid(palette::ink),
                       std::max(3.f, s * 0.05f)));
    for (int k = 0; k < 12; ++k) {
        float a = k * pi / 6;
        // Every third mark starts nearer the centre, giving long marks at the quarters. With s =
        // 100, r is 42, and the marks are about 7.6 px long at the quarters and 3.4 px elsewhere.
        float r0 = r * (k % 3 ? 0.82f : 0.72f);
        add(l, segment(cx + r0 * std::cos(a), cy + r0 * std::sin(a), cx + r * 0.9f * std::cos(a),
                       cy + r * 0.9f * std::sin(a), palette::ink_soft, 2.5f));
    }
    add(l, circle(cx, cy, s * 0.04f, palette::ink));
    return l;
}

Look prism(float cx, float cy, float s) {
    float h = s * 0.8f;
    Item tri = polygon({{cx, cy - h / 2}, {cx + s * 0.45f, cy + h / 2}, {cx - s * 0.45f, cy + h / 2}},
                       palette::prism_glass);
    tri.stroke = Paint::solid(palette::prism_edge);
    tri.stroke_width = 3;
    return {{tri}};
}

Look spectrum_bars(float cx, float cy, float s) {
    Look l;
    float w = s / 6;
    // Bars sit w apart but are 2 px narrower, which leaves the gaps: s = 120 gives bars 18 wide
    // every 20 px. The size must exceed 12 for a bar to have any width, and the palette must hold
    // at least six spectrum colours.
    for (int i = 0; i < 6; ++i)
        add(l, ui::rect_item({cx - s / 2 + i * w, cy - s * 0.12f, w - 2, s * 0.24f},
                             palette::spectrum[static_cast<size_t>(i)], 3));
    return l;
}

Look battery(float cx, float cy, float s) {
    float w = s * 0.9f, h = s * 0.46f;
    Look l;
    Item body = ui::rect_item({cx - w / 2, cy - h / 2, w, h}, palette::battery_body, h * 0.18f);
    add(l, body);
    // The negative end in zinc grey: the game teaches copper as the positive electrode.
    add(l, ui::rect_item({cx - w / 2, cy - h / 2, w * 0.42f, h}, palette::battery_band, h * 0.18f));
    // The terminal sticks out past the body, so the drawing reaches 0.52 s to the right of cx but
    // 0.45 s to the left.
    add(l, ui::rect_item({cx + w / 2, cy - h * 0.2f, s * 0.07f, h * 0.4f}, palette::battery_body, 3));
    // The bolt: electricity from chemistry.
    add(l, polygon({{cx + w * 0.06f, cy - h * 0.36f},
                    {cx - w * 0.1f, cy + h * 0.05f},
                    {cx + w * 0.02f, cy + h * 0.05f},
                    {cx - w * 0.04f, cy + h * 0.38f},
                    {cx + w * 0.14f, cy - h * 0.06f},
                    {cx + w * 0.02f, cy - h * 0.06f}},
                   palette::gold));
    add(l, ui::text_item({cx - w / 2, cy - h / 2, w * 0.42f, h}, "−", s * 0.3f, 700, palette::on_dark));
    // The plus box starts at 0.2 w, clear of the bolt, whose right tip is at 0.14 w.
    add(l, ui::text_item({cx + w * 0.2f, cy - h / 2, w * 0.3f, h}, "+", s * 0.3f, 700, palette::on_dark));
    return l;
}

Look equilibrium_arrows(float cx, float cy, float s) {
    float w = s * 0.8f, g = s * 0.1f, lw = std::max(3.f, s * 0.06f);
    const Color c = palette::ink;
    Look l;
    add(l, segment(cx - w / 2, cy - g, cx + w / 2, cy - g, c, lw));
    // Both arrows have a half head on their outer side: above the upper line at its right end,
    // below the lower line at its left end. The space between the lines stays open.
    add(l, segment(cx + w / 2, cy - g, cx + w / 2 - s * 0.16f, cy - g - s * 0.14f, c, lw));
    add(l, segment(cx - w / 2, cy + g, cx + w / 2, cy + g, palette::sulphate, lw));
    add(l, segment(cx - w / 2, cy + g, cx - w / 2 + s * 0.16f, cy + g + s * 0.14f, palette::sulphate, lw));
    return l;
}

Look surface_molecules(float cx, float cy, float s) {
    Look l;
    add(l, ui::rect_item({cx - s * 0.5f, cy + s * 0.12f, s, s * 0.14f}, palette::zinc, 4));
    for (int i = 0; i < 4; ++i) {
        // Steps of 0.24 s from -0.36 s keep the row symmetric: -0.36, -0.12, 0.12 and 0.36. The
        // large circles end at cy + 0.11 s, just above the slab's top at cy + 0.12 s.
        float x = cx - s * 0.36f + i * s * 0.24f;
        add(l, circle(x, cy + s * 0.02f, s * 0.09f, i % 2 ? palette::wrong : palette::sulphate));
        add(l, circle(x + s * 0.06f, cy - s * 0.1f, s * 0.06f, palette::card_shade));
    }
    add(l, circle(cx + s * 0.1f, cy - s * 0.34f, s * 0.08f, palette::sulphate));
    return l;
}

Look sun(float cx, float cy, float s) {
    Look l;
    for (int k = 0; k < 8; ++k) {
        float a = k * pi / 4;
        // Rays start at 0.3 s, outside the core's radius of 0.22 s, so a gap separates them from
        // the disc.
        add(l, segment(cx + s * 0.3f * std::cos(a), cy + s * 0.3f * std::sin(a), cx + s * 0.46f * std::cos(a),
                       cy + s * 0.46f * std::sin(a), palette::gold, std::max(3.f, s * 0.06f)));
    }
    Item core = circle(cx, cy, s * 0.22f, palette::gold);
    core.fill = Paint::radial(cx, cy, 0, s * 0.22f, {{0, palette::shine}, {1, palette::gold}});
    add(l, core);
    return l;
}

// [SECTION] Animated clips

float ease_out(float t) {
    // Clamping keeps the cubic within 0 to 1 for inputs outside that range. Halfway through, t =
    // 0.5 gives 1 - 0.125 = 0.875, so most of the movement comes early.
    t = std::clamp(t, 0.f, 1.f);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

void entrance(ClipBuilder& b, int delay, int length, float dx, float dy, float from_scale, bool stop_at_end) {
    const int frames = b.frame_count();
    assert(frames >= entrance_frames(delay, length) && "a clip too short for its entrance");
    for (int f = 1; f <= frames; ++f) {
        Pose p;
        if (f <= delay) {
            p.alpha = 0;
        } else if (f <= delay + length) {
            // Dividing by length + 1 leaves the full value to the first still frame, so the motion
            // does not arrive a frame early. With delay 10 and length 12, frame 11 uses 1/13,
            // frame 22 uses 12/13, and frame 23 has the untouched default pose.
            float t = ease_out(static_cast<float>(f - delay) / static_cast<float>(length + 1));
            // The factor 1.4 makes the piece opaque once t passes about 0.71, well before it stops
            // moving. With a length of 12 that is the fifth moving frame.
            p.alpha = std::min(1.f, t * 1.4f);
            p.dx = dx * (1 - t), p.dy = dy * (1 - t);
            p.scale = from_scale + (1 - from_scale) * t;
        }
        b.pose(f, p);
    }
    b.motion(delay + 1, delay + length);
    // Without this stop the clip would wrap to frame 1 and play its entrance again.
    if (stop_at_end) b.on(frames, [](Clip& c) { c.stop(); });
}

ClipDefPtr appearing(std::string kind, Look look, int delay, int length, float dx, float dy,
                     float from_scale) {
    // The bounds must be read before the look is moved into the builder below. Their centre
    // becomes the pivot, so the piece grows in place.
    art::Rect r = look.bounds();
    ClipBuilder b(std::move(kind), entrance_frames(delay, length));
    b.look(decor(std::move(look))).pivot(r.cx(), r.cy()).transparent();
    entrance(b, delay, length, dx, dy, from_scale);
    return b.build();
}

ClipDefPtr orbiting(Look look, float rx, float ry, float tilt, int period, int phase) {
    ClipBuilder b("orbit", period);
    const float ct = std::cos(tilt * pi / 180), st = std::sin(tilt * pi / 180);
    for (int f = 1; f <= period; ++f) {
        // Frame 1 stands at angle zero when phase is 0. With period 48 and phase 12 it starts a
        // quarter lap in, at (0, ry) before the tilt is applied. Steps are 7.5 degrees, and the
        // wrap from the last frame is one more equal step, so the lap has no visible seam.
        float a = 2 * pi * static_cast<float>((f - 1 + phase) % period) / static_cast<float>(period);
        float x = rx * std::cos(a), y = ry * std::sin(a);
        Pose p;
        p.dx = x * ct - y * st, p.dy = x * st + y * ct;
        b.pose(f, p);
    }
    return b.look(decor(std::move(look))).transparent().build();
}

ClipDefPtr flowing(Look look, const std::vector<Point>& path, int period, int phase) {
    const float total = ui::path_length(path);
    ClipBuilder b("flow", period);
    for (int f = 1; f <= period; ++f) {
        // The distance stays below total, so the end point itself is not shown before the jump
        // back. A path of 200 px over 40 frames moves 5 px a frame and covers 0 to 195. Keep phase
        // non-negative, because % keeps the sign and the distance would go below zero.
        float d = total * static_cast<float>((f - 1 + phase) % period) / static_cast<float>(period);
        Pose p;
        std::tie(p.dx, p.dy) = ui::point_along(path, d);
        b.pose(f, p);
    }
    return b.look(decor(std::move(look))).transparent().build();
}

ClipDefPtr pulsing(Look look, float px, float py, float amount, int period) {
    ClipBuilder b("pulse", period);
    for (int f = 1; f <= period; ++f) {
        Pose p;
        // The scale starts at 1 and swells first. With amount 0.1 and period 40 it peaks at 1.1 on
        // frame 11 and bottoms at 0.9 on frame 31. An amount below 1 keeps the scale positive.
        p.scale = 1 + amount * std::sin(2 * pi * static_cast<float>(f - 1) / static_cast<float>(period));
        b.pose(f, p);
    }
    return b.look(decor(std::move(look))).pivot(px, py).transparent().build();
}

ClipDefPtr turning(Look look, float px, float py, int period) {
    ClipBuilder b("turn", period);
    for (int f = 1; f <= period; ++f) {
        Pose p;
        // With period 60 the look turns 6 degrees a frame and ends at 354, so wrapping to 0
        // continues the turn without a repeated pose.
        p.rotation = 360.f * static_cast<float>(f - 1) / static_cast<float>(period);
        b.pose(f, p);
    }
    return b.look(decor(std::move(look))).pivot(px, py).transparent().build();
}

}  // namespace rq::shell_art
