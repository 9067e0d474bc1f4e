// PhysicalChemistryintro: the narrated animation about physical chemistry that opens its menu.
// Frame 1 is its rest (nothing drawn); frames 2 to 624 carry the scenes of the intro's captions,
// timed to the narration; frames 625 to 640 fade it out while the physical-chemistry menu opens
// beneath it. The music gives way to the lowered track while the narration speaks.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "runtime/scene.h"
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

// The frames below must keep their order: scenes from 2, music back at 568, skip target at 620,
// menu at 624, end at 640. The handlers, the fade and the sharing out of scenes are computed from
// them.
constexpr int first_scene_frame = 2;
constexpr int music_back_frame = 568;  // 23.6 s at 24 Hz: the narration is over, the normal track returns
constexpr int skip_target = 620;       // 25.8 s: a skip lands here, four ticks before the menu opens
constexpr int menu_frame = 624;        // 26 s: the physical-chemistry menu opens
constexpr int intro_frames = 640;      // 26.6 s: the rest fades out over the opening menu
// The skip button is gone at 619, one frame before its own target, so it cannot send the playhead
// back during the last frames or the fade.
constexpr int last_skip_frame = skip_target - 1;

// The picture card of every scene, and the text below it.
constexpr Rect stage_card{240, 84, 800, 372};
// The boxes are fitted to each other: the card ends at y 456, the title fills 466 to 528 and the
// caption 530 to 614, above the dots at 636. The caption ends at x 1070, 10 px short of the skip
// button, so widening either one makes them meet.
constexpr Rect title_box{140, 466, 1000, 62};
constexpr Rect caption_box{190, 530, 880, 84};
constexpr float dots_y = 636;
constexpr Rect skip_box{1080, 580, 168, 64};

Item text_on_card(Rect r, std::string_view s, float size, int weight = 700, Color c = palette::ink) {
    return ui::text_item(r, std::string(s), size, weight, c);
}

// [SECTION] The scenes' pictures, in design coordinates on the card

const content::texts::PhysicalIntro& texts() {
    return content::texts::physical_intro();
}

// The still part is joined into the scene's own look, while each moving piece becomes a child clip
// set at its point. Pieces already drawn in stage coordinates stand at {0, 0}.
struct Picture {
    Look still;
    std::vector<std::pair<ClipDefPtr, ui::Point>> moving;  // animated pieces and where they stand
};

// The electrons are built around the origin and placed at the atom's centre, unlike the words,
// whose boxes are already in stage coordinates.
Picture physical_chemistry() {
    Picture p;
    const float cx = 640, cy = 262, r = 128;
    p.still = sa::atom(cx, cy, r);
    const float tilts[] = {0, 60, 120};
    // Each electron has its own tilt and timing: 60, 70 and 80 with offsets 0, 18 and 36. Equal
    // values would make the three move in step.
    for (int i = 0; i < 3; ++i)
        p.moving.push_back(
            {sa::orbiting(apparatus::electron(0, 0, 12), r, r * 0.36f, tilts[i], 60 + 10 * i, 18 * i),
             {cx, cy}});
    const auto& words = texts().words;
    const Rect places[] = {{290, 130, 170, 48}, {820, 130, 170, 48}, {820, 372, 170, 48}};
    // The chips are timed at 24, 46 and 68, one after another, and take accents 3, 4 and 5. The
    // texts need at least three words, as they are read by index.
    for (int i = 0; i < 3; ++i)
        p.moving.push_back({sa::appearing("word",
                                          sa::chip(places[i], std::string(words[static_cast<size_t>(i)]),
                                                   ui::accent(i + 3), palette::on_dark, 26),
                                          24 + 22 * i, 8),
                            {0, 0}});
    return p;
}

// The proportions follow from the width and height: at 130 by 150 the neck is 28.6 wide, its
// straight part ends 52.5 below the top, and the base is the full 130. The liquid is listed before
// the glass so that the outline is drawn over it.
Look flask(float cx, float top, float w, float h, Color liquid) {
    const float neck = w * 0.22f;
    Item glass = ui::polyline({{cx - neck / 2, top},
                               {cx - neck / 2, top + h * 0.35f},
                               {cx - w / 2, top + h},
                               {cx + w / 2, top + h},
                               {cx + neck / 2, top + h * 0.35f},
                               {cx + neck / 2, top}},
                              palette::ink_soft, 4);
    Item fill = ui::polygon({{cx - w * 0.36f, top + h * 0.62f},
                             {cx - w / 2 + 4, top + h - 3},
                             {cx + w / 2 - 4, top + h - 3},
                             {cx + w * 0.36f, top + h * 0.62f}},
                            liquid);
    return {{fill, glass}};
}

