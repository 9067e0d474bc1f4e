// Art is data: a node's look is a list of items that a renderer walks. Nothing here draws.
// Coordinates are design units (the stage is 1280x720) in the node's own space.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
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

// One look as it is made: the items of a node on a frame, drawn in order.
struct Look {
    std::vector<Item> items;

    Rect bounds() const;  // union of the items that count towards the area
};

class PackedLook;
using LookPtr = std::shared_ptr<const PackedLook>;

// A look as a scene keeps it, for as long as the game runs: its items packed to 80 bytes each
// (an Item takes 352), their paints, text styles, texts and picture names shared through tables
// that hold each distinct value once, their paths and pixels beside them. Read through ItemRef,
// whose accessors are named as Item's fields.
class PackedLook {
public:
    explicit PackedLook(const Look& look);

    class ItemRef;
    class Iterator;
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    ItemRef operator[](size_t i) const;
    Iterator begin() const;
    Iterator end() const;

    Rect bounds() const { return m_bounds; }  // union of the items that count towards the area
    Look unpacked() const;                    // the items as made

private:
    struct Packed {
        Item::Kind kind;
        bool hit;
        const Paint* fill;        // null for none
        const Paint* stroke;      // null for none
        const TextStyle* style;   // Text; null otherwise
        const std::string* name;  // Text: its text; Picture: its asset; null otherwise
        Rect box;
        float radius, stroke_width, alpha, rotation;
        uint32_t path_from, path_count;  // in m_paths; Picture: path_from is its index in m_pixels
    };

    std::vector<Packed> m_items;
    std::vector<PathOp> m_paths;
    std::vector<std::shared_ptr<const Pixels>> m_pixels;
    Rect m_bounds;
};

class PackedLook::ItemRef {
public:
    Item::Kind kind() const { return m_p->kind; }
    const Rect& box() const { return m_p->box; }
    float radius() const { return m_p->radius; }
    std::span<const PathOp> path() const;
    const Paint& fill() const;
    const Paint& stroke() const;
    float stroke_width() const { return m_p->stroke_width; }
    float alpha() const { return m_p->alpha; }
    const std::string& text() const;
    const TextStyle& style() const;
    const std::string& asset() const;
    const std::shared_ptr<const Pixels>& pixels() const;
    float rotation() const { return m_p->rotation; }
    bool hit() const { return m_p->hit; }

    Rect bounds() const;  // as Item::bounds
    Item unpacked() const;

private:
    friend class PackedLook;
    ItemRef(const PackedLook* look, const Packed* p) : m_look(look), m_p(p) {}
    const PackedLook* m_look;
    const Packed* m_p;
};

class PackedLook::Iterator {
public:
    ItemRef operator*() const { return (*m_look)[m_at]; }
    Iterator& operator++() { return ++m_at, *this; }
    bool operator!=(const Iterator& o) const { return m_at != o.m_at; }
    bool operator==(const Iterator& o) const { return m_at == o.m_at; }

private:
    friend class PackedLook;
    Iterator(const PackedLook* look, size_t at) : m_look(look), m_at(at) {}
    const PackedLook* m_look;
    size_t m_at;
};

inline PackedLook::ItemRef PackedLook::operator[](size_t i) const {
    return {this, &m_items[i]};
}
inline PackedLook::Iterator PackedLook::begin() const {
    return {this, 0};
}
inline PackedLook::Iterator PackedLook::end() const {
    return {this, m_items.size()};
}

// A look packed to be kept.
LookPtr pack(Look look);

// Per-frame transform of a node, so pops, shakes and fades are frames of a clip.
struct Pose {
    float dx = 0, dy = 0;  // offset of the node's origin
    float scale = 1;       // about the node's pivot
    float alpha = 1;
    float rotation = 0;  // degrees about the pivot

    bool operator==(const Pose&) const = default;
};

}  // namespace rq::art
