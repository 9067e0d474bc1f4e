#include "runtime/rest.h"

#include <algorithm>

#include "runtime/stage.h"

namespace rq {

int rest::ticks_until_moves(std::uint64_t idle, bool calm, int moves, int limit) {
    if (calm || moves <= 0) return 0;
    // Past still_after nothing moves until an input: the loop ends there at the latest.
    for (int k = 1; k <= limit && idle + static_cast<std::uint64_t>(k) <= still_after; ++k)
        if (ambient_moves(idle + static_cast<std::uint64_t>(k), false) && --moves == 0) return k;
    return 0;
}

namespace {

// Whether a playing clip entering `to` from `from` does something a sleeping front end would miss.
bool entering_matters(const ClipDef& d, int from, int to, bool shown) {
    if (d.action(to)) return true;
    if (!d.sound.empty() && to == d.sound_frame && d.sound_frame > 1) return true;
    if (d.partial_children)
        for (const ChildSlot& c : d.children)
            if (c.frames.has(from) != c.frames.has(to)) return true;
    return shown && d.varies_by_frame &&
           (!(d.pose_at(from) == d.pose_at(to)) || d.looks_at(from) != d.looks_at(to));
}

bool opaque(const art::Paint& p) {
    if (p.kind == art::Paint::Kind::Solid) return p.color.a >= 1;
    if (p.kind == art::Paint::Kind::None || p.stops.empty()) return false;
    return std::all_of(p.stops.begin(), p.stops.end(),
                       [](const art::GradientStop& s) { return s.color.a >= 1; });
}

// A clip on screen that paints every pixel of the design area opaquely (a screen over screens):
// what was drawn before it cannot be seen, so its changes need no wake.
bool hides_what_is_beneath(Stage& stage, Clip& c) {
    for (const Clip* a = &c; a; a = a->parent())
        if (!a->visible_now() || a->def().pose_at(a->frame_now()).alpha < 1) return false;
    const Transform t = stage.transform_of(c);
    for (const art::PackedLook* l : c.def().looks_at(c.frame_now()))
        for (art::PackedLook::ItemRef it : *l) {
            if (it.kind() != art::Item::Kind::Rect || it.alpha() < 1 || it.rotation() != 0 ||
                !opaque(it.fill()))
                continue;
            const art::Rect r = t.apply(it.box());
            if (r.x <= 0 && r.y <= 0 && r.x + r.w >= design_width && r.y + r.h >= design_height) return true;
        }
    return false;
}

void find_quiet(Stage& stage, Clip& c, bool shown, bool calm, int& quiet) {
    shown = shown && c.visible_now();
    const ClipDef& d = c.def();
    if (c.playing_now() && d.frame_count > 1 && !(d.quiet_while && d.quiet_while(c))) {
        // The frames a playing clip enters repeat every frame_count moves: if none of one round
        // matters, none ever does. Ambient animation makes its moves at the resting pace.
        const bool ambient = stage.ambient_now(c, calm);
        const int moves = std::min(quiet, d.frame_count);
        for (int k = 1, from = c.frame_now(); k <= moves; ++k) {
            const int to = from == d.frame_count ? 1 : from + 1;
            if (entering_matters(d, from, to, shown)) {
                const int at = ambient ? rest::ticks_until_moves(stage.idle_ticks(), calm, k, quiet) : k;
                if (at > 0) quiet = at - 1;
                break;
            }
            from = to;
        }
    }
    // Children are drawn in order: those before the last that hides what is beneath are not seen.
    size_t seen_from = 0;
    if (shown)
        for (size_t i = c.slots().size(); i-- > 0;)
            if (c.slots()[i] && hides_what_is_beneath(stage, *c.slots()[i])) {
                seen_from = i;
                break;
            }
    for (size_t i = 0; i < c.slots().size() && quiet > 0; ++i)
        if (Clip* child = c.slots()[i].get()) find_quiet(stage, *child, shown && i >= seen_from, calm, quiet);
}

}  // namespace

int quiet_ticks(Stage& stage, int limit) {
    if (stage.gliding() || stage.dragged()) return 0;
    int quiet = limit;
    find_quiet(stage, stage.root(), true, stage.calm(), quiet);
    return quiet;
}

}  // namespace rq
