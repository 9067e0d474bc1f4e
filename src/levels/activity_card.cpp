#include "levels/activity_card.h"

#include <cmath>
#include <utility>

#include "game/nav.h"
#include "progress/star_record.h"

namespace rq::levels {

namespace {

using art::Color;
using art::Item;
using art::Look;
using art::Paint;
using art::PathOp;
using ui::Rect;
namespace palette = ui::palette;

constexpr float picture_h = 180, inset = 16;
const Color glass = Color::hex(0x6E8794);
const Color acid = Color::hex(0xCFE6EE);           // dilute sulphuric acid, nearly clear
const Color zinc_sulphate = Color::hex(0xE4EEF2);  // colourless
const Color platinum = Color::hex(0xD9DEE2);
const Color copper_ink = Color::hex(0x8C4F1E);  // copper dark enough for text on the light picture

Item ellipse(float cx, float cy, float rx, float ry, Paint fill, Paint stroke = {}, float width = 0) {
    return ui::ellipse_item({cx - rx, cy - ry, 2 * rx, 2 * ry}, std::move(fill), std::move(stroke), width);
}

Item polyline(std::initializer_list<std::pair<float, float>> points, Color color, float width) {
    Item it;
    it.kind = Item::Kind::Path;
    bool first = true;
    for (auto [x, y] : points) {
        it.path.push_back({first ? PathOp::Kind::Move : PathOp::Kind::Line, x, y});
        first = false;
    }
    it.stroke = Paint::solid(color);
    it.stroke_width = width;
    return it;
}

Item outlined(Rect r, Color fill, Color stroke, float width, float radius = 0) {
    Item it = ui::rect_item(r, fill, radius);
    it.stroke = Paint::solid(stroke);
    it.stroke_width = width;
    return it;
}

void add(Look& l, Item it) {
    l.items.push_back(std::move(it));
}
void add(Look& l, const Look& more) {
    l = ui::join(std::move(l), more);
}

// A beaker open at the top, filled to `level` of its height.
void beaker(Look& l, Rect r, Color liquid, float level = 0.72f) {
    float top = r.y + r.h * (1 - level);
    add(l, ui::rect_item({r.x + 3, top, r.w - 6, r.y + r.h - top - 3}, liquid, 8));
    Item wall = polyline({{r.x, r.y}, {r.x, r.y + r.h - 10}}, glass, 4);
    wall.path.push_back({PathOp::Kind::Curve, r.x, r.y + r.h, r.x, r.y + r.h, r.x + 10, r.y + r.h});
    wall.path.push_back({PathOp::Kind::Line, r.x + r.w - 10, r.y + r.h});
    wall.path.push_back(
        {PathOp::Kind::Curve, r.x + r.w, r.y + r.h, r.x + r.w, r.y + r.h, r.x + r.w, r.y + r.h - 10});
    wall.path.push_back({PathOp::Kind::Line, r.x + r.w, r.y});
    add(l, wall);
}

void plate(Look& l, Rect r, Color metal) {
    add(l, outlined(r, metal, Color::hex(0x000000, 0.35f), 1.5f, 3));
}

void bubbles(Look& l, float x, float y, int count) {
    for (int i = 0; i < count; ++i) {
        float r = 3.5f + static_cast<float>(i % 3);
        add(l, ellipse(x + static_cast<float>((i * 7) % 11) - 5, y - static_cast<float>(i) * 13, r, r,
                       Paint::solid(Color::hex(0xFFFFFF, 0.8f)), Paint::solid(glass), 1.5f));
    }
}

void label(Look& l, Rect r, std::string text, float size = 24, Color color = palette::ink) {
    add(l, ui::text(r, std::move(text), size, 700, color));
}

void multiple_choice(Look& l, Rect b, int level) {
    const char* answers[] = {"Anode", "Cathode", "Salt bridge"};
    float w = b.w * 0.7f, x = b.cx() - w / 2;
    for (int i = 0; i < 3; ++i) {
        Rect pill{x, b.y + 16 + static_cast<float>(i) * 52, w, 42};
        bool right = i == 1;
        add(l, outlined(pill, right ? palette::correct : palette::card,
                        right ? palette::correct : ui::accent(level), 3, 21));
        label(l, {pill.x + 12, pill.y, pill.w - 24, pill.h}, answers[i], 24,
              right ? palette::on_dark : palette::ink);
        if (right)
            add(l, ui::icon(ui::Icon::Check, {pill.x + pill.w - 40, pill.y + 5, 32, 32}, palette::on_dark));
    }
}

// Zinc and copper in dilute acid, joined through a bulb: hydrogen bubbles form on the copper.
// Two statement tiles, "T" and "F", the true one ticked.
void true_false(Look& l, Rect b, int level) {
    const float w = 96, gap = 36, x = b.cx() - w - gap / 2, y = b.cy() - w / 2;
    for (int i = 0; i < 2; ++i) {
        Rect tile{x + static_cast<float>(i) * (w + gap), y, w, w};
        const bool t = i == 0;
        add(l, outlined(tile, t ? palette::correct : palette::card, t ? palette::correct : ui::accent(level),
                        4, 20));
        label(l, tile, t ? "T" : "F", 56, t ? palette::on_dark : palette::ink);
    }
}

// A line of a sentence with a highlighted gap and two words to choose from under it.
void fill_blank(Look& l, Rect b, int level) {
    const float x = b.x + 24, w = b.w - 48;
    label(l, {x + 10, b.y + 24, 74, 40}, "Zinc", 26);
    add(l, outlined({x + 88, b.y + 26, 84, 36}, Color::hex(0xFFF3D1), palette::gold, 3, 10));
    label(l, {x + 176, b.y + 24, w - 176, 40}, "2e\u207B", 26);
    const char* words[] = {"loses", "gains"};
    for (int i = 0; i < 2; ++i) {
        Rect pill{x + 20 + static_cast<float>(i) * (w / 2), b.y + 100, w / 2 - 40, 46};
        add(l, outlined(pill, palette::card, ui::accent(level), 3, 23));
        label(l, pill, words[i], 24);
    }
}

void volta_cell(Look& l, Rect b) {
    Rect cell{b.cx() - 80, b.y + 62, 160, 110};
    beaker(l, cell, acid);
    Rect cu{cell.x + 30, b.y + 42, 18, 118}, zn{cell.x + cell.w - 48, b.y + 42, 18, 118};
    float wire_y = b.y + 20;
    add(l, polyline({{cu.cx(), cu.y}, {cu.cx(), wire_y}, {b.cx() - 14, wire_y}}, palette::ink, 3));
    add(l, polyline({{b.cx() + 14, wire_y}, {zn.cx(), wire_y}, {zn.cx(), zn.y}}, palette::ink, 3));
    add(l, ellipse(b.cx(), wire_y, 14, 14, Paint::solid(Color::hex(0xFFE27A)), Paint::solid(palette::ink),
                   2.5f));
    plate(l, cu, palette::copper);
    plate(l, zn, palette::zinc);
    bubbles(l, cu.x + cu.w + 10, cell.y + cell.h - 14, 4);
    label(l, {cell.x - 62, cell.y + 30, 56, 40}, "Cu", 26, copper_ink);
    label(l, {cell.x + cell.w + 6, cell.y + 30, 56, 40}, "Zn", 26, palette::ink_soft);
}

// Zinc in zinc sulphate and copper in copper sulphate, a salt bridge between them, a voltmeter on
// the wire: 1.10 V under standard conditions.
void daniell_cell(Look& l, Rect b) {
    Rect left{b.cx() - 132, b.y + 78, 108, 96}, right{b.cx() + 24, b.y + 78, 108, 96};
    beaker(l, left, zinc_sulphate);
    beaker(l, right, palette::sulphate.with_alpha(0.75f));
    Rect zn{left.x + 18, b.y + 56, 16, 106}, cu{right.x + right.w - 34, b.y + 56, 16, 106};
    Rect meter{b.cx() - 52, b.y + 4, 104, 40};
    add(l, polyline({{zn.cx(), zn.y}, {zn.cx(), meter.cy()}, {meter.x, meter.cy()}}, palette::ink, 3));
    add(l,
        polyline({{meter.x + meter.w, meter.cy()}, {cu.cx(), meter.cy()}, {cu.cx(), cu.y}}, palette::ink, 3));
    add(l, outlined(meter, palette::card, palette::ink, 3, 8));
    label(l, meter, "1.10 V", 24);
    Item bridge = polyline({{left.x + left.w - 26, left.y + 70}, {left.x + left.w - 26, b.y + 66}},
                           Color::hex(0xF2F5F7), 14);
    bridge.path.push_back({PathOp::Kind::Line, right.x + 26, b.y + 66});
    bridge.path.push_back({PathOp::Kind::Line, right.x + 26, right.y + 70});
    Item edge = bridge;
    edge.stroke = Paint::solid(glass);
    edge.stroke_width = 18;
    add(l, edge);
    add(l, bridge);
    plate(l, zn, palette::zinc);
    plate(l, cu, palette::copper);
}

void stopwatch(Look& l, float cx, float cy, float r, int level) {
    add(l, ui::rect_item({cx - 10, cy - r - 16, 20, 14}, ui::accent(level), 3));
    add(l, ellipse(cx, cy, r, r, Paint::solid(palette::card), Paint::solid(ui::accent(level)), r * 0.13f));
    Item sector;
    sector.kind = Item::Kind::Path;
    float rr = r * 0.8f;
    sector.path = {{PathOp::Kind::Move, cx, cy}, {PathOp::Kind::Line, cx, cy - rr}};
    for (int s = 1; s <= 12; ++s) {
        float a = static_cast<float>(-M_PI / 2 + (M_PI * 2 / 3) * s / 12);
        sector.path.push_back({PathOp::Kind::Line, cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    sector.path.push_back({PathOp::Kind::Close});
    sector.fill = Paint::solid(ui::accent(level).with_alpha(0.25f));
    add(l, sector);
    for (int t = 0; t < 12; ++t) {
        float a = static_cast<float>(t * M_PI / 6);
        add(l, polyline({{cx + r * 0.72f * std::cos(a), cy + r * 0.72f * std::sin(a)},
                         {cx + r * 0.84f * std::cos(a), cy + r * 0.84f * std::sin(a)}},
                        palette::ink_soft, 2.5f));
    }
    float a = static_cast<float>(-M_PI / 2 + M_PI * 2 / 3);
    add(l, polyline({{cx, cy}, {cx + rr * 0.95f * std::cos(a), cy + rr * 0.95f * std::sin(a)}}, palette::ink,
                    4));
    add(l, ellipse(cx, cy, 5, 5, Paint::solid(palette::ink)));
}

// ANODE across and REDOX down, crossing on the D.
void word_cross(Look& l, Rect b, int level) {
    const float tile = 33;
    float x0 = b.cx() - tile * 2.5f, y0 = b.cy() - tile * 2.5f;
    auto letter = [&](int col, int row, char c, bool shared) {
        Rect t{x0 + static_cast<float>(col) * tile + 1.5f, y0 + static_cast<float>(row) * tile + 1.5f,
               tile - 3, tile - 3};
        add(l, outlined(t, shared ? ui::accent(level) : palette::card, ui::accent(level), 2, 5));
        label(l, t, std::string(1, c), 24, shared ? palette::on_dark : palette::ink);
    };
    const char* across = "ANODE";
    const char* down = "REDOX";
    for (int i = 0; i < 5; ++i)
        if (i != 3) letter(i, 2, across[i], false);
    for (int i = 0; i < 5; ++i) letter(3, i, down[i], i == 2);
}

void timed_true_false(Look& l, Rect b, int level) {
    stopwatch(l, b.cx() - 56, b.cy() + 10, 62, level);
    add(l,
        ui::round_button(ui::Icon::Check, b.cx() + 70, b.cy() - 28, 30, palette::correct, palette::on_dark));
    add(l, ui::round_button(ui::Icon::Cross, b.cx() + 70, b.cy() + 48, 30, palette::wrong, palette::on_dark));
}

// Platinum in acid under a glass hood, hydrogen gas bubbling in over it.
void hydrogen_electrode(Look& l, Rect b) {
    Rect cell{b.cx() - 76, b.y + 74, 152, 100};
    beaker(l, cell, acid);
    Rect hood{b.cx() - 30, b.y + 30, 60, 118};
    add(l, outlined(hood, Color::hex(0xFFFFFF, 0.35f), glass, 3, 14));
    add(l, polyline({{b.cx(), b.y + 4}, {b.cx(), b.y + 104}}, palette::ink, 3));
    plate(l, {b.cx() - 14, b.y + 104, 28, 36}, platinum);
    bubbles(l, b.cx() + 19, b.y + 136, 5);
    add(l, polyline({{hood.x - 46, b.y + 46}, {hood.x, b.y + 46}}, palette::ink_soft, 3));
    add(l, polyline({{hood.x - 10, b.y + 38}, {hood.x, b.y + 46}, {hood.x - 10, b.y + 54}}, palette::ink_soft,
                    3));
    label(l, {hood.x - 92, b.y + 24, 48, 40}, "H\u2082", 26, palette::ink_soft);
    label(l, {hood.x + hood.w + 8, b.y + 24, 48, 40}, "Pt", 26, palette::ink_soft);
}

// A zinc-carbon cell cut open: the zinc can is the negative electrode, the carbon rod in the
// paste the positive one.
void dry_cell(Look& l, Rect b) {
    Rect can{b.cx() - 40, b.y + 36, 80, 136};
    add(l, outlined(can, palette::zinc, glass, 3, 10));
    add(l, ui::rect_item({can.x + 10, can.y + 10, can.w - 20, can.h - 20}, Color::hex(0x5A4A3A), 6));
    add(l, ui::rect_item({b.cx() - 8, can.y - 14, 16, can.h - 6}, Color::hex(0x2B2B2B), 4));
    add(l, outlined({b.cx() - 16, can.y - 24, 32, 14}, platinum, glass, 2, 4));
    // The carbon rod in the middle is the positive terminal, the zinc can the negative one.
    add(l, polyline({{b.cx() + 6, can.y + 30}, {can.x + can.w + 22, can.y + 30}}, palette::ink_soft, 2));
    label(l, {can.x + can.w + 24, can.y + 12, 84, 36}, "C (+)", 24, palette::ink);
    add(l, polyline({{can.x + 2, can.y + 70}, {can.x - 22, can.y + 70}}, palette::ink_soft, 2));
    label(l, {b.x + 4, can.y + 52, can.x - 26 - b.x - 4, 36}, "Zn (\u2212)", 24, palette::ink);
}

Look picture(Picture p, Rect b, int level) {
    Look l;
    switch (p) {
        case Picture::MultipleChoice: multiple_choice(l, b, level); break;
        case Picture::TrueFalse: true_false(l, b, level); break;
        case Picture::FillBlank: fill_blank(l, b, level); break;
        case Picture::VoltaCell: volta_cell(l, b); break;
        case Picture::DaniellCell: daniell_cell(l, b); break;
        case Picture::Stopwatch: stopwatch(l, b.cx(), b.cy() + 10, 66, level); break;
        case Picture::WordCross: word_cross(l, b, level); break;
        case Picture::TimedTrueFalse: timed_true_false(l, b, level); break;
        case Picture::HydrogenElectrode: hydrogen_electrode(l, b); break;
        case Picture::DryCell: dry_cell(l, b); break;
    }
    // Drawing only: the card's face is the hit area.
    for (Item& it : l.items) it.hit = false;
    return l;
}

Look card_look(const ActivityCard& c) {
    const Rect f = c.face;
    Look l = ui::card(f);
    Rect pic{f.x + inset, f.y + inset, f.w - 2 * inset, picture_h};
    Item tint = ui::rect_item(pic, ui::accent(c.level).with_alpha(0.13f), 16);
    tint.hit = false;
    add(l, tint);
    Look drawing = picture(c.picture, pic, c.level);
    if (c.coming_soon) {
        for (Item& it : drawing.items) it.alpha = 0.45f;
        add(l, drawing);
        Rect ribbon{pic.x + 20, pic.y + pic.h - 52, pic.w - 40, 40};
        Item band = ui::rect_item(ribbon, ui::accent(c.level), 20);
        band.hit = false;
        add(l, band);
        label(l, ribbon, "Coming soon", 24, palette::on_dark);
    } else {
        add(l, drawing);
    }
    add(l, ui::text({f.x + inset, f.y + inset + picture_h + 10, f.w - 2 * inset, 40}, c.title, 28, 700,
                    c.coming_soon ? palette::ink_soft : palette::ink));
    add(l, ui::text({f.x + inset + 8, f.y + inset + picture_h + 50, f.w - 2 * inset - 16, 68}, c.blurb, 24,
                    400, palette::ink_soft));
    return l;
}

}  // namespace

Rect card_face(int index, int count) {
    const Rect c = ui::layout::content;
    const float w = count >= 3 ? 320 : 440, gap = count >= 3 ? 40 : 60;
    const float total = w * static_cast<float>(count) + gap * static_cast<float>(count - 1);
    return {c.x + (c.w - total) / 2 + static_cast<float>(index) * (w + gap), 206, w, 384};
}

float star_row_y(const Rect& face) {
    return face.y + face.h - 36;
}

Look stage_menu_look(int level, std::string heading, std::string subtitle) {
    const Rect c = ui::layout::content;
    Look l = ui::background(level);
    add(l, ui::text({c.x, c.y + 12, c.w, 56}, std::move(heading), 40, 700, palette::on_dark));
    add(l, ui::text({c.x, c.y + 68, c.w, 40}, std::move(subtitle), 26, 400, Color::hex(0xFFFFFF, 0.85f)));
    return l;
}

ClipDefPtr activity_button(std::string kind, const ActivityCard& card, const std::string& star_name) {
    ClipBuilder b(std::move(kind));
    b.look(card_look(card)).area(card.face);
    if (!star_name.empty())
        b.child(star_name,
                star_record_clip(star_record(star_name), card.face.cx(), star_row_y(card.face), 15));
    return b.build();
}

void back_to_levels_menu(ClipBuilder& menu, const std::string& back_name, const std::string& level_node,
                         bool clears_quiz_num30) {
    menu.child(back_name, ui::back_button_clip(back_name), ui::layout::back.x, ui::layout::back.y);
    menu.then(1, [back_name, level_node, clears_quiz_num30](Clip& stage) {
        below(stage, back_name).arm_tap([level_node, clears_quiz_num30](Clip& c) {
            at(c, "LevelsElectrochemistry").show();
            at(c, level_node).hide();
            click(c);
            banner(c, "Electrochemistry");
            request_connectivity_check(c);
            if (clears_quiz_num30) at(c, "quiznumstar.quizNum30").go_to_and_stop(1);
        });
    });
}

ClipBuilder stage_menu(std::string name, int level, std::string heading, std::string subtitle,
                       const std::vector<Activity>& activities) {
    ClipBuilder b(name);
    b.modal();  // a screen over the menus beneath
    b.look(stage_menu_look(level, std::move(heading), std::move(subtitle)));
    const int count = static_cast<int>(activities.size());
    for (int i = 0; i < count; ++i) {
        const Activity& a = activities[static_cast<size_t>(i)];
        ActivityCard card{card_face(i, count), a.title, a.blurb, a.picture, level, a.coming_soon};
        b.child(a.button, activity_button(a.button, card, a.star));
        if (a.coming_soon)
            b.then(1, [button = a.button](Clip& menu) {
                below(menu, button).arm_tap([](Clip& c) { show_toast(c, "comingsoon"); });
            });
    }
    return b;
}

}  // namespace rq::levels
