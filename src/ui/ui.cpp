/*
 * Turns rectangles, labels and levels into art data for the shared controls and screen pieces.
 * Colour helpers settle a face first, darkening it where white text must stay readable; item
 * makers then fill a Look, whose items paint in list order, so shadows go in first and labels
 * last. The clip functions lay those looks over the frames of a ClipBuilder and add hit area,
 * spoken name and frame actions. Shadows, highlights and tints pass through decor so that they do
 * not widen a control's area. The reading direction is asked of the content at the moment a look
 * is built. Only access_overlay keeps state between calls, one cached look per thread.
 */
#include "ui/ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "content/content.h"

namespace rq::ui {

using art::Item;
using art::Paint;
using art::PathOp;

Color accent(int level) {
    assert(level >= 0 && level <= accent_levels && "a level without an accent colour");
    // The range is tested again because assert disappears when NDEBUG is defined, and a bad level
    // would then index outside the array.
    const bool known = level >= 0 && level <= accent_levels;
    return Color::hex(accents[static_cast<size_t>(known ? level : 0)]);
}

namespace {

// Undoes the sRGB transfer curve for one channel from 0 to 1. Luminance weights hold only for
// linear light, so each channel must pass through here before it is weighted.
float linear(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so white gives 1 and black gives 0. Alpha plays no part, so a
// translucent colour is measured as if it were opaque.
float luminance(Color c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

// The order of the arguments does not matter, as the lighter one always goes on top of the
// fraction. The 0.05 also keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
float contrast(Color a, Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color under_white(Color c, float ratio) {
    // Steps towards black keep the hue; a few per cent each, so the result is as light as it can be.
    Color d = c;
    // Each step scales the original c, not the last d, so the steps stay even: 0.98, 0.96 and so
    // on after a first pass at 1. The k > 0 test ends the loop near black when a ratio cannot be
    // reached, for example one above 21.
    for (float k = 1; contrast(palette::card, d) < ratio && k > 0; k -= 0.02f)
        d = {c.r * k, c.g * k, c.b * k, c.a};
    return d;
}

Color accent_face(int level) {
    return under_white(accent(level));
}

Item text_item(Rect box, std::string text, float size, int weight, Color color, art::Align align) {
    Item it;
    it.kind = Item::Kind::Text;
    it.box = box;
    it.text = std::move(text);
    it.style.size = size;
    it.style.weight = weight;
    it.style.color = color;
    it.style.align = align;
    return it;
}

Paint background_paint() {
    return Paint::linear(0, 0, 0, design_height, {{0, palette::deep}, {1, palette::teal}});
}

Look background(int level) {
    // rect_item takes only a flat colour, so the gradient replaces that fill on the next line.
    // This is the one item here not marked as decor, so it alone gives the background its area.
    Item bg = rect_item({0, 0, design_width, design_height}, palette::deep);
    bg.fill = background_paint();
    Look l{{bg}};
    // Soft bubbles rising in the corners: the laboratory feel without noise behind the text.
    const float bubbles[][3] = {
        {90, 640, 46}, {170, 560, 22}, {1190, 610, 58}, {1100, 520, 26}, {1220, 440, 14}};
    // Each row is centre x, centre y and radius.
    for (auto& b : bubbles)
        l.items.push_back(decor(circle(b[0], b[1], b[2], palette::on_dark.with_alpha(0.06f))));
    // Level 0, the shell, gets no accent strip along the top edge.
    if (level > 0) l.items.push_back(decor(rect_item({0, 0, design_width, 8}, accent(level))));
    return l;
}

Item scrim(Color c) {
    // Far past the stage, so the margins of the narrowest screen are veiled too.
    constexpr float reach = 4;
    // With a reach of 4 the veil is nine stages wide and high with the stage in the middle: for a
    // width of 1280 it runs from -5120 to 6400. As decor it leaves the node's area alone in spite
    // of that size.
    return decor(rect_item({-reach * design_width, -reach * design_height, (2 * reach + 1) * design_width,
                            (2 * reach + 1) * design_height},
                           c));
}

Look card(Rect r, Color fill, float radius) {
    Item shadow = decor(rect_item({r.x, r.y + 6, r.w, r.h}, palette::card_shadow, radius));
    return {{shadow, rect_item(r, fill, radius)}};
}

Look text(Rect box, std::string s, float size, int weight, Color color, art::Align align) {
    return {{text_item(box, std::move(s), size, weight, color, align)}};
}

// The items go in as shadow, body, highlight (or an outline on the body for Answer), then label.
// answer_tint repeats this shadow offset, corner radius and label size, so change them in both
// places or the face will jump when feedback shows.
Look button(Rect r, std::string label, ButtonStyle style, int level) {
    // Faces with a white label are darkened to keep it readable at 4.5:1.
    Color face = accent_face(level), ink = palette::on_dark;
    // Primary keeps the accent face set above. Secondary and Answer have light faces, so they
    // switch to dark ink as well; Danger is darkened for the white label like the accent.
    switch (style) {
        case ButtonStyle::Primary: break;
        case ButtonStyle::Secondary: face = palette::card_shade, ink = palette::ink; break;
        case ButtonStyle::Answer: face = palette::card, ink = palette::ink; break;
        case ButtonStyle::Danger: face = under_white(palette::wrong); break;
    }
    // Half the height is the roundest a corner can be, so a control lower than 44 gets fully
    // rounded ends and a taller one stops at 22.
    float radius = std::min(r.h / 2, 22.f);
    Item shadow = decor(rect_item({r.x, r.y + 5, r.w, r.h}, palette::shadow, radius));
    Item body = rect_item(r, face, radius);
    Look l{{shadow, body}};
    if (style == ButtonStyle::Answer) {
        // Index 1 is the body, behind the shadow at 0. The outline carries the level's colour here
        // because the face itself is plain white.
        l.items[1].stroke = Paint::solid(accent_face(level));
        l.items[1].stroke_width = 3;
    } else {
        // A soft light along the top edge: the face reads as raised, and the pressed look (darker,
        // lower) as pushed in.
        l.items.push_back(
            decor(rect_item({r.x + radius * 0.6f, r.y + 3, r.w - radius * 1.2f, std::max(2.f, r.h * 0.06f)},
                            palette::on_dark.with_alpha(0.22f), r.h * 0.03f)));
    }
    // The label follows the height within limits: 60 high gives 25.2, while 50 would give 21 and
    // is raised to 24, and 100 would give 42 and is held to 34.
    float size = std::clamp(r.h * 0.42f, 24.f, 34.f);
    l.items.push_back(text_item({r.x + 16, r.y + 6, r.w - 32, r.h - 12}, std::move(label), size, 600, ink));
    return l;
}

bool right_to_left() {
    return content::language().right_to_left;
}

// Strokes and points are fractions of r, so an icon scales with its box. Line width follows the
// shorter side but never drops below 3, which keeps small icons visible: a 40 unit box gives 4.8,
// a 20 unit box gives 3.
Look icon(Icon which, Rect r, Color c) {
    float x = r.x, y = r.y, w = r.w, h = r.h, s = std::min(w, h);
    float lw = std::max(3.f, s * 0.12f);
    Look l;
    auto add = [&](Item it) { l.items.push_back(std::move(it)); };
    switch (which) {
        case Icon::Back: {
            // Back points the way the student reads from: to the right in a right-to-left language.
            const float tip = right_to_left() ? 0.7f : 0.3f, tail = right_to_left() ? 0.35f : 0.65f;
            add(segment(x + w * tail, y + h * 0.2f, x + w * tip, y + h * 0.5f, c, lw));
            add(segment(x + w * tip, y + h * 0.5f, x + w * tail, y + h * 0.8f, c, lw));
            break;
        }
        case Icon::Close:
        case Icon::Cross:
            add(segment(x + w * 0.25f, y + h * 0.25f, x + w * 0.75f, y + h * 0.75f, c, lw));
            add(segment(x + w * 0.75f, y + h * 0.25f, x + w * 0.25f, y + h * 0.75f, c, lw));
            break;
        case Icon::Gear: {
            // Eight flat-topped teeth round a wheel with a hole.
            const float cx = x + w * 0.5f, cy = y + h * 0.5f, outer = s * 0.4f, inner = s * 0.3f;
            std::vector<Point> rim;
            // Teeth stand 45 degrees apart. Each adds four points in angle order, inner, outer,
            // outer, inner, so the 32 points run once round the rim, and the straight edge from
            // one tooth's last point to the next tooth's first forms the valley.
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4;
                for (auto [da, r] :
                     {std::pair{-0.27f, inner}, {-0.17f, outer}, {0.17f, outer}, {0.27f, inner}})
                    rim.push_back({cx + std::cos(a + da) * r, cy + std::sin(a + da) * r});
            }
            add(polygon(rim, c));
            // The hole is not cut out but painted over in the card colour, so it looks like a hole
            // only on a face of that colour. It must come after the wheel.
            add(ellipse_item({cx - s * 0.12f, cy - s * 0.12f, s * 0.24f, s * 0.24f},
                             Paint::solid(palette::card)));
            break;
        }
        case Icon::Minus:
        case Icon::Plus:
            add(segment(x + w * 0.25f, y + h * 0.5f, x + w * 0.75f, y + h * 0.5f, c, lw));
            // Plus is the minus bar with an upright added.
            if (which == Icon::Plus)
                add(segment(x + w * 0.5f, y + h * 0.25f, x + w * 0.5f, y + h * 0.75f, c, lw));
            break;
        case Icon::Check:
            add(segment(x + w * 0.2f, y + h * 0.55f, x + w * 0.42f, y + h * 0.75f, c, lw));
            add(segment(x + w * 0.42f, y + h * 0.75f, x + w * 0.8f, y + h * 0.28f, c, lw));
            break;
        case Icon::Play: {
            Item t;
            t.kind = Item::Kind::Path;
            t.path = {{PathOp::Kind::Move, x + w * 0.35f, y + h * 0.25f},
                      {PathOp::Kind::Line, x + w * 0.75f, y + h * 0.5f},
                      {PathOp::Kind::Line, x + w * 0.35f, y + h * 0.75f},
                      {PathOp::Kind::Close}};
            t.fill = Paint::solid(c);
            add(t);
            break;
        }
        case Icon::MusicOn:
        case Icon::MusicOff: {
            add(ellipse_item({x + w * 0.22f, y + h * 0.58f, w * 0.26f, h * 0.2f}, Paint::solid(c)));
            add(segment(x + w * 0.46f, y + h * 0.68f, x + w * 0.46f, y + h * 0.2f, c, lw * 0.8f));
            add(segment(x + w * 0.46f, y + h * 0.2f, x + w * 0.74f, y + h * 0.3f, c, lw * 0.8f));
            // The slash is red whatever colour the caller asked for, and comes last so that it
            // crosses the note.
            if (which == Icon::MusicOff)
                add(segment(x + w * 0.18f, y + h * 0.18f, x + w * 0.82f, y + h * 0.82f, palette::wrong, lw));
            break;
        }
        case Icon::Exit: {
            add(ellipse_item({x + w * 0.22f, y + h * 0.26f, w * 0.56f, h * 0.56f}, Paint::none(),
                             Paint::solid(c), lw));
            add(segment(x + w * 0.5f, y + h * 0.16f, x + w * 0.5f, y + h * 0.5f, c, lw));
            break;
        }
        case Icon::Share: {
            float pts[3][2] = {{0.72f, 0.25f}, {0.3f, 0.5f}, {0.72f, 0.75f}};
            add(segment(x + w * pts[0][0], y + h * pts[0][1], x + w * pts[1][0], y + h * pts[1][1], c,
                        lw * 0.7f));
            add(segment(x + w * pts[1][0], y + h * pts[1][1], x + w * pts[2][0], y + h * pts[2][1], c,
                        lw * 0.7f));
            // The dots come after the lines to cover their ends, and are sized by the shorter side
            // so they stay round in a box that is not square.
            for (auto& p : pts) {
                add(ellipse_item({x + w * p[0] - s * 0.11f, y + h * p[1] - s * 0.11f, s * 0.22f, s * 0.22f},
                                 Paint::solid(c)));
            }
            break;
        }
        case Icon::Social: {
            add(ellipse_item({x + w * 0.36f, y + h * 0.18f, w * 0.28f, h * 0.28f}, Paint::solid(c)));
            add(rect_item({x + w * 0.24f, y + h * 0.52f, w * 0.52f, h * 0.3f}, c, s * 0.14f));
            break;
        }
        case Icon::Lock: {
            add(ellipse_item({x + w * 0.3f, y + h * 0.12f, w * 0.4f, h * 0.5f}, Paint::none(),
                             Paint::solid(c), lw));
            // The body starts at 0.42 of the height while the ring above reaches down to 0.62, so
            // drawing it second hides the ring's lower part and leaves a shackle.
            add(rect_item({x + w * 0.2f, y + h * 0.42f, w * 0.6f, h * 0.46f}, c, s * 0.08f));
            break;
        }
    }
    return l;
}

Look round_button(Icon which, float cx, float cy, float radius, Color fill, Color ink) {
    Look l{{decor(circle(cx, cy + 4, radius, palette::shadow)), circle(cx, cy, radius, fill)}};
    // The icon's box is a square of 1.24 radii. Its corners lie about 0.88 radii from the centre,
    // so the whole box stays inside the circle.
    Look i = icon(which, {cx - radius * 0.62f, cy - radius * 0.62f, radius * 1.24f, radius * 1.24f}, ink);
    for (auto& it : i.items) l.items.push_back(it);
    return l;
}

Look star(float cx, float cy, float r, bool filled) {
    constexpr float pi = std::numbers::pi_v<float>;
    Item it;
    it.kind = Item::Kind::Path;
    // Ten points 36 degrees apart, starting straight up, since y grows downwards and -pi/2 is the
    // top. Even points lie on the full radius and odd ones at 0.45 of it, which makes five tips.
    for (int k = 0; k < 10; ++k) {
        float a = -pi / 2 + static_cast<float>(k) * pi / 5;
        float rad = k % 2 ? r * 0.45f : r;
        it.path.push_back(
            {k ? PathOp::Kind::Line : PathOp::Kind::Move, cx + rad * std::cos(a), cy + rad * std::sin(a)});
    }
    it.path.push_back({PathOp::Kind::Close});
    it.fill = filled ? Paint::radial(cx, cy - r * 0.2f, 0, r, {{0, palette::shine}, {1, palette::gold}})
                     : Paint::solid(palette::on_dark.with_alpha(0.18f));
    it.stroke = Paint::solid(filled ? palette::gold_edge : palette::on_dark.with_alpha(0.55f));
    it.stroke_width = 2.5f;
    return {{it}};
}

Look heart(float cx, float cy, float size, bool full) {
    float s = size / 2;
    Item it;
    it.kind = Item::Kind::Path;
    // Starts at the bottom point, climbs the left lobe to the notch at the top, then comes down
    // the right lobe to where it began. The control points mirror each other about cx, so a change
    // to one side needs the same on the other.
    it.path = {
        {PathOp::Kind::Move, cx, cy + s * 0.9f},
        {PathOp::Kind::Curve, cx - s * 1.2f, cy + s * 0.1f, cx - s * 0.9f, cy - s * 1.0f, cx, cy - s * 0.45f},
        {PathOp::Kind::Curve, cx + s * 0.9f, cy - s * 1.0f, cx + s * 1.2f, cy + s * 0.1f, cx, cy + s * 0.9f},
        {PathOp::Kind::Close}};
    it.fill = full ? Paint::solid(palette::heart) : Paint::solid(palette::on_dark.with_alpha(0.15f));
    it.stroke = Paint::solid(full ? palette::on_dark.with_alpha(0.9f) : palette::on_dark.with_alpha(0.5f));
    it.stroke_width = 2;
    return {{it}};
}

Look join(Look a, const Look& b) {
    for (const auto& it : b.items) a.items.push_back(it);
    return a;
}

void add(Look& l, const Look& more) {
    // `more` must be a different look from l, because l is moved from before `more` is read.
    l = join(std::move(l), more);
}
void add(Look& l, art::Item it) {
    l.items.push_back(std::move(it));
}

Look faded(Look l, float alpha) {
    // Multiplies instead of setting, so parts already translucent keep their proportion and fades
    // stack: 0.5 applied twice leaves 0.25.
    for (art::Item& it : l.items) it.alpha *= alpha;
    return l;
}

art::Item line_label(Rect box, std::string_view text, float size, int weight, Color color, art::Align align) {
    art::Item it = text_item(box, std::string(text), size, weight, color, align);
    it.style.wrap = false;
    return it;
}

namespace {

// A rounded band `gap` outside `around`.
Item band(Rect around, float gap, float width, Color c) {
    const Rect r{around.x - gap, around.y - gap, around.w + 2 * gap, around.h + 2 * gap};
    Item it = rect_item(r, palette::clear, std::min(r.h / 2, 28.f));
    // rect_item insists on a fill colour, so the clear one is replaced by no paint at all and only
    // the stroke remains.
    it.fill = Paint::none();
    it.stroke = Paint::solid(c);
    it.stroke_width = width;
    return decor(it);
}

// Compares exactly, with no tolerance, so the slightest move of an area makes access_overlay build
// a new look.
bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

art::LookPtr access_overlay(Rect focus, Rect held) {
    static thread_local Rect last_focus{}, last_held{};
    static thread_local art::LookPtr look;
    // Returns before touching the cache, so when the same areas come back later the earlier look
    // is handed out again at the same address.
    if (focus.empty() && held.empty()) return nullptr;
    // The test of `look` covers a thread's first call, when nothing has been built yet.
    if (look && same(focus, last_focus) && same(held, last_held)) return look;
    Look l;
    if (!held.empty()) {
        // The dark band goes under the bright one and is 4 wider on the same path, so 2 units of
        // dark show on either side. The focus pair below does the same with 9 and 5.
        l.items.push_back(band(held, 4, 10, palette::deep));
        l.items.push_back(band(held, 4, 6, palette::held));
    }
    // Added after the held bands, so the focus ring stays on top when both surround the same
    // piece.
    if (!focus.empty()) {
        l.items.push_back(band(focus, 6, 9, palette::deep));
        l.items.push_back(band(focus, 6, 5, palette::focus));
    }
    look = art::pack(std::move(l));
    last_focus = focus, last_held = held;
    return look;
}

// Draws the same shape as an Answer button, with a mark as well as the colour, so right and wrong
// can be told apart without seeing red and green.
Look answer_tint(Rect r, std::string label, bool right) {
    const Color face = under_white(right ? palette::correct : palette::wrong);
    const float radius = std::min(r.h / 2, 22.f);
    Look l{{decor(rect_item({r.x, r.y + 5, r.w, r.h}, palette::shadow, radius)), rect_item(r, face, radius)}};
    const float mark = std::min(r.h * 0.5f, 40.f);
    l = join(l, icon(right ? Icon::Check : Icon::Cross, {r.x + 14, r.cy() - mark / 2, mark, mark},
                     palette::on_dark));
    const float size = std::clamp(r.h * 0.42f, 24.f, 34.f);
    // Room for the mark is taken from both sides to keep the label centred. With r 300 wide and a
    // mark of 40, the text box starts 56 in and is 188 wide, which leaves 56 on the right too.
    l.items.push_back(text_item({r.x + 16 + mark, r.y + 6, r.w - 32 - 2 * mark, r.h - 12}, std::move(label),
                                size, 700, palette::on_dark));
    return l;
}

void add_answer_feedback(ClipBuilder& b, Rect r, const std::string& label) {
    b.spoken(content::fill(content::texts::controls().answer, {{"label", label}}));
    // With 23 ticks this makes 47 frames: 1 at rest, 2 to 24 for right, 25 to 47 for wrong.
    b.frames(1 + 2 * answer_feedback_ticks);
    b.rests();
    const int right_from = 2, wrong_from = 2 + answer_feedback_ticks;
    b.label(right_from, "right").label(wrong_from, "wrong");
    b.look(right_from, wrong_from - 1, answer_tint(r, label, true));
    b.look(wrong_from, wrong_from + answer_feedback_ticks - 1, answer_tint(r, label, false));
    // Without this stop at the end of the right span, play would run straight on into the wrong
    // one.
    b.on(wrong_from - 1, [](Clip& c) { c.go_to_and_stop(1); });
    b.on(wrong_from + answer_feedback_ticks - 1, [](Clip& c) { c.go_to_and_stop(1); });
    // A wrong answer shakes: a few quick swings that die away.
    b.pivot(r.cx(), r.cy());
    // Offsets alternate in sign and shrink by 1 each frame: 8, -7, 6, down to -1. The eight frames
    // must fit in the wrong span, so answer_feedback_ticks may not fall below 8.
    for (int k = 0; k < 8; ++k) {
        art::Pose p;
        p.dx = (k % 2 ? -1.f : 1.f) * 8.f * static_cast<float>(8 - k) / 8.f;
        b.pose(wrong_from + k, p);
    }
    // Calmed, it stands still in its red at once: faded in, the red over nothing reads brown.
    b.motion(wrong_from, wrong_from + 7, false);
}

ClipDefPtr button_clip(std::string kind, Rect r, std::string label, ButtonStyle style, int level) {
    ClipBuilder b(std::move(kind));
    // The plain face belongs to frame 1 alone; the later frames of an Answer button get their
    // looks from add_answer_feedback. The label is copied, not moved, because it is needed again
    // below.
    b.look(1, 1, button(r, label, style, level)).area(touch_area(r)).spoken(label);
    if (style == ButtonStyle::Answer) add_answer_feedback(b, r, label);
    return b.build();
}

// For right to left, dx is 1280 - 48 - 72 = 1160. Added to the node's 24, that puts the left edge
// at 1184 and the right edge at 1256, 24 from the far side. The direction is read while building,
// so the clip must be built again after a change of language.
ClipDefPtr back_button_clip(std::string kind) {
    // The node stands at layout::back in every language (scripts find it there); in a
    // right-to-left language it is drawn and hit at the mirrored place, the top right.
    const float dx = right_to_left() ? design_width - 2 * layout::back.x - layout::back.w : 0;
    return ClipBuilder(std::move(kind))
        .look(round_button(Icon::Back, dx + 36, 36, 34))
        .area(touch_area({dx, 0, 72, 72}))
        .spoken(std::string(content::texts::controls().back))
        .build();
}

ClipDefPtr text_clip(std::string kind, Rect box, std::string s, float size, int weight, Color color) {
    return ClipBuilder(std::move(kind))
        .look(text(box, std::move(s), size, weight, color))
        .transparent()
        .build();
}

// Each side is treated on its own and never shrinks. A 72 by 72 face at 0, 0 becomes 80 by 80 at
// -4, -4, while a 300 by 50 one only gains height, 15 above and 15 below.
Rect touch_area(Rect r) {
    const float w = std::max(r.w, touch_size), h = std::max(r.h, touch_size);
    return {r.x - (w - r.w) / 2, r.y - (h - r.h) / 2, w, h};
}

ClipDefPtr toast_clip(std::string kind, const std::vector<ToastMessage>& messages) {
    const int count = static_cast<int>(messages.size());
    // An empty list still gives a valid clip, the single resting frame.
    ClipBuilder b(std::move(kind), 1 + count * toast_ticks);
    b.rests().transparent();
    for (int k = 0; k < count; ++k) {
        // Frame 1 is the empty rest, so spans start at 2: with 48 ticks the first message has
        // frames 2 to 49 and the second 50 to 97.
        const int from = 2 + k * toast_ticks, to = from + toast_ticks - 1;
        const ToastMessage& m = messages[static_cast<size_t>(k)];
        b.label(from, m.label);
        Look l = card(layout::toast, palette::note, layout::toast.h / 2);
        const Rect r = layout::toast;
        l = join(l, text({r.x + 24, r.y, r.w - 48, r.h}, m.text, 26, 700, palette::on_dark));
        // The whole note is decor, so it adds nothing to the node's area while it shows.
        b.look(from, to, decor(std::move(l)));
        // The last frame of a span jumps back to rest; otherwise one message would run on into the
        // next.
        b.on(to, [](Clip& t) { t.go_to_and_stop(1); });
    }
    return b.build();
}

}  // namespace rq::ui
