// answerRorW: the correct and wrong feedback clips. Each acts on entering frame 24, 23 ticks after
// it was told to play, and then rests at once so the next answer is never lost.
#include <cmath>

#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int acting_frame = 24;
constexpr int pop_end = 8, shake_end = 11;  // the tick's growing and settling, the cross's swings
constexpr float cx = 1172, cy = 132;        // over the question card's corner, clear of its text and answers

art::Look badge(bool correct, float scale) {
    float r = 58 * scale;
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
    b.on(2, [correct](Clip& clip) { announce_answer(clip, correct); });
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