// Thermochemistry, kinetics and spectroscopy side by side: energy, speed and light.
Picture energy_speed_light() {
    Picture p;
    // These are the middles of the card's thirds: the card runs from 240 to 1040, so each third is
    // about 267 wide.
    const float ex = 373, sx = 640, lx = 907;
    p.still = flask(ex, 120, 130, 150, palette::water);
    p.still.items.push_back(ui::rect_item({ex - 60, 276, 120, 10}, palette::zinc, 4));
    p.moving.push_back({sa::pulsing(sa::flame(ex, 318, 64), ex, 346, 0.1f, 12), {0, 0}});
    p.still = ui::join(p.still, sa::stopwatch(sx, 222, 180));
    // The hand is a piece of its own because the stopwatch belongs to the still part. It turns
    // about (sx, 222), the point the stopwatch is drawn at, so the two must be moved together.
    p.moving.push_back(
        {sa::turning(Look{{ui::segment(sx, 222, sx, 222 - 180 * 0.34f, palette::wrong, 5)}}, sx, 222, 36),
         {0, 0}});
    p.still.items.push_back(ui::segment(lx - 130, 250, lx - 30, 230, palette::white_light, 9));
    p.still = ui::join(p.still, sa::prism(lx - 10, 222, 130));
    // The rays leave one point beside the prism and fan out to y 170, 192 and so on to 280, timed
    // 4 apart from 10 to 30. The palette's spectrum must have six colours for this loop.
    for (int i = 0; i < 6; ++i) {
        Look ray{{ui::segment(lx + 16, 222, lx + 118, 170 + 22 * static_cast<float>(i),
                              palette::spectrum[static_cast<size_t>(i)], 6)}};
        p.moving.push_back({sa::appearing("ray", ray, 10 + 4 * i, 5, -20, 0, 1), {0, 0}});
    }
    const auto& words = texts().words;
    const float xs[] = {ex, sx, lx};
    // These are the same three words as in the first picture, so a change to that text shows in
    // both. The accents are 4, 1 and 3, chosen by column, and the timings 8, 22 and 36.
    for (int i = 0; i < 3; ++i)
        p.moving.push_back(
            {sa::appearing("word",
                           sa::chip({xs[i] - 75, 378, 150, 46}, std::string(words[static_cast<size_t>(i)]),
                                    ui::accent(i == 0   ? 4
                                               : i == 1 ? 1
                                                        : 3),
                                    palette::on_dark, 26),
                           8 + 14 * i, 8),
             {0, 0}});
    return p;
}

// The wire of a circuit as a closed run of points, used for the drawn wire and the electrons.
std::vector<ui::Point> battery_loop() {
    // The run starts at (368, 276) and ends at (566, 276), on either side of the battery drawn
    // around x 466. Moving the battery means moving both ends.
    return {{368, 276}, {300, 276}, {300, 140}, {820, 140}, {820, 160},
            {820, 270}, {820, 404}, {600, 404}, {600, 276}, {566, 276}};
}

// The offsets spread the electrons evenly over one period: 6 over 96 start at 0, 16, 32, 48, 64
// and 80. Multiplying before dividing keeps the integer result from falling to 0 for every
// electron.
void add_electrons(Picture& p, const std::vector<ui::Point>& path, int count, int period) {
    for (int i = 0; i < count; ++i)
        p.moving.push_back(
            {sa::flowing(apparatus::electron(0, 0, 11), path, period, period * i / count), {0, 0}});
}

Picture electrochemistry() {
    Picture p;
    // One path serves the drawn wire and the electrons, so they cannot part. The wire goes in
    // before the battery, which is then drawn over its ends.
    auto loop = battery_loop();
    p.still.items.push_back(ui::polyline(loop, palette::ink_soft, 6));
    p.still = ui::join(p.still, sa::battery(466, 276, 200));
    p.moving.push_back({sa::pulsing(apparatus::bulb(820, 210, 150, true), 820, 200, 0.06f, 24), {0, 0}});
    add_electrons(p, loop, 6, 96);
    p.still = ui::join(p.still, sa::chip({330, 300 + 120, 340, 30}, std::string(texts().electrons),
                                         palette::clear, palette::ink, 24));
    return p;
}

