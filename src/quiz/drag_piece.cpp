#include "quiz/drag_piece.h"

#include <cmath>
#include <memory>

#include "game/nav.h"

namespace rq::kit {

namespace {

constexpr float tap_slop = 12;  // design units a press may travel and still be a tap

struct Armed {
    Drop drop;
    float press_x = 0, press_y = 0;  // where the pointer went down on the piece
};

// The drop of `p` where it stands now: a hit places it, a miss sends it home.
void drop(Clip& p, const Drop& d) {
    Stage& stage = p.stage();
    Ref target = at(p, d.target);
    if (target && drop_hits(p, *target)) {
        if (d.snap) p.set_position(target->home_x(), target->home_y());
        p.set_placed(true);
        stage.stop_drag();
        if (d.on_hit) d.on_hit(p);
    } else {
        const art::Rect dropped = stage.bounds(p);
        const float dx = p.x() - p.home_x(), dy = p.y() - p.home_y();
        p.set_position(p.home_x(), p.home_y());
        p.glide_from(dx, dy, glide_ticks);
        stage.stop_drag();
        if (d.on_miss) d.on_miss(p);
        if (d.on_miss_over) d.on_miss_over(p, dropped);
    }
}

// The topmost drop target on screen under a point, or null.
Clip* target_under(Stage& stage, Clip& c, float x, float y) {
    if (!c.visible_now()) return nullptr;
    const auto& kids = c.slots();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (*it)
            if (Clip* t = target_under(stage, **it, x, y)) return t;
    if (c.drop_target() && c.on_screen() && stage.bounds(c).contains(x, y)) return &c;
    return nullptr;
}

// A held piece put down on `target`: centred on it, then dropped there.
void place_on(Clip& p, Clip& target, const Drop& d) {
    Stage& stage = p.stage();
    const art::Rect from = stage.bounds(p), to = stage.bounds(target);
    const Transform t = stage.transform_of(p);
    const float sx = t.sx != 0 ? t.sx : 1, sy = t.sy != 0 ? t.sy : 1;
    p.set_position(p.x() + (to.cx() - from.cx()) / sx, p.y() + (to.cy() - from.cy()) / sy);
    drop(p, d);
}

}  // namespace

bool drop_hits(Clip& piece, Clip& target) {
    return piece.stage().overlaps(piece, target);
}

void arm_target(Clip& target) {
    target.record_home();
    target.set_drop_target(true);
}

void reset_piece(Clip& piece) {
    Stage& stage = piece.stage();
    if (stage.dragged() == &piece) stage.stop_drag();
    if (stage.held() == &piece) stage.let_go();
    auto [x, y] = piece.slot_position();
    piece.set_position(x, y);
    piece.record_home();
    piece.set_placed(false);
}

void arm_drag(Clip& piece, Drop drop_def) {
    Stage& stage = piece.stage();
    if (stage.held() == &piece) stage.let_go();
    piece.record_home();
    piece.set_placed(false);
    if (Ref target = at(piece, drop_def.target)) target->set_drop_target(true);
    auto a = std::make_shared<Armed>(Armed{std::move(drop_def)});
    piece.arm_press([a](Clip& p) {
        if (p.placed()) return;  // a placed piece never moves again in this step
        a->press_x = p.stage().pointer_x(), a->press_y = p.stage().pointer_y();
        p.stage().start_drag(p);
    });
    piece.arm_release([a](Clip& p) {
        Stage& stage = p.stage();
        if (stage.dragged() != &p) return;
        const bool tap =
            std::hypot(stage.pointer_x() - a->press_x, stage.pointer_y() - a->press_y) <= tap_slop;
        const bool holds =
            stage.has_services() && (services(p).a11y.taps_place() || services(p).reader_tapping);
        if (!tap || !holds) return drop(p, a->drop);
        // Tap to place: the piece is held up where it stands, waiting for a tap on a target.
        stage.stop_drag();
        p.set_position(p.home_x(), p.home_y());
        Clip* held = &p;  // the stage lets go of a piece that goes away
        stage.hold(p, [a, held](float x, float y) {
            Stage& s = held->stage();
            Clip* hit = s.hit_test(x, y);
            for (Clip* c = hit; c; c = c->parent())
                if (c == held) {
                    s.let_go();  // a tap on the piece again puts it back, no miss
                    return true;
                }
            Clip* target = target_under(s, s.root(), x, y);
            s.let_go();
            if (!target) return false;  // elsewhere: put back, and the tap goes on as usual
            place_on(*held, *target, a->drop);
            return true;
        });
    });
}

}  // namespace rq::kit
