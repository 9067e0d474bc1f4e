#include "platform/desktop/render.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "game/a11y.h"
#include "game/keyboard.h"
#include "platform/desktop/fonts.h"
#include "runtime/looks.h"
#include "ui/ui.h"

namespace rq {

namespace {

using art::Item;
using ItemRef = art::PackedLook::ItemRef;
using art::Paint;
using art::PathOp;

using namespace looks;

// Text never shrinks below this when fitting its box (design px).
constexpr float min_text_size = 4;

// How far a text may pass its box and still fit (design px).
constexpr double fit_slack = 0.5;

constexpr float layout_size = text_layout_size;

// Entries not used for this many frames go when the caches grow past their limit.
constexpr size_t text_cache_limit = 2048;
constexpr uint64_t stale_frames = 120;

// Pixels handed over at run time are kept as surfaces; past this many bytes, those not drawn for
// stale_frames go.
constexpr size_t pixel_surface_budget = 32u << 20;

// A node's own looks drawn twice in the same place are kept as a picture of the output's pixels
// (antialiased curves cost cairo far more than copying their pixels), up to this many bytes, and
// until their looks are no longer on screen.
constexpr size_t sprite_budget = 16u << 20;

void set_source(cairo_t* cr, const art::Color& c, float alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// Sets `paint` as the source, its colours multiplied by `alpha`.
void set_paint(cairo_t* cr, const Paint& p, float alpha) {
    if (p.kind == Paint::Kind::Solid) return set_source(cr, p.color, alpha);
    cairo_pattern_t* pat = p.kind == Paint::Kind::Linear
                               ? cairo_pattern_create_linear(p.x0, p.y0, p.x1, p.y1)
                               : cairo_pattern_create_radial(p.x0, p.y0, p.r0, p.x1, p.y1, p.r1);
    for (const art::GradientStop& s : p.stops)
        cairo_pattern_add_color_stop_rgba(pat, s.offset, s.color.r, s.color.g, s.color.b, s.color.a * alpha);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
}

void round_rect_path(cairo_t* cr, const art::Rect& b, float radius) {
    double r = std::clamp<double>(radius, 0, std::min(b.w, b.h) / 2);
    if (r <= 0) return cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    double x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -pi / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, pi / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, pi / 2, pi);
    cairo_arc(cr, x0 + r, y0 + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void ellipse_path(cairo_t* cr, const art::Rect& b) {
    if (b.w <= 0 || b.h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, b.cx(), b.cy());
    cairo_scale(cr, b.w / 2, b.h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_close_path(cr);
    cairo_restore(cr);  // the path stays where it was made
}

void item_path(cairo_t* cr, ItemRef it) {
    switch (it.kind()) {
        case Item::Kind::Rect: cairo_rectangle(cr, it.box().x, it.box().y, it.box().w, it.box().h); break;
        case Item::Kind::RoundRect: round_rect_path(cr, it.box(), it.radius()); break;
        case Item::Kind::Ellipse: ellipse_path(cr, it.box()); break;
        case Item::Kind::Path:
            for (const PathOp& op : it.path()) {
                switch (op.kind) {
                    case PathOp::Kind::Move: cairo_move_to(cr, op.x1, op.y1); break;
                    case PathOp::Kind::Line: cairo_line_to(cr, op.x1, op.y1); break;
                    case PathOp::Kind::Curve:
                        cairo_curve_to(cr, op.x1, op.y1, op.x2, op.y2, op.x3, op.y3);
                        break;
                    case PathOp::Kind::Close: cairo_close_path(cr); break;
                }
            }
            break;
        default: break;
    }
}

bool has_paint(const Paint& p) {
    if (p.kind == Paint::Kind::None) return false;
    if (p.kind == Paint::Kind::Solid) return p.color.a > 0;
    return !p.stops.empty();
}

// An extent in device space.
struct Box {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;

    static Box everything() { return {-INFINITY, -INFINITY, INFINITY, INFINITY}; }
    bool empty() const { return !(x0 < x1 && y0 < y1); }
    void add(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void add(const Box& b) {
        if (!b.empty())
            x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1),
            y1 = std::max(y1, b.y1);
    }
    bool overlaps(const Box& b) const {
        return !empty() && !b.empty() && x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1;
    }
    Box intersection(const Box& b) const {
        return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    }
};

struct TextKey {
    std::string text, family;
    float size, w, h;
    int weight;
    bool italic, wrap;
    art::Align align;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        size_t h = std::hash<std::string>{}(k.text);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<std::string>{}(k.family));
        for (float f : {k.size, k.w, k.h}) mix(std::hash<float>{}(f));
        mix(static_cast<size_t>(k.weight) * 8 + k.italic * 4 + k.wrap * 2 + static_cast<size_t>(k.align));
        return h;
    }
};

struct TextEntry {
    PangoLayout* layout = nullptr;  // at layout_size
    double scale = 1;               // drawn at: its size over layout_size
    double height = 0;              // of the text as drawn, design px
    uint64_t used = 0;
};

// The pixels registered for pictures, shared by every renderer; `generation` counts the changes.
struct PictureRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const PicturePixels>> pixels;
    std::atomic<uint64_t> generation{0};
};

PictureRegistry& picture_registry() {
    static PictureRegistry registry;
    return registry;
}

struct Picture {
    std::shared_ptr<const PicturePixels> pixels;  // kept alive while the surface reads them
    cairo_surface_t* surface = nullptr;
};

struct PixelSurface {
    std::shared_ptr<const art::Pixels> pixels;  // keeps the address from being reused
    cairo_surface_t* surface = nullptr;
    size_t bytes = 0;
    uint64_t used = 0;
};

// Straight RGBA bytes as cairo's premultiplied native-endian ARGB; null when they do not match
// their size.
cairo_surface_t* surface_of(const art::Pixels& p) {
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() != size_t(p.width) * size_t(p.height) * 4)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* in = p.rgba.data();
    for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < p.width; ++x, in += 4) {
            uint32_t a = in[3];
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(in[0]) << 16 | pre(in[1]) << 8 | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// The looks of a node at one placement on the output.
struct SpriteKey {
    uint64_t looks;
    double m[6];
    bool operator==(const SpriteKey& o) const { return looks == o.looks && std::equal(m, m + 6, o.m); }
};

struct SpriteKeyHash {
    size_t operator()(const SpriteKey& k) const {
        size_t h = std::hash<uint64_t>{}(k.looks);
        for (double v : k.m) h ^= std::hash<double>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

struct Sprite {
    cairo_surface_t* surface = nullptr;
    std::vector<art::LookPtr> looks;  // what it shows, kept alive with it
    int x = 0, y = 0;                 // device position of its top-left pixel
    size_t bytes = 0;
    int requests = 0;
    uint64_t used = 0;
};

}  // namespace

struct Renderer::Impl {
    PangoContext* pango = nullptr;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts;
    std::unordered_map<std::string, Picture> pictures;
    uint64_t pictures_generation = 0;  // of the registry when `pictures` was last emptied
    std::unordered_map<const art::Pixels*, PixelSurface> pixel_surfaces;
    size_t pixel_bytes = 0;
    uint64_t frame = 0;

    std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> sprites;
    size_t sprite_bytes = 0;

    Stage* stage = nullptr;
    cairo_t* cr = nullptr;
    int target_w = 0, target_h = 0;

    Impl() { pango = text_context(pango_cairo_font_map_get_default()); }

    ~Impl() {
        for (auto& [k, sp] : sprites)
            if (sp.surface) cairo_surface_destroy(sp.surface);
        for (auto& [k, e] : texts) g_object_unref(e.layout);
        forget_pictures();
        for (auto& [k, p] : pixel_surfaces)
            if (p.surface) cairo_surface_destroy(p.surface);
        g_object_unref(pango);
    }

    // [SECTION] Text

    void set_font(PangoLayout* layout, const TextKey& k, float size) {
        PangoFontDescription* fd = pango_font_description_new();
        pango_font_description_set_family(fd, k.family.c_str());
        pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
        pango_font_description_set_weight(fd, static_cast<PangoWeight>(std::clamp(k.weight, 100, 1000)));
        pango_font_description_set_style(fd, k.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout, fd);
        pango_font_description_free(fd);
    }

    // Whether the layout, drawn at `scale`, stands inside its box: no taller or wider than it, no
    // word split across lines, and on one line (explicit line breaks aside) when the style does not
    // wrap.
    static bool fits(PangoLayout* layout, const TextKey& k, double scale) {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        if (logical.height * scale / PANGO_SCALE > k.h + fit_slack) return false;
        if (logical.width * scale / PANGO_SCALE > k.w + fit_slack) return false;
        int n_attrs = 0;
        const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &n_attrs);
        const char* text = pango_layout_get_text(layout);
        for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
            auto* line = static_cast<PangoLayoutLine*>(l->data);
            if (line->is_paragraph_start || line->start_index == 0) continue;
            if (!k.wrap) return false;
            long at = g_utf8_pointer_to_offset(text, text + line->start_index);
            if (at < n_attrs && !attrs[at].is_line_break) return false;
        }
        return true;
    }

    // The text laid out at layout_size and the scale it is drawn at: its style's size, or the
    // largest that fits its box. A smaller size is the same layout at a wider line, scaled down,
    // so the search never loads another font.
    TextEntry& text_layout(ItemRef it) {
        TextKey k{it.text(),         it.style().family, it.style().size, it.box().w,      it.box().h,
                  it.style().weight, it.style().italic, it.style().wrap, it.style().align};
        auto found = texts.find(k);
        if (found != texts.end()) {
            found->second.used = frame;
            return found->second;
        }
        PangoLayout* layout = pango_layout_new(pango);
        pango_layout_set_text(layout, k.text.c_str(), -1);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, k.align == art::Align::Left    ? PANGO_ALIGN_LEFT
                                           : k.align == art::Align::Right ? PANGO_ALIGN_RIGHT
                                                                          : PANGO_ALIGN_CENTER);
        set_font(layout, k, layout_size);
        // A text that does not wrap fits up to the size where its natural extent meets the box: its
        // width the box's (past that pango would break the line), its height the box's and the slack.
        float largest = INFINITY;
        int natural_width = 0;
        if (!k.wrap) {
            PangoRectangle natural;
            pango_layout_set_width(layout, -1);
            pango_layout_get_extents(layout, nullptr, &natural);
            natural_width = natural.width;
            const double w = natural.width / double(PANGO_SCALE), h = natural.height / double(PANGO_SCALE);
            if (w > 0) largest = std::min<float>(largest, float(std::max(1.f, k.w) * layout_size / w));
            if (h > 0) largest = std::min<float>(largest, float((k.h + fit_slack) * layout_size / h));
        }
        auto width_at = [&](float size) {
            return static_cast<int>(std::max(1.f, k.w) * layout_size / size * PANGO_SCALE);
        };
        auto fits_at = [&](float size) {
            if (!k.wrap) return size <= largest;
            pango_layout_set_width(layout, width_at(size));
            return fits(layout, k, size / layout_size);
        };
        float size = std::max(min_text_size, k.size);
        if (!fits_at(size)) {
            // The largest size that fits, found by halving the interval between a size that fits and
            // one that does not.
            float lo = min_text_size, hi = size;
            for (int i = 0; i < 12 && hi - lo > 0.05f; ++i) {
                float mid = (lo + hi) / 2;
                (fits_at(mid) ? lo : hi) = mid;
            }
            size = lo;
        }
        // One that does not wrap is no narrower than its text, so that rounding breaks no line.
        pango_layout_set_width(layout, k.wrap ? width_at(size) : std::max(natural_width, width_at(size)));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        if (texts.size() >= text_cache_limit) drop_stale_texts();
        TextEntry& e = texts[std::move(k)];
        e.layout = layout;
        e.scale = size / layout_size;
        e.height = logical.height * e.scale / PANGO_SCALE;
        e.used = frame;
        return e;
    }

