// Art shared by the shell's screens: small animated clips (entrances, orbits, flows, pulses) and
// the chemistry pictograms of the menus and the intro. Everything returns art data or clip
// definitions; motion is made of per-frame poses, so a moving piece costs no extra looks.
#pragma once

#include <string>
#include <vector>

#include "ui/ui.h"

namespace rq::shell_art {

using art::Color;
using art::Item;
using art::Look;
using art::Rect;
using ui::Point;

// A rounded chip with a short label, e.g. a formula beside a diagram.
Look chip(Rect r, const std::string& label, Color fill, Color ink, float size = 24);

// [SECTION] Pictograms, centred on (cx, cy) and about `s` design px across

Look atom(float cx, float cy, float r);  // nucleus and three orbits; electrons are separate clips
Look flame(float cx, float cy, float s);
Look stopwatch(float cx, float cy, float s);  // its hand is a separate clip
Look prism(float cx, float cy, float s);
Look battery(float cx, float cy, float s);
Look equilibrium_arrows(float cx, float cy, float s);
Look surface_molecules(float cx, float cy, float s);
Look sun(float cx, float cy, float s);
Look spectrum_bars(float cx, float cy, float s);

// [SECTION] Animated clips

float ease_out(float t);  // 0..1 -> 0..1, fast start, gentle end

// Frames a clip needs for an entrance of `length` frames after `delay`.
constexpr int entrance_frames(int delay, int length) {
    return delay + length + 1;
}

// Adds an entrance to a clip of at least entrance_frames(delay, length) frames: invisible for
// `delay` frames, then `length` frames sliding in from (dx, dy) and growing from `from_scale`,
// then still. Its last frame stops it when `stop_at_end`. The pivot should be the piece's centre.
void entrance(ClipBuilder& b, int delay, int length, float dx = 0, float dy = 24, float from_scale = 0.92f,
              bool stop_at_end = true);

// A decorative look that plays its entrance once and rests.
ClipDefPtr appearing(std::string kind, Look look, int delay, int length, float dx = 0, float dy = 24,
                     float from_scale = 0.92f);

// A look travelling round an ellipse (radii rx, ry, tilted by `tilt` degrees) about its origin,
// one lap every `period` frames, starting `phase` frames in. It loops for as long as it stands.
ClipDefPtr orbiting(Look look, float rx, float ry, float tilt, int period, int phase);

// A look travelling along a polyline, one trip every `period` frames, starting `phase` frames in,
// jumping back to the start; it loops. Positions are offsets of the look's own origin.
ClipDefPtr flowing(Look look, const std::vector<Point>& path, int period, int phase);

// A look that swells and shrinks about (px, py) by `amount`, every `period` frames; it loops.
ClipDefPtr pulsing(Look look, float px, float py, float amount, int period);

// A look that turns about (px, py) once every `period` frames; it loops.
ClipDefPtr turning(Look look, float px, float py, int period);

}  // namespace rq::shell_art
