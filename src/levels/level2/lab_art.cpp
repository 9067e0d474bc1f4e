/*
 * Builds the small drawings of the level 2 experiment and turns looks into decorative clips. The
 * drawing helpers return looks in design coordinates. A clip gets its motion by asking a function
 * for one pose per frame while it is being built, and travel along a path is that same mechanism
 * with poses read off the path.
 */
#include "levels/level2/lab_art.h"

namespace rq::level2::lab {

using art::Paint;
using art::Pose;

Item label(Rect box, std::string_view text, float size, int weight, Color color, art::Align align) {
    return ui::text_item(box, std::string(text), size, weight, color, align);
}

Look bubble(float cx, float cy, float r) {
    return ui::decor(Look{{ui::ellipse(cx, cy, r, r, Paint::solid(ui::palette::on_dark.with_alpha(0.85f)),
                                       Paint::solid(apparatus::glass), 1.5f),
                           ui::circle(cx - r * 0.35f, cy - r * 0.35f, r * 0.3f, ui::palette::on_dark)}});
}

Look plate_slot(Rect r) {
    return ui::decor(Look{{ui::outlined({r.x - 6, r.y - 6, r.w + 12, r.h + 12},
                                        ui::palette::on_dark.with_alpha(0.35f), ui::accent_face(2), 3, 8)}});
}

Look chip(Rect r, std::string_view text, Color fill, Color ink, float size) {
    return ui::decor(Look{{ui::rect_item(r, fill, r.h / 2), label(r, text, size, 700, ink)}});
}

ClipDefPtr moving(std::string kind, Look look, int frames, const std::function<Pose(int)>& pose, bool once,
                  int slide_end) {
    ClipBuilder b(std::move(kind), frames);
    for (int f = 1; f <= frames; ++f) b.pose(f, pose(f));
    if (slide_end > 0) b.motion(1, slide_end);
    if (once) b.on(frames, [](Clip& c) { c.stop(); });
    return b.look(ui::decor(std::move(look))).transparent().build();
}

// The poses set the position itself, so the look should be drawn about the origin. `period` must
// be above zero. With period 48 and phase 24, frame 1 stands halfway along and frame 48 at 23/48,
// so the loop closes without a jump. Capturing by reference is sound because moving() calls the
// function only before it returns.
ClipDefPtr travelling(Look look, const std::vector<Point>& path, int period, int phase) {
    const float length = ui::path_length(path);
    return moving("travel", std::move(look), period, [&](int f) {
        const float share = static_cast<float>((f - 1 + phase) % period) / static_cast<float>(period);
        auto [x, y] = ui::point_along(path, share * length);
        Pose p;
        p.dx = x, p.dy = y;
        return p;
    });
}

}  // namespace rq::level2::lab