    void drop_stale_texts() {
        for (auto i = texts.begin(); i != texts.end();) {
            if (i->second.used + stale_frames < frame) {
                g_object_unref(i->second.layout);
                i = texts.erase(i);
            } else {
                ++i;
            }
        }
    }

    void draw_text(ItemRef it, float alpha) {
        if (it.text().empty() || it.box().w <= 0 || it.box().h <= 0) return;
        TextEntry& e = text_layout(it);
        double y = it.box().y + (it.style().middle ? (it.box().h - e.height) / 2 : 0);
        cairo_save(cr);
        cairo_translate(cr, it.box().x, y);
        cairo_scale(cr, e.scale, e.scale);
        set_source(cr, it.style().color, alpha);
        pango_cairo_show_layout(cr, e.layout);
        cairo_restore(cr);
    }

    // [SECTION] Pictures

    Picture& picture(const std::string& name) {
        auto found = pictures.find(name);
        if (found != pictures.end()) return found->second;
        Picture& p = pictures[name];
        {
            PictureRegistry& registry = picture_registry();
            std::lock_guard lock(registry.mutex);
            auto registered = registry.pixels.find(name);
            if (registered != registry.pixels.end()) p.pixels = registered->second;
        }
        const PicturePixels* px = p.pixels.get();
        if (!px || px->width <= 0 || px->height <= 0 ||
            px->argb.size() < static_cast<size_t>(px->width) * static_cast<size_t>(px->height))
            return p;
        cairo_surface_t* s = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(px->argb.data())),
            CAIRO_FORMAT_ARGB32, px->width, px->height, px->width * 4);
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
            p.surface = s;
        else
            cairo_surface_destroy(s);
        return p;
    }

    cairo_surface_t* pixel_surface(const std::shared_ptr<const art::Pixels>& pixels) {
        auto found = pixel_surfaces.find(pixels.get());
        if (found != pixel_surfaces.end()) {
            found->second.used = frame;
            return found->second.surface;
        }
        if (pixel_bytes > pixel_surface_budget) {
            for (auto i = pixel_surfaces.begin(); i != pixel_surfaces.end();) {
                if (i->second.used + stale_frames >= frame) {
                    ++i;
                    continue;
                }
                if (i->second.surface) cairo_surface_destroy(i->second.surface);
                pixel_bytes -= i->second.bytes;
                i = pixel_surfaces.erase(i);
            }
        }
        PixelSurface& p = pixel_surfaces[pixels.get()];
        p.pixels = pixels;
        p.surface = surface_of(*pixels);
        p.bytes = pixels->rgba.size();
        p.used = frame;
        pixel_bytes += p.bytes;
        return p.surface;
    }

    // A surface stretched over the box; its edge pixels reach the box's edges instead of fading
    // into what lies outside.
    void draw_surface(const art::Rect& box, cairo_surface_t* surface) {
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        cairo_save(cr);
        cairo_translate(cr, box.x, box.y);
        cairo_scale(cr, box.w / w, box.h / h);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    void forget_pictures() {
        for (auto& [k, p] : pictures)
            if (p.surface) cairo_surface_destroy(p.surface);
        pictures.clear();
    }

    void draw_picture(ItemRef it, float alpha) {
        if (it.box().empty() || alpha <= 0) return;
        if (it.pixels()) {
            cairo_surface_t* s = pixel_surface(it.pixels());
            if (!s) return;
            if (alpha < 1) cairo_push_group(cr);
            draw_surface(it.box(), s);
            if (alpha < 1) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, alpha);
            }
            return;
        }
        Picture& p = picture(it.asset());
        if (!p.surface) return;
        bool group = alpha < 1;
        if (group) cairo_push_group(cr);
        draw_surface(it.box(), p.surface);
        if (group) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    }

    // [SECTION] Items

    static void rotate_about(cairo_t* c, float degrees, double cx, double cy) {
        cairo_translate(c, cx, cy);
        cairo_rotate(c, degrees * pi / 180);
        cairo_translate(c, -cx, -cy);
    }

    void draw_item(ItemRef it, float alpha) {
        alpha *= it.alpha();
        if (alpha <= 0) return;
        bool rotated = it.rotation() != 0;
        if (rotated) {
            art::Rect b = it.kind() == Item::Kind::Path ? it.bounds() : it.box();
            cairo_save(cr);
            rotate_about(cr, it.rotation(), b.cx(), b.cy());
        }
        switch (it.kind()) {
            case Item::Kind::Text: draw_text(it, alpha); break;
            case Item::Kind::Picture: draw_picture(it, alpha); break;
            default: {
                bool fill = has_paint(it.fill()), stroke = has_paint(it.stroke()) && it.stroke_width() > 0;
                if (!fill && !stroke) break;
                // A translucent shape that is filled and stroked fades as one, not as two layers.
                bool group = alpha < 1 && fill && stroke;
                float a = group ? 1 : alpha;
                if (group) cairo_push_group(cr);
                cairo_new_path(cr);
                item_path(cr, it);
                if (fill) {
                    set_paint(cr, it.fill(), a);
                    stroke ? cairo_fill_preserve(cr) : cairo_fill(cr);
                }
                if (stroke) {
                    set_paint(cr, it.stroke(), a);
                    cairo_set_line_width(cr, it.stroke_width());
                    cairo_stroke(cr);
                }
                if (group) {
                    cairo_pop_group_to_source(cr);
                    cairo_paint_with_alpha(cr, alpha);
                }
            }
        }
        if (rotated) cairo_restore(cr);
    }

    // [SECTION] The tree

    // A node as drawn on one frame: where, how faded, with which looks. Two frames draw a node
    // the same when its records agree, so only the areas of records that differ are redrawn.
    struct Record {
        Clip* clip = nullptr;
        cairo_matrix_t m;                       // own space to device space
        float alpha = 1;                        // the pose's own alpha: the subtree is faded as one group
        float shown_alpha = 1;                  // the product down the tree
        bool pressed = false;                   // the pressed control itself
        bool shaded = false;                    // in the pressed control's subtree
        bool lifted = false;                    // the dragged piece: drawn last, over a shadow
        const art::PackedLook* look = nullptr;  // an overlay's look, drawn instead of a node's
        uint64_t looks = 0;                     // identity of the looks it draws
        Box own, subtree;                       // device extents of its own items, and with its descendants
        size_t end = 0;                         // index past its subtree's records
    };

    std::vector<Record> records, previous;
    std::vector<art::LookPtr> held, held_previous;  // the looks the records name
    int previous_w = 0, previous_h = 0;
    bool have_previous = false;
    Box damage;  // device area being redrawn

    static cairo_matrix_t local_matrix(const Clip& clip, const art::Pose& p) {
        const ClipDef& def = clip.def();
        cairo_matrix_t l;
        cairo_matrix_init_translate(&l, clip.x() + p.dx, clip.y() + p.dy);
        if (p.scale != 1 || p.rotation != 0) {
            cairo_matrix_translate(&l, def.pivot_x, def.pivot_y);
            if (p.rotation != 0) cairo_matrix_rotate(&l, p.rotation * pi / 180);
            cairo_matrix_scale(&l, p.scale, p.scale);
            cairo_matrix_translate(&l, -def.pivot_x, -def.pivot_y);
        }
        return l;
    }

    // The control's subtree shifted down and shrunk about the centre of its area.
    cairo_matrix_t pressed_matrix(Clip& clip) const {
        art::Rect a = stage->own_area(clip);
        cairo_matrix_t l;
        cairo_matrix_init_translate(&l, a.cx(), a.cy() + pressed_shift);
        cairo_matrix_scale(&l, pressed_scale, pressed_scale);
        cairo_matrix_translate(&l, -a.cx(), -a.cy());
        return l;
    }

    // What an item may cover in its own space: its box, its stroke, and for text a margin for
    // glyphs that reach past their line (accents, italics).
    static art::Rect reach(ItemRef it) {
        art::Rect b = it.kind() == Item::Kind::Path ? it.bounds() : it.box();
        float pad = 0;
        if (it.kind() != Item::Kind::Path && has_paint(it.stroke())) pad = it.stroke_width() / 2;
        if (it.kind() == Item::Kind::Text) pad = std::max(pad, it.style().size * 0.15f + 2);
        return {b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad};
    }

    static void add_extent(const cairo_matrix_t& m, const art::Rect& r, Box& box) {
        const double xs[2] = {r.x, double(r.x) + r.w}, ys[2] = {r.y, double(r.y) + r.h};
        for (double x : xs)
            for (double y : ys) {
                double dx = x, dy = y;
                cairo_matrix_transform_point(&m, &dx, &dy);
                box.add(dx, dy);
            }
    }

    template <typename F>
    static void each_look(const Clip& clip, F&& f) {
        int frame = clip.frame_now();
        for (const LookSpan& s : clip.def().looks)
            if (frame >= s.from && frame <= s.to && s.look) f(s.look);
    }

    // The dragged piece, met in the walk and recorded after everything else so that it is drawn
    // above it all.
    struct Lift {
        Clip* clip = nullptr;
        cairo_matrix_t parent;
        float alpha = 1;
        bool shaded = false;
    } lift;

    // Records the subtree in drawing order; returns its device extent.
    Box record(Clip& clip, const cairo_matrix_t& parent, float parent_alpha, bool shaded,
               bool lifting = false) {
        if (!clip.visible_now()) return {};
        if (&clip == stage->lifted() && !lifting) {
            lift = {&clip, parent, parent_alpha, shaded};
            return {};
        }
        art::Pose pose = drawn_pose(clip, reduced_motion(*stage));
        if (pose.alpha <= 0) return {};
        Record r;
        r.clip = &clip;
        cairo_matrix_t local = local_matrix(clip, pose);
        cairo_matrix_multiply(&r.m, &local, &parent);
        r.pressed = &clip == stage->pressed_control();
        if (r.pressed) {
            cairo_matrix_t press = pressed_matrix(clip), moved;
            cairo_matrix_multiply(&moved, &press, &r.m);
            r.m = moved;
        }
        r.alpha = pose.alpha;
        r.shown_alpha = parent_alpha * pose.alpha;
        r.shaded = shaded || r.pressed;
        each_look(clip, [&](const art::LookPtr& look) {
            // Looks are known by address; holding them keeps an address from being reused by
            // another look while a record or a sprite still names it.
            r.looks = r.looks * 0x100000001b3ull ^ reinterpret_cast<uintptr_t>(look.get());
            held.push_back(look);
            for (ItemRef it : *look) {
                art::Rect b = reach(it);
                if (it.rotation() == 0) {
                    add_extent(r.m, b, r.own);
                } else {
                    cairo_matrix_t rot, m;
                    cairo_matrix_init_translate(&rot, b.cx(), b.cy());
                    cairo_matrix_rotate(&rot, it.rotation() * pi / 180);
                    cairo_matrix_translate(&rot, -b.cx(), -b.cy());
                    cairo_matrix_multiply(&m, &rot, &r.m);
                    add_extent(m, b, r.own);
                }
            }
        });
        size_t at = records.size();
        records.push_back(r);
        Box subtree = r.own;
        const cairo_matrix_t m = r.m;
        for (const auto& child : clip.slots())
            if (child) subtree.add(record(*child, m, r.shown_alpha, r.shaded));
        if (lifting) {
            // The shadow is part of what the piece changes on screen.
            auto with_shadow = [&](Box b) {
                if (!b.empty()) b.x1 += lift_shadow_dx * m.xx + 2, b.y1 += lift_shadow_dy * m.yy + 2;
                return b;
            };
            records[at].lifted = true;
            records[at].own = with_shadow(records[at].own);
            subtree = with_shadow(subtree);
        }
        records[at].subtree = subtree;
        records[at].end = records.size();
        return subtree;
    }

    // Starts a frame: records what is on the stage. False when there is nothing to draw.
    bool begin(Stage& s, cairo_t* target, int width, int height) {
        Clip* root = s.find("");
        if (!root || width <= 0 || height <= 0) return false;
        // Pictures registered or replaced since the last frame: their kept pixels and every
        // sprite that may show them go, and the next frame is drawn whole.
        if (uint64_t g = picture_registry().generation.load(); g != pictures_generation) {
            forget_pictures();
            drop_sprites(0);
            have_previous = false;
            pictures_generation = g;
        }
        ++frame;
        stage = &s;
        cr = target;
        target_w = width, target_h = height;
        record_stage(*root, target, width, height);
        return true;
    }

    void end() {
        tidy_sprites();
        stage = nullptr;
        cr = nullptr;
    }

    void record_stage(Clip& root, cairo_t* target, int width, int height) {
        records.clear();
        held.clear();
        cairo_matrix_t base, view;
        cairo_get_matrix(target, &base);
        cairo_matrix_init_scale(&view, width / design_width, height / design_height);
        cairo_matrix_t m;
        cairo_matrix_multiply(&m, &view, &base);
        lift = {};
        record(root, m, 1, false);
        if (lift.clip) record(*lift.clip, lift.parent, lift.alpha, lift.shaded, true);
        if (over) record_over(m);
    }

    // Drawn over the whole scene, outside it: the keyboard focus ring.
    art::LookPtr over;
    int over_key = 0;  // its records' identity: never dereferenced as a node

    void record_over(const cairo_matrix_t& view) {
        Record r;
        r.clip = reinterpret_cast<Clip*>(&over_key);
        r.look = over.get();
        r.m = view;
        r.looks = reinterpret_cast<uintptr_t>(over.get());
        held.push_back(over);
        for (ItemRef it : *over) add_extent(r.m, reach(it), r.own);
        r.subtree = r.own;
        r.end = records.size() + 1;
        records.push_back(r);
    }

    static bool same(const Record& a, const Record& b) {
        return a.looks == b.looks && a.shown_alpha == b.shown_alpha && a.shaded == b.shaded &&
               a.pressed == b.pressed && a.lifted == b.lifted && a.m.xx == b.m.xx && a.m.yx == b.m.yx &&
               a.m.xy == b.m.xy && a.m.yy == b.m.yy && a.m.x0 == b.m.x0 && a.m.y0 == b.m.y0;
    }

    // The areas where this frame's records differ from the previous frame's.
    std::vector<Box> changes() const {
        std::vector<Box> out;
        std::unordered_map<const Clip*, size_t> before;
        before.reserve(previous.size());
        for (size_t i = 0; i < previous.size(); ++i) before.emplace(previous[i].clip, i);
        std::vector<bool> kept(previous.size());
        for (const Record& r : records) {
            auto found = before.find(r.clip);
            if (found == before.end()) {
                out.push_back(r.own);
                continue;
            }
            const Record& p = previous[found->second];
            kept[found->second] = true;
            if (!same(p, r)) out.push_back(p.own), out.push_back(r.own);
        }
        for (size_t i = 0; i < previous.size(); ++i)
            if (!kept[i]) out.push_back(previous[i].own);
        std::erase_if(out, [](const Box& b) { return b.empty(); });
        return out;
    }

    void draw_own(const Clip& clip) {
        each_look(clip, [&](const art::LookPtr& look) {
            for (ItemRef it : *look) draw_item(it, 1);
        });
    }

    // The node's own looks as pixels, once they have been asked for twice at one placement (a
    // node that moves every frame is drawn directly); null when they are to be drawn directly.
    const Sprite* sprite(const Record& r) {
        SpriteKey key{r.looks, {r.m.xx, r.m.yx, r.m.xy, r.m.yy, r.m.x0, r.m.y0}};
        Sprite& sp = sprites[key];
        sp.used = frame;
        if (sp.surface) return &sp;
        if (++sp.requests < 2) return nullptr;
        Box on_target = r.own.intersection({0, 0, double(target_w), double(target_h)});
        if (on_target.empty()) return nullptr;
        int x0 = int(std::floor(on_target.x0)), y0 = int(std::floor(on_target.y0));
        int w = int(std::ceil(on_target.x1)) - x0, h = int(std::ceil(on_target.y1)) - y0;
        size_t bytes = size_t(w) * size_t(h) * 4;
        // A look that covers much of the screen (a backdrop) copies about as slowly as it draws.
        if (bytes > sprite_budget / 4 || double(w) * h > 0.25 * target_w * target_h) return nullptr;
        if (sprite_bytes + bytes > sprite_budget) drop_sprites(sprite_budget / 2);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        cairo_t* target = cr;
        cr = cairo_create(surface);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_translate(cr, -x0, -y0);
        cairo_transform(cr, &r.m);
        draw_own(*r.clip);
        cairo_destroy(cr);
        cr = target;
        cairo_surface_flush(surface);
        Sprite& kept = sprites[key];  // drop_sprites may have rehashed the table
        kept.surface = surface, kept.x = x0, kept.y = y0, kept.bytes = bytes, kept.used = frame;
        each_look(*r.clip, [&](const art::LookPtr& look) { kept.looks.push_back(look); });
        sprite_bytes += bytes;
        return &kept;
    }

    // Frees the sprites of looks no longer on screen (`shown`, when given), then the least
    // recently used ones until at most `keep` bytes are held, and forgets placements asked for
    // once and not since.
    void drop_sprites(size_t keep, const std::vector<Record>* shown = nullptr) {
        std::unordered_set<uint64_t> on_screen;
        if (shown)
            for (const Record& r : *shown) on_screen.insert(r.looks);
        std::vector<std::pair<uint64_t, SpriteKey>> held;
        for (auto i = sprites.begin(); i != sprites.end();) {
            Sprite& sp = i->second;
            bool gone = sp.surface ? shown && !on_screen.count(i->first.looks) : sp.used + 2 < frame;
            if (gone) {
                if (sp.surface) cairo_surface_destroy(sp.surface), sprite_bytes -= sp.bytes;
                i = sprites.erase(i);
                continue;
            }
            if (sp.surface) held.emplace_back(sp.used, i->first);
            ++i;
        }
        std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [used, key] : held) {
            if (sprite_bytes <= keep) break;
            auto found = sprites.find(key);
            cairo_surface_destroy(found->second.surface);
            sprite_bytes -= found->second.bytes;
            sprites.erase(found);
        }
    }

    // Between frames: keeps the table of placements from growing with moving nodes, and now and
    // then lets go of what the screen no longer shows.
    void tidy_sprites() {
        if (frame % stale_frames == 0)
            drop_sprites(sprite_budget, &records);
        else if (sprites.size() > 4096)
            drop_sprites(sprite_budget);
    }

    size_t draw_record(size_t i) {
        const Record& r = records[i];
        if (!r.subtree.overlaps(damage)) return r.end;
        bool group = r.alpha < 1 || r.pressed || r.lifted;
        if (group) {
            // A group no larger than what goes into it and what is redrawn.
            Box area = r.subtree.intersection(damage);
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, std::floor(area.x0) - 1, std::floor(area.y0) - 1,
                            std::ceil(area.x1 - area.x0) + 3, std::ceil(area.y1 - area.y0) + 3);
            cairo_clip(cr);
            cairo_push_group(cr);
        }
        if (r.look && r.own.overlaps(damage)) {
            cairo_set_matrix(cr, &r.m);
            for (ItemRef it : *r.look) draw_item(it, 1);
        } else if (r.own.overlaps(damage)) {
            if (const Sprite* sp = sprite(r)) {
                cairo_identity_matrix(cr);
                cairo_set_source_surface(cr, sp->surface, sp->x, sp->y);
                cairo_paint(cr);
            } else {
                cairo_set_matrix(cr, &r.m);
                draw_own(*r.clip);
            }
        }
        for (size_t c = i + 1; c < r.end;) c = draw_record(c);
        if (group) {
            cairo_pattern_t* content = cairo_pop_group(cr);
            if (r.lifted) {
                // A soft shadow where the piece would lie, as if held above the page.
                cairo_save(cr);
                cairo_identity_matrix(cr);
                cairo_translate(cr, lift_shadow_dx * r.m.xx, lift_shadow_dy * r.m.yy);
                cairo_set_source_rgba(cr, lift_shadow_rgb[0], lift_shadow_rgb[1], lift_shadow_rgb[2],
                                      lift_shadow_alpha * r.alpha);
                cairo_mask(cr, content);
                cairo_restore(cr);
            }
            cairo_set_source(cr, content);
            cairo_paint_with_alpha(cr, r.alpha);
            if (r.pressed) {
                cairo_set_source_rgba(cr, 0, 0, 0, pressed_shade * r.alpha);
                cairo_mask(cr, content);
            }
            cairo_pattern_destroy(content);
            cairo_restore(cr);
        }
        return r.end;
    }

    void draw_records() {
        cairo_save(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (size_t i = 0; i < records.size();) i = draw_record(i);
        cairo_restore(cr);
    }
};

