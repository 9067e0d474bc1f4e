/*
 * Turns the stage's tree of clips into a flat list of numbers that redraws just what changed since
 * the last frame. frame() records the visible nodes in drawing order, each with its accumulated
 * matrix, alpha and device boxes, and changes() compares those records with the previous frame's
 * to find the areas to redraw. The emit functions then write commands for the nodes that meet
 * those areas, with strings kept in a list beside the numbers. The records and the looks they name
 * are swapped into the previous set at the end, so each frame depends on the one before it.
 */
#include "platform/web/draw_list.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "game/a11y.h"
#include "runtime/looks.h"

namespace rq::web {

namespace {

using art::Item;
using ItemRef = art::PackedLook::ItemRef;
using art::Paint;
using art::PathOp;

using namespace looks;

// Past this many areas to redraw, one that holds them all is cheaper to clip to.
constexpr size_t max_areas = 12;
constexpr double near_px = 8;  // areas this close are redrawn as one

// The start value for add(): its edges are inverted, so the first point added becomes the whole
// box.
DeviceBox nothing() {
    return {INFINITY, INFINITY, -INFINITY, -INFINITY};
}

void add(DeviceBox& b, double x, double y) {
    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
}

void add(DeviceBox& b, const DeviceBox& o) {
    // The corners of an empty box can be infinite, and adding them would stretch `b` over
    // everything.
    if (!o.empty()) add(b, o.x0, o.y0), add(b, o.x1, o.y1);
}

bool overlaps(const DeviceBox& a, const DeviceBox& b) {
    // The comparisons are strict, so boxes that only share an edge, such as 0..10 and 10..20, do
    // not overlap.
    return !a.empty() && !b.empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool has_paint(const Paint& p) {
    if (p.kind == Paint::Kind::None) return false;
    if (p.kind == Paint::Kind::Solid) return p.color.a > 0;
    return !p.stops.empty();
}

// A rectangle that hides whatever lies beneath it.
bool opaque(ItemRef it) {
    // A rotated rectangle is left out because it does not fill the upright box that account()
    // would record for it.
    if (it.kind() != Item::Kind::Rect || it.rotation() != 0 || it.alpha() < 1 || it.box().empty())
        return false;
    const Paint& p = it.fill();
    if (p.kind == Paint::Kind::Solid) return p.color.a >= 1;
    if (p.kind == Paint::Kind::None || p.stops.empty()) return false;
    for (const art::GradientStop& stop : p.stops)
        if (stop.color.a < 1) return false;
    return true;
}

double area(const DeviceBox& b) {
    return (b.x1 - b.x0) * (b.y1 - b.y0);
}

// What an item may cover in its own space: its box, its stroke, and for text a margin for glyphs
// that reach past their line.
art::Rect reach(ItemRef it) {
    art::Rect b = it.kind() == Item::Kind::Path ? it.bounds() : it.box();
    float pad = 0;
    // A stroke is centred on the outline, so half its width lies outside the box.
    if (it.kind() != Item::Kind::Path && has_paint(it.stroke())) pad = it.stroke_width() / 2;
    // Text of size 40 gets at least 40 * 0.15 + 2 = 8 units on each side.
    if (it.kind() == Item::Kind::Text) pad = std::max(pad, it.style().size * 0.15f + 2);
    return {b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad};
}

void add_extent(const DrawList::Matrix& m, const art::Rect& r, DeviceBox& box) {
    // All four corners are mapped, since under a rotation any of them can become the outermost.
    const double xs[2] = {r.x, double(r.x) + r.w}, ys[2] = {r.y, double(r.y) + r.h};
    for (double x : xs)
        for (double y : ys) {
            double dx = x, dy = y;
            m.apply(dx, dy);
            add(box, dx, dy);
        }
}

template <typename F>
void each_look(const Clip& clip, F&& f) {
    // Recording and emission both choose looks here by the clip's current frame, so that frame
    // must not change between the two. Both ends of a span count, and a span without a look is
    // passed over.
    int frame = clip.frame_now();
    for (const LookSpan& s : clip.def().looks)
        if (frame >= s.from && frame <= s.to && s.look) f(s.look);
}

// The item's own rotation about its box's centre, before the node's matrix.
DrawList::Matrix item_matrix(ItemRef it, const DrawList::Matrix& m) {
    if (it.rotation() == 0) return m;
    art::Rect b = it.kind() == Item::Kind::Path ? it.bounds() : it.box();
    return DrawList::Matrix::about(b.cx(), b.cy(), DrawList::Matrix::rotate(it.rotation())).then(m);
}

DrawList::Matrix local_matrix(const Clip& clip, const art::Pose& p) {
    using M = DrawList::Matrix;
    const ClipDef& def = clip.def();
    M l = M::translate(clip.x() + p.dx, clip.y() + p.dy);
    if (p.scale == 1 && p.rotation == 0) return l;
    // Scales and rotates about the pivot, then moves into place. With pivot (10, 0), scale 2 and
    // the clip at (100, 50), the point (12, 0) goes to (14, 0) and then to (114, 50).
    return M::about(def.pivot_x, def.pivot_y, M::scale(p.scale, p.scale).then(M::rotate(p.rotation))).then(l);
}

bool same(const DrawList::Record& a, const DrawList::Record& b) {
    // Matrix, alpha and shading are the accumulated ones, so when a parent moves or fades, its
    // recorded descendants count as changed too.
    return a.looks == b.looks && a.shown_alpha == b.shown_alpha && a.shaded == b.shaded &&
           a.pressed == b.pressed && a.lifted == b.lifted && a.m == b.m;
}

}  // namespace

// [SECTION] Matrices

DrawList::Matrix DrawList::Matrix::then(const Matrix& o) const {
    // Applies this matrix first and `o` second. Scaling by 2 and then moving by 10 takes x = 3 to
    // 16; the other order gives 26.
    return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

void DrawList::Matrix::apply(double& x, double& y) const {
    // Both results are computed before either is stored, since y needs the old x.
    double nx = a * x + c * y + e, ny = b * x + d * y + f;
    x = nx, y = ny;
}

DrawList::Matrix DrawList::Matrix::rotate(double degrees) {
    double r = degrees * pi / 180, cs = std::cos(r), sn = std::sin(r);
    // A positive angle turns the x axis towards the y axis: at 90 degrees (1, 0) goes to (0, 1).
    return {cs, sn, -sn, cs, 0, 0};
}

DrawList::Matrix DrawList::Matrix::about(double cx, double cy, const Matrix& m) {
    return translate(-cx, -cy).then(m).then(translate(cx, cy));
}

// [SECTION] Recording the tree

void DrawList::account(Record& r, const art::LookPtr& look) {
    // Looks are known by address; holding them keeps an address from being reused by another
    // look while a record still names it.
    r.looks = r.looks * 0x100000001b3ull ^ reinterpret_cast<uintptr_t>(look.get());
    // frame() swaps this list together with the records, so the looks of the previous frame are
    // still held while changes() compares them.
    m_held.push_back(look);
    for (ItemRef it : *look) {
        add_extent(item_matrix(it, r.m), reach(it), r.own);
        // Only a node at full alpha with an unrotated matrix hides what is beneath its device box.
        // One box is kept per record, the largest, because changes() asks for a single box that
        // contains the change.
        if (r.shown_alpha == 1 && opaque(it) && r.m.b == 0 && r.m.c == 0) {
            DeviceBox b = nothing();
            add_extent(r.m, it.box(), b);
            b = {b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1};  // the antialiased edge shows what is beneath
            if (!b.empty() && (r.opaque.empty() || area(b) > area(r.opaque))) r.opaque = b;
        }
    }
}

void DrawList::record_over(const art::LookPtr& over, const Matrix& view) {
    Record r;
    r.clip = reinterpret_cast<Clip*>(&m_over_key);  // never dereferenced: r.look is drawn instead
    r.look = over.get();
    r.m = view;
    account(r, over);
    r.subtree = r.own;
    // One past its own index, as for a node without children; being recorded last, it is drawn
    // over everything else.
    r.end = m_records.size() + 1;
    m_records.push_back(r);
}

DeviceBox DrawList::record(Clip& clip, const Matrix& parent, float parent_alpha, bool shaded, bool lifting) {
    if (!clip.visible_now()) return nothing();
    if (&clip == m_stage->lifted() && !lifting) {
        // The lifted piece is set aside with its parent's state, and frame() records it after the
        // rest of the tree, so it is drawn on top. The second call passes `lifting` to get past
        // this test.
        m_lift = {&clip, parent, parent_alpha, shaded};
        return nothing();
    }
    art::Pose pose = drawn_pose(clip, reduced_motion(*m_stage));
    // A node that is left out takes its descendants with it. changes() then misses their old
    // records and redraws where they were.
    if (pose.alpha <= 0) return nothing();
    Record r;
    r.clip = &clip;
    r.m = local_matrix(clip, pose).then(parent);
    r.pressed = &clip == m_stage->pressed_control();
    if (r.pressed) {
        art::Rect a = m_stage->own_area(clip);
        // Shrinks or grows the control about the centre of its own area and shifts it down, in its
        // own coordinates, hence before r.m.
        Matrix press = Matrix::translate(-a.cx(), -a.cy())
                           .then(Matrix::scale(pressed_scale, pressed_scale))
                           .then(Matrix::translate(a.cx(), a.cy() + pressed_shift));
        r.m = press.then(r.m);
    }
    r.alpha = pose.alpha;
    // The product down the tree serves only for comparing frames and finding opaque boxes. Drawing
    // uses r.alpha, which each group applies in turn.
    r.shown_alpha = parent_alpha * pose.alpha;
    r.shaded = shaded || r.pressed;
    each_look(clip, [&](const art::LookPtr& look) { account(r, look); });
    // An index and not a reference: recording the children appends to m_records and can move its
    // storage.
    size_t at = m_records.size();
    m_records.push_back(r);
    DeviceBox subtree = r.own;
    const Matrix m = r.m;
    for (const auto& child : clip.slots())
        if (child) add(subtree, record(*child, m, r.shown_alpha, r.shaded, false));
    if (lifting) {
        // The shadow is part of what the piece changes on screen.
        auto with_shadow = [&](DeviceBox b) {
            // Only the right and bottom edges grow, which relies on shadow offsets that are not
            // negative. emit_record() scales the shadow by the same m.a and m.d.
            if (!b.empty()) b.x1 += lift_shadow_dx * m.a + 2, b.y1 += lift_shadow_dy * m.d + 2;
            return b;
        };
        m_records[at].lifted = true;
        m_records[at].own = with_shadow(m_records[at].own);
        subtree = with_shadow(subtree);
    }
    m_records[at].subtree = subtree;
    // Records lie in preorder, so the descendants are those from at + 1 up to `end`, and
    // emit_record() can jump over a subtree.
    m_records[at].end = m_records.size();
    return subtree;
}

std::vector<DeviceBox> DrawList::changes() const {
    // Most frames record the same nodes in the same order as the one before, so a node is looked
    // for at its own place first, and through a table only when the order changed.
    std::unordered_map<const Clip*, size_t> before;
    auto previous_of = [&](size_t i, const Clip* clip) -> std::optional<size_t> {
        // Clips of the previous frame are compared by address here and never dereferenced.
        if (i < m_previous.size() && m_previous[i].clip == clip) return i;
        if (before.empty())
            for (size_t k = 0; k < m_previous.size(); ++k) before.emplace(m_previous[k].clip, k);
        auto found = before.find(clip);
        if (found == before.end()) return std::nullopt;
        return found->second;
    };

    // Where an unchanged node paints opaquely, what lies beneath it on both frames does not show:
    // a change there (the main menu's animation under a quiz's backdrop) needs no redraw.
    struct Cover {
        size_t now, then;  // its places in this frame's drawing order and the previous one's
        DeviceBox box;
    };
    std::vector<Cover> covers;
    struct Change {
        DeviceBox box;
        bool now;  // in this frame's order, else the previous one's
        size_t at;
    };
    std::vector<Change> found;
    std::vector<bool> kept(m_previous.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record& r = m_records[i];
        std::optional<size_t> was = previous_of(i, r.clip);
        // A new node has no old place to uncover, so its present box is enough.
        if (!was) {
            found.push_back({r.own, true, i});
            continue;
        }
        const Record& p = m_previous[*was];
        kept[*was] = true;
        if (!same(p, r)) {
            // The old place must be uncovered and the new one painted, and each is tested against
            // covers in its own frame's order.
            found.push_back({p.own, false, *was});
            found.push_back({r.own, true, i});
        } else if (!r.opaque.empty()) {
            // Only an unchanged node may serve as a cover, since it hid the same box on both
            // frames.
            covers.push_back({i, *was, r.opaque});
        }
    }
    // What was not met again has gone, and its old place must be redrawn.
    for (size_t i = 0; i < m_previous.size(); ++i)
        if (!kept[i]) found.push_back({m_previous[i].own, false, i});

    auto hidden = [&](const Change& c) {
        // A cover counts only when it is drawn after the change and contains its whole box. A node
        // removed from place 3 of the previous order is hidden by a cover whose `then` is 5, but
        // not by one at 2.
        for (const Cover& k : covers)
            if ((c.now ? k.now : k.then) > c.at && k.box.x0 <= c.box.x0 && k.box.y0 <= c.box.y0 &&
                c.box.x1 <= k.box.x1 && c.box.y1 <= k.box.y1)
                return true;
        return false;
    };
    std::vector<DeviceBox> out;
    for (const Change& c : found)
        if (!c.box.empty() && !hidden(c)) out.push_back(c.box);
    return out;
}

// [SECTION] Commands

float DrawList::string(const std::string& s) {
    // The number sent is an index into this list, which frame() clears, so it holds for one frame.
    // A repeated string gets a new entry.
    m_strings.push_back(s);
    return static_cast<float>(m_strings.size() - 1);
}

void DrawList::emit_matrix(const Matrix& m) {
    // Leaves out a matrix that is already in force. Whoever begins or ends a group clears
    // m_matrix_set, so the next item sends its matrix again.
    if (m_matrix_set && m == m_current) return;
    put(Op::Matrix);
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) put(v);
    m_current = m;
    m_matrix_set = true;
}

void DrawList::emit_paint(const Paint& p, float alpha) {
    switch (p.kind) {
        case Paint::Kind::None: put(0.0); return;
        case Paint::Kind::Solid:
            put(1.0);
            for (double v : {p.color.r, p.color.g, p.color.b, p.color.a * alpha}) put(v);
            return;
        case Paint::Kind::Linear:
            put(2.0);
            for (double v : {p.x0, p.y0, p.x1, p.y1}) put(v);
            break;
        case Paint::Kind::Radial:
            put(3.0);
            for (double v : {p.x0, p.y0, p.r0, p.x1, p.y1, p.r1}) put(v);
            break;
    }
    // The reader needs the count because stops vary in number. A linear paint with two stops takes
    // 1 + 4 + 1 + 2 * 5 = 16 numbers.
    put(static_cast<double>(p.stops.size()));
    for (const art::GradientStop& s : p.stops)
        for (double v : {s.offset, s.color.r, s.color.g, s.color.b, s.color.a * alpha}) put(v);
}

void DrawList::emit_path(ItemRef it) {
    const art::Rect& b = it.box();
    switch (it.kind()) {
        case Item::Kind::Rect:
            put(Op::Rect);
            for (double v : {b.x, b.y, b.w, b.h}) put(v);
            break;
        case Item::Kind::RoundRect:
            put(Op::RoundRect);
            // The radius is held to half the shorter side: 8 on a 40 x 10 box becomes 5.
            for (double v : {b.x, b.y, b.w, b.h, std::clamp(it.radius(), 0.f, std::min(b.w, b.h) / 2)})
                put(v);
            break;
        case Item::Kind::Ellipse:
            put(Op::Ellipse);
            for (double v : {b.x, b.y, b.w, b.h}) put(v);
            break;
        case Item::Kind::Path:
            put(Op::Path);
            // This counts operations, not numbers: a move or line takes three, a curve seven and a
            // close one.
            put(static_cast<double>(it.path().size()));
            for (const PathOp& op : it.path()) {
                switch (op.kind) {
                    case PathOp::Kind::Move: put(0.0), put(op.x1), put(op.y1); break;
                    case PathOp::Kind::Line: put(1.0), put(op.x1), put(op.y1); break;
                    case PathOp::Kind::Curve:
                        put(2.0);
                        for (double v : {op.x1, op.y1, op.x2, op.y2, op.x3, op.y3}) put(v);
                        break;
                    case PathOp::Kind::Close: put(3.0); break;
                }
            }
            break;
        // Text and pictures do not get here; emit_item() writes them whole and returns first.
        default: break;
    }
}

void DrawList::emit_item(ItemRef it, const Matrix& node, float alpha) {
    alpha *= it.alpha();
    if (alpha <= 0) return;
    emit_matrix(item_matrix(it, node));
    const art::Rect& b = it.box();
    switch (it.kind()) {
        case Item::Kind::Text: {
            if (it.text().empty() || b.w <= 0 || b.h <= 0) return;
            const art::TextStyle& s = it.style();
            put(Op::Text);
            put(string(it.text()));
            put(string(s.family));
            for (double v : {b.x, b.y, b.w, b.h, s.size}) put(v);
            put(static_cast<double>(s.weight));
            put(s.italic ? 1.0 : 0.0);
            put(s.align == art::Align::Left ? 0.0 : s.align == art::Align::Center ? 1.0 : 2.0);
            put(s.wrap ? 1.0 : 0.0);
            put(s.middle ? 1.0 : 0.0);
            for (double v : {s.color.r, s.color.g, s.color.b, s.color.a * alpha}) put(v);
            return;
        }
        case Item::Kind::Picture:
            if (b.empty()) return;
            put(Op::Picture);
            put(string(it.asset()));
            for (double v : {b.x, b.y, b.w, b.h}) put(v);
            put(alpha);
            return;
        default: break;
    }
    bool fill = has_paint(it.fill()), stroke = has_paint(it.stroke()) && it.stroke_width() > 0;
    if (!fill && !stroke) return;
    // A translucent shape that is filled and stroked fades as one, not as two layers.
    bool group = alpha < 1 && fill && stroke;
    // Inside a group the paints go out at full strength and GroupEnd applies the alpha once.
    // Otherwise the fill would show through the inner half of the stroke.
    float a = group ? 1 : alpha;
    DeviceBox area = nothing();
    if (group) {
        add_extent(item_matrix(it, node), reach(it), area);
        put(Op::GroupBegin);
        // The group's area is in device pixels, with one to spare on each side, hence 2 more in
        // width and height.
        for (double v : {area.x0 - 1, area.y0 - 1, area.x1 - area.x0 + 2, area.y1 - area.y0 + 2}) put(v);
        m_matrix_set = false;
        emit_matrix(item_matrix(it, node));
    }
    emit_path(it);
    if (fill) {
        put(Op::Fill);
        emit_paint(it.fill(), a);
    }
    if (stroke) {
        put(Op::Stroke);
        put(it.stroke_width());
        emit_paint(it.stroke(), a);
    }
    if (group) {
        put(Op::GroupEnd);
        // The same layout as in emit_record(): alpha, shade, and a flag for the shadow, here with
        // no shade and no shadow.
        put(alpha), put(0.0), put(0.0);
        m_matrix_set = false;
    }
}

size_t DrawList::emit_record(size_t i) {
    const Record& r = m_records[i];
    // Returning `end` skips the descendants too, whose boxes are all part of `subtree`.
    if (!overlaps(r.subtree, m_damage)) return r.end;
    bool group = r.alpha < 1 || r.pressed || r.lifted;
    if (group) {
        DeviceBox area{std::max(r.subtree.x0, m_damage.x0), std::max(r.subtree.y0, m_damage.y0),
                       std::min(r.subtree.x1, m_damage.x1), std::min(r.subtree.y1, m_damage.y1)};
        put(Op::GroupBegin);
        // The origin can land almost 2 pixels before the area, so the size gets 3 more. From 10.6
        // to 20.4 the group starts at 9 and is 10 + 3 wide, ending at 22.
        for (double v : {std::floor(area.x0) - 1, std::floor(area.y0) - 1, std::ceil(area.x1 - area.x0) + 3,
                         std::ceil(area.y1 - area.y0) + 3})
            put(v);
        m_matrix_set = false;
    }
    if (overlaps(r.own, m_damage)) {
        if (r.look) {
            // Alpha is 1 because the group around the node applies r.alpha to its looks and
            // children together.
            for (ItemRef it : *r.look) emit_item(it, r.m, 1);
        } else {
            each_look(*r.clip, [&](const art::LookPtr& look) {
                for (ItemRef it : *look) emit_item(it, r.m, 1);
            });
        }
    }
    // Each call returns the index after its own subtree, so this loop steps from child to child
    // while the recursion takes the deeper nodes.
    for (size_t c = i + 1; c < r.end;) c = emit_record(c);
    if (group) {
        put(Op::GroupEnd);
        put(r.alpha);
        put(r.pressed ? pressed_shade : 0.0);
        // The flag tells the reader whether the shadow's offset, colour and alpha follow.
        if (r.lifted) {
            put(1.0);
            put(lift_shadow_dx * r.m.a), put(lift_shadow_dy * r.m.d);
            for (float v : lift_shadow_rgb) put(v);
            put(lift_shadow_alpha);
        } else {
            put(0.0);
        }
        m_matrix_set = false;
    }
    return r.end;
}

const std::vector<float>& DrawList::frame(Stage& stage, int width, int height, art::LookPtr over) {
    m_out.clear();
    m_strings.clear();
    m_redrawn.clear();
    Clip* root = stage.find("");
    // Returns before the records are touched, so the next full frame is still compared with the
    // last one recorded.
    if (!root || width <= 0 || height <= 0) return m_out;
    m_stage = &stage;
    m_records.clear();
    m_held.clear();
    m_lift = {};
    Matrix view = Matrix::scale(width / design_width, height / design_height);
    record(*root, view, 1, false, false);
    if (m_lift.clip) record(*m_lift.clip, m_lift.parent, m_lift.alpha, m_lift.shaded, true);
    if (over) record_over(over, view);

    std::vector<DeviceBox>& areas = m_redrawn;
    auto pixels = [&](const DeviceBox& b) {
        // Rounds outwards with a pixel to spare and cuts to the canvas: 10.3..19.7 becomes 9..21.
        // A box wholly outside comes out empty and is dropped below.
        return DeviceBox{std::max(0.0, std::floor(b.x0) - 1), std::max(0.0, std::floor(b.y0) - 1),
                         std::min(double(width), std::ceil(b.x1) + 1),
                         std::min(double(height), std::ceil(b.y1) + 1)};
    };
    if (!m_have_previous || width != m_previous_w || height != m_previous_h) {
        areas.push_back({0, 0, double(width), double(height)});
    } else {
        for (const DeviceBox& b : changes()) {
            DeviceBox r = pixels(b);
            if (r.empty()) continue;
            // A merged area is larger and may now come near one already passed, so the search
            // starts over. It ends because each merge removes an area.
            for (bool merged = true; merged;) {
                merged = false;
                for (size_t i = 0; i < areas.size(); ++i) {
                    const DeviceBox& q = areas[i];
                    if (r.x0 - near_px < q.x1 && q.x0 - near_px < r.x1 && r.y0 - near_px < q.y1 &&
                        q.y0 - near_px < r.y1) {
                        // `q` refers into `areas`, so it must be added before the erase.
                        add(r, q);
                        areas.erase(areas.begin() + static_cast<long>(i));
                        merged = true;
                        break;
                    }
                }
            }
            areas.push_back(r);
        }
        if (areas.size() > max_areas) {
            DeviceBox all = nothing();
            for (const DeviceBox& a : areas) add(all, a);
            areas = {pixels(all)};
        }
    }

    if (!areas.empty()) {
        put(Op::Frame);
        put(static_cast<double>(areas.size()));
        // One box around all the areas decides which nodes are emitted, so a node lying between
        // two distant areas is sent as well.
        m_damage = nothing();
        for (const DeviceBox& a : areas) {
            for (double v : {a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0}) put(v);
            add(m_damage, a);
        }
        m_matrix_set = false;
        for (size_t i = 0; i < m_records.size();) i = emit_record(i);
        put(Op::FrameEnd);
    }
    // When nothing changed the list stays empty, without even an End.
    if (!m_out.empty()) put(Op::End);
    // Done even when nothing was drawn, so that the next frame compares with this one. Records and
    // held looks must be swapped together.
    std::swap(m_records, m_previous);
    std::swap(m_held, m_held_previous);
    m_previous_w = width, m_previous_h = height;
    m_have_previous = true;
    m_stage = nullptr;
    return m_out;
}

}  // namespace rq::web