Picture redox() {
    Picture p;
    const float zx = 430, cx = 850, y = 218;
    Item zn = ui::circle(zx, y, 74, palette::zinc);
    Item cu = ui::circle(cx, y, 60, palette::hydrogen_ion);
    p.still = {{zn, cu}};
    const auto& says = texts().redox;
    p.still.items.push_back(text_on_card({zx - 74, y - 30, 148, 60}, says.zinc, 40));
    p.still.items.push_back(text_on_card({cx - 60, y - 30, 120, 60}, says.copper_ion, 36));
    // Two electrons share a run of 40, set 20 apart, so one is halfway as the other sets out. The
    // path runs from (500, 208), just inside the zinc's edge, over a peak at y 134 to (792, 208),
    // just inside the ion's edge.
    for (int i = 0; i < 2; ++i)
        p.moving.push_back({sa::flowing(apparatus::electron(0, 0, 13),
                                        {{zx + 70, y - 10}, {640, y - 84}, {cx - 58, y - 10}}, 40, 20 * i),
                            {0, 0}});
    // The two half-equations stand in mirrored columns, x 250 to 610 and 670 to 1030, on either
    // side of the stage's middle at 640.
    p.still.items.push_back(text_on_card({250, 318, 360, 44}, says.oxidation.equation, 30));
    p.still.items.push_back(
        text_on_card({250, 360, 360, 40}, says.oxidation.says, 24, 400, palette::ink_soft));
    p.still.items.push_back(text_on_card({670, 318, 360, 44}, says.reduction.equation, 30));
    p.still.items.push_back(
        text_on_card({670, 360, 360, 40}, says.reduction.says, 24, 400, palette::ink_soft));
    return p;
}

Picture daniell_cell() {
    Picture p;
    const apparatus::DaniellLayout cell = apparatus::daniell_layout({280, 100, 720, 340}, true);
    p.still = apparatus::daniell_cell(cell);
    // The electrons take the wire from the same layout the cell was drawn with, so a new rectangle
    // above moves both.
    add_electrons(p, cell.wire, 4, 72);
    // They pass through the voltmeter.
    p.moving.push_back({ClipBuilder("voltmeter")
                            .look(ui::decor(apparatus::voltmeter(cell.meter, "1.10 V")))
                            .transparent()
                            .build(),
                        {0, 0}});
    return p;
}

Picture explore() {
    Picture p;
    p.still.items.push_back(text_on_card({260, 110, 760, 80}, texts().title, 60, 700, ui::accent_face(0)));
    // The five badges are centred on the stage: x runs 390, 515, 640, 765, 890. Each comes 8 later
    // than the one before and wears the accent of its number.
    for (int i = 0; i < 5; ++i) {
        float x = 390 + 125 * static_cast<float>(i);
        Look badge{{ui::circle(x, 290, 48, ui::accent(i + 1))}};
        badge.items.push_back(
            ui::text_item({x - 48, 242, 96, 96}, std::to_string(i + 1), 44, 700, palette::on_dark));
        badge = ui::join(badge, ui::star(x, 372, 16, true));
        p.moving.push_back({sa::appearing("badge", badge, 8 + 8 * i, 8, 0, 30, 0.5f), {0, 0}});
    }
    return p;
}

// Each scene's picture, in the order of the scenes of content/intro/physical_chemistry.json.
constexpr Picture (*pictures[])() = {
    physical_chemistry, energy_speed_light, electrochemistry, redox, daniell_cell, explore};

// [SECTION] Scenes

ClipDefPtr scene(const content::IntroScene& s, int index, int count, int frames) {
    // The index chooses the picture by position alone, so the content's scenes and the pictures
    // table must keep the same order.
    Picture pic = pictures[static_cast<size_t>(index)]();
    Look l = ui::card(stage_card);
    l = ui::join(l, pic.still);
    l.items.push_back(ui::text_item(title_box, std::string(s.title), 44, 700, palette::on_dark));
    l.items.push_back(ui::text_item(caption_box, std::string(s.caption), 30, 400, palette::caption));
    for (int i = 0; i < count; ++i) {
        // The row of dots is centred on 640 for whatever count there is: six stand at 575, 601,
        // 627, 653, 679 and 705. The current scene's dot is larger and opaque.
        float x = 640 + (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 26;
        l.items.push_back(ui::circle(x, dots_y, i == index ? 7.f : 5.f,
                                     palette::on_dark.with_alpha(i == index ? 1.f : 0.4f)));
    }
    // A scene given very few frames is still made long enough for its entrance. The arguments 0
    // and 8 must match those passed to sa::entrance() below.
    ClipBuilder b("intro scene", std::max(frames, sa::entrance_frames(0, 8)));
    b.look(ui::decor(l)).transparent().pivot(640, 300);
    for (auto& [clip, where] : pic.moving) b.child("piece", clip, where.first, where.second);
    // Each scene comes in softly; its pieces keep moving while it stands.
    sa::entrance(b, 0, 8, 0, 14, 0.985f);
    return b.build();
}

Look skip_look() {
    Look l = ui::button(skip_box, std::string(texts().skip), ui::ButtonStyle::Secondary);
    // This relies on the button's label being the last item of its look. The label is narrowed to
    // 96 px to make room for the play icon on its right, so it must be done before the icon is
    // joined.
    l.items.back().box = {skip_box.x + 14, skip_box.y + 6, 96, skip_box.h - 12};
    return ui::join(l, ui::icon(ui::Icon::Play, {skip_box.x + 104, skip_box.y + 12, 40, 40}, palette::ink));
}

}  // namespace

