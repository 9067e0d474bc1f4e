/*
 * Reports, as text and records, which controls a tap can reach and what a clip currently draws.
 * For reach, the clip tree is walked once for armed controls and once for drawn nodes; each
 * control's centre is then hit-tested and the drawn list searched for something lying over it. The
 * printing half describes one clip's state and gathers its texts into reading order. Nothing is
 * kept between calls, so a result holds only for the stage as it was at that moment.
 */
#include "driver/controls.h"

#include <algorithm>

#include "game/keyboard.h"

namespace rq {

namespace {

constexpr PointerEvent events[] = {PointerEvent::Tap, PointerEvent::Press, PointerEvent::Release};

bool armed_at_all(const Clip& c) {
    for (PointerEvent e : events)
        if (c.armed(e)) return true;
    return false;
}

// Adds a parent before its children, which gives drawing order. A hidden node ends the walk for
// its whole subtree.
void collect(Clip& c, std::vector<Clip*>& out) {
    if (!c.visible_now()) return;
    if (armed_at_all(c)) out.push_back(&c);
    for (const auto& child : c.slots())
        if (child) collect(*child, out);
}

bool within(const Clip& node, const Clip* of) {
    for (const Clip* c = &node; c; c = c->parent())
        if (c == of) return true;
    return false;
}

// Every drawn node in drawing order with the bounds of its own looks on screen. Nodes the pointer
// passes through count too: a card drawn over a control hides it even when taps reach it.
void drawn_nodes(Stage& stage, Clip& c, std::vector<std::pair<Clip*, art::Rect>>& out) {
    if (!c.visible_now()) return;
    // Zero alpha drops the children too, so a faded-out parent cannot make one of them count as a
    // cover.
    if (c.def().pose_at(c.frame_now()).alpha <= 0) return;
    art::Rect own;
    for (const art::PackedLook* l : c.def().looks_at(c.frame_now()))
        for (art::PackedLook::ItemRef it : *l) own = own.united(it.bounds());  // drawn, hit or not
    // The looks are united in the node's own coordinates and transformed once. A node without
    // looks is not listed itself, but its children still are.
    if (!own.empty()) out.push_back({&c, stage.transform_of(c).apply(own)});
    for (const auto& child : c.slots())
        if (child) drawn_nodes(stage, *child, out);
}

// Climbs the ancestors, so a plain picture inside an armed or modal card counts as taking the
// pointer. Null gives false, which reach_of_controls relies on when it has no cover to name.
bool takes_pointer(Clip* node) {
    for (Clip* c = node; c; c = c->parent()) {
        if (c->def().modal) return true;
        for (PointerEvent e : events)
            if (c->armed(e)) return true;
    }
    return false;
}

struct DrawnText {
    art::Rect box;  // on screen
    std::string text;
};

void drawn_texts(Stage& stage, Clip& c, std::vector<DrawnText>& out) {
    if (!c.visible_now() || c.def().pose_at(c.frame_now()).alpha <= 0) return;
    const Transform t = stage.transform_of(c);
    for (const art::PackedLook* l : c.def().looks_at(c.frame_now()))
        for (const auto it : *l)
            if (it.kind() == art::Item::Kind::Text && it.alpha() > 0 && !it.text().empty())
                out.push_back({t.apply(it.box()), it.text()});
    for (const auto& child : c.slots())
        if (child) drawn_texts(stage, *child, out);
}

// A text between double quotes, its own quotes and backslashes escaped and line breaks as spaces.
std::string quoted(const std::string& s) {
    // A line break must not survive here, because node_line promises a single line of output.
    std::string q = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') q += '\\';
        q += ch == '\n' ? ' ' : ch;
    }
    return q + '"';
}

}  // namespace

