// Chemistrybarnch: the main menu. Its opening (frames 1 to 34) brings in the hero, the branches
// header and, from frame 11, the list of branches; it waits on frame 34. The physical-chemistry
// menu Physicalchemistryb is its child and covers it while open (frames 2 to 28).
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "runtime/scene.h"
#include "shell/options_card.h"
#include "shell/shell_art.h"
#include "ui/apparatus.h"
#include "ui/ui.h"

namespace rq {

namespace {

namespace sa = shell_art;
namespace palette = ui::palette;
using art::Color;
using art::Item;
using art::Look;
using art::Rect;

constexpr float pi = std::numbers::pi_v<float>;

constexpr int list_frame = 11;           // 0.4 s at 24 Hz: the list of branches starts coming in
constexpr int wait_frame = 34;           // 1.4 s at 24 Hz: the opening's last frame
constexpr int menu_frames = 35;          // frame 35 is only reached by a go-to
constexpr int branches_left_frame = 35;  // where the physical-chemistry entry leaves the header

// The list of branches, right of the hero.
constexpr float list_x = 680, list_w = 500;
// The header ends at y 156, 16 above the first card. Cards 72 high at a step of 84 leave 12
// between them, so the fifth card runs from 508 to 580.
constexpr float header_y = 92, header_h = 64;
constexpr float card_y0 = 172, card_h = 72, card_step = 84;
// The five cards start at frames 11, 15, 19, 23 and 27, the last one seven frames before the
// opening stops. A longer stagger needs a later wait_frame, or the last card would start too close
// to it.
constexpr int card_stagger = 4;  // 1/6 s at 24 Hz between one card and the next

// The round icon buttons along the bottom left.
constexpr float icon_cy = 600, icon_r = 34;
// These are centres. A button's clip has its origin icon_r + 2 up and left of its centre, and
// main_menu_node subtracts that when it places the clip.
constexpr float music_cx = 156, social_cx = 246, share_cx = 336, exit_cx = 470, options_cx = 560;

// Full path of the header clip, for handlers that run in other clips: the physical-chemistry entry
// sends it to its last frame, and the back control Backbu1 plays it again from frame 1.
constexpr const char* branches_path = "Chemistrybarnch.Chemistrybranchesb";

// [SECTION] Pictograms of the branches

Look magnifier(float cx, float cy, float s) {
    // Offsets and stroke widths are fractions of s, so the drawing scales as a whole. The handle
    // starts 0.11 s from the centre on both axes, which is where the ring's rim crosses the
    // diagonal: -0.08 + 0.26 * 0.707 is about 0.10.
    Look l{{ui::ring(cx - s * 0.08f, cy - s * 0.08f, s * 0.26f, s * 0.26f, palette::ink_soft, s * 0.09f)}};
    l.items.push_back(ui::segment(cx + s * 0.11f, cy + s * 0.11f, cx + s * 0.36f, cy + s * 0.36f,
                                  palette::ink_soft, s * 0.12f));
    return l;
}

Look crystal(float cx, float cy, float s) {
    // The two side corners, 0.32 s out and 0.1 s above the centre, are used again as the ends of
    // the crease below; move them together or the crease leaves the outline.
    Item gem = ui::polygon({{cx, cy - s * 0.4f},
                            {cx + s * 0.32f, cy - s * 0.1f},
                            {cx + s * 0.2f, cy + s * 0.38f},
                            {cx - s * 0.2f, cy + s * 0.38f},
                            {cx - s * 0.32f, cy - s * 0.1f}},
                           palette::gem);
    Look l{{gem}};
    l.items.push_back(
        ui::polyline({{cx - s * 0.32f, cy - s * 0.1f}, {cx, cy + s * 0.05f}, {cx + s * 0.32f, cy - s * 0.1f}},
                     palette::card, 2));
    l.items.push_back(ui::segment(cx, cy + s * 0.05f, cx, cy + s * 0.38f, palette::card, 2));
    return l;
}

Look helix(float cx, float cy, float s) {
    // Two strands of 17 points each, mirrored about cx, running down 0.8 s with 1.2 turns. They
    // cross wherever the sine is zero, at t = 0 and near t = 0.42 and 0.83.
    std::vector<ui::Point> a, b;
    for (int k = 0; k <= 16; ++k) {
        float t = static_cast<float>(k) / 16;
        float y = cy - s * 0.4f + t * s * 0.8f;
        float dx = s * 0.22f * std::sin(t * 2 * pi * 1.2f);
        a.push_back({cx + dx, y});
        b.push_back({cx - dx, y});
    }
    Look l{{ui::polyline(a, palette::ink_soft, 3), ui::polyline(b, palette::disabled, 3)}};
    // Rungs join points of equal index, so their ends lie on the strands. The steps 2, 6, 10 and
    // 14 keep off the crossings, where a rung would have almost no length; at k = 10 the sine is
    // -1 and the rung is at its widest.
    for (int k = 2; k <= 14; k += 4)
        l.items.push_back(
            ui::segment(a[k].first, a[k].second, b[k].first, b[k].second, palette::disabled, 2));
    return l;
}

Look hexagon(float cx, float cy, float s) {
    std::vector<ui::Point> pts;
    for (int k = 0; k < 6; ++k) {
        // Starting at 30 degrees puts corners at the very top and bottom and leaves the left and
        // right sides vertical.
        float a = pi / 6 + static_cast<float>(k) * pi / 3;
        pts.push_back({cx + s * 0.38f * std::cos(a), cy + s * 0.38f * std::sin(a)});
    }
    Look l{{ui::polyline(pts, palette::ink_soft, 3, true)}};
    // The sides lie 0.38 * 0.866, about 0.33 s, from the centre, so a ring of radius 0.2 s stays
    // clear of them.
    l.items.push_back(ui::ring(cx, cy, s * 0.2f, s * 0.2f, palette::disabled, 2.5f));
    return l;
}

// [SECTION] Pieces

const content::texts::MainMenu& texts() {
    return content::texts::main_menu();
}
const content::texts::PhysicalMenu& physical_texts() {
    return content::texts::physical_menu();
}

// The caller must centre the pictogram on (44, card_h / 2), since it is joined unmoved over the
// disc drawn there. The disc goes in first, or it would cover the pictogram.
Look branch_card(const std::string& title, const Look& pictogram, bool open) {
    Look l = ui::card({0, 0, list_w, card_h}, open ? ui::accent_face(0) : palette::card, 20);
    Item disc = ui::circle(44, card_h / 2, 28, open ? palette::card : palette::card_shade);
    l.items.push_back(disc);
    l = ui::join(l, pictogram);
    l.items.push_back(ui::text_item({88, 0, 300, card_h}, title, 27, 700,
                                    open ? palette::on_dark : palette::ink, art::Align::Left));
    if (open) {
        l = ui::join(
            l, ui::round_button(ui::Icon::Play, list_w - 44, card_h / 2, 24, palette::card, ui::accent(0)));
    } else {
        // The chip starts at x 400, 12 past the end of the title's box (88 + 300); a wider chip
        // needs a narrower title.
        l = ui::join(l, sa::chip({list_w - 100, card_h / 2 - 18, 86, 36}, std::string(texts().soon),
                                 palette::card_shade, palette::ink_soft, 24));
    }
    return l;
}

// Returns the builder unfinished, so that each caller can add its own tap before building. The
// card slides in from 70 to the right, and its clip is made just long enough for the delay plus
// seven frames of entrance.
ClipBuilder card_clip(const char* kind, Look look, int delay, std::string spoken) {
    ClipBuilder b(kind, sa::entrance_frames(delay, 7));
    b.look(std::move(look)).area(ui::touch_area({0, 0, list_w, card_h})).pivot(list_w / 2, card_h / 2);
    b.spoken(std::move(spoken));
    sa::entrance(b, delay, 7, 70, 0, 0.97f);
    return b;
}

ClipDefPtr physical_entry() {
    ClipBuilder b =
        card_clip("Physicalchemistryentry",
                  branch_card(std::string(texts().branches.physical), sa::atom(44, card_h / 2, 24), true), 0,
                  std::string(texts().branches.physical));
    // A tappable label: it answers from the moment it is shown with the list.
    b.on(1, [](Clip& entry) {
        entry.arm_tap([](Clip& c) {
            at(c, paths::physical_intro).play();
            banner(c, "Physicalchemistry");
            // Frame 35 of the header is its fainter face. It keeps that face until the back
            // control of the physical-chemistry menu plays it from frame 1 again.
            at(c, branches_path).go_to_and_stop(branches_left_frame);
            click(c);
        });
    });
    return b.build();
}

// With left set, the fill drops from 0.14 to 0.08 opacity and nothing else changes, so the label
// and the play mark stay in place between the two faces.
Look branches_header(bool left) {
    Look l{{ui::outlined({0, 0, list_w, header_h}, palette::on_dark.with_alpha(left ? 0.08f : 0.14f),
                         palette::on_dark.with_alpha(0.35f), 2, header_h / 2)}};
    l.items.push_back(ui::text_item({28, 0, list_w - 110, header_h}, std::string(texts().show_branches), 28,
                                    700, palette::on_dark, art::Align::Left));
    // A play mark in a ring: tapping the header plays the list's arrival again.
    l = ui::join(l, ui::round_button(ui::Icon::Play, list_w - 44, header_h / 2, 22,
                                     palette::on_dark.with_alpha(0.9f), palette::play_mark));
    return l;
}

ClipDefPtr branches_control() {
    ClipBuilder b("Chemistrybranchesb", branches_left_frame);
    b.look(1, wait_frame, branches_header(false))
        .look(branches_left_frame, branches_left_frame, branches_header(true))
        .area(ui::touch_area({0, 0, list_w, header_h}))
        .pivot(list_w / 2, header_h / 2)
        .spoken(std::string(texts().show_branches));
    sa::entrance(b, 3, 8, 0, -24, 0.96f, false);
    // Without the stop at frame 34 the entrance would run on into frame 35 and show the fainter
    // face before the entry had been tapped.
    b.on(wait_frame, [](Clip& c) { c.stop(); }).on(branches_left_frame, [](Clip& c) { c.stop(); });
    return b.build();
}

// The button is drawn around (icon_r + 2, icon_r + 2), which leaves a margin of 2 around the
// circle. The pivot is the same point, so it grows from half size without drifting.
ClipDefPtr icon_button(const char* kind, ui::Icon icon, int delay, std::string_view spoken) {
    ClipBuilder b(kind, sa::entrance_frames(delay, 8));
    b.look(ui::round_button(icon, icon_r + 2, icon_r + 2, icon_r))
        .area(ui::touch_area({2, 2, 2 * icon_r, 2 * icon_r}))
        .pivot(icon_r + 2, icon_r + 2)
        .spoken(std::string(spoken));
    sa::entrance(b, delay, 8, 0, 0, 0.5f);
    return b.build();
}

ClipDefPtr music_switch() {
    // Both faces have the same geometry and lie on the same spot; the handlers below keep one of
    // them shown at a time.
    auto face = [](const char* kind, ui::Icon icon, std::string_view spoken) {
        return ClipBuilder(kind)
            .look(ui::round_button(icon, icon_r + 2, icon_r + 2, icon_r))
            .area(ui::touch_area({2, 2, 2 * icon_r, 2 * icon_r}))
            .spoken(std::string(spoken))
            .build();
    };
    ClipBuilder b("musiconoff", sa::entrance_frames(12, 8));
    b.child("musicon", face("musicon", ui::Icon::MusicOn, texts().music_on))
        .child("musicoff", face("musicoff", ui::Icon::MusicOff, texts().music_off));
    b.pivot(icon_r + 2, icon_r + 2);
    sa::entrance(b, 12, 8, 0, 0, 0.5f);
    b.on(1, [](Clip& sw) {
        // The switch starts on its musicon face. The face shown tells the present state, and
        // tapping it changes to the other one.
        below(sw, "musicoff").hide();
        below(sw, "musicoff").arm_tap([](Clip& off) {
            // Turning the music back on takes two steps, returning the muter to frame 1 and
            // playing music_normal; turning it off just plays the muter.
            at(off, paths::music_muter).go_to_and_stop(1);
            off.hide();
            at(off, paths::music_normal).play();
            // The other face is found through the parent, so the two must remain direct children
            // of the same clip.
            below(*off.parent(), "musicon").show();
        });
        below(sw, "musicon").arm_tap([](Clip& on) {
            at(on, paths::music_muter).play();
            on.hide();
            below(*on.parent(), "musicoff").show();
        });
    });
    return b.build();
}

ClipDefPtr hero() {
    // The centre and radius of the atom also serve the electrons and the pivot, which keeps the
    // electrons on the drawn atom and lets the whole hero scale about its nucleus.
    const float cx = 340, cy = 236, r = 118;
    Look l = sa::atom(cx, cy, r);
    l.items.push_back(ui::text_item({120, 386, 480, 76}, std::string(texts().title), 60, 700,
                                    palette::on_dark, art::Align::Left));
    l.items.push_back(ui::text_item({122, 460, 480, 44}, std::string(texts().tagline), 28, 400,
                                    palette::caption, art::Align::Left));
    ClipBuilder b("hero", sa::entrance_frames(0, 10));
    b.look(ui::decor(l)).transparent().pivot(cx, cy);
    // One tilt for each electron, 60 degrees apart. The last two arguments of sa::orbiting differ
    // as well (72, 84, 96 and 0, 20, 40), so the three do not move in step.
    const float tilts[] = {0, 60, 120};
    for (int i = 0; i < 3; ++i)
        b.child("electron",
                sa::orbiting(apparatus::electron(0, 0, 11), r, r * 0.36f, tilts[i], 72 + 12 * i, 20 * i), cx,
                cy);
    sa::entrance(b, 0, 10, -40, 0, 0.9f);
    return b.build();
}

// [SECTION] The physical-chemistry menu

constexpr int open_frame = 28;  // 1.1 s at 24 Hz: the opening is over and the back control answers
// Four columns take 4 * 236 + 3 * 32 = 1040, from x 120 to 1160, the same span as the line of text
// above them. The rows cover y 150 to 380 and 404 to 634.
constexpr float topic_w = 236, topic_h = 230, topic_gap_x = 32, topic_y0 = 150, topic_gap_y = 24;

using Topics = content::texts::PhysicalMenu::Topics;

// The title is a pointer to a member of the texts, so the table holds no wording itself; the text
// is read when a card is built.
struct Topic {
    const char* node;
    std::string_view Topics::*title;
    Look (*pictogram)(float cx, float cy, float s);
};

// Adapts sa::atom to the signature in Topic: s is a full size while sa::atom takes a radius, so 78
// becomes 39.
Look atom_pictogram(float cx, float cy, float s) {
    return sa::atom(cx, cy, s * 0.5f);
}
Look prism_pictogram(float cx, float cy, float s) {
    // The incoming ray is drawn before the prism and the coloured rays after it, so the prism
    // overlaps the first and the others lie on top.
    Look l{{ui::segment(cx - s * 0.55f, cy + s * 0.12f, cx - s * 0.2f, cy + s * 0.02f, palette::gem, 4)}};
    l = ui::join(l, sa::prism(cx - s * 0.1f, cy, s * 0.62f));
    constexpr size_t colours[] = {0, 2, 3, 4, 5};  // the spectrum without its orange
    // The five rays leave one point and end from 0.22 s above the centre to 0.22 s below it, 0.11
    // s apart. The loop's count must match the colours array.
    for (int i = 0; i < 5; ++i)
        l.items.push_back(ui::segment(cx + s * 0.05f, cy, cx + s * 0.55f,
                                      cy - s * 0.22f + s * 0.11f * static_cast<float>(i),
                                      palette::spectrum[colours[i]], 3.5f));
    return l;
}

// The order is the order on screen, four to a row. Position matters beyond layout: topic_control
// treats entry 0 as the open topic and gives it the tap that leads to the electrochemistry levels,
// so Electrochemistry must stay first. The menu's loop expects eight entries.
const Topic topics[] = {
    {"Electrochemistry", &Topics::electrochemistry, sa::battery},
    {"Thermochemistry", &Topics::thermochemistry, sa::flame},
    {"Chemicalkinetics", &Topics::kinetics, sa::stopwatch},
    {"Spectroscopy", &Topics::spectroscopy, prism_pictogram},
    {"Quantummechanics", &Topics::quantum, atom_pictogram},
    {"Photochemistry", &Topics::photochemistry, sa::sun},
    {"Surfacechemistry", &Topics::surface, sa::surface_molecules},
    {"Physicalchemistry2", &Topics::equilibrium, sa::equilibrium_arrows},
};

Look topic_card(const Topic& t, bool open) {
    Look l = ui::card({0, 0, topic_w, topic_h});
    if (open) {
        Item frame = ui::outlined({0, 0, topic_w, topic_h}, palette::clear, ui::accent(0), 5, 24);
        // The frame is laid over the finished card face, so it must have no fill and leave just
        // its border.
        frame.fill = art::Paint::none();
        l.items.push_back(frame);
    }
    l.items.push_back(ui::circle(topic_w / 2, 64, 50, open ? palette::open_disc : palette::card_shade));
    l = ui::join(l, t.pictogram(topic_w / 2, 64, 78));
    l.items.push_back(ui::text_item({10, 118, topic_w - 20, 74},
                                    std::string(physical_texts().topics.*t.title), 26, 700, palette::ink));
    if (open)
        l = ui::join(l, sa::chip({topic_w / 2 - 70, 190, 140, 32}, std::string(physical_texts().play),
                                 ui::accent_face(0), palette::on_dark, 24));
    else
        l.items.push_back(ui::text_item({10, 188, topic_w - 20, 34},
                                        std::string(physical_texts().coming_soon), 24, 400,
                                        palette::ink_soft));
    return l;
}

// Index sets both the delay and whether the topic is open. Delays run from 3 to 17 frames, so with
// seven frames of entrance the last card settles shortly before the menu stops at open_frame.
ClipDefPtr topic_control(const Topic& t, int index) {
    const bool open = index == 0;
    ClipBuilder b(t.node, sa::entrance_frames(3 + 2 * index, 7));
    b.look(topic_card(t, open)).area({0, 0, topic_w, topic_h}).pivot(topic_w / 2, topic_h / 2);
    const std::string title(physical_texts().topics.*t.title);
    b.spoken(open ? title : content::fill(physical_texts().coming_soon_spoken, {{"title", title}}));
    // Rising by 20 from 0.9 of its size, the bottom row stays clear of the bottom bar (its cards
    // end 12 above it), where the out-of-lives card may be up.
    sa::entrance(b, 3 + 2 * index, 7, 0, 20, 0.9f);
    if (!open) b.then(1, [](Clip& topic) { topic.arm_tap([](Clip& c) { show_toast(c, "comingsoon"); }); });
    if (open)
        b.then(1, [](Clip& entry) {
            entry.arm_tap([](Clip& c) {
                banner(c, "Electrochemistry");
                at(c, paths::levels_menu).show();
                click(c);
                // Frame 1 is the closed state, in which the screen and its cards are not shown.
                // The levels menu's back control plays this menu from frame 2, so the opening runs
                // again on return.
                at(c, paths::physical_menu).go_to_and_stop(1);
            });
        });
    return b.build();
}

ClipDefPtr physical_chemistry_menu() {
    ClipBuilder b("Physicalchemistryb", open_frame);
    b.modal();  // a screen over the main menu
    // Frame 1 is left out of this set and of the look below, which makes it the empty, closed
    // frame of the menu.
    const FrameSet shown(2, open_frame);
    Look screen = ui::background(0);
    screen.items.push_back(ui::decor(
        ui::text_item({120, 92, 1040, 48}, std::string(physical_texts().choose), 28, 400, palette::caption)));
    b.look(2, open_frame, screen);
    // The screen fades in over its first frames; the cards follow one by one.
    for (int f = 2; f <= 8; ++f) {
        // The eased value goes from 1/7 at frame 2 to 7/7 at frame 8, so the screen is already
        // faintly there on its first shown frame.
        art::Pose p;
        p.alpha = sa::ease_out(static_cast<float>(f - 1) / 7);
        b.pose(f, p);
    }
    for (int i = 0; i < 8; ++i) {
        // Column from the remainder, row from the quotient: i = 5 gives column 1 and row 1, so x =
        // 120 + 268 = 388 and y = 150 + 254 = 404.
        float x = 120 + static_cast<float>(i % 4) * (topic_w + topic_gap_x);
        float y = topic_y0 + static_cast<float>(i / 4) * (topic_h + topic_gap_y);
        b.child(topics[i].node, topic_control(topics[i], i), x, y, shown);
    }
    b.child("Backbu1", ui::back_button_clip("Backbu1"), ui::layout::back.x, ui::layout::back.y, shown);
    // Holds the menu closed until something sends it on from frame 1.
    b.on(1, [](Clip& m) { m.stop(); });
    b.on(open_frame, [](Clip& m) {
        m.stop();
        below(m, "Backbu1").arm_tap([](Clip& c) {
            // Playing from frame 1 repeats the header's arrival and ends on frame 34, which also
            // takes it off the fainter face set when the entry was tapped.
            at(c, branches_path).go_to_and_play(1);
            at(c, paths::physical_menu).go_to_and_stop(1);
            banner(c, "Chemistrybranches");
            click(c);
        });
    });
    return b.build();
}

}  // namespace

ClipDefPtr main_menu_node() {
    ClipBuilder b(paths::main_menu, menu_frames);
    b.look(ui::background(0));
    b.child("hero", hero());
    b.child("Chemistrybranchesb", branches_control(), list_x, header_y);

    using Branches = content::texts::MainMenu::Branches;
    struct Branch {
        const char* node;
        std::string_view Branches::*title;
        Look (*pictogram)(float cx, float cy, float s);
    };
    // These branches answer a tap with a toast and lead nowhere. Their order is their order down
    // the list, below the physical-chemistry card.
    const Branch silent[] = {
        {"Analyticalchemistryb", &Branches::analytical, magnifier},
        {"Inorganicchemistryb", &Branches::inorganic, crystal},
        {"biochemistryb", &Branches::biochemistry, helix},
        {"organicchemistryb", &Branches::organic, hexagon},
    };
    // Each card stands from its own frame of the opening on, so a replay from frame 11 brings the
    // list in again card by card.
    auto from = [](int i) { return FrameSet(list_frame + card_stagger * i, menu_frames); };
    b.child("Physicalchemistryentry", physical_entry(), list_x, card_y0, from(0));
    for (int i = 0; i < 4; ++i) {
        const std::string title(texts().branches.*silent[i].title);
        // The cards are built with a delay of 0 because the stagger comes from their frame sets; a
        // delay here would add to it.
        b.child(silent[i].node,
                card_clip(silent[i].node, branch_card(title, silent[i].pictogram(44, card_h / 2, 44), false),
                          0, content::fill(texts().coming_soon_spoken, {{"title", title}}))
                    .then(1, [](Clip& card) { card.arm_tap([](Clip& c) { show_toast(c, "comingsoon"); }); })
                    .build(),
                list_x, card_y0 + card_step * static_cast<float>(i + 1), from(i + 1));
    }

    // Top edge of the icon clips: 600 - 34 - 2 = 564. The delays of the five icons go up by two
    // frames, 12 to 20, so they appear from left to right.
    const float top = icon_cy - icon_r - 2;
    b.child("musiconoff", music_switch(), music_cx - icon_r - 2, top);
    b.child("facebook", icon_button("facebook", ui::Icon::Social, 14, texts().social), social_cx - icon_r - 2,
            top);
    b.child("share", icon_button("share", ui::Icon::Share, 16, texts().share), share_cx - icon_r - 2, top);
    b.child("exitbut", icon_button("exitbut", ui::Icon::Exit, 18, texts().exit), exit_cx - icon_r - 2, top);
    b.child("optionsbut", icon_button("optionsbut", ui::Icon::Gear, 20, texts().options),
            options_cx - icon_r - 2, top);
    // The menu and the options card come after all the other children, because they have to lie
    // over them when open.
    b.child("Physicalchemistryb", physical_chemistry_menu());
    b.child("optionscard", options_card_node());

    // The header is armed on frame 1 and so answers during the opening; a tap then restarts the
    // list from frame 11. The replay does not pass through this frame.
    b.on(1, [](Clip& menu) {
        below(menu, "Chemistrybranchesb").arm_tap([](Clip& c) {
            at(c, paths::main_menu).go_to_and_play(list_frame);
            banner(c, "Chemistrybranches");
            click(c);
        });
    });
    // The icon buttons armed here do not answer until the opening has finished once. Each replay
    // of the list arrives at this frame again and runs the handler again, so whatever is added
    // here must bear repeating.
    b.on(wait_frame, [](Clip& menu) {
        menu.stop();
        below(menu, "exitbut").arm_tap([](Clip& c) { services(c).device->exit(0); });
        below(menu, "optionsbut").arm_tap(open_options);
        below(menu, "facebook").arm_tap([](Clip& c) {
            services(c).links->open_deep_link(std::string(settings::social_page_link));
        });
        below(menu, "share").arm_tap([](Clip& c) {
            services(c).links->open_deep_link(std::string(settings::share_link));
        });
    });
    b.on(menu_frames, [](Clip& menu) { menu.stop(); });
    return b.build();
}

}  // namespace rq
