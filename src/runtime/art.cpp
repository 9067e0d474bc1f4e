/*
 * Turns drawing descriptions into compact, shared, read-only form. pack hashes a Look item by item
 * and returns the living PackedLook with equal content, or builds one. While building, paints,
 * text styles and strings are swapped for pointers into process-wide tables, and path points and
 * pixel handles go into arrays owned by the look. ItemRef reads these back, giving a neutral value
 * where a field does not belong to the item's kind. Hashing and equality must agree throughout,
 * since sharing rests on them; the table of looks holds weak references, while the value tables
 * keep what they are given.
 */
#include "runtime/art.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace rq::art {

// An empty rectangle leaves the other unchanged, so a union can be built up from a blank start
// without pulling in the origin. {0,0,10,10} with {20,5,10,10} gives right 30 and bottom 15, so
// {0,0,30,15}.
Rect Rect::united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    float l = std::min(x, o.x), t = std::min(y, o.y);
    float r = std::max(x + w, o.x + o.w), b = std::max(y + h, o.y + o.h);
    return {l, t, r - l, b - t};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: x 0 to 10
// against x 10 to 20 is false.
bool Rect::overlaps(const Rect& o) const {
    if (empty() || o.empty()) return false;
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

// Reads red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, ignoring anything higher:
// 0xff8000 becomes 1, about 0.502 and 0. Opacity comes only from alpha.
Color Color::hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

Paint Paint::solid(Color c) {
    Paint p;
    p.kind = Kind::Solid;
    p.color = c;
    return p;
}

Paint Paint::linear(float x0, float y0, float x1, float y1, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
    p.stops = std::move(stops);
    return p;
}

// Both circles get the same centre, so the gradient runs outwards from radius r0 to r1.
Paint Paint::radial(float cx, float cy, float r0, float r1, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.x0 = p.x1 = cx, p.y0 = p.y1 = cy, p.r0 = r0, p.r1 = r1;
    p.stops = std::move(stops);
    return p;
}

namespace {

// What an item covers in its own space: its box, or for a path its points; with its stroke.
Rect bounds_of(Item::Kind kind, const Rect& box, std::span<const PathOp> path, const Paint& stroke,
               float stroke_width) {
    Rect r = box;
    if (kind == Item::Kind::Path && !path.empty()) {
        float l = INFINITY, t = INFINITY, rr = -INFINITY, b = -INFINITY;
        auto add = [&](float px, float py) {
            l = std::min(l, px), t = std::min(t, py), rr = std::max(rr, px), b = std::max(b, py);
        };
        for (const PathOp& op : path) {
            if (op.kind == PathOp::Kind::Close) continue;
            add(op.x1, op.y1);
            // A curve's control points count too. The curve stays within the hull of its points,
            // so the box may be larger than the curve but does not cut into it.
            if (op.kind == PathOp::Kind::Curve) add(op.x2, op.y2), add(op.x3, op.y3);
        }
        r = {l, t, rr - l, b - t};
    }
    // Half of a stroke falls outside the outline: a width of 4 moves each side out by 2 and adds 4
    // to width and height.
    if (stroke.kind != Paint::Kind::None && stroke_width > 0) {
        float s = stroke_width / 2;
        r = {r.x - s, r.y - s, r.w + 2 * s, r.h + 2 * s};
    }
    return r;
}

// Exact comparison, with no tolerance: equal values must also hash alike, which nearly equal
// floats would not.
bool same(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Folds v into h so that order matters: the same numbers held in different fields usually give
// different hashes.
void mix(size_t& h, size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

void mix(size_t& h, float v) {
    mix(h, std::hash<float>{}(v));
}

void mix(size_t& h, const Color& c) {
    for (float v : {c.r, c.g, c.b, c.a}) mix(h, v);
}

// Serves as both hash and equality for a set of pointers, looking at the paints and not their
// addresses. A field added to Paint has to be added to the equality, or paints differing only
// there would be merged into one.
struct PaintTraits {
    size_t operator()(const Paint* p) const {
        size_t h = static_cast<size_t>(p->kind);
        mix(h, p->color);
        for (float v : {p->x0, p->y0, p->r0, p->x1, p->y1, p->r1}) mix(h, v);
        for (const GradientStop& s : p->stops) mix(h, s.offset), mix(h, s.color);
        return h;
    }
    bool operator()(const Paint* a, const Paint* b) const {
        return a->kind == b->kind && same(a->color, b->color) && a->x0 == b->x0 && a->y0 == b->y0 &&
               a->r0 == b->r0 && a->x1 == b->x1 && a->y1 == b->y1 && a->r1 == b->r1 &&
               std::equal(a->stops.begin(), a->stops.end(), b->stops.begin(), b->stops.end(),
                          [](const GradientStop& x, const GradientStop& y) {
                              return x.offset == y.offset && same(x.color, y.color);
                          });
    }
};

struct StyleTraits {
    size_t operator()(const TextStyle* s) const {
        size_t h = std::hash<std::string>{}(s->family);
        mix(h, s->size);
        mix(h, s->color);
        // Several small fields are packed into one number before mixing. A clash here costs only
        // an extra comparison, as the equality below checks each field by itself.
        mix(h, static_cast<size_t>(s->weight) * 64 + static_cast<size_t>(s->align) * 8 + s->wrap * 4 +
                   s->middle * 2 + s->italic);
        return h;
    }
    bool operator()(const TextStyle* a, const TextStyle* b) const {
        return a->family == b->family && a->size == b->size && a->weight == b->weight &&
               same(a->color, b->color) && a->align == b->align && a->wrap == b->wrap &&
               a->middle == b->middle && a->italic == b->italic;
    }
};

struct StringTraits {
    size_t operator()(const std::string* s) const { return std::hash<std::string>{}(*s); }
    bool operator()(const std::string* a, const std::string* b) const { return *a == *b; }
};

// Each distinct value once, for the life of the program, at an address that never changes; safe
// from any thread (scenes are built on one while the window opens).
template <typename T, typename Traits>
class Table {
public:
    // The lookup uses the caller's address just for the search; what is indexed is the table's own
    // copy, since the caller's value may soon be gone. The lock covers search and insertion
    // together, so two threads cannot both add the same value.
    const T* get(const T& value) {
        std::lock_guard lock(m_mutex);
        auto found = m_index.find(&value);
        if (found != m_index.end()) return *found;
        const T* kept = &m_values.emplace_back(value);
        m_index.insert(kept);
        return kept;
    }

private:
    std::mutex m_mutex;
    std::deque<T> m_values;  // grows without moving what it holds
    // Points into m_values and hashes by content, so a kept value must not be altered or removed
    // while it is indexed.
    std::unordered_set<const T*, Traits, Traits> m_index;
};

// Built on first use, which C++ makes thread-safe, so a look packed during static initialisation
// still finds its table ready.
Table<Paint, PaintTraits>& paints() {
    static Table<Paint, PaintTraits> table;
    return table;
}

Table<TextStyle, StyleTraits>& styles() {
    static Table<TextStyle, StyleTraits> table;
    return table;
}

Table<std::string, StringTraits>& strings() {
    static Table<std::string, StringTraits> table;
    return table;
}

// Gives fill() and stroke() something to refer to when the packed pointer is null.
const Paint no_paint;

}  // namespace

Rect Item::bounds() const {
    return bounds_of(kind, box, path, stroke, stroke_width);
}

// Only items marked as hit count, so decoration can be drawn without enlarging the area; with no
// such item the result is the blank Rect.
Rect Look::bounds() const {
    Rect r;
    for (const Item& it : items)
        if (it.hit) r = r.united(it.bounds());
    return r;
}

}  // namespace rq::art

namespace rq::art {

PackedLook::PackedLook(const Look& look) {
    m_items.reserve(look.items.size());
    for (const Item& it : look.items) {
        // Zeroed first, because the accessors rely on null pointers and a zero path_from to mean
        // that a field is absent.
        Packed p{};
        p.kind = it.kind;
        p.hit = it.hit;
        p.fill = it.fill.kind == Paint::Kind::None ? nullptr : paints().get(it.fill);
        p.stroke = it.stroke.kind == Paint::Kind::None ? nullptr : paints().get(it.stroke);
        p.box = it.box;
        p.radius = it.radius, p.stroke_width = it.stroke_width, p.alpha = it.alpha, p.rotation = it.rotation;
        if (it.kind == Item::Kind::Text) {
            p.style = styles().get(it.style);
            p.name = strings().get(it.text);
        } else if (it.kind == Item::Kind::Picture) {
            if (!it.asset.empty()) p.name = strings().get(it.asset);
            if (it.pixels) {
                m_pixels.push_back(it.pixels);
                p.path_from = static_cast<uint32_t>(m_pixels.size());  // one past its index: 0 is none
            }
        } else if (it.kind == Item::Kind::Path) {
            // Stored as an index and not a pointer, because m_paths may move its contents as later
            // items are added and when it is shrunk.
            p.path_from = static_cast<uint32_t>(m_paths.size());
            p.path_count = static_cast<uint32_t>(it.path.size());
            m_paths.insert(m_paths.end(), it.path.begin(), it.path.end());
        }
        m_items.push_back(p);
    }
    m_paths.shrink_to_fit();
    // Has to come after the items and paths are filled in, as each ItemRef reads its bounds
    // through them.
    for (ItemRef it : *this)
        if (it.hit()) m_bounds = m_bounds.united(it.bounds());
}

// Yields what packing kept: text and style survive only on text items, asset and pixels on
// pictures, points on paths.
Look PackedLook::unpacked() const {
    Look l;
    for (ItemRef it : *this) l.items.push_back(it.unpacked());
    return l;
}

// The span views the look's own array, so it is valid only while that look lives.
std::span<const PathOp> PackedLook::ItemRef::path() const {
    if (m_p->kind != Item::Kind::Path) return {};
    return {m_look->m_paths.data() + m_p->path_from, m_p->path_count};
}

const Paint& PackedLook::ItemRef::fill() const {
    return m_p->fill ? *m_p->fill : no_paint;
}

const Paint& PackedLook::ItemRef::stroke() const {
    return m_p->stroke ? *m_p->stroke : no_paint;
}

// Text and picture items share the name pointer, so the kind decides whether it is read as text or
// as an asset.
const std::string& PackedLook::ItemRef::text() const {
    static const std::string none;
    return m_p->kind == Item::Kind::Text ? *m_p->name : none;
}

const TextStyle& PackedLook::ItemRef::style() const {
    static const TextStyle plain;
    return m_p->style ? *m_p->style : plain;
}

const std::string& PackedLook::ItemRef::asset() const {
    static const std::string none;
    return m_p->kind == Item::Kind::Picture && m_p->name ? *m_p->name : none;
}

const std::shared_ptr<const Pixels>& PackedLook::ItemRef::pixels() const {
    static const std::shared_ptr<const Pixels> none;
    if (m_p->kind != Item::Kind::Picture || m_p->path_from == 0) return none;
    // Undoes the offset of one: the second picture with pixels stored 2 and reads index 1.
    return m_look->m_pixels[m_p->path_from - 1];
}

Rect PackedLook::ItemRef::bounds() const {
    return bounds_of(kind(), box(), path(), stroke(), stroke_width());
}

Item PackedLook::ItemRef::unpacked() const {
    Item it;
    it.kind = kind();
    it.box = box();
    it.radius = radius();
    // The two path() calls give views of the same storage, so their begin and end form one valid
    // range.
    it.path.assign(path().begin(), path().end());
    it.fill = fill();
    it.stroke = stroke();
    it.stroke_width = stroke_width();
    it.alpha = alpha();
    it.text = text();
    it.style = style();
    it.asset = asset();
    it.pixels = pixels();
    it.rotation = rotation();
    it.hit = hit();
    return it;
}

namespace {

// Need not cover every field, as same_item has the last word: paths that differ only in the kind
// of a step hash alike and are told apart there. Pixels count by address, so equal images in
// separate buffers are different looks.
size_t hash_of(const Item& it) {
    size_t h = static_cast<size_t>(it.kind) * 2 + it.hit;
    for (float v :
         {it.box.x, it.box.y, it.box.w, it.box.h, it.radius, it.stroke_width, it.alpha, it.rotation})
        mix(h, v);
    for (const PathOp& op : it.path)
        for (float v : {op.x1, op.y1, op.x2, op.y2, op.x3, op.y3}) mix(h, v);
    mix(h, PaintTraits{}(&it.fill));
    mix(h, PaintTraits{}(&it.stroke));
    if (it.kind == Item::Kind::Text)
        mix(h, std::hash<std::string>{}(it.text)), mix(h, StyleTraits{}(&it.style));
    if (it.kind == Item::Kind::Picture)
        mix(h, std::hash<std::string>{}(it.asset)), mix(h, std::hash<const void*>{}(it.pixels.get()));
    return h;
}

bool same_path(std::span<const PathOp> a, const std::vector<PathOp>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PathOp& x, const PathOp& y) {
        return x.kind == y.kind && x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 && x.y2 == y.y2 &&
               x.x3 == y.x3 && x.y3 == y.y3;
    });
}

bool same_item(PackedLook::ItemRef a, const Item& b) {
    const Rect &x = a.box(), &y = b.box;
    return a.kind() == b.kind && a.hit() == b.hit && x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h &&
           a.radius() == b.radius && a.stroke_width() == b.stroke_width && a.alpha() == b.alpha &&
           a.rotation() == b.rotation && same_path(a.path(), b.path) &&
           (b.fill.kind == Paint::Kind::None ? a.fill().kind == Paint::Kind::None
                                             : PaintTraits{}(&a.fill(), &b.fill)) &&
           (b.stroke.kind == Paint::Kind::None ? a.stroke().kind == Paint::Kind::None
                                               : PaintTraits{}(&a.stroke(), &b.stroke)) &&
           (b.kind != Item::Kind::Text || (a.text() == b.text && StyleTraits{}(&a.style(), &b.style))) &&
           (b.kind != Item::Kind::Picture || (a.asset() == b.asset && a.pixels() == b.pixels));
}

bool same_look(const PackedLook& a, const Look& b) {
    if (a.size() != b.items.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same_item(a[i], b.items[i])) return false;
    return true;
}

// The looks alive, by content: a look made again (a button drawn on every question of a quiz)
// shares the one already kept. Entries of looks that have gone are swept as the table grows.
class LookTable {
public:
    LookPtr get(const Look& look) {
        // Hashing needs no shared state, so it is done before the lock is taken.
        size_t h = look.items.size();
        for (const Item& it : look.items) mix(h, hash_of(it));
        std::lock_guard lock(m_mutex);
        auto [from, to] = m_looks.equal_range(h);
        // Equal hashes do not prove equal looks, so each candidate is compared in full. Locking
        // the weak pointer skips looks that have gone and keeps a match alive until it is
        // returned.
        for (auto i = from; i != to; ++i)
            if (LookPtr kept = i->second.lock(); kept && same_look(*kept, look)) return kept;
        // Built with the lock held, so two threads asking for the same new look get one object.
        // The value tables take their own locks inside this one and never call back here.
        auto made = std::make_shared<const PackedLook>(look);
        if (m_looks.size() >= m_sweep_at) {
            std::erase_if(m_looks, [](const auto& e) { return e.second.expired(); });
            // Waiting for the table to double keeps sweeps rare: if 900 looks survive the next
            // sweep is at 1800, if 300 survive it is at 1024.
            m_sweep_at = std::max<size_t>(1024, m_looks.size() * 2);
        }
        m_looks.emplace(h, made);
        return made;
    }

private:
    std::mutex m_mutex;
    // Weak, so the table does not keep a look alive after its last user drops it; a multimap,
    // since different looks may share a hash.
    std::unordered_multimap<size_t, std::weak_ptr<const PackedLook>> m_looks;
    size_t m_sweep_at = 1024;
};

}  // namespace

// The result may be shared with other callers on other threads, which works because a packed look
// is const.
LookPtr pack(Look look) {
    static LookTable table;
    return table.get(look);
}

}  // namespace rq::art
