// ElectroChemistryintro: five scenes from electrons in a circuit to the simple cell the player is
// about to build, under a narration of its own. Frames 2 to 789 carry the scenes; 790 to 804 fade
// the last one out over the experiment while its own narration begins.
#include "levels/level2/electro_intro.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "levels/level2/lab_art.h"
#include "levels/level2/level2.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::level2 {

namespace {

using art::Pose;
using lab::Color;
using lab::Item;
using lab::Look;
using lab::Point;
using lab::Rect;
namespace palette = ui::palette;

// Frame 789, the frame just before the skip target. The intro's narration and the skip button
// stand up to here, so a jump to the skip target removes both.
constexpr int last_scene_frame = intro::skip_target - 1;
// The fade starts on the very frame a skip lands on, so a skipped intro and one played through
// leave the screen the same way.
constexpr int fade_from = intro::skip_target;

// The card spans x 240 to 1040 and y 84 to 456. The pictures below use the same design coordinates
// rather than offsets from the card, so moving this box means moving their numbers too.
constexpr Rect picture_card{240, 84, 800, 372};
constexpr Rect title_box{140, 468, 1000, 60};
constexpr Rect caption_box{200, 530, 840, 84};
constexpr float dots_y = 636;
// Starts at x 1060, clear of the caption box, which ends at 1040.
constexpr Rect skip_box{1060, 566, 180, 80};

const Color caption_ink = palette::caption;

// One animated piece of a picture. The pictures here leave `at` at the origin, because their looks
// and paths already carry design coordinates.
struct Moving {
    ClipDefPtr clip;
    Point at{0, 0};
};

// A picture in three layers: scene() merges `still` into its own look, then adds each moving piece
// as a child, then `over` as the last child.
struct Picture {
    Look still;
    std::vector<Moving> moving;
    Look over;  // drawn over the moving pieces
};

// Each scene's title and caption are the intro's texts, in the order of `scenes`.
struct Scene {
    double seconds;  // its share of the intro
    Picture (*picture)();
};

const content::texts::ElectroIntro& texts() {
    return content::texts::electro_intro();
}

using ui::add;

// The pose of something fading in while it slides by `dy` to its place. It is invisible through
// `delay`, then eases out over `length` frames. With delay 0, length 10 and dy 14, frame 5 has t =
// 0.5, eased to 0.75, so alpha is 0.75 and the offset 3.5. At frame delay + length the offset is 0
// and alpha 1, so going on to the default pose makes no jump.
Pose entering(int f, int delay, int length, float dy) {
    Pose p;
    if (f <= delay) {
        p.alpha = 0;
    } else if (f <= delay + length) {
        float t = static_cast<float>(f - delay) / static_cast<float>(length);
        t = 1 - (1 - t) * (1 - t);
        p.alpha = t;
        p.dy = dy * (1 - t);
    }
    return p;
}

// A look that comes in after `delay` frames and stays.
Moving appearing(Look look, int delay) {
    // The clip is one frame longer than the entrance and stops there. With a delay of 6 it is
    // hidden on frames 1 to 6, eases in on 7 to 15 and rests on 16. The slide end, delay + 9, has
    // to follow the length of 9 given to entering().
    return {lab::moving(
        "appear", std::move(look), delay + 10, [delay](int f) { return entering(f, delay, 9, 16); }, true,
        delay + 9)};
}

// Spreads `count` electrons evenly over the path by giving each its own phase: 6 electrons with a
// period of 120 start 0, 20, 40, 60, 80 and 100 frames in. The order of the path's points sets the
// direction they travel.
void electrons_along(Picture& p, const std::vector<Point>& path, int count, int period) {
    for (int i = 0; i < count; ++i)
        p.moving.push_back(
            {lab::travelling(apparatus::electron(0, 0, 11), path, period, period * i / count)});
}

// [SECTION] The scenes' pictures, in design coordinates on the card

// Zinc for the negative end and copper for the positive: the cell the game builds.
Look battery(float cx, float cy) {
    Look l;
    add(l, ui::rect_item({cx - 70, cy - 28, 70, 56}, palette::zinc, 8));
    add(l, ui::rect_item({cx, cy - 28, 70, 56}, palette::copper, 8));
    add(l, ui::rect_item({cx + 70, cy - 10, 8, 20}, palette::copper, 2));
    add(l, lab::label({cx - 70, cy - 28, 70, 56}, texts().minus, 34, 700));
    add(l, lab::label({cx, cy - 28, 70, 56}, texts().plus, 34, 700, palette::on_dark));
    return l;
}

Picture circuit() {
    Picture p;
    // Runs from the battery's zinc end at x 570 round to its copper end at x 710, so the electrons
    // leave the negative end and return to the positive one. These ends follow from the battery's
    // centre at 640 and its half width of 70.
    const std::vector<Point> loop{{570, 390}, {420, 390}, {420, 170}, {860, 170}, {860, 390}, {710, 390}};
    add(p.still, apparatus::wire(loop, 6));
    add(p.still, battery(640, 390));
    // Drawn over the moving pieces, so the electrons pass behind the bulb.
    p.over = apparatus::bulb(640, 176, 94, true);
    add(p.still, lab::label({460, 250, 360, 40}, texts().circuit, 26, 600, palette::ink_soft));
    electrons_along(p, loop, 6, 120);
    return p;
}

Picture redox() {
    Picture p;
    const float zx = 420, zy = 230;
    add(p.still, ui::circle(zx, zy, 64, palette::zinc));
    const auto& says = texts().redox;
    add(p.still, lab::label({zx - 64, zy - 30, 128, 60}, says.zinc, 40));
    for (float hy : {180.f, 290.f}) {
        add(p.still, ui::circle(860, hy, 38, lab::hydrogen_ion));
        add(p.still, lab::label({822, hy - 24, 76, 48}, says.hydrogen_ion, 30));
    }
    add(p.still, lab::label({250, 330, 340, 44}, says.oxidation.equation, 30));
    add(p.still, lab::label({240, 374, 360, 36}, says.oxidation.says, 24, 600, palette::ink_soft));
    add(p.still, lab::label({690, 330, 340, 44}, says.reduction.equation, 30));
    add(p.still, lab::label({680, 374, 360, 36}, says.reduction.says, 24, 600, palette::ink_soft));
    // Both electrons start just right of the zinc circle, whose edge is at x 484, and end at the
    // left edge of an ion, at 822. Phases of 0 and 24 in a period of 48 keep them half a trip
    // apart.
    p.moving.push_back(
        {lab::travelling(apparatus::electron(0, 0, 12), {{490, 215}, {640, 160}, {818, 180}}, 48, 0)});
    p.moving.push_back(
        {lab::travelling(apparatus::electron(0, 0, 12), {{490, 250}, {640, 310}, {818, 290}}, 48, 24)});
    return p;
}

// Volta's pile: zinc, brine-soaked cloth and copper, over and over.
Picture pile() {
    Picture p;
    const float cx = 520, bottom = 420, w = 180;
    const Color cloth = palette::cloth;
    for (int i = 0; i < 6; ++i) {
        // Units stack upwards from the stand without gaps: 14 of copper, 10 of cloth and 14 of
        // zinc make the pitch of 38. The first unit has its top at 382 and its zinc ends at 420,
        // the stand's top.
        const float y = bottom - 38 * static_cast<float>(i + 1);
        Look unit;
        add(unit, ui::rect_item({cx - w / 2, y + 24, w, 14}, palette::zinc, 4));
        add(unit, ui::rect_item({cx - w / 2 + 6, y + 14, w - 12, 10}, cloth, 3));
        add(unit, ui::rect_item({cx - w / 2, y, w, 14}, palette::copper, 4));
        // The units arrive from the bottom up, ten frames apart; the sixth has a delay of 56 and
        // is in place on frame 65.
        p.moving.push_back(appearing(unit, 6 + 10 * i));
    }
    const float top = bottom - 38 * 6;
    add(p.still, ui::rect_item({cx - w / 2 - 14, bottom, w + 28, 14}, palette::wood, 4));  // the stand
    add(p.still, apparatus::wire({{cx, top}, {cx, top - 26}, {cx - 150, top - 26}}, 4));
    add(p.still, apparatus::wire({{cx - w / 2, bottom - 7}, {cx - 150, bottom - 7}}, 4));
    add(p.still, lab::label({cx - 196, top - 46, 40, 40}, texts().plus, 32));
    add(p.still, lab::label({cx - 196, bottom - 27, 40, 40}, texts().minus, 32));
    struct Tag {
        std::string_view text;
        float y;
        Color ink;
    };
    const auto& says = texts().pile;
    // Each tag points at the middle of its layer in a different unit, counted from the top: copper
    // in the first, cloth in the second, zinc in the third. This spreads the leader lines; the
    // offsets depend on the unit's pitch and layer heights.
    const Tag tags[] = {{says.copper, top + 7, lab::copper_ink},
                        {says.cloth, top + 38 + 19, palette::ink_soft},
                        {says.zinc, top + 76 + 31, palette::ink}};
    for (int i = 0; i < 3; ++i) {
        const float ty = 200 + 64 * static_cast<float>(i);
        add(p.still, ui::polyline({{cx + w / 2 + 4, tags[i].y}, {700, ty}}, apparatus::glass, 2));
        add(p.still,
            lab::label({708, ty - 20, 300, 40}, tags[i].text, 26, 700, tags[i].ink, art::Align::Left));
    }
    add(p.still, lab::chip({860, 112, 120, 44}, says.year, palette::gold, palette::ink, 26));
    return p;
}

Picture simple_cell() {
    Picture p;
    const Rect glass{540, 230, 200, 180};
    add(p.still, apparatus::beaker(glass, apparatus::liquid::dilute_acid, 0.7f));
    // The ends stand on the centres of the plates' top edges, x 586 for zinc and 694 for copper.
    // Going from zinc to copper gives the electrons their direction.
    const std::vector<Point> wire{{586, 190}, {586, 130}, {694, 130}, {694, 190}};
    add(p.still, apparatus::wire(wire, 4));
    add(p.still, apparatus::plate({575, 190, 22, 196}, palette::zinc));
    add(p.still, apparatus::plate({683, 190, 22, 196}, palette::copper));
    p.over = apparatus::bulb(640, 134, 62, true);
    const auto& says = texts().simple_cell;
    add(p.still, lab::label({430, 272, 100, 44}, says.zinc, 32));
    add(p.still, lab::label({750, 272, 100, 44}, says.copper, 32, 700, lab::copper_ink));
    add(p.still, lab::label({500, 414, 280, 36}, says.acid, 24, 600, palette::ink_soft));
    electrons_along(p, wire, 3, 60);
    // Takes the same fill level as the beaker above; if the two differed, the bubbles would end
    // away from the drawn surface.
    const float surface = apparatus::liquid_top(glass, 0.7f);
    for (int i = 0; i < 5; ++i) {
        // Alternates between the two faces of the copper plate, which spans x 683 to 705, keeping
        // 6 outside each. The phases, 8 frames apart in a period of 40, space the five bubbles
        // evenly in time.
        const float x = i % 2 ? 711 : 677;
        p.moving.push_back({lab::travelling(lab::bubble(0, 0, 4 + static_cast<float>(i % 3)),
                                            {{x, 372}, {x + 2, surface + 6}}, 40, 8 * i)});
    }
    return p;
}

Picture your_turn() {
    Picture p;
    const auto& steps = texts().your_turn.steps;
    for (int i = 0; i < 3; ++i) {
        // Three cards of 200 with gaps of 40 span x 300 to 980, centred on 640.
        const float x = 300 + 240 * static_cast<float>(i);
        Look card = ui::card({x, 130, 200, 250}, palette::card_shade, 20);
        add(card, ui::circle(x + 100, 130, 26, ui::accent_face(2)));
        add(card, lab::label({x + 74, 104, 52, 52}, std::to_string(i + 1), 30, 700, palette::on_dark));
        add(card, lab::label({x, 322, 200, 44}, steps[static_cast<size_t>(i)], 30));
        if (i == 0) {
            add(card, apparatus::beaker({x + 50, 210, 100, 96}, apparatus::liquid::dilute_acid, 0.6f));
            add(card, apparatus::plate({x + 68, 176, 14, 110}, palette::zinc));
            add(card, apparatus::plate({x + 118, 176, 14, 110}, palette::copper));
        } else if (i == 1) {
            add(card, apparatus::bulb(x + 100, 220, 84, true));
            for (int b = 0; b < 4; ++b)
                add(card, lab::bubble(x + 70 + 20 * static_cast<float>(b),
                                      292 - 12 * static_cast<float>(b % 2), 7));
        } else {
            add(card, lab::chip({x + 30, 230, 140, 50}, texts().your_turn.anode, ui::accent_face(2),
                                palette::on_dark, 26));
        }
        // Number, picture and caption are one look, so a card enters as a whole. The delays are 4,
        // 16 and 28 frames.
        p.moving.push_back(appearing(ui::decor(card), 4 + 12 * i));
    }
    return p;
}

// The seconds act only as weights: build() scales their sum, 32.8, to the frames available. The
// order must match the titles and captions, which are looked up by index.
constexpr Scene scenes[] = {
    {4.5, circuit}, {7, redox}, {8, pile}, {6.5, simple_cell}, {6.8, your_turn},
};
constexpr int scene_count = static_cast<int>(std::size(scenes));
// Catches a scene added without its texts, or the reverse; it cannot catch a wrong order.
static_assert(std::tuple_size_v<decltype(content::texts::ElectroIntro::scenes)> == std::size(scenes));

// Builds one scene as a clip of exactly `frames` frames. Everything that holds still goes into one
// look, and the whole clip, children included, enters over its first ten frames.
ClipDefPtr scene(const Scene& s, int index, int frames) {
    Picture pic = s.picture();
    Look l = ui::card(picture_card);
    add(l, pic.still);
    const auto& says = texts().scenes[static_cast<size_t>(index)];
    add(l, lab::label(title_box, says.title, 44, 700, palette::on_dark));
    add(l, lab::label(caption_box, says.caption, 30, 400, caption_ink));
    for (int i = 0; i < scene_count; ++i) {
        // Centres the row on x 640 with a pitch of 26: five dots stand at 588, 614, 640, 666 and
        // 692. The current scene's dot is larger and opaque.
        const float x = 640 + (static_cast<float>(i) - static_cast<float>(scene_count - 1) / 2) * 26;
        add(l, ui::circle(x, dots_y, i == index ? 7.f : 5.f,
                          palette::on_dark.with_alpha(i == index ? 1.f : 0.4f)));
    }
    ClipBuilder b("intro scene", frames);
    b.look(ui::decor(l)).transparent();
    for (int f = 1; f <= frames; ++f) b.pose(f, entering(f, 0, 10, 14));
    b.motion(1, 10);
    // Resting here keeps the scene from looping back into its entrance.
    b.on(frames, [](Clip& c) { c.stop(); });
    for (const Moving& m : pic.moving) b.child("piece", m.clip, m.at.first, m.at.second);
    if (!pic.over.items.empty()) b.child("over", ClipBuilder("over").look(pic.over).transparent().build());
    return b.build();
}

// Relies on the button's text being the last item of its look: that item's box is narrowed to the
// left part, leaving the right for the play icon.
Look skip_look() {
    Look l = ui::button(skip_box, std::string(texts().skip), ui::ButtonStyle::Secondary);
    l.items.back().box = {skip_box.x + 16, skip_box.y + 8, 100, skip_box.h - 16};
    return ui::join(l, ui::icon(ui::Icon::Play, {skip_box.x + 112, skip_box.y + 18, 44, 44}, palette::ink));
}

// The tap handler of the skip button, which must be a direct child of the intro, since its parent
// is used unchecked. The jump comes first and takes the intro's own narration off the stage; then
// the experiment's first line starts on the owner, if there is one. Playing on, the intro reaches
// its narration frame two frames later and starts that line again.
void skip(Clip& control) {
    Clip& intro = *control.parent();
    intro.go_to_and_play(intro::skip_target);
    click(control);
    request_connectivity_check(control);
    if (Clip* owner = intro.parent()) narrate(*owner, 1);
}

ClipDefPtr build() {
    ClipBuilder b("ElectroChemistryintro", intro::frames);
    // While it plays, it covers the screen and takes its taps; fading out, it lets the experiment
    // through.
    b.look(ui::background(level)).modal();
    for (int f = fade_from; f <= intro::frames; ++f) {
        Pose fade;
        // Falls in 15 equal steps, from 14/15 on frame 790 to 0 on frame 804, so the intro is
        // already invisible when it wraps to its hidden rest.
        fade.alpha =
            1 - static_cast<float>(f - fade_from + 1) / static_cast<float>(intro::frames - fade_from + 1);
        b.pose(f, fade);
    }

    double total = 0;
    for (const Scene& s : scenes) total += s.seconds;
    const int span = last_scene_frame - intro::first_scene_frame + 1;
    double elapsed = 0;
    for (int i = 0; i < scene_count; ++i) {
        // Rounds the running total, not each length, so errors do not add up. Of 788 frames the
        // first scene gets 4.5 / 32.8, about 108, and stands on frames 2 to 109; the second starts
        // on 110. A scene's end and the next one's start come from the same rounded value, so
        // there is neither gap nor overlap.
        const int from = intro::first_scene_frame + static_cast<int>(std::lround(elapsed * span / total));
        elapsed += scenes[i].seconds;
        // The last scene runs on to the intro's final frame, so there is still a picture to fade
        // out.
        const int to = i + 1 == scene_count ? intro::frames
                                            : intro::first_scene_frame +
                                                  static_cast<int>(std::lround(elapsed * span / total)) - 1;
        b.child("scene", scene(scenes[i], i, to - from + 1), 0, 0, FrameSet(from, to));
    }

    // Its own narration stands until the skip target, so a skip silences it.
    b.child("narration", ClipBuilder("narration-electro").sound("narration-electro").transparent().build(), 0,
            0, FrameSet(intro::first_scene_frame, last_scene_frame));
    b.child("Skipbutton12",
            ClipBuilder("Skipbutton12")
                .look(skip_look())
                .area(skip_box)
                .spoken(std::string(texts().skip))
                .build(),
            0, 0, FrameSet(intro::first_scene_frame, last_scene_frame));

    // The rest also restores the normal music, which covers leaving before the music-back frame,
    // as when closing the experiment sends the intro here.
    b.on(1, [](Clip& in) {
        in.stop();
        in.hide();
        music_normal(in);
    });
    // The skip button stands from this frame on, so this is the first frame where its tap can be
    // armed.
    b.on(intro::first_scene_frame, [](Clip& in) {
        in.show();
        below(in, "Skipbutton12").arm_tap(skip);
        music_lowered(in);
    });
    b.on(intro::music_back_frame, [](Clip& in) { music_normal(in); });
    b.on(intro::narration_frame, [](Clip& in) {
        if (Clip* owner = in.parent()) narrate(*owner, 1);
    });
    return b.build();
}

}  // namespace

// Built on the first call and then shared, so all callers hold the same definition.
ClipDefPtr electrochemistry_intro() {
    static const ClipDefPtr def = build();
    return def;
}

}  // namespace rq::level2
