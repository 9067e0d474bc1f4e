// volta: the Volta cell experiment in seven steps. The player drags the copper and then the zinc
// plate into a beaker of dilute sulphuric acid; the bubble chain shows the cell at work and its
// result clip `zndragg` earns the first star; two steps explain the electrode reactions; the
// matching board `voltadrag2` earns the second and third stars and closes the experiment.
//
// Pieces stand only on the steps from their own on, so every opening starts with fresh pieces at
// their start and no piece answers before its step; the clips that act by themselves (the bubble
// chain and the result clip) stand on frames 4 to 7 only, so closing removes them before they can
// act on a closed experiment.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/content.h"
#include "game/assets.h"
#include "game/nav.h"
#include "game/paths.h"
#include "levels/level2/electro_intro.h"
#include "levels/level2/lab_art.h"
#include "levels/level2/level2.h"
#include "quiz/drag_piece.h"
#include "quiz/pieces.h"
#include "quiz/review.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::level2 {

namespace {

using art::Pose;
using lab::Color;
using lab::Look;
using lab::Point;
using lab::Rect;
namespace palette = ui::palette;

constexpr int steps = 7;
constexpr int board_step = 7;

// [SECTION] Where things stand

constexpr Rect caption_box{120, 84, 980, 110};
constexpr Rect beaker_box{380, 330, 300, 250};
constexpr float acid_level = 0.78f;
constexpr float plate_w = 34, plate_h = 250, plate_top = 300;
constexpr float zinc_x = 450, copper_x = 610;  // plate centres in the cell: zinc left, copper right
constexpr float wire_y = 246;
constexpr Point bulb_at{530, wire_y};
constexpr float bulb_size = 76;
constexpr Rect tray{970, 196, 260, 352};
constexpr float tray_zinc_x = 1040, tray_copper_x = 1160, tray_plate_top = 250;
constexpr Rect control_box{970, 560, 260, 80};  // clear of the bottom bar's card
// A plate is touched over more than its width (80 design units at least).
constexpr Rect plate_area{-23, 0, 80, plate_h};
// The two sides of the cell: zinc on the left, copper on the right; on the board, a slot for the
// electrode's name above its half-equation and one for its process below.
constexpr float zinc_side = 130, copper_side = 710, side_w = 220;
constexpr float side_title_y = 268, name_slot_y = 312, equation_y = 402, process_slot_y = 456;
constexpr float tag_w = side_w, tag_h = 80;
constexpr float board_x = 990, board_y = 212, board_pitch = 84;  // the labels' start, down the tray

const float acid_top = apparatus::liquid_top(beaker_box, acid_level);
const std::vector<Point> wire_path{
    {zinc_x, plate_top}, {zinc_x, wire_y}, {copper_x, wire_y}, {copper_x, plate_top}};

std::string node(const char* name) {
    return volta_activity().node() + "." + name;
}

// [SECTION] Narration

// voltasound: frame 1 is its rest; each line runs from its label for the length of its sound and
// a little more, then the clip returns to rest. A line stands as a child on its own frames, so
// starting another line, or the rest, silences the one before.
ClipDefPtr narration_clip() {
    constexpr int tail = 3;
    struct Line {
        int from, to;
    };
    std::array<Line, 6> lines{};
    int frame = 2;
    for (int k = 1; k <= 6; ++k) {
        const int ticks = assets::sound_ticks("volta-" + std::to_string(k));
        const int length = (ticks > 0 ? ticks : 8 * ticks_per_second) + tail;
        lines[static_cast<size_t>(k - 1)] = {frame, frame + length - 1};
        frame += length;
    }
    ClipBuilder b(narration_name, frame - 1);
    b.rests().transparent();
    for (int k = 1; k <= 6; ++k) {
        const Line& l = lines[static_cast<size_t>(k - 1)];
        const std::string sound = "volta-" + std::to_string(k);
        b.label(l.from, "sound" + std::to_string(k));
        b.child("line", ClipBuilder(sound).sound(sound).transparent().build(), 0, 0, FrameSet(l.from, l.to));
        b.on(l.to, [](Clip& n) { n.go_to_and_stop(1); });
    }
    return b.build();
}

// [SECTION] Art

const content::texts::Volta& texts() {
    return content::texts::volta();
}

Look caption(std::string_view title, std::string_view detail) {
    Look l = ui::card(caption_box);
    l.items.push_back(lab::label({caption_box.x + 28, caption_box.y + 6, caption_box.w - 56, 40}, title, 30,
                                 700, palette::ink, art::Align::Left));
    l.items.push_back(lab::label({caption_box.x + 28, caption_box.y + 42, caption_box.w - 56, 64}, detail, 24,
                                 400, palette::ink_soft, art::Align::Left));
    return ui::decor(l);
}

Rect plate_rect(float cx, float top) {
    return {cx - plate_w / 2, top, plate_w, plate_h};
}

// The cell as it stands on every step: the beaker of acid, the wire and its two clips.
Look cell() {
    Look l = apparatus::beaker(beaker_box, apparatus::liquid::dilute_acid, acid_level);
    l.items.push_back(apparatus::wire(wire_path));
    for (float x : {zinc_x, copper_x})
        l.items.push_back(ui::rect_item({x - 9, plate_top - 14, 18, 18}, palette::ink, 4));
    l.items.push_back(lab::label({beaker_box.x - 20, beaker_box.y + beaker_box.h + 6, beaker_box.w + 40, 34},
                                 texts().acid, 24, 600, palette::on_dark));
    for (float hx : {404.f, 530.f})  // the acid's hydrogen ions
        l.items.push_back(lab::label({hx - 22, beaker_box.y + beaker_box.h - 42, 44, 32},
                                     texts().hydrogen_ion, 24, 700, palette::ink_soft));
    return ui::decor(l);
}

Look tray_card(std::string_view title = {}) {
    Look l = ui::card(tray);
    if (!title.empty()) l.items.push_back(lab::label({tray.x, tray.y + 10, tray.w, 36}, title, 26));
    return ui::decor(l);
}

Look tray_plate(float cx, std::string_view name) {
    Look l =
        apparatus::plate(plate_rect(cx, tray_plate_top), cx == tray_zinc_x ? palette::zinc : palette::copper);
    l.items.push_back(lab::label({cx - 60, tray_plate_top + plate_h + 8, 120, 34}, name, 24));
    return ui::decor(l);
}

// What the moving pieces stand for, while the cell works.
Look key_card() {
    Look l = tray_card(texts().key);
    const float icon_x = tray.x + 48, text_x = tray.x + 88, first = tray.y + 90, pitch = 72;
    const Look icons[] = {
        apparatus::electron(icon_x, first, 12),
        lab::bubble(icon_x, first + pitch, 10),
        lab::chip({icon_x - 34, first + 2 * pitch - 17, 68, 34}, texts().zinc_ion, palette::card_shade,
                  palette::ink),
        lab::chip({icon_x - 34, first + 3 * pitch - 17, 68, 34}, texts().hydrogen_ion, palette::card_shade,
                  palette::ink),
    };
    const auto& names = texts().key_names;
    for (int i = 0; i < 4; ++i) {
        l = ui::join(l, icons[i]);
        l.items.push_back(
            lab::label({text_x, first + pitch * static_cast<float>(i) - 20, tray.x + tray.w - text_x - 8, 40},
                       names[static_cast<size_t>(i)], 24, 600, palette::ink, art::Align::Left));
    }
    return ui::decor(l);
}

Look side_title(float x, std::string_view name) {
    return ui::decor({{lab::label({x, side_title_y, side_w, 40}, name, 30, 700, palette::on_dark)}});
}

Look side_note(float x, std::string_view text) {
    return ui::decor(
        {{lab::label({x, name_slot_y + 4, side_w, 80}, text, 24, 600, palette::on_dark.with_alpha(0.9f))}});
}

Look equation(float x, std::string_view text) {
    return lab::chip({x, equation_y, side_w, 44}, text, palette::card, palette::ink, 24);
}

// [SECTION] Pieces

ClipDefPtr plate_piece(const char* name, Color metal, std::string_view spoken) {
    return ClipBuilder(name)
        .look(apparatus::plate({0, 0, plate_w, plate_h}, metal))
        .area(plate_area)
        .spoken(std::string(spoken))
        .build();
}

ClipDefPtr plate_target(const char* name, std::string_view spoken) {
    return ClipBuilder(name)
        .look(lab::plate_slot({0, 0, plate_w, plate_h}))
        .area(plate_area)
        .transparent()
        .spoken(std::string(spoken))
        .build();
}

// zndrag: the zinc plate. It rests on its frame 1; played (by `buble`), zinc ions leave its face
// into the acid for as long as it stands.
ClipDefPtr zinc_plate() {
    constexpr int period = 48;
    ClipBuilder b("zndrag", period + 1);
    b.rests()
        .look(apparatus::plate({0, 0, plate_w, plate_h}, palette::zinc))
        .area(plate_area)
        .spoken(std::string(texts().zinc_plate));
    b.on(period + 1, [](Clip& z) { z.go_to_and_play(2); });
    const Look ion = lab::chip({0, 0, 60, 30}, texts().zinc_ion, palette::card, palette::ink);
    for (int i = 0; i < 3; ++i) {
        const float y = 100 + 40 * static_cast<float>(i);
        const int phase = 16 * i;
        b.child("ion",
                lab::moving("ion", ion, period,
                            [=](int f) {
                                const float t = static_cast<float>((f - 1 + phase) % period) / period;
                                Pose p;
                                p.dx = plate_w + 4 + 52 * t, p.dy = y + 10 * t;
                                p.alpha = t < 0.15f ? t / 0.15f : 1 - (t - 0.15f) / 0.85f;
                                return p;
                            }),
                0, 0, FrameSet(2, period + 1));
    }
    return b.build();
}

// [SECTION] The bubble chain and the result

// A clip of the bubble chain: it loops over its frames 1 to `loop_end` until sent on, then plays
// to its last frame, where it stops and plays `next`.
ClipBuilder chain_clip(const char* name, int loop_end, int last, const char* next) {
    ClipBuilder b(name, last);
    b.on(loop_end, [](Clip& c) { c.go_to_and_play(1); });
    b.on(last, [next](Clip& c) {
        c.stop();
        at(c, node(next)).play();
    });
    return b;
}

// buble: the bubbles reaching the surface over the copper burst there; on its frame 120 it stops
// and sets the zinc plate dissolving.
ClipDefPtr surface_bubbles() {
    ClipBuilder b = chain_clip("buble", 62, 120, "zndrag");
    const Look ring{{ui::ellipse_item({-8, -4, 16, 8}, art::Paint::none(),
                                      art::Paint::solid(palette::on_dark.with_alpha(0.9f)), 2)}};
    for (int i = 0; i < 5; ++i) {
        const float x = copper_x + (i % 2 ? 22.f : -22.f) + static_cast<float>(i);
        const int from = 70 + 9 * i;
        b.child("burst",
                lab::moving("burst", ring, 14,
                            [](int f) {
                                Pose p;
                                p.scale = 1 + 0.12f * static_cast<float>(f);
                                p.alpha = 1 - static_cast<float>(f) / 14;
                                return p;
                            }),
                x, acid_top, FrameSet(from, from + 13));
    }
    return b.transparent().build();
}

// cububle: hydrogen bubbles on the copper. Frame 4 of the experiment sends it on from its loop to
// frame 48; bubbles then gather on both faces of the plate and keep rising while it stands. On
// its frame 96 it stops and plays the result clip.
ClipDefPtr copper_bubbles() {
    ClipBuilder b = chain_clip("cububle", 46, 96, "zndragg");
    b.child("buble", surface_bubbles());
    constexpr int count = 12;
    for (int i = 0; i < count; ++i) {
        const float face = i % 2 ? copper_x + plate_w / 2 + 7 : copper_x - plate_w / 2 - 7;
        const float start = plate_top + plate_h - 16 - 13 * static_cast<float>(i % 7);
        const int period = 40 + 4 * (i % 4);
        const float r = 4 + static_cast<float>(i % 3);
        b.child(
            "bubble",
            lab::travelling(lab::bubble(0, 0, r), {{face, start}, {face + (i % 3 - 1) * 3.f, acid_top + 8}},
                            period, (i * 11) % period),
            0, 0, FrameSet(48 + 4 * i, 96));
    }
    return b.transparent().build();
}

// zndragg: the result clip. Played by the bubble chain, it shows what happened to the zinc and,
// on its frame 48, awards the first star and moves the experiment on.
ClipDefPtr result_clip() {
    ClipBuilder b("zndragg", 48);
    b.rests().transparent();
    b.look(2, 48, equation(zinc_side, texts().zinc_equation));
    for (int f = 2; f <= 48; ++f) {
        const float t = std::min(1.f, static_cast<float>(f - 1) / 12);
        Pose p;
        p.alpha = t, p.dy = 12 * (1 - t);
        b.pose(f, p);
    }
    b.motion(2, 12);  // rising into place while it fades in
    b.on(48, [](Clip& r) {
        r.stop();
        at(r, paths::correct_feedback).play();
        award_star(r, volta_activity().star_record(), 1);
        at(r, volta_activity().node()).next_frame();
    });
    return b.build();
}

// Electrons on their way from the zinc to the copper, through the lit bulb.
ClipDefPtr electron_flow() {
    ClipBuilder b("electronflow");
    for (int i = 0; i < 4; ++i)
        b.child("electron", lab::travelling(apparatus::electron(0, 0, 10), wire_path, 96, 24 * i));
    b.child("bulb", ClipBuilder("bulb")
                        .look(apparatus::bulb(bulb_at.first, bulb_at.second, bulb_size, true))
                        .transparent()
                        .build());
    return b.transparent().build();
}

// [SECTION] The matching board

// Each tag's text and its slot's hint are the texts' tags, in this order.
struct Tag {
    const char* piece;
    const char* target;
    const char* marker;
    float x, y;  // the target
    std::string_view side() const { return x == zinc_side ? texts().zinc : texts().copper; }
};

// Copper is the cathode, where hydrogen ions are reduced; zinc the anode, where it is oxidised.
constexpr std::array<Tag, 4> tags{{
    {"oxdrag", "oxbox", "oxstop", zinc_side, process_slot_y},
    {"cu2drag", "cu2box", "custop", copper_side, name_slot_y},
    {"redrag", "rebox", "restop", copper_side, process_slot_y},
    {"zn2drag", "zn2box", "znstop", zinc_side, name_slot_y},
}};
static_assert(std::tuple_size_v<decltype(content::texts::Volta::tags)> == tags.size());

std::string board_node(const char* name) {
    return node("voltadrag2") + "." + name;
}

void close_experiment(Clip& from) {
    kit::close(from, volta_activity(), volta_activity().end);
}

// vlotatostare: one step per correct drop; the second and the fourth award stars, and the fourth
// closes the experiment.
ClipDefPtr board_counter() {
    return ClipBuilder("vlotatostare", 5)
        .rests()
        .on(3, [](Clip& c) { award_star(c, volta_activity().star_record(), 2); })
        .on(5,
            [](Clip& c) {
                award_star(c, volta_activity().star_record(), 3);
                close_experiment(c);
            })
        .transparent()
        .build();
}

// A label dropped off its place: why it belongs where it does, in the step's card, until the next
// drop; and the drop in the play's review.
void missed(Clip& board, size_t tag, const art::Rect& dropped) {
    kit::show_misconception(board, static_cast<int>(tag) + 1);
    const auto& says = texts().review;
    std::string_view where = says.off_the_cell;
    for (const Tag& other : tags)
        if (Ref target = below(board, other.target);
            target && board.stage().bounds(*target).overlaps(dropped))
            where = other.x == zinc_side ? says.zinc_side : says.copper_side;
    const Tag& t = tags[tag];
    const auto& tag_says = texts().tags[tag];
    const std::string question = content::fill(says.question, {{"label", std::string(tag_says.text)}});
    const std::string right = content::fill(
        texts().slot_spoken, {{"side", std::string(t.side())}, {"slot", std::string(tag_says.slot)}});
    review::note_wrong(board,
                       {.question = question, .given = where, .right = right, .explanation = tag_says.why});
}

void set_up_board(Clip& board) {
    kit::show_misconception(board, 0);
    for (size_t i = 0; i < tags.size(); ++i) {
        const Tag& t = tags[i];
        below(board, t.marker).hide();
        if (Ref target = below(board, t.target)) kit::arm_target(*target);
        Ref piece = below(board, t.piece);
        if (!piece) continue;
        const std::string marker = t.marker;
        kit::arm_drag(*piece,
                      {.target = board_node(t.target),
                       .snap = true,
                       .on_hit =
                           [marker](Clip& p) {
                               kit::show_misconception(*p.parent(), 0);
                               at(p, paths::correct_feedback).play();
                               below(*p.parent(), marker).show();
                               below(*p.parent(), "vlotatostare").next_frame();
                           },
                       .on_miss = [](Clip& p) { at(p, paths::wrong_feedback).play(); },
                       .on_miss_over = [i](Clip& p, const art::Rect& r) { missed(*p.parent(), i, r); }});
    }
}

ClipDefPtr board() {
    ClipBuilder b("voltadrag2");
    b.transparent();
    for (size_t i = 0; i < tags.size(); ++i) {
        const Tag& t = tags[i];
        const auto& says = texts().tags[i];
        Look slot{{lab::label({0, 0, tag_w, tag_h}, says.slot, 24, 600, palette::ink_soft)}};
        art::Item face = ui::rect_item({0, 0, tag_w, tag_h}, palette::on_dark.with_alpha(0.82f), 18);
        face.stroke = art::Paint::solid(palette::card);
        face.stroke_width = 3;
        slot.items.insert(slot.items.begin(), face);
        b.child(t.target,
                ClipBuilder(t.target)
                    .look(ui::decor(slot))
                    .area({0, 0, tag_w, tag_h})
                    .transparent()
                    .spoken(content::fill(texts().slot_spoken, {{"side", std::string(t.side())},
                                                                {"slot", std::string(says.slot)}}))
                    .build(),
                t.x, t.y);
    }
    for (size_t i = 0; i < tags.size(); ++i) {
        const Tag& t = tags[i];
        const std::string text(texts().tags[i].text);
        Look face = ui::button({0, 0, tag_w, tag_h}, text, ui::ButtonStyle::Primary, level);
        b.child(t.piece, ClipBuilder(t.piece).look(face).area({0, 0, tag_w, tag_h}).spoken(text).build(),
                board_x, board_y + board_pitch * static_cast<float>(i));
    }
    // A marker stands beside its slot, on the outer side, so it never lies over the placed piece.
    for (const Tag& t : tags) {
        Look tick = ui::join(Look{{ui::circle(0, 0, 18, palette::correct)}},
                             ui::icon(ui::Icon::Check, {-13, -13, 26, 26}, palette::on_dark));
        const float x = t.x == zinc_side ? t.x - 22 : t.x + tag_w + 22;
        b.child(t.marker, ClipBuilder(t.marker).look(ui::decor(tick)).transparent().build(), x,
                t.y + tag_h / 2);
    }
    b.child("vlotatostare", board_counter());
    // Over the step card's line, on a band of its own.
    std::vector<std::string_view> whys;
    for (const auto& t : texts().tags) whys.push_back(t.why);
    b.child(kit::misconception_name,
            kit::misconception_line({caption_box.x + 20, caption_box.y + 40, caption_box.w - 40, 66}, whys,
                                    true));
    b.on(1, set_up_board);
    return b.build();
}

// [SECTION] The experiment

void plate_step(Clip& volta, const char* piece, const char* target) {
    Ref p = below(volta, piece), t = below(volta, target);
    if (!p || !t) return;
    kit::arm_target(*t);
    // A plate that hit drops into its slot in the acid, so the cell reads right whatever corner hit.
    kit::arm_drag(*p, {.target = node(target),
                       .snap = true,
                       .on_hit =
                           [](Clip& plate) {
                               play_sound(plate, "correctsound");
                               at(plate, volta_activity().node()).next_frame();
                           },
                       .on_miss = [](Clip& plate) { play_sound(plate, "wrongsound"); }});
}

// The step's instruction as a screen reader says it.
std::string instruction(int step) {
    const auto& c = texts().steps[static_cast<size_t>(step - 1)];
    return content::fill(texts().said_step,
                         {{"title", std::string(c.title)}, {"detail", std::string(c.detail)}});
}

Look step_look(int step) {
    static_assert(std::tuple_size_v<decltype(content::texts::Volta::steps)> == steps);
    const auto& c = texts().steps[static_cast<size_t>(step - 1)];
    // Drawn over the level's background.
    Look l = caption(c.title, c.detail);
    l = ui::join(l, cell());
    if (step < 4) l = ui::join(l, apparatus::bulb(bulb_at.first, bulb_at.second, bulb_size, false));
    if (step <= 3) {
        l = ui::join(l, tray_card(texts().electrodes));
        if (step == 1)
            l = ui::join(l, tray_plate(tray_copper_x, texts().copper));
        else if (step == 2)
            l.items.push_back(
                lab::label({tray_copper_x - 60, tray_plate_top + plate_h + 8, 120, 34}, texts().copper, 24));
        if (step <= 2)
            l = ui::join(l, tray_plate(tray_zinc_x, texts().zinc));
        else
            l.items.push_back(
                lab::label({tray_zinc_x - 60, tray_plate_top + plate_h + 8, 120, 34}, texts().zinc, 24));
    } else if (step < board_step) {
        l = ui::join(l, key_card());
    } else {
        l = ui::join(l, tray_card());
    }
    if (step >= 3) l = ui::join(l, side_title(copper_side, texts().copper));
    if (step >= 4) l = ui::join(l, side_title(zinc_side, texts().zinc));
    if (step == 5 || step == 6) l = ui::join(l, side_note(zinc_side, texts().zinc_gives));
    if (step == 6) l = ui::join(l, side_note(copper_side, texts().hydrogen_takes));
    if (step >= 6) l = ui::join(l, equation(copper_side, texts().hydrogen_equation));
    return l;
}

ClipDefPtr build() {
    ClipBuilder b("volta", steps);
    for (int s = 1; s <= steps; ++s) b.look(s, s, step_look(s)).spoken(s, instruction(s));

    b.child("cudragebox", plate_target("cudragebox", texts().copper_side), copper_x - plate_w / 2, plate_top,
            FrameSet(2));
    b.child("zndragebox", plate_target("zndragebox", texts().zinc_side), zinc_x - plate_w / 2, plate_top,
            FrameSet(3));
    // The bubbles and the electrons go under the plates, so nothing is drawn over a piece.
    b.child("electronflow", electron_flow(), 0, 0, FrameSet(4, steps));
    b.child("cububle", copper_bubbles(), 0, 0, FrameSet(4, steps));
    b.child("cudrage", plate_piece("cudrage", palette::copper, texts().copper_plate),
            tray_copper_x - plate_w / 2, tray_plate_top, FrameSet(2, steps));
    b.child("zndrag", zinc_plate(), tray_zinc_x - plate_w / 2, tray_plate_top, FrameSet(3, steps));
    b.child("zndragg", result_clip(), 0, 0, FrameSet(4, steps));
    b.child("startbutton",
            ui::button_clip("startbutton", control_box, std::string(texts().start), ui::ButtonStyle::Primary,
                            level),
            0, 0, FrameSet(1));
    b.child("nextbutton",
            ui::button_clip("nextbutton", control_box, std::string(texts().next), ui::ButtonStyle::Primary,
                            level),
            0, 0, FrameSet(5, 6));
    b.child("voltadrag2", board(), 0, 0, FrameSet(board_step));
    b.child(narration_name, narration_clip());
    b.child(intro_name, electrochemistry_intro());
    b.child("backbuttonelcl2v", ui::back_button_clip("backbuttonelcl2v"), ui::layout::back.x,
            ui::layout::back.y);
    kit::say_steps(b, 2, steps);  // the opening says step 1

    b.on(1, [](Clip& v) {
        v.stop();
        below(v, "backbuttonelcl2v").arm_tap([](Clip& c) {
            kit::close(c, volta_activity(), volta_activity().back);
        });
        below(v, "startbutton").arm_tap([](Clip& c) { c.parent()->next_frame(); });
    });
    b.on(2, [](Clip& v) {
        v.stop();
        plate_step(v, "cudrage", "cudragebox");
        narrate(v, 2);
    });
    b.on(3, [](Clip& v) {
        narrate(v, 3);
        plate_step(v, "zndrag", "zndragebox");
    });
    b.on(4, [](Clip& v) {
        below(v, "cububle.buble").go_to_and_play(70);
        below(v, "cububle").go_to_and_play(48);
        narrate(v, 4);
    });
    b.on(5, [](Clip& v) { below(v, "nextbutton").arm_tap([](Clip& c) { c.parent()->next_frame(); }); });
    b.on(6, [](Clip& v) { narrate(v, 5); });
    b.on(7, [](Clip& v) { narrate(v, 6); });
    return b.build();
}

// Closing by back or by the board's end also puts the intro and the narration to rest, so neither
// plays on behind the menu (the intro's rest brings the normal music back).
void silence(Clip& from) {
    at(from, node(intro_name)).go_to_and_stop(1);
    at(from, node(narration_name)).go_to_and_stop(1);
}

}  // namespace

void narrate(Clip& volta, int k) {
    below(volta, narration_name).go_to_and_play("sound" + std::to_string(k));
}

const kit::Activity& volta_activity() {
    static const kit::Activity a{
        .level = paths::level2,
        .name = "volta",
        .menu = paths::level2_stage,
        .card = "Voltabutton",
        .star = "voltastare",
        .open = {.banner = "level2v",
                 .extra =
                     [](Clip& c) {
                         Ref intro = at(c, node(intro_name));
                         intro.show();  // it covers the experiment from the opening tick
                         intro.play();
                     }},
        .back = {.click = true, .banner = "level2", .extra = silence},
        .end = {.click = true, .banner = "level2", .extra = silence},
    };
    return a;
}

ClipDefPtr volta_node() {
    return build();
}

}  // namespace rq::level2
