// The laboratory art of level 2 (the Volta cell, its intro and its board), in design px: the
// pieces a cell is drawn from and decorative motion. Everything returns art data or clip
// definitions; motion is a pose per frame, so a moving piece costs no extra looks.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::level2::lab {

using art::Color;
using art::Item;
using art::Look;
using art::Rect;
using Point = std::pair<float, float>;

inline const Color dilute_acid = Color::hex(0xD2E9F1);  // dilute sulphuric acid: clear, a pale tint
inline const Color glass = Color::hex(0x6E8794);
inline const Color wire_colour = Color::hex(0x3A4A52);
inline const Color hydrogen_ion = Color::hex(0x5AA7E8);
inline const Color copper_ink = Color::hex(0x8C4F1E);  // copper dark enough for text on a light card

// [SECTION] Items

Item circle(float cx, float cy, float r, Color fill);
Item polyline(const std::vector<Point>& points, Color stroke, float width);
Item label(Rect box, std::string text, float size = 24, int weight = 700, Color color = ui::palette::ink,
           art::Align align = art::Align::Center);
// The same look, drawing only: it does not count towards its node's area.
Look decor(Look look);

// [SECTION] Apparatus

// A beaker open at the top: its glass outlines `r`, the liquid fills `level` of its height.
Look beaker(Rect r, Color liquid, float level);
float liquid_top(Rect beaker, float level);
// A metal plate (an electrode) standing in `r`: palette::copper, palette::zinc.
Look plate(Rect r, Color metal);
// The place a plate goes: a soft outline of it.
Look plate_slot(Rect r);
Item wire(const std::vector<Point>& path, float width = 5);
// A bulb on the wire at (cx, cy), its glass about 2r across.
Look bulb(float cx, float cy, float r, bool lit);
Look bubble(float cx, float cy, float r);
// An electron: a small blue ball marked with a minus.
Look electron(float cx, float cy, float r);
// A rounded chip with a short text, e.g. an equation beside a diagram.
Look chip(Rect r, const std::string& text, Color fill, Color ink, float size = 24);

// [SECTION] Motion

// A decorative clip of `frames` frames whose look stands moved by `pose(frame)`. It loops while it
// stands, or rests on its last frame when `once`.
ClipDefPtr moving(std::string kind, Look look, int frames, const std::function<art::Pose(int frame)>& pose,
                  bool once = false);

// The point `share` (0..1) of the way along a polyline.
Point along(const std::vector<Point>& path, float share);

// A look travelling along `path` once every `period` frames, starting `phase` frames in.
ClipDefPtr travelling(Look look, const std::vector<Point>& path, int period, int phase);

}  // namespace rq::level2::lab