Renderer::Renderer() : m_impl(std::make_unique<Impl>()) {}

// Sanitizer builds check for leaks at exit. Two libraries under the desktop program keep memory
// for the life of the process that the checker cannot follow: fontconfig's font lists (behind
// encoded pointers) and D-Bus's buffers from SDL's attempt to reach a session bus where there is
// none (as under Xvfb). Neither is a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

Renderer::~Renderer() = default;

Transform Renderer::view(int width, int height) {
    return {width / design_width, height / design_height, 0, 0};
}

namespace {

// The focus ring and the held piece's band; null when there is neither.
art::LookPtr focus_overlay(Stage& stage) {
    return ui::access_overlay(keyboard::ring(stage), keyboard::held_area(stage));
}

}  // namespace

void Renderer::draw(Stage& stage, cairo_t* cr, int width, int height) {
    Impl& m = *m_impl;
    m.over = focus_overlay(stage);
    if (!m.begin(stage, cr, width, height)) return;
    m.damage = Box::everything();
    m.draw_records();
    m.end();
}

std::vector<PixelRect> Renderer::draw_changes(Stage& stage, cairo_t* cr, int width, int height) {
    Impl& m = *m_impl;
    m.over = focus_overlay(stage);
    if (!m.begin(stage, cr, width, height)) return {};

    std::vector<PixelRect> rects;
    auto pixels = [&](const Box& b) {
        int x0 = std::max(0, int(std::floor(b.x0)) - 1), y0 = std::max(0, int(std::floor(b.y0)) - 1);
        int x1 = std::min(width, int(std::ceil(b.x1)) + 1), y1 = std::min(height, int(std::ceil(b.y1)) + 1);
        return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    };
    if (!m.have_previous || width != m.previous_w || height != m.previous_h) {
        rects.push_back({0, 0, width, height});
    } else {
        for (const Box& b : m.changes()) {
            PixelRect r = pixels(b);
            if (r.w <= 0 || r.h <= 0) continue;
            // Near or overlapping areas are redrawn as one.
            for (bool merged = true; merged;) {
                merged = false;
                for (size_t i = 0; i < rects.size(); ++i) {
                    const PixelRect& q = rects[i];
                    constexpr int near = 8;
                    if (r.x - near < q.x + q.w && q.x - near < r.x + r.w && r.y - near < q.y + q.h &&
                        q.y - near < r.y + r.h) {
                        int x0 = std::min(r.x, q.x), y0 = std::min(r.y, q.y);
                        int x1 = std::max(r.x + r.w, q.x + q.w), y1 = std::max(r.y + r.h, q.y + q.h);
                        r = {x0, y0, x1 - x0, y1 - y0};
                        rects.erase(rects.begin() + static_cast<long>(i));
                        merged = true;
                        break;
                    }
                }
            }
            rects.push_back(r);
        }
        // Past a handful of areas, one that holds them all is cheaper to clip to.
        if (rects.size() > 12) {
            Box all;
            for (const PixelRect& r : rects) all.add(r.x, r.y), all.add(r.x + r.w, r.y + r.h);
            rects = {pixels(all)};
        }
    }

    if (!rects.empty()) {
        Box area;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        for (const PixelRect& r : rects) {
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            area.add(r.x, r.y), area.add(r.x + r.w, r.y + r.h);
        }
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);  // what shows where the scene draws nothing
        cairo_paint(cr);
        m.damage = area;
        m.draw_records();
        cairo_restore(cr);
    }
    m.end();
    std::swap(m.records, m.previous);
    std::swap(m.held, m.held_previous);
    m.previous_w = width, m.previous_h = height;
    m.have_previous = true;
    return rects;
}

void Renderer::forget() {
    m_impl->have_previous = false;
}

void register_picture(const std::string& name, PicturePixels pixels) {
    PictureRegistry& registry = picture_registry();
    std::lock_guard lock(registry.mutex);
    registry.pixels[name] = std::make_shared<const PicturePixels>(std::move(pixels));
    ++registry.generation;
}

void unregister_picture(const std::string& name) {
    PictureRegistry& registry = picture_registry();
    std::lock_guard lock(registry.mutex);
    if (registry.pixels.erase(name)) ++registry.generation;
}

std::string render_png(Stage& stage, const std::string& file, int width, int height) {
    if (width <= 0 || height <= 0) return "size out of range";
    static Renderer renderer;  // keeps its layouts between screenshots
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture: " + why;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);  // what a window shows where the scene draws nothing
    cairo_paint(cr);
    renderer.draw(stage, cr, width, height);
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) return "cannot write " + file + ": " + cairo_status_to_string(st);
    return "";
}

}  // namespace rq
