#include "driver/controls.h"

#include <cmath>
#include <cstdio>

namespace rq {

namespace {

constexpr PointerEvent events[] = {PointerEvent::Tap, PointerEvent::Press, PointerEvent::Release};

bool armed_at_all(const Clip& c) {
    for (PointerEvent e : events)
        if (c.armed(e)) return true;
    return false;
}

// The node that takes `event` for a hit on `target`: itself or its nearest armed ancestor.
Clip* taker(Clip* target, PointerEvent event) {
    for (Clip* c = target; c; c = c->parent())
        if (c->armed(event)) return c;
    return nullptr;
}

void collect(Clip& c, std::vector<Clip*>& out) {
    if (!c.visible_now()) return;
    if (armed_at_all(c)) out.push_back(&c);
    for (const auto& child : c.slots())
        if (child) collect(*child, out);
}

}  // namespace

std::string coord_text(float v) {
    if (std::fabs(v - std::round(v)) < 0.005f) return std::to_string(static_cast<long>(std::lround(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string rect_text(const art::Rect& r) {
    if (r.empty()) return "-";
    return coord_text(r.x) + "," + coord_text(r.y) + "," + coord_text(r.w) + "," + coord_text(r.h);
}

std::string node_line(Stage& stage, Clip& c, const std::string& path) {
    std::string_view label = c.current_label();
    std::string line = path + " frame=" + std::to_string(c.current_frame()) +
                       " label=" + std::string(label.empty() ? "-" : label);
    line += std::string(" playing=") + (c.playing() ? "1" : "0") + " visible=" + (c.visible() ? "1" : "0") +
            " onscreen=" + (c.on_screen() ? "1" : "0");
    line += " x=" + coord_text(c.x()) + " y=" + coord_text(c.y());
    return line + " bounds=" + (c.on_screen() ? rect_text(stage.bounds(c)) : "-");
}

std::vector<ControlReach> reach_of_controls(Stage& stage) {
    std::vector<Clip*> controls;
    collect(stage.root(), controls);
    std::vector<ControlReach> out;
    for (Clip* c : controls) {
        if (!c->on_screen()) continue;
        ControlReach r{c->path(), stage.transform_of(*c).apply(stage.own_area(*c)), {}, false};
        if (r.area.empty()) r.area = stage.bounds(*c);
        Clip* hit = stage.hit_test(r.area.cx(), r.area.cy());
        bool reached = false;
        for (PointerEvent e : events)
            if (c->armed(e) && taker(hit, e) == c) reached = true;
        if (!reached) {
            r.covered_by = hit ? hit->path() : "nothing";
            for (PointerEvent e : events)
                if (hit && taker(hit, e)) r.cover_captures = true;
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::string describe(const ControlReach& c) {
    std::string s = c.path + " bounds=" + rect_text(c.area);
    if (c.covered_by.empty()) return s + " reached";
    return s + " covered by " + c.covered_by + (c.cover_captures ? " (captures)" : "");
}

}  // namespace rq
