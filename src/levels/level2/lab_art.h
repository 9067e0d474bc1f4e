// Level 2's own art on top of the shared apparatus: what only the Volta experiment and its intro
// draw (a single rising bubble, a plate's place, a formula chip) and decorative motion as a pose per
// frame, so a moving piece costs no extra looks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene.h"
#include "ui/apparatus.h"
#include "ui/ui.h"

namespace rq::level2::lab {

using art::Color;
using art::Item;
using art::Look;
using art::Rect;
using ui::Point;

inline const Color hydrogen_ion = ui::palette::hydrogen_ion;
inline const Color copper_ink = ui::palette::copper_ink;

Item label(Rect box, std::string_view text, float size = 24, int weight = 700, Color color = ui::palette::ink,
           art::Align align = art::Align::Center);
// One gas bubble about its centre.
Look bubble(float cx, float cy, float r);
// The place a plate goes: a soft outline of it.
Look plate_slot(Rect r);
// A rounded chip with a short text, e.g. an equation beside a diagram.
Look chip(Rect r, std::string_view text, Color fill, Color ink, float size = 24);

// A decorative clip of `frames` frames whose look stands moved by `pose(frame)`. It loops while it
// stands, or rests on its last frame when `once`. Its frames 1 to `slide_end` are a slide into
// place, drawn as a fade with reduced motion (ClipBuilder::motion); 0 for none.
ClipDefPtr moving(std::string kind, Look look, int frames, const std::function<art::Pose(int frame)>& pose,
                  bool once = false, int slide_end = 0);

// A look travelling along `path` once every `period` frames, starting `phase` frames in.
ClipDefPtr travelling(Look look, const std::vector<Point>& path, int period, int phase);

}  // namespace rq::level2::lab
