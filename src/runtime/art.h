// Art is data: a node's look is a list of items that a renderer walks. Nothing here draws.
// Coordinates are design units (the stage is 1280x720) in the node's own space.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rq::art {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
    Rect united(const Rect& o) const;
    bool overlaps(const Rect& o) const;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1
    static Color hex(unsigned rgb, float alpha = 1);
    Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
};

struct GradientStop {
    float offset;  // 0..1 along the gradient
    Color color;
};

struct Paint {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    Color color;                   // Solid
    float x0 = 0, y0 = 0, r0 = 0;  // Linear: start point; Radial: inner circle
    float x1 = 0, y1 = 0, r1 = 0;  // Linear: end point; Radial: outer circle
    std::vector<GradientStop> stops;

    static Paint none() { return {}; }
    static Paint solid(Color c);
    static Paint linear(float x0, float y0, float x1, float y1, std::vector<GradientStop> stops);
    static Paint radial(float cx, float cy, float r0, float r1, std::vector<GradientStop> stops);
};

struct PathOp {
    enum class Kind { Move, Line, Curve, Close };
    Kind kind;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;  // Curve uses all three points
};

enum class Align { Left, Center, Right };

// Pixels handed over at run time (a downloaded picture): straight RGBA, 4 bytes a pixel, row by
// row, top row first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4 bytes
};

struct TextStyle {
    std::string family = "Noto Sans";
    float size = 30;   // design px
    int weight = 400;  // 400 regular, 700 bold
    Color color;
    Align align = Align::Center;
    bool wrap = true;    // wrap inside the box; a single line shrinks to fit when false
    bool middle = true;  // centre vertically in the box
    bool italic = false;
    bool decorative = false;  // nobody needs to read it (a picture's lettering): no minimum size
};

struct Item {
    enum class Kind { Rect, RoundRect, Ellipse, Path, Text, Picture };
    Kind kind = Kind::Rect;
    Rect box;          // Rect, RoundRect, Ellipse, Text, Picture; for Path the bounds are computed
    float radius = 0;  // RoundRect corner radius
    std::vector<PathOp> path;
    Paint fill;
    Paint stroke;
    float stroke_width = 0;
    float alpha = 1;                       // item opacity
    std::string text;                      // Text
    TextStyle style;                       // Text
    std::string asset;                     // Picture: the name its pixels are registered under at run time
    std::shared_ptr<const Pixels> pixels;  // Picture: drawn stretched over the box instead of an asset
    float rotation = 0;                    // degrees about the box centre
    bool hit = true;                       // counts towards the node's on-screen area

    Rect bounds() const;
};

// One look: the items of a node on a frame, drawn in order.
struct Look {
    std::vector<Item> items;

    Rect bounds() const;  // union of the items that count towards the area
};

using LookPtr = std::shared_ptr<const Look>;

// Per-frame transform of a node, so pops, shakes and fades are frames of a clip.
struct Pose {
    float dx = 0, dy = 0;  // offset of the node's origin
    float scale = 1;       // about the node's pivot
    float alpha = 1;
    float rotation = 0;  // degrees about the pivot

    bool operator==(const Pose&) const = default;
};

}  // namespace rq::art
