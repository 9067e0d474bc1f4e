// Level 3 Daniell cell experiment Daniellcellqiz: a start screen (frame 1), seven steps that each
// take one piece of apparatus dragged onto the bench (frames 2 to 8), the narrated working cell
// (frame 9) and the result clip abstractd in three stages of a star each (frame 10), which ends
// in a way into the time-mode quiz. Nothing here costs a life or counts an answer, apart from the
// result's one correct feedback.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/nav.h"
#include "levels/level3/level3.h"
#include "quiz/drag_piece.h"
#include "quiz/pieces.h"
#include "quiz/results.h"
#include "runtime/scene.h"
#include "runtime/units.h"
#include "ui/apparatus.h"
#include "ui/shapes.h"
#include "ui/ui.h"

namespace rq::level3 {

namespace {

using apparatus::Point;
using art::Color;
using art::Item;
using art::Look;
using ui::Rect;
namespace palette = ui::palette;
using ui::decor;

constexpr int frames = 10;
constexpr int working_frame = 9;  // the whole cell, narrated
constexpr int result_frame = 10;  // abstractd stands here only
constexpr const char* narration_name = "Danialsound";
constexpr const char* bench_name = "boxdragdanial";  // where every piece is dropped

// A node of the experiment, from the root.
std::string node(const char* name) {
    return daniell_activity().node() + "." + name;
}

// [SECTION] Where things stand

// The bench (the one drop target) on the left, the step's card and the piece to drag on the
// right. The cell's pieces stand where the bench puts them, in design px.
namespace cell {
constexpr Rect bench{130, 100, 570, 540};
constexpr Rect zinc_beaker{160, 340, 210, 220};
constexpr Rect copper_beaker{460, 340, 210, 220};
constexpr Rect zinc{196, 250, 32, 262};
constexpr Rect copper{602, 250, 32, 262};
constexpr Rect bridge{318, 290, 194, 180};  // its legs dip into the two solutions
constexpr Rect meter{340, 120, 150, 82};    // clear of the no-connection strip and its shadow
constexpr float wire_y = 161;
const std::vector<Point> zinc_lead{{zinc.cx(), zinc.y}, {zinc.cx(), wire_y}, {meter.x, wire_y}};
const std::vector<Point> copper_lead{
    {meter.x + meter.w, wire_y}, {copper.cx(), wire_y}, {copper.cx(), copper.y}};
constexpr float legend_y = 600;
}  // namespace cell

constexpr Rect panel{720, 100, 440, 540};
constexpr Rect step_card{720, 100, 440, 222};
constexpr Rect tray{765, 342, 350, 268};
constexpr Rect panel_button{765, 552, 350, 80};

// Ions and electrons, by what they are.
const Color zinc_ion = Color::hex(0x7D8A95);
const Color copper_ion = Color::hex(0xB87333);
const Color potassium_ion = Color::hex(0x7B61C9);
const Color nitrate_ion = Color::hex(0xE07A3F);
const Color copper_ink = Color::hex(0x8C4F1E);  // copper dark enough for text on white

Look faded(Look l, float alpha) {
    for (Item& it : l.items) it.alpha *= alpha;
    return l;
}
void add(Look& l, const Look& more) {
    l = ui::join(std::move(l), more);
}
void add(Look& l, Item it) {
    l.items.push_back(std::move(it));
}

Item label(Rect box, std::string text, float size = 24, int weight = 700, Color ink = palette::ink,
           art::Align align = art::Align::Center) {
    Item it = ui::text_item(box, std::move(text), size, weight, ink, align);
    it.style.wrap = false;  // one line, smaller when it must
    return it;
}

// [SECTION] The pieces: each in the tray on its frame 1, in the cell from frame 2 on

struct Piece {
    const char* name;
    const char* title;
    const char* formula;
    const char* hint;  // what the step asks, under its title
};

constexpr std::array<Piece, 7> pieces{{
    {"znso4", "Zinc sulphate solution", "ZnSO\u2084(aq), 1\u00A0mol/dm\u00B3",
     "Drag the beaker onto the bench. The zinc will stand in it."},
    {"zinc", "Zinc plate", "Zn(s)",
     "Dip the zinc into the zinc sulphate. It will be the negative electrode."},
    {"cuso4", "Copper sulphate solution", "CuSO\u2084(aq), 1\u00A0mol/dm\u00B3",
     "Set the second beaker beside the first one."},
    {"copper", "Copper plate", "Cu(s)",
     "Dip the copper into the copper sulphate. It will be the positive electrode."},
    {"bridge", "Salt bridge", "soaked in KNO\u2083 solution",
     "Join the two solutions. Its ions keep both sides neutral."},
    {"wire22", "Connecting wire", "copper wire with clips", "Join the zinc to the copper, over the beakers."},
    {"voltmeter", "Voltmeter", "reads the cell's voltage",
     "Connect the voltmeter across the cell, between the two leads."},
}};

Look placed_znso4() {
    Look l = apparatus::beaker(cell::zinc_beaker, apparatus::liquid::zinc_sulphate);
    add(l, label({cell::zinc_beaker.x, 518, cell::zinc_beaker.w, 36}, "ZnSO\u2084(aq)"));
    return l;
}

Look placed_cuso4() {
    Look l = apparatus::beaker(cell::copper_beaker, apparatus::liquid::copper_sulphate);
    add(l, label({cell::copper_beaker.x, 518, cell::copper_beaker.w, 36}, "CuSO\u2084(aq)"));
    return l;
}

Look placed_zinc() {
    Look l = apparatus::plate(cell::zinc, palette::zinc);
    add(l, label({cell::zinc.x + cell::zinc.w + 4, 206, 112, 34}, "Zn (\u2212)", 24, 700, palette::ink_soft,
                 art::Align::Left));
    return l;
}

Look placed_copper() {
    Look l = apparatus::plate(cell::copper, palette::copper);
    add(l, label({cell::copper.x - 116, 206, 112, 34}, "Cu (+)", 24, 700, copper_ink, art::Align::Right));
    return l;
}

Look placed_bridge() {
    Look l = apparatus::salt_bridge(cell::bridge);
    add(l, label({cell::bridge.x, cell::bridge.y - 38, cell::bridge.w, 34}, "Salt bridge, KNO\u2083"));
    return l;
}

// The clips at the ends of the leads, open until the voltmeter closes the circuit.
Look placed_wire() {
    Look l;
    add(l, apparatus::wire(cell::zinc_lead));
    add(l, apparatus::wire(cell::copper_lead));
    for (Point p : {cell::zinc_lead.back(), cell::copper_lead.front()})
        add(l, ui::rect_item({p.first - 7, p.second - 7, 14, 14}, palette::wrong, 3));
    return l;
}

std::string volts(float v) {
    char s[16];
    std::snprintf(s, sizeof s, "%.2f V", static_cast<double>(v));
    return s;
}

constexpr float cell_volts = 1.10f;  // +0.34 V - (-0.76 V)

// Drawn in its tray: the piece smaller, its name and what it is under it.
Look tray_look(int index) {
    const Piece& p = pieces[static_cast<size_t>(index)];
    Look l = ui::card(tray);
    Item ring = ui::rect_item(tray, palette::card, 24);
    ring.fill = art::Paint::none();
    ring.stroke = art::Paint::solid(ui::accent(level));
    ring.stroke_width = 4;
    add(l, ring);
    const float cx = tray.cx(), top = tray.y + 22;
    Look drawing;
    switch (index) {
        case 0:
            drawing = apparatus::beaker({cx - 62, top + 24, 124, 140}, apparatus::liquid::zinc_sulphate);
            break;
        case 1: drawing = apparatus::plate({cx - 14, top, 28, 170}, palette::zinc); break;
        case 2:
            drawing = apparatus::beaker({cx - 62, top + 24, 124, 140}, apparatus::liquid::copper_sulphate);
            break;
        case 3: drawing = apparatus::plate({cx - 14, top, 28, 170}, palette::copper); break;
        case 4: drawing = apparatus::salt_bridge({cx - 90, top + 20, 180, 140}); break;
        case 5: {
            // A coil of wire with a clip at each end.
            Item coil;
            coil.kind = Item::Kind::Path;
            coil.path.push_back({art::PathOp::Kind::Move, cx - 110, top + 120});
            for (int i = 0; i <= 48; ++i) {
                const float t = static_cast<float>(i) / 48.f, a = t * 6.f * static_cast<float>(M_PI);
                coil.path.push_back({art::PathOp::Kind::Line, cx - 70 + 140 * t + 26 * std::sin(a),
                                     top + 84 - 44 * std::cos(a)});
            }
            coil.path.push_back({art::PathOp::Kind::Line, cx + 110, top + 120});
            coil.stroke = art::Paint::solid(palette::ink);
            coil.stroke_width = 3;
            add(drawing, coil);
            for (float x : {cx - 110, cx + 110})
                add(drawing, ui::rect_item({x - 8, top + 114, 16, 16}, palette::wrong, 3));
            break;
        }
        default: drawing = apparatus::voltmeter({cx - 90, top + 36, 180, 110}, volts(0)); break;
    }
    add(l, decor(drawing));
    add(l, decor(label({tray.x + 12, tray.y + 190, tray.w - 24, 36}, p.title, 26)));
    add(l, decor(label({tray.x + 12, tray.y + 226, tray.w - 24, 30}, p.formula, 24, 400, palette::ink_soft)));
    return l;
}

// A piece with its tray look on frame 1 and `placed` from frame `placed_from` to its last,
// `frames_count`. A placed piece keeps its area: it takes the presses on it and does nothing
// with them. It rests until its step is done.
ClipBuilder piece_clip(int index, const Look& placed, int frames_count = 2, int placed_from = 2) {
    ClipBuilder b(pieces[static_cast<size_t>(index)].name, frames_count);
    b.rests().look(1, 1, tray_look(index)).look(placed_from, frames_count, placed);
    b.spoken(pieces[static_cast<size_t>(index)].title);
    return b;
}

// [SECTION] Animated parts

// A clip that rests at frame 1 with nothing to show and, once played, loops `looks` (frames 2 on).
ClipDefPtr loop_clip(std::string kind, const std::vector<Look>& looks) {
    const int last = static_cast<int>(looks.size()) + 1;
    ClipBuilder b(std::move(kind), last);
    b.rests().transparent();
    for (int f = 2; f <= last; ++f) b.look(f, f, decor(looks[static_cast<size_t>(f - 2)]));
    b.on(last, [](Clip& c) { c.go_to_and_play(2); });
    return b.build();
}

Look ion(float cx, float cy, Color fill, bool positive, float alpha) {
    const float r = 9;
    Look l;
    add(l, ui::ellipse_item({cx - r, cy - r, 2 * r, 2 * r}, art::Paint::solid(fill),
                            art::Paint::solid(palette::card), 1.5f));
    Item mark;
    mark.kind = Item::Kind::Path;
    mark.path = {{art::PathOp::Kind::Move, cx - 4.5f, cy}, {art::PathOp::Kind::Line, cx + 4.5f, cy}};
    if (positive) {
        mark.path.push_back({art::PathOp::Kind::Move, cx, cy - 4.5f});
        mark.path.push_back({art::PathOp::Kind::Line, cx, cy + 4.5f});
    }
    mark.stroke = art::Paint::solid(palette::card);
    mark.stroke_width = 2;
    add(l, mark);
    return faded(l, alpha);
}

struct Drift {
    Point from, to;
    Color colour;
    bool positive;
};

// `count` frames of particles moving along their drifts, each a share of the loop behind the
// last, fading in and out at the ends.
std::vector<Look> drifting(const std::vector<Drift>& drifts, int count) {
    std::vector<Look> looks;
    for (int f = 0; f < count; ++f) {
        Look l;
        for (size_t i = 0; i < drifts.size(); ++i) {
            const Drift& d = drifts[i];
            float t = std::fmod(static_cast<float>(f) / static_cast<float>(count) +
                                    static_cast<float>(i) / static_cast<float>(drifts.size()),
                                1.f);
            const float alpha = std::clamp(std::min(t, 1 - t) * 10, 0.f, 1.f);
            add(l, ion(d.from.first + (d.to.first - d.from.first) * t,
                       d.from.second + (d.to.second - d.from.second) * t, d.colour, d.positive, alpha));
        }
        looks.push_back(l);
    }
    return looks;
}

constexpr int ion_loop = 72;  // three seconds for an ion to cross

// Zinc ions leave the zinc plate; nitrate ions come out of the salt bridge to balance them.
ClipDefPtr znso42() {
    const float x = cell::zinc.x + cell::zinc.w + 10;
    return loop_clip("znso42",
                     drifting({{{x, 430}, {x + 70, 446}, zinc_ion, true},
                               {{cell::bridge.x + 10, 470}, {cell::bridge.x - 40, 500}, nitrate_ion, false},
                               {{x, 480}, {x + 74, 470}, zinc_ion, true},
                               {{x, 455}, {x + 66, 490}, zinc_ion, true}},
                              ion_loop));
}

// Copper ions come to the copper plate and leave copper on it; potassium ions come out of the
// salt bridge to take their place.
ClipDefPtr cuso42() {
    const float x = cell::copper.x - 10;
    return loop_clip("cuso42", drifting({{{x - 72, 440}, {x, 432}, copper_ion, true},
                                         {{cell::bridge.x + cell::bridge.w - 10, 470},
                                          {cell::bridge.x + cell::bridge.w + 40, 500},
                                          potassium_ion,
                                          true},
                                         {{x - 70, 486}, {x, 476}, copper_ion, true},
                                         {{x - 66, 460}, {x, 456}, copper_ion, true}},
                                        ion_loop));
}

constexpr int electron_loop = 96;  // four seconds round the wire
constexpr int electrons = 8;

// Electrons along the wire from the zinc to the copper (through the voltmeter, drawn over them).
ClipDefPtr wire2() {
    std::vector<Point> way = cell::zinc_lead;
    way.insert(way.end(), cell::copper_lead.begin(), cell::copper_lead.end());
    const float length = ui::path_length(way);
    std::vector<Look> looks;
    for (int f = 0; f < electron_loop; ++f) {
        Look l;
        for (int e = 0; e < electrons; ++e) {
            const float t =
                std::fmod(static_cast<float>(f) / electron_loop + static_cast<float>(e) / electrons, 1.f);
            auto [x, y] = ui::point_along(way, t * length);
            add(l, apparatus::electron(x, y, 8));
        }
        looks.push_back(l);
    }
    return loop_clip("wire2", looks);
}

// Potassium and nitrate ions in the bridge's gel, stirring.
ClipDefPtr bridg2() {
    const float y = cell::bridge.y + 11, x0 = cell::bridge.x + 50, x1 = cell::bridge.x + cell::bridge.w - 50;
    std::vector<Drift> sway;
    for (int i = 0; i < 4; ++i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / 3.f;
        const bool k = i % 2 == 0;
        sway.push_back({{x - 6, y}, {x + 6, y}, k ? potassium_ion : nitrate_ion, k});
    }
    std::vector<Look> looks = drifting(sway, 24);
    // The ions stay in the gel: drawn without the fades at the ends of a drift.
    for (Look& l : looks)
        for (Item& it : l.items) it.alpha = 1;
    return loop_clip("bridg2", looks);
}

// A part that plays once it comes on screen and, on its frame `starts`, sets its inner clip going.
ClipDefPtr starter(std::string kind, int starts, std::string inner, ClipDefPtr inner_def) {
    return ClipBuilder(std::move(kind), starts)
        .transparent()
        .child(inner, std::move(inner_def))
        .on(starts,
            [inner](Clip& c) {
                c.stop();
                below(c, inner).play();
            })
        .build();
}

constexpr int bridge_frames = 136, bridge_starts_ions = 84;

ClipDefPtr bridge_piece() {
    ClipBuilder b = piece_clip(4, placed_bridge(), bridge_frames);
    b.child("bridg2", bridg2());
    b.on(bridge_starts_ions, [](Clip& c) { below(c, "bridg2").play(); });
    b.on(bridge_frames, [](Clip& c) { c.go_to_and_play(2); });
    return b.build();
}

constexpr int meter_frames = 24;  // the reading climbs for a second and stays

ClipDefPtr voltmeter_piece() {
    ClipBuilder b =
        piece_clip(6, apparatus::voltmeter(cell::meter, volts(cell_volts)), meter_frames, meter_frames);
    for (int f = 2; f < meter_frames; ++f) {
        const float share = static_cast<float>(f - 1) / static_cast<float>(meter_frames - 1);
        b.look(f, f, apparatus::voltmeter(cell::meter, volts(cell_volts * share)));
    }
    b.on(meter_frames, [](Clip& c) { c.stop(); });
    return b.build();
}

// [SECTION] Narration

constexpr int narrations = 9;
constexpr int narration_tail = 6;  // ticks after each line before the clip comes to rest

// Danialsound: frame 1 rests in silence; the line of "soundN" plays from its label to the end
// of its span, where the clip rests again.
ClipDefPtr narration() {
    std::vector<int> lengths;
    int total = 1;
    for (int n = 1; n <= narrations; ++n) {
        const int ticks = std::max(assets::sound_ticks("daniell-" + std::to_string(n)), ticks_per_second);
        lengths.push_back(ticks + narration_tail);
        total += ticks + narration_tail;
    }
    ClipBuilder b(narration_name, total);
    b.rests().transparent();
    int from = 2;
    for (int n = 1; n <= narrations; ++n) {
        const int to = from + lengths[static_cast<size_t>(n - 1)] - 1;
        b.label(from, "sound" + std::to_string(n));
        b.child("voice", ClipBuilder("voice").sound("daniell-" + std::to_string(n)).transparent().build(), 0,
                0, FrameSet(from, to));
        b.on(to, [](Clip& c) { c.go_to_and_stop(1); });
        from = to + 1;
    }
    return b.build();
}

void narrate(Clip& from, int n) {
    at(from, node(narration_name)).go_to_and_play("sound" + std::to_string(n));
}

// [SECTION] The result: three stages, a star each

struct ResultStage {
    const char* title;
    const char* equation;
    const char* caption;
};

constexpr std::array<ResultStage, 3> stages{{
    {"Zinc anode (\u2212): oxidation", "Zn \u2192 Zn\u00B2\u207A + 2e\u207B",
     "Zinc atoms lose electrons and dissolve."},
    {"Copper cathode (+): reduction", "Cu\u00B2\u207A + 2e\u207B \u2192 Cu",
     "Copper ions take the electrons."},
    {"E\u00B0cell, the cell's voltage",
     "+0.34\u00A0V\u00A0\u2212\u00A0(\u22120.76\u00A0V)\u00A0=\u00A0+1.10\u00A0V",
     "The cathode's E\u00B0 minus the anode's."},
}};

constexpr int continue_frame = 11, second_rest = 18, last_frame = 19;
constexpr int stage_fade = 6;  // frames over which a stage comes in

Look stage_look(int s, float alpha) {
    const ResultStage& st = stages[static_cast<size_t>(s)];
    const float y = panel.y + 18 + static_cast<float>(s) * 140;
    Look l = ui::star(panel.x + 34, y + 17, 15, true);
    add(l, label({panel.x + 58, y, panel.w - 78, 34}, st.title, 24, 700, ui::accent_face(level),
                 art::Align::Left));
    add(l, label({panel.x + 24, y + 38, panel.w - 48, 42}, st.equation, 28, 700, palette::ink,
                 art::Align::Left));
    Item caption = ui::text_item({panel.x + 24, y + 82, panel.w - 48, 46}, st.caption, 24, 400,
                                 palette::ink_soft, art::Align::Left);
    add(l, caption);
    return faded(decor(l), alpha);
}

ClipDefPtr result_clip() {
    ClipBuilder b("abstractd", last_frame);
    const auto stage_from = std::array<int, 3>{1, continue_frame + 1, last_frame};
    for (int f = 1; f <= last_frame; ++f) {
        Look l = decor(ui::card(panel));
        for (int s = 0; s < 3; ++s) {
            const int from = stage_from[static_cast<size_t>(s)];
            // The last stage comes in whole: the clip stops on the frame that shows it.
            const float fade = from == last_frame ? 1 : static_cast<float>(f - from + 1) / stage_fade;
            if (f >= from) add(l, stage_look(s, std::min(1.f, fade)));
        }
        b.look(f, f, l);
    }
    b.child("continuebutton",
            ui::button_clip("continuebutton", panel_button, "Continue", ui::ButtonStyle::Primary, level), 0,
            0, FrameSet(continue_frame, second_rest));
    b.child(
        "timemodebutton",
        ui::button_clip("timemodebutton", panel_button, "Time-mode quiz", ui::ButtonStyle::Primary, level), 0,
        0, FrameSet(last_frame));
    const std::string record = daniell_activity().star_record();
    b.on(1, [record](Clip& r) {
        at(r, paths::correct_feedback).play();
        award_star(r, record, 1);
    });
    b.on(continue_frame, [](Clip& r) {
        r.stop();
        below(r, "continuebutton").arm_tap([](Clip& c) { Ref(c.parent()).play(); });
    });
    b.on(continue_frame + 1, [record](Clip& r) { award_star(r, record, 2); });
    b.on(second_rest, [](Clip& r) { r.stop(); });
    b.on(last_frame, [record](Clip& r) {
        below(r, "timemodebutton").arm_tap(open_time_mode_from_daniell);
        award_star(r, record, 3);
        r.stop();
        results::show(r, record);  // over the finished experiment, which waits beneath it
    });
    return b.build();
}

// [SECTION] The experiment's own frames

Look bench_look() {
    Look l = decor(ui::card(cell::bench));
    return l;
}

// The ions and the electron named under the working cell.
Look legend() {
    struct Entry {
        const char* text;
        Color colour;
        bool positive, electron;
    };
    const Entry entries[] = {{"e\u207B", palette::sulphate, false, true},
                             {"Zn\u00B2\u207A", zinc_ion, true, false},
                             {"Cu\u00B2\u207A", copper_ion, true, false},
                             {"K\u207A", potassium_ion, true, false},
                             {"NO\u2083\u207B", nitrate_ion, false, false}};
    Look l;
    float x = cell::bench.x + 34;
    for (const Entry& e : entries) {
        add(l, e.electron ? apparatus::electron(x, cell::legend_y + 16, 9)
                          : ion(x, cell::legend_y + 16, e.colour, e.positive, 1));
        add(l, label({x + 16, cell::legend_y, 84, 32}, e.text, 24, 700, palette::ink, art::Align::Left));
        x += 108;
    }
    return decor(l);
}

Look text_card(Rect card, const std::string& over, const std::string& title, const std::string& body) {
    Look l = ui::card(card);
    add(l, label({card.x + 28, card.y + 20, card.w - 56, 30}, over, 24, 700, ui::accent_face(level),
                 art::Align::Left));
    add(l,
        label({card.x + 28, card.y + 54, card.w - 56, 42}, title, 30, 700, palette::ink, art::Align::Left));
    Item text = ui::text_item({card.x + 28, card.y + 104, card.w - 56, card.h - 118}, body, 24, 400,
                              palette::ink_soft, art::Align::Left);
    text.style.middle = false;
    add(l, text);
    return decor(l);
}

Look all_placed() {
    Look l;
    for (const Look& p : {placed_znso4(), placed_cuso4(), placed_zinc(), placed_copper(), placed_bridge(),
                          placed_wire(), apparatus::voltmeter(cell::meter, volts(cell_volts))})
        add(l, p);
    return decor(l);
}

Look ghost(int index) {
    const Look placed[] = {placed_znso4(),
                           placed_zinc(),
                           placed_cuso4(),
                           placed_copper(),
                           placed_bridge(),
                           placed_wire(),
                           apparatus::voltmeter(cell::meter, volts(0))};
    return decor(faded(placed[index], 0.22f));
}

Look frame_look(int f) {
    Look l = bench_look();
    if (f == 1) {
        add(l, all_placed());
        add(l, text_card(
                   {panel.x, panel.y, panel.w, 430}, "Experiment", "Build a Daniell cell",
                   "Zinc in zinc sulphate, copper in copper sulphate, a salt bridge between them and a wire "
                   "with a voltmeter over them. Drag the seven pieces onto the bench one at a time."));
    } else if (f <= 8) {
        const int index = f - 2;
        const Piece& p = pieces[static_cast<size_t>(index)];
        add(l, text_card(step_card, "Piece " + std::to_string(index + 1) + " of 7", p.title, p.hint));
    } else {
        add(l, legend());
        if (f == working_frame)
            add(l,
                text_card(
                    {panel.x, panel.y, panel.w, 430}, "It works", "Electrons on the move",
                    "Zinc gives up electrons and goes into the solution as Zn\u00B2\u207A. The electrons run "
                    "through the wire to the copper, where Cu\u00B2\u207A ions take them and become copper. "
                    "The voltmeter reads about 1.10\u00A0V."));
    }
    return l;
}

void step(Clip& from) {
    at(from, daniell_activity().node()).next_frame();
}

void dropped_right(Clip& piece) {
    play_sound(piece, "correctsound");
    // The piece goes to its place in the cell: its slot, showing its placed look.
    auto [x, y] = piece.slot_position();
    piece.set_position(x, y);
    piece.go_to_and_stop(2);
    step(piece);
    if (piece.name() == "bridge" || piece.name() == "voltmeter") piece.play();
}

void enter_piece_step(Clip& experiment, int index) {
    narrate(experiment, index + 2);
    if (Ref p = below(experiment, pieces[static_cast<size_t>(index)].name))
        kit::arm_drag(*p, {.target = node(bench_name), .on_hit = dropped_right, .on_miss = [](Clip& piece) {
                               play_sound(piece, "wrongsound");
                           }});
}

}  // namespace

const kit::Activity& daniell_activity() {
    static const kit::Activity a{
        .level = paths::level3,
        .name = "Daniellcellqiz",
        .menu = paths::level3_stage,
        .card = "Daniellcell",
        .star = "daniellstare",
        .open = {.banner = "level3d", .extra = [](Clip& c) { narrate(c, 1); }},
        .back = {.click = true, .banner = "level3", .extra = rest_daniell},
    };
    return a;
}

void rest_daniell(Clip& from) {
    at(from, daniell_activity().node()).go_to_and_stop(1);
    at(from, node(narration_name)).go_to_and_stop(1);
}

ClipDefPtr daniell_cell_node() {
    ClipBuilder b(daniell_activity().name, frames);
    for (int f = 1; f <= frames; ++f) b.look(f, f, frame_look(f));
    // A piece comes into being with its step and stays in the cell after it.
    auto from_piece = [](int index) { return FrameSet(index + 2, frames); };
    const FrameSet working(working_frame, frames);
    b.child(bench_name, ClipBuilder(bench_name).area(cell::bench).transparent().spoken("The bench").build(),
            0, 0, FrameSet(2, 8));
    // Bottom to top: the solutions, the ions in them, the plates, the bridge, the wire, its
    // electrons and the voltmeter over them.
    b.child("znso4", piece_clip(0, placed_znso4()).build(), 0, 0, from_piece(0));
    b.child("cuso4", piece_clip(2, placed_cuso4()).build(), 0, 0, from_piece(2));
    b.child("ZnSo4", starter("ZnSo4", 15, "znso42", znso42()), 0, 0, working);
    b.child("CuSo4", starter("CuSo4", 15, "cuso42", cuso42()), 0, 0, working);
    b.child("zinc", piece_clip(1, placed_zinc()).build(), 0, 0, from_piece(1));
    b.child("copper", piece_clip(3, placed_copper()).build(), 0, 0, from_piece(3));
    b.child("bridge", bridge_piece(), 0, 0, from_piece(4));
    b.child("wire22", piece_clip(5, placed_wire()).build(), 0, 0, from_piece(5));
    b.child("wire", starter("wire", 24, "wire2", wire2()), 0, 0, working);
    b.child("voltmeter", voltmeter_piece(), 0, 0, from_piece(6));
    // Where the step's piece goes, faint over the pieces already placed.
    for (int index = 0; index < 7; ++index)
        b.child("outline", ClipBuilder("outline").look(ghost(index)).transparent().build(), 0, 0,
                FrameSet(index + 2));
    b.child("expermentdenial",
            ui::button_clip("expermentdenial", panel_button, "Start", ui::ButtonStyle::Primary, level), 0, 0,
            FrameSet(1));
    b.child("nextbutton",
            ui::button_clip("nextbutton", panel_button, "See the results", ui::ButtonStyle::Primary, level),
            0, 0, FrameSet(working_frame));
    b.child("abstractd", result_clip(), 0, 0, FrameSet(result_frame));
    b.child("backbuttondaill", ui::back_button_clip("backbuttondaill"), ui::layout::back.x,
            ui::layout::back.y);
    b.child(narration_name, narration());

    b.on(1, [](Clip& e) {
        e.stop();
        below(e, "backbuttondaill").arm_tap([](Clip& c) {
            kit::close(c, daniell_activity(), daniell_activity().back);
        });
        below(e, "expermentdenial").arm_tap(step);
    });
    for (int index = 0; index < 7; ++index) b.on(index + 2, [index](Clip& e) { enter_piece_step(e, index); });
    b.on(working_frame, [](Clip& e) {
        narrate(e, working_frame);
        below(e, "nextbutton").arm_tap(step);
    });
    return b.build();
}

}  // namespace rq::level3
