#include "quiz/drag_piece.h"

#include <memory>

#include "game/nav.h"

namespace rq::kit {

bool drop_hits(Clip& piece, Clip& target) {
    return piece.stage().overlaps(piece, target);
}

void arm_target(Clip& target) {
    target.record_home();
}

void reset_piece(Clip& piece) {
    if (piece.stage().dragged() == &piece) piece.stage().stop_drag();
    auto [x, y] = piece.slot_position();
    piece.set_position(x, y);
    piece.record_home();
    piece.set_placed(false);
}

void arm_drag(Clip& piece, Drop drop) {
    piece.record_home();
    piece.set_placed(false);
    auto d = std::make_shared<const Drop>(std::move(drop));
    piece.arm_press([](Clip& p) {
        if (p.placed()) return;  // a placed piece never moves again in this step
        p.stage().start_drag(p);
    });
    piece.arm_release([d](Clip& p) {
        Stage& stage = p.stage();
        if (stage.dragged() != &p) return;
        Ref target = at(p, d->target);
        if (target && drop_hits(p, *target)) {
            if (d->snap) p.set_position(target->home_x(), target->home_y());
            p.set_placed(true);
            stage.stop_drag();
            if (d->on_hit) d->on_hit(p);
        } else {
            const float dx = p.x() - p.home_x(), dy = p.y() - p.home_y();
            p.set_position(p.home_x(), p.home_y());
            p.glide_from(dx, dy, glide_ticks);
            stage.stop_drag();
            if (d->on_miss) d->on_miss(p);
        }
    });
}

}  // namespace rq::kit
