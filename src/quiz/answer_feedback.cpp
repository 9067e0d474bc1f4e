// answerRorW: the correct and wrong feedback clips. Each acts on entering frame 24, 23 ticks after
// it was told to play, and then rests at once so the next answer is never lost.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int acting_frame = 24;
constexpr int pop_end = 8, shake_end = 11;  // the tick's growing and settling, the cross's swings
// In the left margin under the back control, before every screen's content (ui::layout::content):
// it covers no text and no control.
constexpr float cx = 58, cy = 400, badge_r = 44;
// Where else it may stand, as moves from there, when a piece has been dropped over that place:
// lower in the left margin, then the right margin.
constexpr std::array<std::array<float, 2>, 4> places{{{0, 0}, {0, 180}, {1164, 0}, {1164, 180}}};

void armed_areas(Stage& stage, Clip& c, std::vector<art::Rect>& out) {
    if (!c.on_screen()) return;
    if (c.armed(PointerEvent::Tap) || c.armed(PointerEvent::Press)) out.push_back(stage.bounds(c));
    for (const auto& child : c.slots())
        if (child) armed_areas(stage, *child, out);
}

// The badge stands in the first of its places that overlaps no control; with none free it is not
// drawn (the answer's own tint and the sound still tell).
void place_badge(Clip& clip) {
    std::vector<art::Rect> controls;
    armed_areas(clip.stage(), clip.stage().root(), controls);
    for (const auto& [dx, dy] : places) {
        const art::Rect at{cx - badge_r + dx, cy - badge_r + dy, 2 * badge_r, 2 * badge_r};
        if (std::none_of(controls.begin(), controls.end(),
                         [&](const art::Rect& r) { return r.overlaps(at); })) {
            clip.set_position(dx, dy);
            clip.show();
            return;
        }
    }
    clip.hide();
}

art::Look badge(bool correct, float scale) {
    float r = badge_r * scale;
    art::Look l{{ui::ellipse_item({cx - r, cy - r, 2 * r, 2 * r},
                                  art::Paint::solid(correct ? ui::palette::correct : ui::palette::wrong),
                                  art::Paint::solid(ui::palette::card), 6 * scale)}};
    l = ui::join(l, ui::icon(correct ? ui::Icon::Check : ui::Icon::Cross,
                             {cx - r * 0.7f, cy - r * 0.7f, r * 1.4f, r * 1.4f}, ui::palette::card));
    return ui::decor(std::move(l));
}

// A tick that pops (grows past full size and settles), or a cross that shakes, then fades.
ClipDefPtr feedback(std::string kind, bool correct, Action act) {
    ClipBuilder b(std::move(kind), acting_frame);
    b.rests().transparent().pivot(cx, cy);
    b.on(2, [correct](Clip& clip) {
        place_badge(clip);
        announce_answer(clip, correct);
    });
    b.on(acting_frame, [act](Clip& clip) {
        act(clip);
        clip.go_to_and_stop(1);
    });
    b.look(2, acting_frame - 1, badge(correct, 1));
    for (int f = 2; f < acting_frame; ++f) {
        float t = static_cast<float>(f - 2);
        art::Pose p;
        if (correct) {
            p.scale = f < 6 ? 0.4f + 0.22f * t : f <= pop_end ? 1.28f - 0.09f * (t - 4) : 1.0f;
        } else {
            p.dx = f <= shake_end ? 18.f * std::sin(t * 1.9f) * (1 - t / 12) : 0;
        }
        p.alpha = f > 17 ? std::max(0.f, 1 - (f - 17) / 6.f) : 1;
        b.pose(f, p);
    }
    b.motion(2, correct ? pop_end : shake_end);
    return b.build();
}

}  // namespace

ClipDefPtr answer_feedback_node() {
    auto correct = feedback("correctanswer", true, [](Clip& c) {
        at(c, paths::correct_units).next_frame();
        at(c, paths::correct_run).play();
    });
    auto wrong = feedback("wronganswer", false, [](Clip& c) {
        at(c, paths::lives_meter).next_frame();
        at(c, paths::wrong_units).next_frame();
        at(c, paths::correct_run).go_to_and_stop(1);
    });
    return ClipBuilder(paths::feedback)
        .transparent()
        .child("correctanswer", correct)
        .child("wronganswer", wrong)
        .build();
}

}  // namespace rq
