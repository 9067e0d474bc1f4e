/*
 * Builds a level's node: its background, its stage menu of activity cards and the activities
 * behind them. Each card is painted as a look, from a picture fitted to a given rectangle, then a
 * title and a blurb. The stage menu places the cards, and its first frame's action arms their taps
 * and the way back to the levels menu. The level's node holds that menu, registers the activities
 * to be made later and hands the results code a route describing the level.
 */
#include "levels/activity_card.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "progress/star_record.h"
#include "quiz/countdown.h"
#include "quiz/results.h"
#include "ui/apparatus.h"

namespace rq::levels {

namespace {

using art::Color;
using art::Item;
using art::Look;
using art::Paint;
using art::PathOp;
using ui::Rect;
namespace palette = ui::palette;

// A face is 384 high. With these values the title starts 206 below its top, the blurb runs from
// 246 to 314 and the star record stands at 348, so changing either one moves the text towards the
// stars.
constexpr float picture_h = 180, inset = 16;

// What a card shows.
struct Face {
    // Also the button's hit area, and what the star record is centred on.
    Rect face;
    // Also what the button says to a screen reader, alone or filled into the coming-soon wording.
    std::string title;
    std::string blurb;
    Picture picture;
    int level = 0;             // accent colour
    bool coming_soon = false;  // no activity behind it yet
};
const Color platinum = palette::platinum;
using apparatus::glass;
using ui::ellipse;
using ui::outlined;
using ui::polyline;

using ui::add;

void label(Look& l, Rect r, std::string_view text, float size = 24, Color color = palette::ink) {
    add(l, ui::text(r, std::string(text), size, 700, color));
}

// What the cards' pictures say.
const content::texts::ActivityCards::Pictures& says() {
    return content::texts::activity_cards().pictures;
}

void multiple_choice(Look& l, Rect b, int level) {
    const auto& answers = says().answers;
    float w = b.w * 0.7f, x = b.cx() - w / 2;
    for (int i = 0; i < 3; ++i) {
        // The pills start 16, 68 and 120 below the top, and the last ends at 162, inside the
        // picture's 180.
        Rect pill{x, b.y + 16 + static_cast<float>(i) * 52, w, 42};
        bool right = i == 1;
        add(l, outlined(pill, right ? palette::correct : palette::card,
                        right ? palette::correct : ui::accent(level), 3, 21));
        label(l, {pill.x + 12, pill.y, pill.w - 24, pill.h}, answers[static_cast<size_t>(i)], 24,
              right ? palette::on_dark : palette::ink);
        if (right)
            add(l, ui::icon(ui::Icon::Check, {pill.x + pill.w - 40, pill.y + 5, 32, 32}, palette::on_dark));
    }
}

// Two statement tiles, "T" and "F", the true one ticked.
void true_false(Look& l, Rect b, int level) {
    // The pair is 96 + 36 + 96 = 228 wide, so its left edge lies 114 left of the centre.
    const float w = 96, gap = 36, x = b.cx() - w - gap / 2, y = b.cy() - w / 2;
    for (int i = 0; i < 2; ++i) {
        Rect tile{x + static_cast<float>(i) * (w + gap), y, w, w};
        const bool t = i == 0;
        add(l, outlined(tile, t ? palette::correct : palette::card, t ? palette::correct : ui::accent(level),
                        4, 20));
        label(l, tile, t ? says().true_mark : says().false_mark, 56, t ? palette::on_dark : palette::ink);
    }
}

// A line of a sentence with a highlighted gap and two words to choose from under it.
void fill_blank(Look& l, Rect b, int level) {
    const float x = b.x + 24, w = b.w - 48;
    label(l, {x + 10, b.y + 24, 74, 40}, says().sentence.before, 26);
    // The gap runs from x + 88 to x + 172, which leaves 4 units between it and the words on either
    // side; a longer first word needs all three offsets moved.
    add(l, outlined({x + 88, b.y + 26, 84, 36}, palette::gap, palette::gold, 3, 10));
    label(l, {x + 176, b.y + 24, w - 176, 40}, says().sentence.after, 26);
    const auto& words = says().sentence.words;
    for (int i = 0; i < 2; ++i) {
        // Each pill sits 20 in from both ends of its half: in a picture 288 wide, w is 240 and the
        // pills are 80 wide, at x + 20 and x + 140.
        Rect pill{x + 20 + static_cast<float>(i) * (w / 2), b.y + 100, w / 2 - 40, 46};
        add(l, outlined(pill, palette::card, ui::accent(level), 3, 23));
        label(l, pill, words[static_cast<size_t>(i)], 24);
    }
}

// FIXME: shell_art::stopwatch draws another stopwatch; one of them should serve both.
void stopwatch(Look& l, float cx, float cy, float r, int level) {
    constexpr float pi = std::numbers::pi_v<float>;
    add(l, ui::rect_item({cx - 10, cy - r - 16, 20, 14}, ui::accent(level), 3));
    add(l, ellipse(cx, cy, r, r, Paint::solid(palette::card), Paint::solid(ui::accent(level)), r * 0.13f));
    Item sector;
    sector.kind = Item::Kind::Path;
    float rr = r * 0.8f;
    sector.path = {{PathOp::Kind::Move, cx, cy}, {PathOp::Kind::Line, cx, cy - rr}};
    // Twelve chords of 10 degrees approximate the arc. The angle starts at -90 degrees, the top of
    // the dial, and since y grows downwards it turns clockwise to 30 degrees, where a clock has
    // its 4. Closing the path then brings it back to the centre.
    for (int s = 1; s <= 12; ++s) {
        float a = -pi / 2 + (pi * 2 / 3) * static_cast<float>(s) / 12;
        sector.path.push_back({PathOp::Kind::Line, cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    sector.path.push_back({PathOp::Kind::Close});
    sector.fill = Paint::solid(ui::accent(level).with_alpha(0.25f));
    add(l, sector);
    for (int t = 0; t < 12; ++t) {
        float a = static_cast<float>(t) * pi / 6;
        add(l, polyline({{cx + r * 0.72f * std::cos(a), cy + r * 0.72f * std::sin(a)},
                         {cx + r * 0.84f * std::cos(a), cy + r * 0.84f * std::sin(a)}},
                        palette::ink_soft, 2.5f));
    }
    // The same angle as the sector's last point, so the hand lies along the sector's edge; change
    // both together.
    float a = -pi / 2 + pi * 2 / 3;
    add(l, polyline({{cx, cy}, {cx + rr * 0.95f * std::cos(a), cy + rr * 0.95f * std::sin(a)}}, palette::ink,
                    4));
    add(l, ellipse(cx, cy, 5, 5, Paint::solid(palette::ink)));
}

// ANODE across and REDOX down, crossing on the D.
void word_cross(Look& l, Rect b, int level) {
    const float tile = 33;
    // Five tiles of 33 make a grid 165 wide and high, centred in the picture and inside its height
    // of 180.
    float x0 = b.cx() - tile * 2.5f, y0 = b.cy() - tile * 2.5f;
    auto letter = [&](int col, int row, char c, bool shared) {
        Rect t{x0 + static_cast<float>(col) * tile + 1.5f, y0 + static_cast<float>(row) * tile + 1.5f,
               tile - 3, tile - 3};
        add(l, outlined(t, shared ? ui::accent(level) : palette::card, ui::accent(level), 2, 5));
        label(l, t, std::string(1, c), 24, shared ? palette::on_dark : palette::ink);
    };
    const char* across = "ANODE";
    const char* down = "REDOX";
    // The across word leaves out column 3, because the down word draws that shared tile itself, in
    // the accent colour; otherwise it would be drawn twice.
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

// FIXME: the dry cell below belongs in ui/apparatus once level 5 builds it.
// A zinc-carbon cell cut open: the zinc can is the negative electrode, the carbon rod in the
// paste the positive one.
void dry_cell(Look& l, Rect b) {
    Rect can{b.cx() - 40, b.y + 36, 80, 136};
    add(l, outlined(can, palette::zinc, glass, 3, 10));
    add(l, ui::rect_item({can.x + 10, can.y + 10, can.w - 20, can.h - 20}, palette::paste, 6));
    // The rod ends 116 below the can's top and the paste at 126, so 10 units of paste stay under
    // the rod and it never touches the zinc.
    add(l, ui::rect_item({b.cx() - 8, can.y - 14, 16, can.h - 6}, palette::carbon, 4));
    add(l, outlined({b.cx() - 16, can.y - 24, 32, 14}, platinum, glass, 2, 4));
    // The carbon rod in the middle is the positive terminal, the zinc can the negative one.
    add(l, polyline({{b.cx() + 6, can.y + 30}, {can.x + can.w + 22, can.y + 30}}, palette::ink_soft, 2));
    label(l, {can.x + can.w + 24, can.y + 12, 84, 36}, says().dry_cell.carbon, 24, palette::ink);
    add(l, polyline({{can.x + 2, can.y + 70}, {can.x - 22, can.y + 70}}, palette::ink_soft, 2));
    // The width is worked back from the can, so the label ends 4 units short of its pointer line:
    // in a picture 288 wide the can starts at 104 and the label gets 74.
    label(l, {b.x + 4, can.y + 52, can.x - 26 - b.x - 4, 36}, says().dry_cell.zinc, 24, palette::ink);
}

Look picture(Picture p, Rect b, int level) {
    Look l;
    switch (p) {
        case Picture::MultipleChoice: multiple_choice(l, b, level); break;
        case Picture::TrueFalse: true_false(l, b, level); break;
        case Picture::FillBlank: fill_blank(l, b, level); break;
        case Picture::VoltaCell: add(l, apparatus::volta_cell(apparatus::volta_layout(b))); break;
        case Picture::DaniellCell:
            add(l,
                apparatus::daniell_cell(apparatus::daniell_layout({b.x + 10, b.y + 8, b.w - 20, b.h - 16})));
            break;
        // The crown rises 16 above the disc, so the centre is set 10 lower: without the outline's
        // width the drawing reaches from 72 above the picture's middle to 76 below it, inside the
        // 90 on each side.
        case Picture::Stopwatch: stopwatch(l, b.cx(), b.cy() + 10, 66, level); break;
        case Picture::WordCross: word_cross(l, b, level); break;
        case Picture::TimedTrueFalse: timed_true_false(l, b, level); break;
        case Picture::HydrogenElectrode:
            add(l, apparatus::hydrogen_electrode(
                       apparatus::hydrogen_layout({b.x + 40, b.y + 8, b.w - 80, b.h - 16})));
            break;
        case Picture::DryCell: dry_cell(l, b); break;
    }
    // A picture's lettering, the apparatus' own included (a voltmeter's reading), is read by nobody
    // on its own: the card says what the picture shows.
    for (Item& it : l.items)
        if (it.kind == Item::Kind::Text) it.style.decorative = true;
    return ui::decor(std::move(l));  // drawing only: the card's face is the hit area
}

Look card_look(const Face& c) {
    const Rect f = c.face;
    Look l = ui::card(f);
    Rect pic{f.x + inset, f.y + inset, f.w - 2 * inset, picture_h};
    add(l, ui::decor(ui::rect_item(pic, ui::accent(c.level).with_alpha(0.13f), 16)));
    Look drawing = picture(c.picture, pic, c.level);
    if (c.coming_soon) {
        // This replaces each item's own alpha rather than scaling it. It runs before the drawing
        // joins the card, so the card, the tinted panel and the ribbon keep their strength.
        for (Item& it : drawing.items) it.alpha = 0.45f;
        add(l, drawing);
        Rect ribbon{pic.x + 20, pic.y + pic.h - 52, pic.w - 40, 40};
        add(l, ui::decor(ui::rect_item(ribbon, ui::accent(c.level), 20)));
        label(l, ribbon, content::texts::activity_cards().coming_soon, 24, palette::on_dark);
    } else {
        add(l, drawing);
    }
    add(l, ui::text({f.x + inset, f.y + inset + picture_h + 10, f.w - 2 * inset, 40}, c.title, 28, 700,
                    c.coming_soon ? palette::ink_soft : palette::ink));
    add(l, ui::text({f.x + inset + 8, f.y + inset + picture_h + 50, f.w - 2 * inset - 16, 68}, c.blurb, 24,
                    400, palette::ink_soft));
    return l;
}

// The faces of `count` cards (1..3) side by side on a stage menu.
Rect card_face(int index, int count) {
    const Rect c = ui::layout::content;
    const float w = count >= 3 ? 320 : 440, gap = count >= 3 ? 40 : 60;
    // Three cards take 3 * 320 + 2 * 40 = 1040 and two take 2 * 440 + 60 = 940; half of what is
    // left of the content width goes on each side. The index counts from 0.
    const float total = w * static_cast<float>(count) + gap * static_cast<float>(count - 1);
    return {c.x + (c.w - total) / 2 + static_cast<float>(index) * (w + gap), 206, w, 384};
}

// Where a card's star record stands.
float star_row_y(const Rect& face) {
    return face.y + face.h - 36;
}

// The stage menu's own look: the level's background, its heading and a line under it.
Look stage_menu_look(int level, std::string heading, std::string subtitle) {
    const Rect c = ui::layout::content;
    Look l = ui::background(level);
    add(l, ui::text({c.x, c.y + 12, c.w, 56}, std::move(heading), 40, 700, palette::on_dark));
    add(l,
        ui::text({c.x, c.y + 68, c.w, 40}, std::move(subtitle), 26, 400, palette::on_dark.with_alpha(0.85f)));
    return l;
}

// An activity button: the card with its hit area on the face, holding the star record
// `star_name` of the record bound to that node name (none when empty).
ClipDefPtr activity_button(const std::string& name, const Face& card, const std::string& star_name) {
    ClipBuilder b(name);
    b.look(card_look(card))
        .area(card.face)
        .spoken(card.coming_soon ? content::fill(content::texts::activity_cards().coming_soon_spoken,
                                                 {{"title", card.title}})
                                 : card.title);
    if (!star_name.empty())
        b.child(star_name,
                star_record_clip(star_record(star_name), card.face.cx(), star_row_y(card.face), 15));
    return b.build();
}

ClipDefPtr stage_menu(const std::string& stage_name, const std::string& level_node, int level,
                      const StageMenu& m) {
    ClipBuilder b(stage_name);
    b.modal();  // a screen over the menus beneath
    b.look(stage_menu_look(level, m.heading, m.subtitle));
    const int count = static_cast<int>(m.cards.size());
    bool timed = false;
    for (int i = 0; i < count; ++i) {
        const Card& c = m.cards[static_cast<size_t>(i)];
        // A card with an activity takes its button and star names from the activity, and its own
        // are then ignored. The tap handlers below look the buttons up by the same choice, so the
        // two must agree.
        const std::string& button = c.activity ? c.activity->card : c.button;
        const std::string& star = c.activity ? c.activity->star : c.star;
        b.child(button,
                activity_button(
                    button, {card_face(i, count), c.title, c.blurb, c.picture, level, !c.activity}, star));
        timed = timed || (c.activity && !c.activity->countdown.empty());
    }
    b.child(m.back_control, ui::back_button_clip(m.back_control), ui::layout::back.x, ui::layout::back.y);
    // One notice serves the whole menu, however many of its activities have a countdown.
    if (timed) b.child(kit::time_up_name, kit::time_up_notice());
    // The activities stand hidden from the start (level_node), so that none is made before it opens.
    b.on(1, [cards = m.cards, back = m.back_control, level_node, clears = m.leaving_clears](Clip& menu) {
        // The action runs on the built clip, after the caller's menu may be gone, so it holds
        // copies of the cards and names. Each activity is still held by pointer and must outlive
        // the clips.
        for (const Card& c : cards) {
            if (const kit::Activity* a = c.activity)
                below(menu, a->card).arm_tap([a](Clip& tapped) { kit::open(tapped, *a); });
            else
                below(menu, c.button).arm_tap([](Clip& tapped) { show_toast(tapped, "comingsoon"); });
        }
        // The tapped control lies inside the level that is hidden here, and the steps after that
        // still start from it, so hiding must leave the clip in the stage.
        below(menu, back).arm_tap([level_node, clears](Clip& c) {
            at(c, paths::levels_menu).show();
            at(c, level_node).hide();
            click(c);
            banner(c, "Electrochemistry");
            request_connectivity_check(c);
            if (!clears.empty()) at(c, clears).go_to_and_stop(1);
        });
    });
    return b.build();
}

}  // namespace

ClipDefPtr level_node(const Level& level, const StageMenu& menu) {
    const std::string node = level.node;
    // The stage's path must be the node's name, a dot and the rest:
    // "level2dataelectrochemistry.elcl2stage" gives "elcl2stage". A path shorter than the name and
    // dot would make substr throw.
    const std::string stage_name = std::string(level.stage).substr(node.size() + 1);  // inside the node
    ClipBuilder b(node);
    b.modal().look(ui::background(level.number));
    b.child(stage_name, stage_menu(stage_name, node, level.number, menu));
    results::LevelRoute route{.number = level.number,
                              .stage = level.stage,
                              .stage_back = menu.back_control,
                              .opener = std::string(paths::levels_menu) + "." + level.tile,
                              .activities = {}};
    for (const Card& c : menu.cards) {
        assert((!c.activity || c.node.make) && "a card's activity comes with its node");
        // A card without an activity gets neither a node nor a place in the route, so positions
        // there can differ from those on the menu: if the second of three cards is coming soon,
        // the third card's activity is the route's second.
        if (!c.activity) continue;
        // The maker is handed over uncalled, so building the level does not build its activities.
        b.child_later(c.activity->name, c.node.make);
        route.activities.push_back(c.activity);
    }
    // The route is moved away, so it has to be complete by now.
    results::note_route(std::move(route));
    return b.build();
}

}  // namespace rq::levels
