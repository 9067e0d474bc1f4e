// The web front end's picture of the stage: a list of drawing commands that the page's canvas
// renderer (site/game.js) carries out on a 2D canvas context, so that the art is walked in C++
// once and crosses into script as one array of numbers.
//
// It draws as the desktop renderer does: the design size stretched over the target on both axes
// from the top-left corner; items in order, text wrapped and shrunk inside its box by the page
// (which has the fonts), the pressed control shifted down, shrunk and shaded, the dragged piece
// last over a soft shadow, gliding pieces at their glide offset. Between frames it keeps what it
// drew, so a frame redraws only the areas where something drawn changed and shows: a change
// beneath an unchanged opaque rectangle is not redrawn.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/stage.h"
#include "runtime/units.h"

namespace rq::web {

// The commands, each an opcode followed by its operands. Colours are r, g, b, a in 0..1 with the
// item's opacity already in a; strings are indices into DrawList::strings().
enum class Op : int {
    End = 0,
    Frame,      // n, then n areas x y w h in device pixels: clip to them and clear them to black
    FrameEnd,   // lifts the frame's clip
    Matrix,     // a b c d e f: own space to device pixels, as canvas setTransform takes it
    Rect,       // x y w h: a new path
    RoundRect,  // x y w h radius
    Ellipse,    // x y w h
    Path,       // n, then n segments: 0 x y (move), 1 x y (line), 2 x1 y1 x2 y2 x3 y3 (curve), 3 (close)
    Fill,       // paint
    Stroke,     // width, paint
    Text,       // text family x y w h size weight italic align(0 left, 1 centre, 2 right) wrap middle r g b a
    Picture,    // asset x y w h alpha
    GroupBegin,  // x y w h: device area what follows until GroupEnd is drawn into, as one layer
    GroupEnd,    // alpha, shade (black laid over the layer's content), shadow (0, or dx dy r g b a)
};

// Paint operands: 0 (none) | 1 r g b a | 2 x0 y0 x1 y1 n (offset r g b a)×n | 3 x0 y0 r0 x1 y1 r1 n stops.

struct DeviceBox {
    double x0, y0, x1, y1;
    bool empty() const { return !(x0 < x1 && y0 < y1); }
};

class DrawList {
public:
    // Commands that bring a canvas holding this list's previous frame up to date at `width` x
    // `height` device pixels; empty when nothing drawn changed. The first call, a new size or
    // forget() draw everything. `over`, when given, is drawn above the stage in design units (the
    // house ads); it counts as changed when it is another look.
    const std::vector<float>& frame(Stage& stage, int width, int height, art::LookPtr over = nullptr);
    void forget() { m_have_previous = false; }

    const std::vector<std::string>& strings() const { return m_strings; }
    // The device areas the last frame redrew.
    const std::vector<DeviceBox>& redrawn() const { return m_redrawn; }

    // Affine map own space -> device: x' = a x + c y + e, y' = b x + d y + f.
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        Matrix then(const Matrix& outer) const;  // this first, then outer
        void apply(double& x, double& y) const;
        bool operator==(const Matrix&) const = default;
        static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
        static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
        static Matrix rotate(double degrees);
        static Matrix about(double cx, double cy, const Matrix& m);  // m about the point
    };

    // A node as drawn on one frame. Two frames draw a node the same when its records agree.
    struct Record {
        Clip* clip = nullptr;
        Matrix m;
        float alpha = 1;        // the pose's own alpha: the subtree fades as one layer
        float shown_alpha = 1;  // the product down the tree
        bool pressed = false;
        bool shaded = false;
        bool lifted = false;
        std::uint64_t looks = 0;  // identity of the looks it draws
        DeviceBox own{INFINITY, INFINITY, -INFINITY, -INFINITY};
        DeviceBox subtree{INFINITY, INFINITY, -INFINITY, -INFINITY};
        DeviceBox opaque{INFINITY, INFINITY, -INFINITY, -INFINITY};  // the largest area it paints opaquely
        size_t end = 0;                                              // index past its subtree's records
        const art::PackedLook* look = nullptr;  // the look over the stage, for its record (clip is a key)
    };

private:
    DeviceBox record(Clip& clip, const Matrix& parent, float parent_alpha, bool shaded, bool lifting);
    void record_over(const art::LookPtr& over, const Matrix& view);
    void account(Record& r, const art::LookPtr& look);  // a look's identity and extents
    std::vector<DeviceBox> changes() const;
    size_t emit_record(size_t i);
    void emit_item(art::PackedLook::ItemRef item, const Matrix& m, float alpha);
    void emit_matrix(const Matrix& m);
    void emit_paint(const art::Paint& p, float alpha);
    void emit_path(art::PackedLook::ItemRef item);
    float string(const std::string& s);
    void put(Op op) { m_out.push_back(static_cast<float>(op)); }
    void put(double v) { m_out.push_back(static_cast<float>(v)); }

    Stage* m_stage = nullptr;
    std::vector<Record> m_records, m_previous;
    std::vector<art::LookPtr> m_held, m_held_previous;  // the looks the records name, kept alive
    struct Lift {
        Clip* clip = nullptr;
        Matrix parent;
        float alpha = 1;
        bool shaded = false;
    } m_lift;
    int m_previous_w = 0, m_previous_h = 0;
    bool m_have_previous = false;
    DeviceBox m_damage{};
    std::vector<DeviceBox> m_redrawn;
    std::vector<float> m_out;
    std::vector<std::string> m_strings;
    Matrix m_current;
    bool m_matrix_set = false;
    char m_over_key = 0;  // its address names the look over the stage among the records
};

}  // namespace rq::web