std::string shown_text(Stage& stage, Clip& c) {
    if (!c.on_screen()) return "";
    std::vector<DrawnText> texts;
    drawn_texts(stage, c, texts);
    // Lines from the top: a text whose middle lies within a line's first text joins that line; a
    // line reads from the left.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.box.cy() < b.box.cy(); });
    std::string out;
    // Each text is compared with the line's first one, not with its neighbour, so a slanting row
    // cannot chain into one line. With a head at y 100 and height 30, a middle at 120 joins and
    // one at 130 starts the next line.
    for (size_t first = 0; first < texts.size();) {
        const art::Rect& head = texts[first].box;
        size_t end = first + 1;
        while (end < texts.size() && texts[end].box.cy() < head.y + head.h) ++end;
        // `head` refers to a place in the vector, so after this sort it may name another text; it
        // must not be read below here.
        std::stable_sort(texts.begin() + static_cast<std::ptrdiff_t>(first),
                         texts.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const DrawnText& a, const DrawnText& b) { return a.box.x < b.box.x; });
        for (size_t i = first; i < end; ++i) out += (out.empty() ? "" : " | ") + texts[i].text;
        first = end;
    }
    return out;
}

std::string node_line(Stage& stage, Clip& c, const std::string& path) {
    std::string_view label = c.current_label();
    std::string line = path + " frame=" + std::to_string(c.current_frame()) +
                       " label=" + std::string(label.empty() ? "-" : label);
    line += std::string(" playing=") + (c.playing() ? "1" : "0") + " visible=" + (c.visible() ? "1" : "0") +
            " onscreen=" + (c.on_screen() ? "1" : "0");
    line += " x=" + number(c.x()) + " y=" + number(c.y());
    line += " bounds=" + (c.on_screen() ? rect_text(stage.bounds(c)) : "-");
    // These two fields appear only when they hold, unlike the 0 or 1 flags above.
    if (keyboard::focused(stage) == &c) line += " focused=1";
    if (stage.held() == &c) line += " held=1";
    line += " text=" + quoted(shown_text(stage, c));
    return line;
}

std::vector<ControlReach> reach_of_controls(Stage& stage) {
    std::vector<Clip*> controls;
    collect(stage.root(), controls);
    std::vector<std::pair<Clip*, art::Rect>> drawn;
    drawn_nodes(stage, stage.root(), drawn);
    std::vector<ControlReach> out;
    for (Clip* c : controls) {
        if (!c->on_screen()) continue;
        ControlReach r{c->path(), c->def().spoken_name(c->frame_now()), keyboard::area(stage, *c), {}, false};
        const float x = r.area.cx(), y = r.area.cy();
        Clip* hit = stage.hit_test(x, y);
        bool reached = false;
        // One armed event whose owner is this control is enough; the node that was hit may be a
        // different one.
        for (PointerEvent e : events)
            if (c->armed(e) && Stage::owner(hit, e) == c) reached = true;
        // Drawn after the control and over any part of it, and not part of it.
        Clip* cover = reached ? nullptr : hit;
        // The search matters even when the tap got through, since the pointer passes through some
        // drawn nodes. It relies on `drawn` being in drawing order: entries before the control lie
        // beneath it.
        bool after = false;
        for (const auto& [node, rect] : drawn) {
            if (node == c) after = true;
            if (cover || !after || within(*node, c) || !rect.overlaps(r.area)) continue;
            // Nodes that take the pointer are skipped here, so a neighbouring button that overlaps
            // an edge is no cover while the centre still answers. The first match is kept.
            if (!takes_pointer(node)) cover = node;
        }
        // A control that was not reached and has no cover is recorded as covered by "nothing" with
        // no capture, so it is still reported as a problem.
        if (cover || !reached) {
            r.covered_by = cover ? cover->path() : "nothing";
            r.cover_captures = takes_pointer(cover);
        }
        out.push_back(std::move(r));
    }
    return out;
}

// Invariants::check cuts this text at " covered by " to get the first path, so the wording must
// stay the same in both places.
std::string covered_without_capture(const std::vector<ControlReach>& controls) {
    std::string covered;
    for (const ControlReach& c : controls)
        if (!c.covered_by.empty() && !c.cover_captures)
            covered += (covered.empty() ? "" : "; ") + c.path + " covered by " + c.covered_by;
    return covered;
}

std::string describe(const ControlReach& c) {
    std::string s = c.path + " bounds=" + rect_text(c.area);
    if (c.covered_by.empty()) return s + " reached";
    return s + " covered by " + c.covered_by + (c.cover_captures ? " (captures)" : "");
}

}  // namespace rq