ClipDefPtr physical_chemistry_intro_node() {
    ClipBuilder b(paths::physical_intro, intro_frames);
    // While it plays, the intro covers the screen; fading out it lets the opening menu through.
    b.look(first_scene_frame, menu_frame, ui::background(0));
    b.look(menu_frame + 1, intro_frames, ui::decor(ui::background(0)));
    for (int f = menu_frame + 1; f <= intro_frames; ++f) {
        art::Pose fade;
        // The fade divides by 17, one more than its 16 frames, so it starts at 16/17 on frame 625
        // and is still 1/17 on frame 640, with neither a full nor an empty frame.
        fade.alpha =
            1 - static_cast<float>(f - menu_frame) / static_cast<float>(intro_frames - menu_frame + 1);
        b.pose(f, fade);
    }

    // The scenes share frames 2 to 624 in proportion to their seconds; the last holds to the end.
    const auto& scenes = content::physical_chemistry_intro();
    // scene() indexes the pictures by a scene's place in the content, so adding a scene there
    // needs a picture in the table too.
    assert(scenes.size() == std::size(pictures) && "every scene of the intro has its picture");
    int total = 0;
    for (const auto& s : scenes) total += s.frames;
    const int span = menu_frame - first_scene_frame + 1;
    int elapsed = 0;
    // Both ends are rounded from the running total, not from each scene's own share, so rounding
    // errors do not add up and each scene ends just before the next begins. With shares of 100 and
    // 200 over the span of 623, the second starts at 2 + 208 = 210 and the first ends at 209.
    for (size_t i = 0; i < scenes.size(); ++i) {
        int from =
            first_scene_frame + static_cast<int>(std::lround(static_cast<double>(elapsed) * span / total));
        elapsed += scenes[i].frames;
        // The last scene runs on to frame 640 instead of 624, so that it fades out together with
        // the background.
        int to = i + 1 == scenes.size()
                     ? intro_frames
                     : first_scene_frame +
                           static_cast<int>(std::lround(static_cast<double>(elapsed) * span / total)) - 1;
        b.child("scene",
                scene(scenes[i], static_cast<int>(i), static_cast<int>(scenes.size()), to - from + 1), 0, 0,
                FrameSet(from, to));
    }

    b.child("skipintro",
            ClipBuilder("skipintro")
                .look(skip_look())
                .area(ui::touch_area(skip_box))
                .spoken(std::string(texts().skip))
                .build(),
            0, 0, FrameSet(first_scene_frame, last_skip_frame));
    b.sound("narration-physical", first_scene_frame);
    b.modal();  // it stands over the main menu while it plays

    // Frame 1 is where the clip rests: it stops here until something plays it, with the normal
    // track on.
    b.on(1, [](Clip& intro) {
        intro.stop();
        music_normal(intro);
    });
    // The tap is armed on frame 2 because the button is a child from that frame on and is not
    // there on frame 1.
    b.on(first_scene_frame, [](Clip& intro) {
        below(intro, "skipintro").arm_tap([](Clip& c) {
            // The jump passes over frame 568, so after a skip the normal track is not brought
            // back; frame 624 is still played through and opens the menu.
            at(c, paths::physical_intro).go_to_and_play(skip_target);
            click(c);
            request_connectivity_check(c);
        });
        music_lowered(intro);
    });
    b.on(music_back_frame, music_normal);
    // The menu is started while the intro still covers it in full; the fade begins one frame
    // later. The lowered track is asked for again because frame 568 had brought back the normal
    // one.
    b.on(menu_frame, [](Clip& intro) {
        music_lowered(intro);
        at(intro, paths::physical_menu).play();
    });
    return b.build();
}

}  // namespace rq
