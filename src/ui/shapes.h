// Item makers: the shapes every look is built of, in design px. Nothing here draws.
#pragma once

#include <numbers>
#include <utility>
#include <vector>

#include "runtime/art.h"

namespace rq::ui {

using Point = std::pair<float, float>;

art::Item rect_item(art::Rect box, art::Color fill, float radius = 0);
art::Item outlined(art::Rect box, art::Color fill, art::Color stroke, float width, float radius = 0);
art::Item ellipse_item(art::Rect box, art::Paint fill, art::Paint stroke = {}, float stroke_width = 0);
// An ellipse about its centre with radii rx, ry.
art::Item ellipse(float cx, float cy, float rx, float ry, art::Paint fill, art::Paint stroke = {},
                  float width = 0);
art::Item circle(float cx, float cy, float r, art::Color fill);
// An outline only; `rotation` in degrees about the centre.
art::Item ring(float cx, float cy, float rx, float ry, art::Color stroke, float width, float rotation = 0);
art::Item segment(float x1, float y1, float x2, float y2, art::Color color, float width);
art::Item polyline(const std::vector<Point>& points, art::Color stroke, float width, bool closed = false);
art::Item polygon(const std::vector<Point>& points, art::Color fill);
// A circle's arc clockwise over `share` of the turn (0 to 1), from `start` radians (the top by
// default; 0 is the right).
art::Item arc(float cx, float cy, float r, float share, art::Color color, float width,
              float start = -std::numbers::pi_v<float> / 2);

// The same item or look, not counting towards the node's area: drawing only.
art::Item decor(art::Item it);
art::Look decor(art::Look look);

// Walking a polyline: its length, and the point `distance` along it (clamped to its ends).
float path_length(const std::vector<Point>& path);
Point point_along(const std::vector<Point>& path, float distance);

}  // namespace rq::ui
