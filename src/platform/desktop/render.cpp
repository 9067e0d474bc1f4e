#include "platform/desktop/render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/picture_assets.h"

namespace rq {

namespace {

using art::Item;
using art::Paint;
using art::PathOp;

constexpr double pi = 3.14159265358979323846;

// Pressed look of a control: its subtree shifted down and shrunk about its area's centre, darker.
constexpr double pressed_shift = 3;
constexpr double pressed_scale = 0.97;
constexpr double pressed_shade = 0.15;  // black laid over what the control draws

// Text never shrinks below this when fitting its box (design px).
constexpr float min_text_size = 4;

// Entries not used for this many frames go when the caches grow past their limit.
constexpr size_t text_cache_limit = 2048;
constexpr uint64_t stale_frames = 120;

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

void item_path(cairo_t* cr, const Item& it) {
    switch (it.kind) {
    case Item::Kind::Rect: cairo_rectangle(cr, it.box.x, it.box.y, it.box.w, it.box.h); break;
    case Item::Kind::RoundRect: round_rect_path(cr, it.box, it.radius); break;
    case Item::Kind::Ellipse: ellipse_path(cr, it.box); break;
    case Item::Kind::Path:
        for (const PathOp& op : it.path) {
            switch (op.kind) {
            case PathOp::Kind::Move: cairo_move_to(cr, op.x1, op.y1); break;
            case PathOp::Kind::Line: cairo_line_to(cr, op.x1, op.y1); break;
            case PathOp::Kind::Curve: cairo_curve_to(cr, op.x1, op.y1, op.x2, op.y2, op.x3, op.y3); break;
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

// Grows `box` (device space) by the rectangle `r` of user space under the current matrix.
void add_user_rect(cairo_t* cr, const art::Rect& r, double box[4]) {
    const double xs[2] = {r.x, double(r.x) + r.w}, ys[2] = {r.y, double(r.y) + r.h};
    for (double x : xs)
        for (double y : ys) {
            double dx = x, dy = y;
            cairo_user_to_device(cr, &dx, &dy);
            box[0] = std::min(box[0], dx), box[1] = std::min(box[1], dy);
            box[2] = std::max(box[2], dx), box[3] = std::max(box[3], dy);
        }
}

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
    PangoLayout* layout = nullptr;
    double height = 0;  // of the laid-out text, design px
    uint64_t used = 0;
};

struct Picture {
    RsvgHandle* svg = nullptr;
    cairo_surface_t* png = nullptr;
};

}  // namespace

struct Renderer::Impl {
    PangoContext* pango = nullptr;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts;
    std::unordered_map<std::string, Picture> pictures;
    uint64_t frame = 0;

    Stage* stage = nullptr;
    cairo_t* cr = nullptr;

    Impl() {
        pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
        // Layouts are made in design units once and drawn at any scale: with unhinted metrics the
        // glyph positions scale exactly, and cairo rasterises the outlines at the output size.
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(pango, fo);
        cairo_font_options_destroy(fo);
        pango_context_set_round_glyph_positions(pango, FALSE);
    }

    ~Impl() {
        for (auto& [k, e] : texts) g_object_unref(e.layout);
        for (auto& [k, p] : pictures) {
            if (p.svg) g_object_unref(p.svg);
            if (p.png) cairo_surface_destroy(p.png);
        }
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

    // Whether the layout stands inside its box: no taller or wider than it, no word split across
    // lines, and on one line (explicit line breaks aside) when the style does not wrap.
    static bool fits(PangoLayout* layout, const TextKey& k) {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        constexpr double slack = 0.5;
        if (logical.height / double(PANGO_SCALE) > k.h + slack) return false;
        if (logical.width / double(PANGO_SCALE) > k.w + slack) return false;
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

    TextEntry& text_layout(const Item& it) {
        TextKey k{it.text, it.style.family, it.style.size, it.box.w, it.box.h,
                  it.style.weight, it.style.italic, it.style.wrap, it.style.align};
        auto found = texts.find(k);
        if (found != texts.end()) {
            found->second.used = frame;
            return found->second;
        }
        PangoLayout* layout = pango_layout_new(pango);
        pango_layout_set_text(layout, k.text.c_str(), -1);
        pango_layout_set_width(layout, static_cast<int>(std::max(1.f, k.w) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, k.align == art::Align::Left     ? PANGO_ALIGN_LEFT
                                           : k.align == art::Align::Right ? PANGO_ALIGN_RIGHT
                                                                          : PANGO_ALIGN_CENTER);
        // The largest size that fits, found by halving the interval between a size that fits and
        // one that does not.
        float size = std::max(min_text_size, k.size);
        set_font(layout, k, size);
        if (!fits(layout, k)) {
            float lo = min_text_size, hi = size;
            for (int i = 0; i < 12 && hi - lo > 0.05f; ++i) {
                float mid = (lo + hi) / 2;
                set_font(layout, k, mid);
                (fits(layout, k) ? lo : hi) = mid;
            }
            set_font(layout, k, lo);
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        if (texts.size() >= text_cache_limit) drop_stale_texts();
        TextEntry& e = texts[std::move(k)];
        e.layout = layout;
        e.height = logical.height / double(PANGO_SCALE);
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

    void draw_text(const Item& it, float alpha) {
        if (it.text.empty() || it.box.w <= 0 || it.box.h <= 0) return;
        TextEntry& e = text_layout(it);
        double y = it.box.y + (it.style.middle ? (it.box.h - e.height) / 2 : 0);
        cairo_save(cr);
        cairo_translate(cr, it.box.x, y);
        set_source(cr, it.style.color, alpha);
        pango_cairo_show_layout(cr, e.layout);
        cairo_restore(cr);
    }

    // [SECTION] Pictures

    Picture& picture(const std::string& name) {
        auto found = pictures.find(name);
        if (found != pictures.end()) return found->second;
        Picture& p = pictures[name];
        std::span<const unsigned char> bytes = assets::picture(name);
        if (bytes.empty()) return p;
        if (name.ends_with(".svg")) {
            p.svg = rsvg_handle_new_from_data(bytes.data(), bytes.size(), nullptr);
        } else if (name.ends_with(".png")) {
            struct Reader {
                std::span<const unsigned char> rest;
                static cairo_status_t read(void* self, unsigned char* out, unsigned n) {
                    auto* r = static_cast<Reader*>(self);
                    if (n > r->rest.size()) return CAIRO_STATUS_READ_ERROR;
                    std::memcpy(out, r->rest.data(), n);
                    r->rest = r->rest.subspan(n);
                    return CAIRO_STATUS_SUCCESS;
                }
            } reader{bytes};
            cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&Reader::read, &reader);
            if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
                p.png = s;
            else
                cairo_surface_destroy(s);
        }
        return p;
    }

    void draw_picture(const Item& it, float alpha) {
        if (it.box.empty() || alpha <= 0) return;
        Picture& p = picture(it.asset);
        if (!p.svg && !p.png) return;
        bool group = alpha < 1;
        if (group) cairo_push_group(cr);
        if (p.svg) {
            RsvgRectangle viewport{it.box.x, it.box.y, it.box.w, it.box.h};
            rsvg_handle_render_document(p.svg, cr, &viewport, nullptr);
        } else {
            int w = cairo_image_surface_get_width(p.png), h = cairo_image_surface_get_height(p.png);
            cairo_save(cr);
            cairo_translate(cr, it.box.x, it.box.y);
            cairo_scale(cr, it.box.w / w, it.box.h / h);
            cairo_set_source_surface(cr, p.png, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_fill(cr);
            cairo_restore(cr);
        }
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

    void draw_item(const Item& it, float alpha) {
        alpha *= it.alpha;
        if (alpha <= 0) return;
        bool rotated = it.rotation != 0;
        if (rotated) {
            art::Rect b = it.kind == Item::Kind::Path ? it.bounds() : it.box;
            cairo_save(cr);
            rotate_about(cr, it.rotation, b.cx(), b.cy());
        }
        switch (it.kind) {
        case Item::Kind::Text: draw_text(it, alpha); break;
        case Item::Kind::Picture: draw_picture(it, alpha); break;
        default: {
            bool fill = has_paint(it.fill), stroke = has_paint(it.stroke) && it.stroke_width > 0;
            if (!fill && !stroke) break;
            // A translucent shape that is filled and stroked fades as one, not as two layers.
            bool group = alpha < 1 && fill && stroke;
            float a = group ? 1 : alpha;
            if (group) cairo_push_group(cr);
            cairo_new_path(cr);
            item_path(cr, it);
            if (fill) {
                set_paint(cr, it.fill, a);
                stroke ? cairo_fill_preserve(cr) : cairo_fill(cr);
            }
            if (stroke) {
                set_paint(cr, it.stroke, a);
                cairo_set_line_width(cr, it.stroke_width);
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

    // The node's own space relative to its parent's: position, then the frame's pose about the
    // pivot (the same map the stage uses for hit tests, plus rotation).
    static void enter_node(cairo_t* c, Clip& clip) {
        const ClipDef& def = clip.def();
        art::Pose p = def.pose_at(clip.frame_now());
        cairo_translate(c, clip.x() + p.dx, clip.y() + p.dy);
        if (p.scale != 1 || p.rotation != 0) {
            cairo_translate(c, def.pivot_x, def.pivot_y);
            if (p.rotation != 0) cairo_rotate(c, p.rotation * pi / 180);
            cairo_scale(c, p.scale, p.scale);
            cairo_translate(c, -def.pivot_x, -def.pivot_y);
        }
    }

    void enter_pressed(Clip& clip) {
        art::Rect a = stage->own_area(clip);
        cairo_translate(cr, a.cx(), a.cy() + pressed_shift);
        cairo_scale(cr, pressed_scale, pressed_scale);
        cairo_translate(cr, -a.cx(), -a.cy());
    }

    template <typename F>
    static void each_look(Clip& clip, F&& f) {
        int frame = clip.frame_now();
        for (const LookSpan& s : clip.def().looks)
            if (frame >= s.from && frame <= s.to && s.look) f(*s.look);
    }

    // Device-space extent of everything the subtree draws (strokes and decorations included),
    // so that a group is no larger than what goes into it.
    void ink_extent(Clip& clip, double box[4]) {
        if (!clip.visible_now() || clip.def().pose_at(clip.frame_now()).alpha <= 0) return;
        cairo_save(cr);
        enter_node(cr, clip);
        if (&clip == stage->pressed_control()) enter_pressed(clip);
        each_look(clip, [&](const art::Look& look) {
            for (const Item& it : look.items) {
                art::Rect b = it.kind == Item::Kind::Path ? it.bounds() : it.box;
                if (it.kind != Item::Kind::Path && it.stroke.kind != Paint::Kind::None) {
                    float s = it.stroke_width / 2;
                    b = {b.x - s, b.y - s, b.w + 2 * s, b.h + 2 * s};
                }
                if (it.rotation != 0) {
                    cairo_save(cr);
                    rotate_about(cr, it.rotation, b.cx(), b.cy());
                    add_user_rect(cr, b, box);
                    cairo_restore(cr);
                } else {
                    add_user_rect(cr, b, box);
                }
            }
        });
        for (const auto& child : clip.slots())
            if (child) ink_extent(*child, box);
        cairo_restore(cr);
    }

    void draw_node(Clip& clip) {
        if (!clip.visible_now()) return;
        float alpha = clip.def().pose_at(clip.frame_now()).alpha;
        if (alpha <= 0) return;
        bool pressed = &clip == stage->pressed_control();
        bool group = alpha < 1 || pressed;
        cairo_save(cr);
        if (group) {
            double box[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
            ink_extent(clip, box);
            if (!(box[0] < box[2] && box[1] < box[3])) return cairo_restore(cr);
            // Clip to the group's extent in device space (one pixel of margin for antialiasing).
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, std::floor(box[0]) - 1, std::floor(box[1]) - 1, std::ceil(box[2] - box[0]) + 3,
                            std::ceil(box[3] - box[1]) + 3);
            cairo_restore(cr);
            cairo_clip(cr);
            cairo_push_group(cr);
        }
        enter_node(cr, clip);
        if (pressed) enter_pressed(clip);
        each_look(clip, [&](const art::Look& look) {
            for (const Item& it : look.items) draw_item(it, 1);
        });
        for (const auto& child : clip.slots())
            if (child) draw_node(*child);
        if (group) {
            cairo_pattern_t* content = cairo_pop_group(cr);
            cairo_set_source(cr, content);
            cairo_paint_with_alpha(cr, alpha);
            if (pressed) {
                cairo_set_source_rgba(cr, 0, 0, 0, pressed_shade * alpha);
                cairo_mask(cr, content);
            }
            cairo_pattern_destroy(content);
        }
        cairo_restore(cr);
    }
};

Renderer::Renderer() : m_impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

Transform Renderer::view(int width, int height) {
    return {width / Stage::design_width, height / Stage::design_height, 0, 0};
}

size_t Renderer::cached_items() const { return m_impl->texts.size() + m_impl->pictures.size(); }

void Renderer::draw(Stage& stage, cairo_t* cr, int width, int height) {
    Clip* root = stage.find("");
    if (!root || width <= 0 || height <= 0) return;
    Impl& m = *m_impl;
    ++m.frame;
    m.stage = &stage;
    m.cr = cr;
    cairo_save(cr);
    Transform v = view(width, height);
    cairo_scale(cr, v.sx, v.sy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    m.draw_node(*root);
    cairo_restore(cr);
    m.stage = nullptr;
    m.cr = nullptr;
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
