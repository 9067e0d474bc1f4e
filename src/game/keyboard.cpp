/*
 * Finds the clips that can take the keyboard focus, puts them in reading order and turns keys into
 * focus moves and pointer events. A walk down from the stage's root gathers spots, and the sort
 * then groups them by column and row. Tab, Enter and the focus query repeat that walk on each
 * call, so they follow the scene as it stands; no list is kept in between, and the focus itself
 * belongs to the stage.
 */
#include "game/keyboard.h"

#include <algorithm>
#include <utility>

namespace rq::keyboard {

art::Rect area(Stage& stage, Clip& c) {
    art::Rect r = stage.transform_of(c).apply(stage.own_area(c));
    return r.empty() ? stage.bounds(c) : r;
}

namespace {

// A control takes the focus when a tap at its centre reaches it, as the player's finger would.
bool reached(Stage& stage, Clip& c, const art::Rect& r) {
    // The clip hit need not be the armed one, so the test is whether the event at that point would
    // go to c itself.
    Clip* hit = stage.hit_test(r.cx(), r.cy());
    return (c.armed(PointerEvent::Tap) && Stage::owner(hit, PointerEvent::Tap) == &c) ||
           (c.armed(PointerEvent::Press) && Stage::owner(hit, PointerEvent::Press) == &c);
}

void collect(Stage& stage, Clip& c, bool places, std::vector<Spot>& out) {
    // A hidden clip cuts off its whole subtree, while one that is off screen or not armed leaves
    // out only itself and its children are still visited.
    if (!c.visible_now()) return;
    const bool control = c.armed(PointerEvent::Tap) || c.armed(PointerEvent::Press);
    if ((control || (places && c.drop_target())) && c.on_screen()) {
        const art::Rect r = area(stage, c);
        // With places on, a drop target gets in without the reach test; any other control must not
        // be placed yet and must pass it.
        const bool takes = c.drop_target() && places ? true : !c.placed() && reached(stage, c, r);
        if (takes && !r.empty()) out.push_back({&c, r});
    }
    for (const auto& child : c.slots())
        if (child) collect(stage, *child, places, out);
}

// Top to bottom by rows, left to right in a row: a node whose centre lies within the first
// node's height of the row belongs to it.
void by_rows(std::vector<Spot>& spots) {
    std::stable_sort(spots.begin(), spots.end(),
                     [](const Spot& a, const Spot& b) { return a.area.cy() < b.area.cy(); });
    for (size_t start = 0; start < spots.size();) {
        size_t end = start + 1;
        // With a first spot at y 100 and 40 high, a centre at 139 joins the row and one at 140
        // starts the next. This refers to a position in the vector, so it is read only before the
        // sort below moves the spots.
        const art::Rect& first = spots[start].area;
        while (end < spots.size() && spots[end].area.cy() < first.y + first.h) ++end;
        std::stable_sort(spots.begin() + static_cast<long>(start), spots.begin() + static_cast<long>(end),
                         [](const Spot& a, const Spot& b) { return a.area.x < b.area.x; });
        start = end;
    }
}

// The node that reads `s` by columns, and which of its columns (from 1); {null, 0} for none.
std::pair<const Clip*, int> column_of(const Spot& s) {
    for (const Clip* c = s.node; c; c = c->parent()) {
        const ClipDef& d = c->def();
        if (d.columns.empty()) continue;
        if (s.area.cy() < d.columns_top) return {nullptr, 0};
        int column = 1;
        // With columns at 0, 300 and 600, a centre at x 300 falls in column 2. The first edge is
        // never compared, so a spot left of it still counts as column 1.
        for (size_t i = 1; i < d.columns.size(); ++i)
            if (s.area.cx() >= d.columns[i]) column = static_cast<int>(i) + 1;
        return {c, column};
    }
    return {nullptr, 0};
}

std::vector<Spot> spots(Stage& stage, bool every_place) {
    std::vector<Spot> out;
    collect(stage, stage.root(), every_place || stage.held() != nullptr, out);
    reading_order(out);
    return out;
}

}  // namespace

// A column reads whole where its first spot stands among the others, by rows.
void reading_order(std::vector<Spot>& spots) {
    struct Unit {
        Spot first;  // where the unit stands
        std::vector<Spot> spots;
        std::pair<const Clip*, int> column;
    };
    std::vector<Unit> units;
    for (const Spot& s : spots) {
        const auto column = column_of(s);
        // A spot outside columns has a null node here and never matches, so it becomes a unit of
        // its own.
        auto it = std::find_if(units.begin(), units.end(),
                               [&](const Unit& u) { return column.first && u.column == column; });
        if (it == units.end())
            units.push_back({s, {s}, column});
        else
            it->spots.push_back(s);
    }
    std::vector<Spot> firsts;
    for (Unit& u : units) {
        by_rows(u.spots);
        u.first = u.spots.front();
        firsts.push_back(u.first);
    }
    by_rows(firsts);
    std::vector<Spot> out;
    // Units are matched by node, so a node may stand only once in the input; the walk over the
    // clip tree adds each clip once.
    for (const Spot& f : firsts)
        for (const Unit& u : units)
            if (u.first.node == f.node) out.insert(out.end(), u.spots.begin(), u.spots.end());
    spots = std::move(out);
}

std::vector<Clip*> focusables(Stage& stage, bool every_place) {
    std::vector<Clip*> out;
    for (const Spot& s : spots(stage, every_place)) out.push_back(s.node);
    return out;
}

void tab(Stage& stage, bool backward) {
    const std::vector<Clip*> all = focusables(stage);
    if (all.empty()) return stage.set_focus(nullptr);
    const auto it = std::find(all.begin(), all.end(), stage.focus());
    const long n = static_cast<long>(all.size());
    // Going back adds n - 1 instead of subtracting 1, which keeps the index from going negative:
    // with 5 entries, back from 0 gives (0 + 4) % 5 = 4, the last.
    long i;
    if (it == all.end())
        i = backward ? n - 1 : 0;
    else
        i = ((it - all.begin()) + (backward ? n - 1 : 1)) % n;
    stage.set_focus(all[static_cast<size_t>(i)]);
}

void enter(Stage& stage) {
    for (const Spot& s : spots(stage, false)) {
        if (s.node != stage.focus()) continue;
        const float x = s.area.cx(), y = s.area.cy();
        stage.pointer_down(x, y);
        stage.pointer_up(x, y);
        return;
    }
}

Clip* focused(Stage& stage) {
    if (!stage.focus()) return nullptr;
    for (Clip* c : focusables(stage))
        if (c == stage.focus()) return c;
    return nullptr;
}

art::Rect ring(Stage& stage) {
    Clip* f = focused(stage);
    return f ? drawn_area(stage, *f) : art::Rect{};  // not the larger touch area
}

art::Rect drawn_area(Stage& stage, Clip& c) {
    art::Rect drawn;
    // Item bounds are united in the clip's own coordinates and transformed once at the end.
    for (const art::PackedLook* l : c.def().looks_at(c.frame_now()))
        for (art::PackedLook::ItemRef it : *l) drawn = drawn.united(it.bounds());
    return drawn.empty() ? area(stage, c) : stage.transform_of(c).apply(drawn);
}

art::Rect held_area(Stage& stage) {
    Clip* held = stage.held();
    return held && held->on_screen() ? drawn_area(stage, *held) : art::Rect{};
}

}  // namespace rq::keyboard
