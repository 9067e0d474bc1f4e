// elcl4hydrogenqiz: measuring standard electrode potentials with the hydrogen electrode.
//
// Frame 1 is the start; frames 2 to 4 build the reference electrode, one piece dragged onto the
// left-hand stand each (the acid, the platinised platinum electrode, the hydrogen supply); frame 5
// shows it built, assigned 0.00 V, and earns a star. Frame 6 takes any metal half-cell not yet
// measured onto the right-hand stand; frame 7 shows its reading, the electrons' way and what
// happens at the platinum, and takes its tag onto its rung of the E° ladder (a wrong or taken rung
// is a miss that costs a life and says why); then frame 6 again, until frame 8 shows the finished
// ladder and earns a star for at most one miss. Frame 9 holds three check questions, a star for
// all three right first time, whose end closes the activity with the results card.
//
// Every part that holds a step's state (the pieces, the tags, the miss counter, the readings)
// stands only on the frames it belongs to, so closing to frame 1 removes it and the next opening
// is fresh.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "levels/level2/lab_art.h"
#include "levels/level4/level4.h"
#include "levels/question_card.h"
#include "quiz/drag_piece.h"
#include "quiz/pieces.h"
#include "quiz/review.h"
#include "runtime/scene.h"
#include "ui/apparatus.h"
#include "ui/ui.h"

namespace rq::level4 {

namespace {

using art::Color;
using art::Item;
using art::Look;
using art::Pose;
using ui::Point;
using ui::Rect;
namespace palette = ui::palette;
namespace lab = level2::lab;

// [SECTION] Steps and names

constexpr int start_frame = 1, first_piece_frame = 2, built_frame = 5, measure_frame = 6, place_frame = 7,
              ladder_frame = 8, check_frame = 9, frames = 9;
constexpr int pieces_count = 3, metals_count = 4;

constexpr const char* narration_name = "shesound";
constexpr const char* left_stand = "shestand";     // where the electrode's pieces go
constexpr const char* right_stand = "metalstand";  // where a half-cell goes to be measured
constexpr std::array<const char*, pieces_count> piece_names{"hclbeaker", "ptelectrode", "hydrogensupply"};
constexpr std::array<const char*, metals_count> rung_names{"rung1", "rung2", "rung3", "rung4"};  // upwards
constexpr const char* hydrogen_rung = "rungh";

const content::HydrogenElectrode& says() {
    return content::hydrogen_electrode();
}
// What the screen reader says of the stands and the wire's arrows.
const content::texts::HydrogenLabels& labels() {
    return content::texts::hydrogen_labels();
}

const content::MeasuredMetal& metal(int m) {
    return says().metals[static_cast<size_t>(m)];
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string half_cell_name(int m) {
    return lower(metal(m).symbol) + "halfcell";
}
std::string tag_name(int m) {
    return lower(metal(m).symbol) + "tag";
}

std::string node(std::string_view name) {
    return hydrogen_activity().node() + "." + std::string(name);
}

// Metal m's rung, counted from the bottom of the ladder: its place among the four potentials.
int rung_of(int m) {
    int below = 0;
    for (int k = 0; k < metals_count; ++k) below += metal(k).potential < metal(m).potential;
    return below;
}

// The potential of the metal on rung `rank`, counted from the bottom.
double rung_potential(int rank) {
    for (int m = 0; m < metals_count; ++m)
        if (rung_of(m) == rank) return metal(m).potential;
    return 0;
}

// [SECTION] Where things stand

constexpr Rect caption_box{120, 84, 800, 124};
constexpr Rect bench{120, 220, 800, 424};
constexpr Rect tray{690, 236, 214, 392};
constexpr Rect control_box{696, 540, 196, 80};
constexpr Rect ladder_card{928, 84, 232, 560};
// Where a tag waits in the tray, under the instruction that says where it goes.
constexpr float tag_top = tray.y + tray.h - 100;
// The question, and room at its foot for the misconception line.
constexpr Rect question_box{120, 84, 800, 288};
constexpr Rect first_answer{160, 392, 720, 100};
constexpr float answer_pitch = 120;
constexpr Rect temperature_chip{142, 236, 118, 36};
constexpr Rect zero_chip{138, 280, 160, 36};

const apparatus::HydrogenCellLayout& cell() {
    static const apparatus::HydrogenCellLayout at = apparatus::hydrogen_cell_layout({142, 236, 500, 372});
    return at;
}

// The ladder: a scale of E° from its top tick down, a rung at each metal's potential.
constexpr float scale_top = 140, scale_bottom = 616, axis_x = 1020;
constexpr Rect rung_area{0, 0, 128, 68};
float scale_y(double volts) {
    const double top = says().ladder.ticks.front().potential, bottom = says().ladder.ticks.back().potential;
    return scale_top + static_cast<float>((top - volts) / (top - bottom)) * (scale_bottom - scale_top);
}
Point rung_at(double volts) {
    return {axis_x + 8, scale_y(volts) - rung_area.h / 2};
}

// Colours by the metal's symbol, in the order of the file; an unknown symbol reads as grey.
struct MetalLook {
    const char* symbol;
    Color metal, solution, ion;
};
const std::array<MetalLook, 4> looks{{
    {"Zn", palette::zinc, apparatus::liquid::zinc_sulphate, palette::zinc_ion},
    {"Fe", palette::iron, apparatus::liquid::iron_sulphate, palette::iron_ion},
    {"Cu", palette::copper, apparatus::liquid::copper_sulphate, palette::copper_ion},
    {"Ag", palette::silver, apparatus::liquid::silver_nitrate, palette::silver_ion},
}};
const MetalLook& look_of(int m) {
    for (const MetalLook& l : looks)
        if (metal(m).symbol == l.symbol) return l;
    static const MetalLook grey{"", palette::disabled, apparatus::liquid::dilute_acid, palette::ink_soft};
    return grey;
}

const Color hydrogen_ion = lab::hydrogen_ion;

// [SECTION] Art

// A reading on its way, written as the content writes potentials: "−0.41 V", "+0.12 V", "0.00 V".
std::string volts(double v, int decimals = 2) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(v));
    const bool zero = std::strspn(digits, "0.") == std::strlen(digits);
    return std::string(zero ? "" : v < 0 ? "\u2212" : "+") + digits + "\u00a0V";
}

using ui::add;

using ui::line_label;

using ui::faded;

// The card over the bench: the step's title and what it is for.
Look caption(std::string_view title, std::string_view text) {
    Look l = ui::card(caption_box);
    add(l, line_label({caption_box.x + 28, caption_box.y + 8, caption_box.w - 56, 40}, title, 28, 700,
                      palette::ink, art::Align::Left));
    add(l, ui::text_item({caption_box.x + 28, caption_box.y + 48, caption_box.w - 56, 70}, std::string(text),
                         24, 400, palette::ink_soft, art::Align::Left));
    return ui::decor(l);
}

Look chip(Rect r, std::string_view text, Color fill, Color ink) {
    return Look{
        {ui::rect_item(r, fill, r.h / 2), line_label({r.x + 8, r.y, r.w - 16, r.h}, text, 24, 700, ink)}};
}

const apparatus::HydrogenLayout& electrode() {
    return cell().hydrogen;
}

// The electrode's pieces as they stand in it.
Look placed_piece(int p) {
    const apparatus::HydrogenLayout& at = electrode();
    switch (p) {
        // Its concentration is said by its tray label and the built electrode's card: under the
        // beaker the stand would cut through it, and over the bench it crowds the gauge's 1 bar.
        case 0: return apparatus::hydrogen_acid(at);
        case 1: return apparatus::hydrogen_platinum(at);
        default: return apparatus::hydrogen_supply(at, std::string(says().built.pressure));
    }
}

// A piece in the tray: its drawing, its name under it.
Look tray_piece(int p) {
    Look l;
    const float cx = tray.cx();
    switch (p) {
        case 0:
            add(l, apparatus::beaker({cx - 70, tray.y + 90, 140, 150}, apparatus::liquid::hydrochloric_acid,
                                     0.8f));
            break;
        case 1: {
            // The electrode on its own: the hood around the platinum, drawn at tray size.
            apparatus::HydrogenLayout at = apparatus::hydrogen_layout({cx - 150, tray.y + 20, 300, 250});
            add(l, apparatus::hydrogen_platinum(at, false));
            break;
        }
        default: {
            apparatus::HydrogenLayout at = apparatus::hydrogen_layout({cx - 40, tray.y - 6, 300, 250});
            at.gas.back().first = cx + 60;  // the tube coiled short, not yet joined
            add(l, apparatus::hydrogen_supply(at, std::string(says().built.pressure)));
            break;
        }
    }
    // The name on up to two lines, so it keeps its size in the narrow tray.
    add(l, ui::text_item({tray.x + 8, tray.y + 250, tray.w - 16, 68},
                         std::string(says().build[static_cast<size_t>(p)].piece), 24, 700));
    add(l,
        ui::text_item({tray.x + 8, tray.y + 320, tray.w - 16, 68},
                      std::string(says().build[static_cast<size_t>(p)].label), 24, 400, palette::ink_soft));
    return l;
}

Look tray_card(std::string_view title) {
    Look l = ui::card(tray, palette::card_shade, 20);
    if (!title.empty())
        add(l, ui::text_item({tray.x + 8, tray.y + 4, tray.w - 16, 68}, std::string(title), 24, 700,
                             palette::ink_soft));
    return ui::decor(l);
}

// A half-cell: where it waits in the tray (two by two), or on the right-hand stand.
Rect tray_slot(int m) {
    return {tray.x + 14 + static_cast<float>(m % 2) * 100, tray.y + 74 + static_cast<float>(m / 2) * 158, 92,
            150};
}

Look half_cell_in_tray(int m, bool measured) {
    const Rect s = tray_slot(m);
    const MetalLook& ml = look_of(m);
    const Rect beaker{s.x + 8, s.y + 46, s.w - 16, 72};
    Look l = apparatus::half_cell(beaker, {beaker.x + beaker.w * 0.58f - 7, s.y + 4, 14, 100}, ml.metal,
                                  ml.solution);
    add(l, line_label({s.x, s.y + 118, s.w, 34}, metal(m).symbol, 24, 700));
    if (measured) {
        l = faded(l, 0.4f);
        add(l, ui::circle(s.x + s.w - 14, s.y + 14, 14, palette::correct));
        add(l, ui::icon(ui::Icon::Check, {s.x + s.w - 24, s.y + 4, 20, 20}, palette::on_dark));
    }
    return l;
}

Look half_cell_on_stand(int m) {
    const MetalLook& ml = look_of(m);
    const apparatus::HydrogenCellLayout& at = cell();
    Look l = apparatus::half_cell(at.metal_beaker, at.metal_plate, ml.metal, ml.solution);
    const Rect& b = at.metal_beaker;
    add(l, line_label({b.x + 4, b.y + b.h - 40, b.w * 0.56f, 34}, metal(m).solution, 24, 700,
                      palette::ink_soft));
    add(l, line_label({at.metal_plate.x + at.metal_plate.w + 6, at.metal_plate.y, 60, 34}, metal(m).symbol,
                      24, 700));
    return l;
}

// What stands on the bench at every step: the right-hand stand, the bridge, the leads, the meter
// (its reading a child of its own) and the conditions once the electrode is built.
Look bench_look(int f) {
    Look l = ui::card(bench);
    add(l, apparatus::hydrogen_cell_frame(cell(), volts(0)));
    const apparatus::HydrogenCellLayout& at = cell();
    add(l, line_label({at.bridge.x - 20, at.bridge.y - 36, at.bridge.w + 40, 34}, says().measure.bridge, 24,
                      400, palette::ink_soft));
    add(l, ui::text_item(
               {at.meter.x + at.meter.w + 14, at.meter.y, tray.x - at.meter.x - at.meter.w - 22, at.meter.h},
               std::string(says().measure.meter), 24, 400, palette::ink_soft, art::Align::Left));
    if (f >= built_frame) {
        add(l, apparatus::thermometer(
                   {temperature_chip.x + 4, temperature_chip.y + 2, 12, temperature_chip.h - 4}));
        add(l, line_label(
                   {temperature_chip.x + 22, temperature_chip.y, temperature_chip.w - 26, temperature_chip.h},
                   says().built.temperature, 26, 700, palette::ink, art::Align::Left));
        add(l, chip(zero_chip, says().built.zero, ui::accent_face(level), palette::on_dark));
    }
    return ui::decor(l);
}

// The electrode's pieces already in place on frame f (the step's own piece stands as a node).
Look electrode_so_far(int f) {
    Look l;
    const int placed = std::min(pieces_count, f - first_piece_frame);
    for (int p = 0; p < placed; ++p) add(l, placed_piece(p));
    // Where the step's piece goes, faint.
    if (f >= first_piece_frame && f < built_frame) add(l, faded(placed_piece(f - first_piece_frame), 0.22f));
    return ui::decor(l);
}

Look ladder_look() {
    const auto& ladder = says().ladder;
    Look l = ui::card(ladder_card);
    add(l, line_label({ladder_card.x + 12, ladder_card.y + 4, 80, 32}, ladder.axis, 26, 700,
                      ui::accent_face(level), art::Align::Left));
    add(l, ui::segment(axis_x, scale_top, axis_x, scale_bottom, palette::ink, 3));
    add(l, ui::polygon({{axis_x, scale_top - 14}, {axis_x - 7, scale_top}, {axis_x + 7, scale_top}},
                       palette::ink));
    for (const content::LadderTick& t : ladder.ticks) {
        const float y = scale_y(t.potential);
        add(l, ui::segment(axis_x - 8, y, axis_x, y, palette::ink, 2));
        add(l, line_label({ladder_card.x + 6, y - 17, axis_x - ladder_card.x - 14, 34}, t.reading, 24, 400,
                          palette::ink_soft, art::Align::Right));
    }
    // The hydrogen electrode's own rung, 0.00 V by definition.
    const auto [hx, hy] = rung_at(0);
    add(l, ui::outlined({hx, hy, rung_area.w, rung_area.h}, ui::accent_face(level), ui::accent_face(level), 2,
                        10));
    add(l,
        line_label({hx + 6, hy, rung_area.w - 12, rung_area.h}, ladder.hydrogen, 26, 700, palette::on_dark));
    return ui::decor(l);
}

// What frame f's card says, as a screen reader says it; the check questions say their own, and a
// metal's card on the placing frame is its caption's (metal_caption).
std::string instruction(int f) {
    const auto& s = says();
    auto said = [](std::string_view title, std::string_view text) {
        return std::string(title) + ": " + std::string(text);
    };
    if (f >= first_piece_frame && f < built_frame) {
        const auto& piece = s.build[static_cast<size_t>(f - first_piece_frame)];
        return said(piece.title, piece.text);
    }
    if (f == start_frame) return said(s.start.title, s.start.text);
    if (f == built_frame) return said(s.built.title, s.built.text);
    if (f == measure_frame) return said(s.measure.title, s.measure.text);
    if (f == place_frame) return std::string(s.ladder.place);
    if (f == ladder_frame) return said(s.ladder.done_title, s.ladder.done_text);
    return {};
}

Look frame_look(int f) {
    const auto& s = says();
    Look l;
    if (f == check_frame) return ladder_look();
    add(l, bench_look(f));
    if (f <= built_frame)
        add(l, electrode_so_far(f));
    else
        add(l, apparatus::hydrogen_electrode(electrode(), std::string(s.built.pressure)));
    if (f >= first_piece_frame && f < built_frame) {
        const auto& piece = s.build[static_cast<size_t>(f - first_piece_frame)];
        add(l, caption(piece.title, piece.text));
        add(l, tray_card(""));
    } else if (f == start_frame) {
        add(l, caption(s.start.title, s.start.text));
    } else if (f == built_frame) {
        add(l, caption(s.built.title, s.built.text));
    } else if (f == measure_frame) {
        add(l, caption(s.measure.title, s.measure.text));
        add(l, tray_card(s.measure.tray));
        // The empty stand waits, outlined.
        add(l, ui::decor(ui::outlined(cell().metal_beaker, palette::card.with_alpha(0.2f),
                                      ui::accent_face(level), 3, 10)));
    } else if (f == place_frame) {
        add(l, tray_card(""));
        add(l, ui::decor(Look{
                   {ui::text_item({tray.x + 10, tray.y + 16, tray.w - 20, tag_top - tray.y - 28},
                                  std::string(s.ladder.place), 24, 700, palette::ink, art::Align::Center)}}));
    } else if (f == ladder_frame) {
        add(l, caption(s.ladder.done_title, s.ladder.done_text));
    }
    if (f >= measure_frame) add(l, ladder_look());
    return l;
}

// [SECTION] Moving parts

constexpr int settle_frames = 20;  // the reading settles over 0.8 s

// voltreading: the meter's display. Frame 1 reads 0.00 V with nothing on the stand; from each
// metal's label the reading climbs, overshoots a little and settles, then rests.
ClipDefPtr volt_reading() {
    const Rect& m = cell().meter;
    ClipBuilder b("voltreading", 1 + metals_count * settle_frames);
    b.rests().transparent();
    b.look(1, 1, apparatus::voltmeter(m, volts(0)));
    for (int k = 0; k < metals_count; ++k) {
        const int from = 2 + k * settle_frames, last = from + settle_frames - 1;
        b.label(from, std::string(metal(k).symbol));
        for (int f = from; f < last; ++f) {
            const double t = static_cast<double>(f - from + 1) / settle_frames;
            b.look(f, f,
                   apparatus::voltmeter(
                       m, volts(metal(k).potential * (1 - std::exp(-5 * t) * std::cos(7 * t)))));
        }
        b.look(last, last, apparatus::voltmeter(m, std::string(metal(k).reading)));
        b.on(last, [](Clip& r) { r.stop(); });
    }
    return b.build();
}

std::vector<Point> reversed(std::vector<Point> p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// The electrons' way round the outer circuit: from the metal to the platinum, or back.
std::vector<Point> electron_way(bool to_platinum) {
    std::vector<Point> way = to_platinum ? reversed(cell().metal_lead) : cell().platinum_lead;
    const std::vector<Point> rest = to_platinum ? reversed(cell().platinum_lead) : cell().metal_lead;
    way.insert(way.end(), rest.begin(), rest.end());
    return way;
}

// electronflow: a trickle of electrons along the wire (the high-resistance meter lets little
// through) and an arrow naming their way. Frame 1 rests empty.
ClipDefPtr electron_flow() {
    ClipBuilder b("electronflow", 3);
    b.rests().transparent();
    b.label(2, "toplatinum").label(3, "tometal");
    const auto [mx, my] = apparatus::minus_terminal(cell().meter);
    const auto [px, py] = apparatus::plus_terminal(cell().meter);
    const float y = my + cell().meter.h * 0.2f + 6;
    for (int f = 2; f <= 3; ++f) {
        const bool to_platinum = f == 2;
        for (int i = 0; i < 3; ++i)
            b.child("electron",
                    lab::travelling(apparatus::electron(0, 0, 9), electron_way(to_platinum), 144, 48 * i), 0,
                    0, FrameSet(f));
        Look arrow{{line_label({mx - 6, y - 2, px - mx + 12, 34},
                               to_platinum ? labels().electrons_to_platinum : labels().electrons_to_metal, 24,
                               700, palette::sulphate)}};
        b.look(f, f, ui::decor(arrow));
    }
    return b.build();
}

Look ion_dot(Color fill) {
    const float r = 8;
    Look l{{ui::ellipse(0, 0, r, r, art::Paint::solid(fill), art::Paint::solid(palette::card), 1.5f),
            ui::segment(-4, 0, 4, 0, palette::card, 2)}};
    add(l, ui::segment(0, -4, 0, 4, palette::card, 2));
    return ui::decor(l);
}

// The gas the supply bubbles out of the hood's holes, rising to the surface, for as long as the
// electrode stands built.
ClipDefPtr supply_bubbles() {
    const apparatus::HydrogenLayout& at = electrode();
    const float surface = apparatus::liquid_top(at.beaker, 0.8f) + 6;
    ClipBuilder b("gasbubbles");
    b.transparent();
    for (int i = 0; i < 6; ++i) {
        const auto [hx, hy] = at.holes[static_cast<size_t>(i % 2)];
        const float out = i % 2 ? 10.f : -10.f;
        b.child("bubble", lab::travelling(lab::bubble(0, 0, 4 + static_cast<float>(i % 3)),
                                          {{hx + out, hy}, {hx + out * 1.6f, surface}}, 48, (i * 17) % 48));
    }
    return b.build();
}

// platinumreaction: what happens on the platinum while a metal is measured. "reduced": H⁺ ions
// come to the foil and bubbles of hydrogen form on it; "oxidised": the hydrogen on the foil goes
// into the acid as H⁺ ions.
ClipDefPtr platinum_reaction() {
    const apparatus::HydrogenLayout& at = electrode();
    const Rect& foil = at.foil;
    ClipBuilder b("platinumreaction", 3);
    b.rests().transparent();
    b.label(2, "reduced").label(3, "oxidised");
    for (int i = 0; i < 3; ++i) {
        const float y = foil.y + foil.h * (0.6f + 0.25f * static_cast<float>(i % 2));
        const Point far{at.hood.x + at.hood.w + 26 + 10 * static_cast<float>(i),
                        y + 30 + 12 * static_cast<float>(i)};
        const Point near{foil.x + foil.w, y};
        b.child("ion", lab::travelling(ion_dot(hydrogen_ion), {far, near}, 72, 24 * i), 0, 0, FrameSet(2));
        b.child("ion", lab::travelling(ion_dot(hydrogen_ion), {near, far}, 72, 24 * i), 0, 0, FrameSet(3));
        b.child("bubble",
                lab::travelling(
                    lab::bubble(0, 0, 3),
                    {{foil.x + foil.w * (0.25f + 0.25f * static_cast<float>(i)), foil.y + foil.h * 0.5f},
                     {foil.x + foil.w * (0.25f + 0.25f * static_cast<float>(i)), at.gas_level}},
                    60, 20 * i),
                0, 0, FrameSet(2));
    }
    return b.build();
}

// metalreaction: the metal's ions leave its plate (oxidised) or come to it (reduced); one frame a
// metal, in the order of the file.
ClipDefPtr metal_reaction() {
    const apparatus::HydrogenCellLayout& at = cell();
    const Rect& plate = at.metal_plate;
    ClipBuilder b("metalreaction", 1 + metals_count);
    b.rests().transparent();
    for (int m = 0; m < metals_count; ++m) {
        const int f = 2 + m;
        b.label(f, std::string(metal(m).symbol));
        const bool oxidised = metal(m).potential < 0;
        for (int i = 0; i < 3; ++i) {
            const float y = at.metal_beaker.y + 26 + 22 * static_cast<float>(i);
            const Point near{plate.x - 6, y}, far{plate.x - 56, y + 12};
            b.child("ion",
                    lab::travelling(ion_dot(look_of(m).ion),
                                    oxidised ? std::vector<Point>{near, far} : std::vector<Point>{far, near},
                                    72, 24 * i),
                    0, 0, FrameSet(f));
        }
    }
    return b.build();
}

// metalcaption: the card over the bench while a metal is measured: its reading and what it
// means. One frame a metal, frame 1 empty.
ClipDefPtr metal_caption() {
    ClipBuilder b("metalcaption", 1 + metals_count);
    b.rests().transparent();
    for (int m = 0; m < metals_count; ++m)
        b.look(2 + m, 2 + m, caption(metal(m).title, metal(m).text))
            .spoken(2 + m, std::string(metal(m).title) + ": " + std::string(metal(m).text));
    return b.build();
}

// Why a drop on the ladder missed, over the card's text until the next drop: line 1 for a rung
// that is taken, then each metal's wrong side, then each metal's wrong rung.
const std::vector<std::string_view>& reason_lines() {
    static const std::vector<std::string_view> lines = [] {
        std::vector<std::string_view> l{says().ladder.taken};
        for (int m = 0; m < metals_count; ++m) l.push_back(metal(m).wrong_side);
        for (int m = 0; m < metals_count; ++m) l.push_back(metal(m).wrong_rung);
        return l;
    }();
    return lines;
}

ClipDefPtr ladder_reasons() {
    return kit::misconception_line({caption_box.x + 20, caption_box.y + 44, caption_box.w - 40, 72},
                                   reason_lines(), true);
}

// [SECTION] The pieces

// A piece of the electrode: its tray look on frame 1, in the electrode from frame 2 on (a placed
// piece keeps its area and does nothing with presses).
ClipDefPtr electrode_piece(int p) {
    return ClipBuilder(piece_names[static_cast<size_t>(p)], 2)
        .rests()
        .look(1, 1, tray_piece(p))
        .look(2, 2, placed_piece(p))
        .spoken(std::string(says().build[static_cast<size_t>(p)].piece))
        .build();
}

// A half-cell: in the tray (1), on the right-hand stand (2), back in the tray once measured (3).
ClipDefPtr half_cell(int m) {
    return ClipBuilder(half_cell_name(m), 3)
        .rests()
        .look(1, 1, half_cell_in_tray(m, false))
        .look(2, 2, half_cell_on_stand(m))
        .look(3, 3, half_cell_in_tray(m, true))
        .spoken(std::string(metal(m).name) + ", " + std::string(metal(m).solution))
        .build();
}

// A metal's tag for the ladder, drawn at its own origin: its couple, and once on its rung (frame
// 2) the reading beside it.
ClipDefPtr tag(int m) {
    const Rect r = rung_area;
    Look waiting = ui::button(r, std::string(metal(m).couple), ui::ButtonStyle::Primary, level);
    Look placed{{ui::rect_item(r, palette::card, 10)}};
    add(placed, ui::outlined(r, palette::rung_filled, palette::correct, 3, 10));
    add(placed, line_label({r.x + 6, r.y + 1, r.w - 12, 33}, metal(m).couple, 24, 700));
    add(placed, line_label({r.x + 6, r.y + 34, r.w - 12, 33}, metal(m).reading, 24, 400, palette::ink_soft));
    return ClipBuilder(tag_name(m), 2)
        .rests()
        .hidden()
        .look(1, 1, waiting)
        .look(2, 2, placed)
        .area({r.x, r.y - 7, r.w, r.h + 14})  // touch size, and still clear of the closest rung
        .spoken(std::string(metal(m).couple))
        .build();
}

ClipDefPtr target(const std::string& name, Rect area, std::string spoken, Look look = {}) {
    return ClipBuilder(name)
        .look(ui::decor(std::move(look)))
        .area(area)
        .transparent()
        .spoken(std::move(spoken))
        .build();
}

ClipDefPtr rung(int rank) {
    Look slot{{ui::rect_item(rung_area, palette::card.with_alpha(0.6f), 10)}};
    Item edge = ui::outlined(rung_area, palette::clear, ui::accent_face(level), 2.5f, 10);
    edge.fill = art::Paint::none();
    add(slot, edge);
    add(slot, ui::segment(-8, rung_area.h / 2, 0, rung_area.h / 2, ui::accent_face(level), 3));
    return target(rung_names[static_cast<size_t>(rank)], rung_area,
                  content::fill(says().ladder.rung, {{"reading", volts(rung_potential(rank), 1)}}), slot);
}

// [SECTION] What each step does

void step_to(Clip& from, int frame) {
    at(from, node("")).go_to_and_stop(frame);
}

void narrate(Clip& from, std::string_view sound) {
    at(from, node(narration_name)).go_to_and_play(sound);
}

const std::array<std::string, 6> electrode_sounds{"she-start",    "she-acid",  "she-platinum",
                                                  "she-hydrogen", "she-built", "she-measure"};

// A piece of apparatus taken onto `stand`: in place it shows its placed look and the activity
// steps on; a miss sends it home with the plain wrong-choice sound, no life lost.
void arm_apparatus(Clip& piece, const char* stand) {
    kit::arm_drag(piece, {.target = node(stand),
                          .on_hit =
                              [](Clip& placed) {
                                  play_sound(placed, "correctsound");
                                  auto [x, y] = placed.slot_position();
                                  placed.set_position(x, y);
                                  placed.go_to_and_stop(2);
                                  at(placed, node("")).next_frame();
                              },
                          .on_miss = [](Clip& back) { play_sound(back, "wrongsound"); }});
}

void enter_piece_step(Clip& e, int p) {
    narrate(e, electrode_sounds[static_cast<size_t>(p + 1)]);
    Ref piece = below(e, piece_names[static_cast<size_t>(p)]);
    if (!piece) return;
    arm_apparatus(*piece, left_stand);
}

// The metal whose half-cell stands on the right-hand stand, or −1.
int metal_on_stand(Clip& e) {
    for (int m = 0; m < metals_count; ++m)
        if (below(e, half_cell_name(m)).frame() == 2) return m;
    return -1;
}

int tags_placed(Clip& e) {
    int n = 0;
    for (int m = 0; m < metals_count; ++m) n += below(e, tag_name(m)).frame() == 2;
    return n;
}

// A measured half-cell goes back to its place in the tray, done with.
void put_back_measured(Clip& e) {
    const int m = metal_on_stand(e);
    if (m < 0) return;
    Ref h = below(e, half_cell_name(m));
    kit::reset_piece(*h);
    h->go_to_and_stop(3);
    h->set_placed(true);
}

// The rungs take drops only while a tag waits for one, so a screen reader offers them only then.
void arm_rungs(Clip& e, bool armed) {
    std::vector<std::string> names(rung_names.begin(), rung_names.end());
    names.push_back(hydrogen_rung);
    for (const std::string& name : names) {
        Ref r = below(e, name);
        if (!r) continue;
        if (armed)
            kit::arm_target(*r);
        else
            r->set_drop_target(false);
    }
}

void enter_measure(Clip& e) {
    arm_rungs(e, false);
    put_back_measured(e);
    for (int m = 0; m < metals_count; ++m) below(e, half_cell_name(m)).show();
    if (tags_placed(e) == 0) narrate(e, "she-measure");
    below(e, "voltreading").go_to_and_stop(1);
    for (int m = 0; m < metals_count; ++m) {
        Ref h = below(e, half_cell_name(m));
        if (!h || h->current_frame() != 1) continue;
        arm_apparatus(*h, right_stand);
    }
}

// The rung a tag dropped over `p` (its bounds on screen) lies over most, by its name, or empty.
std::string rung_under(Clip& piece, const art::Rect& p) {
    Stage& stage = piece.stage();
    std::string best;
    float most = 0;
    std::vector<std::string> names(rung_names.begin(), rung_names.end());
    names.push_back(hydrogen_rung);
    for (const std::string& name : names) {
        Ref r = at(piece, node(name));
        if (!r || !r->on_screen()) continue;
        const art::Rect b = stage.bounds(*r);
        const float w = std::min(p.x + p.w, b.x + b.w) - std::max(p.x, b.x);
        const float h = std::min(p.y + p.h, b.y + b.h) - std::max(p.y, b.y);
        if (w > 0 && h > 0 && w * h > most) most = w * h, best = name;
    }
    return best;
}

// A tag dropped off its own rung: on another one it is a miss, said why; elsewhere it only goes back.
void missed_rung(Clip& tag_clip, const art::Rect& dropped, int m) {
    Clip& e = *tag_clip.parent();
    const std::string over = rung_under(tag_clip, dropped);
    if (over.empty()) {
        play_sound(tag_clip, "wrongsound");
        return;
    }
    int line = 1;  // taken
    std::string given(says().ladder.hydrogen);
    if (over != hydrogen_rung) {
        const int rank =
            static_cast<int>(std::find(rung_names.begin(), rung_names.end(), over) - rung_names.begin());
        int holder = -1;
        for (int k = 0; k < metals_count; ++k)
            if (rung_of(k) == rank) holder = k;
        if (holder < 0) return;
        const bool taken = below(e, tag_name(holder)).frame() == 2;
        const bool same_side = (metal(holder).potential < 0) == (metal(m).potential < 0);
        if (!taken) line = same_side ? 2 + metals_count + m : 2 + m;
        given = volts(metal(holder).potential);
    }
    kit::show_misconception(e, line);
    review::note_wrong(e, {.question = metal(m).title,
                           .given = given,
                           .right = metal(m).reading,
                           .explanation = reason_lines()[static_cast<size_t>(line - 1)]});
    below(e, "laddermisses").next_frame();
    at(e, paths::wrong_feedback).play();
}

void enter_place(Clip& e) {
    const int m = metal_on_stand(e);
    if (m < 0) return;
    for (int k = 0; k < metals_count; ++k)
        if (k != m) below(e, half_cell_name(k)).hide();  // the tray holds the tag now
    below(e, "metalcaption").go_to_and_stop(2 + m);
    below(e, "voltreading").go_to_and_play(metal(m).symbol);
    below(e, "electronflow").go_to_and_stop(metal(m).potential < 0 ? "toplatinum" : "tometal");
    below(e, "platinumreaction").go_to_and_stop(metal(m).potential < 0 ? "reduced" : "oxidised");
    below(e, "metalreaction").go_to_and_stop(metal(m).symbol);
    kit::show_misconception(e, 0);
    narrate(e, "she-" + lower(metal(m).symbol));
    announce(services(e), std::string(metal(m).title) + ": " + std::string(metal(m).text) + " " +
                              std::string(says().ladder.place));
    arm_rungs(e, true);
    Ref t = below(e, tag_name(m));
    if (!t) return;
    t->show();
    kit::arm_drag(*t,
                  {.target = node(rung_names[static_cast<size_t>(rung_of(m))]),
                   .snap = true,
                   .on_hit =
                       [](Clip& placed) {
                           Clip& ex = *placed.parent();
                           placed.go_to_and_stop(2);
                           kit::show_misconception(ex, 0);
                           at(placed, paths::correct_feedback).play();
                           below(ex, "ladderdelay").play();
                       },
                   .on_miss_over = [m](Clip& t, const art::Rect& dropped) { missed_rung(t, dropped, m); }});
}

void earn_star(Clip& from) {
    award_next_star(from, hydrogen_activity().star_record());
}

// [SECTION] The check questions

void close_from_check(Clip& from, bool ended) {
    const kit::Activity& a = hydrogen_activity();
    kit::close(from, a, ended ? a.end : a.back);
}

const kit::Activity& check_activity() {
    static const kit::Activity a{
        .level = hydrogen_activity().node(),
        .name = "checkqiz",
        .menu = paths::level4_stage,
        .delay = "checkdelay",
        .back = {.check = false, .to_frame_1 = false, .extra = [](Clip& c) { close_from_check(c, false); }},
        .end = {.check = false, .to_frame_1 = false, .extra = [](Clip& c) { close_from_check(c, true); }},
    };
    return a;
}

ClipDefPtr check_quiz() {
    const auto& qs = says().questions;
    const int questions = static_cast<int>(qs.size());
    const std::vector<kit::Teaching> teaching = levels::question_teaching(qs);
    ClipBuilder b = kit::question_quiz({
        .activity = check_activity(),
        .questions = questions,
        .back_control = "checkback",
        .teaching = teaching,
        .misconception_box = levels::misconception_box(question_box),
        .on_answer =
            [questions](Clip& quiz, bool correct) {
                if (!correct) {
                    below(quiz, "checkmissed").go_to_and_stop(2);
                    return;
                }
                if (quiz.current_frame() == questions && below(quiz, "checkmissed").frame() == 1)
                    earn_star(quiz);
            },
    });
    b.child("checkmissed", ClipBuilder("checkmissed", 2).rests().transparent().build());
    for (int n = 1; n <= questions; ++n) {
        const content::TwoAnswerQuestion& q = qs[static_cast<size_t>(n - 1)];
        kit::question_frame(b, n,
                            levels::question_card({.box = question_box,
                                                   .text = q.text,
                                                   .over = says().check_over,
                                                   .level = level,
                                                   .leaves_room_for_misconception = true}),
                            q.text);
        kit::answer_controls(b, n, {q.answers.begin(), q.answers.end()}, q.correct, first_answer,
                             answer_pitch, level);
    }
    return b.build();
}

// [SECTION] The activity's node

void silence(Clip& from) {
    at(from, node(narration_name)).go_to_and_stop(1);
}

ClipDefPtr build() {
    const auto& s = says();
    ClipBuilder b(hydrogen_activity().name, frames);
    for (int f = 1; f <= frames; ++f) b.look(f, f, frame_look(f)).spoken(f, instruction(f));

    const apparatus::HydrogenLayout& he = electrode();
    const Rect left_area{he.cylinder.x, he.hood.y, he.beaker.x + he.beaker.w - he.cylinder.x,
                         he.beaker.y + he.beaker.h - he.hood.y};
    b.child(left_stand, target(left_stand, left_area, std::string(labels().left_stand)), 0, 0,
            FrameSet(first_piece_frame, built_frame - 1));
    const Rect& mb = cell().metal_beaker;
    b.child(
        right_stand,
        target(right_stand, {mb.x - 10, cell().metal_plate.y, mb.w + 20, mb.y + mb.h - cell().metal_plate.y},
               std::string(s.measure.stand)),
        0, 0, FrameSet(measure_frame));
    // Bottom to top: the gas, the pieces, the moving parts over them, the tags over the ladder.
    b.child("gasbubbles", supply_bubbles(), 0, 0, FrameSet(built_frame, ladder_frame));
    for (int p = 0; p < pieces_count; ++p)
        b.child(piece_names[static_cast<size_t>(p)], electrode_piece(p), 0, 0,
                FrameSet(first_piece_frame + p, built_frame - 1));
    for (int m = 0; m < metals_count; ++m)
        b.child(half_cell_name(m), half_cell(m), 0, 0, FrameSet(measure_frame, place_frame));
    b.child("voltreading", volt_reading(), 0, 0, FrameSet(measure_frame, ladder_frame));
    b.child("platinumreaction", platinum_reaction(), 0, 0, FrameSet(place_frame));
    b.child("metalreaction", metal_reaction(), 0, 0, FrameSet(place_frame));
    b.child("electronflow", electron_flow(), 0, 0, FrameSet(place_frame));
    b.child("metalcaption", metal_caption(), 0, 0, FrameSet(place_frame));
    b.child(kit::misconception_name, ladder_reasons(), 0, 0, FrameSet(place_frame));
    for (int rank = 0; rank < metals_count; ++rank) {
        const auto [x, y] = rung_at(rung_potential(rank));
        b.child(rung_names[static_cast<size_t>(rank)], rung(rank), x, y,
                FrameSet(measure_frame, check_frame));
    }
    {
        const auto [x, y] = rung_at(0);
        b.child(hydrogen_rung, target(hydrogen_rung, rung_area, std::string(labels().hydrogen_rung)), x, y,
                FrameSet(measure_frame, check_frame));
    }
    for (int m = 0; m < metals_count; ++m)
        b.child(tag_name(m), tag(m), tray.cx() - rung_area.w / 2, tag_top,
                FrameSet(measure_frame, check_frame));
    b.child("laddermisses", ClipBuilder("laddermisses", 2 + metals_count * 3).rests().transparent().build(),
            0, 0, FrameSet(measure_frame, ladder_frame));
    // The ladder's advance: a placed tag shows a moment, then the next half-cell or the whole ladder.
    b.child("ladderdelay",
            advance_delay("ladderdelay", 24,
                          [](Clip& d) {
                              Clip& e = *d.parent();
                              step_to(e, tags_placed(e) == metals_count ? ladder_frame : measure_frame);
                          }),
            0, 0, FrameSet(place_frame));
    b.child("checkqiz", check_quiz(), 0, 0, FrameSet(check_frame));
    b.child("startbutton",
            ui::button_clip("startbutton", control_box, std::string(s.start.button), ui::ButtonStyle::Primary,
                            level),
            0, 0, FrameSet(start_frame));
    b.child("nextbutton",
            ui::button_clip("nextbutton", control_box, std::string(s.built.button), ui::ButtonStyle::Primary,
                            level),
            0, 0, FrameSet(built_frame));
    b.child("ladderbutton",
            ui::button_clip("ladderbutton", control_box, std::string(s.ladder.button),
                            ui::ButtonStyle::Primary, level),
            0, 0, FrameSet(ladder_frame));
    b.child("backbuttonl4h", ui::back_button_clip("backbuttonl4h"), ui::layout::back.x, ui::layout::back.y,
            FrameSet(start_frame, ladder_frame));
    std::vector<std::string> sounds(electrode_sounds.begin(), electrode_sounds.end());
    for (int m = 0; m < metals_count; ++m) sounds.push_back("she-" + lower(metal(m).symbol));
    sounds.push_back("she-ladder");
    sounds.push_back("she-check");
    b.child(narration_name, narration_clip(narration_name, sounds, 4));
    // The opening says the start; the placing frame says its metal's reading as it comes.
    kit::say_steps(b, first_piece_frame, measure_frame);
    kit::say_steps(b, ladder_frame, ladder_frame);

    auto next = [](Clip& c) { c.parent()->next_frame(); };
    b.on(start_frame, [next](Clip& e) {
        e.stop();
        below(e, "backbuttonl4h").arm_tap([](Clip& c) {
            kit::close(c, hydrogen_activity(), hydrogen_activity().back);
        });
        below(e, "startbutton").arm_tap(next);
    });
    for (int p = 0; p < pieces_count; ++p)
        b.on(first_piece_frame + p, [p](Clip& e) { enter_piece_step(e, p); });
    b.on(built_frame, [next](Clip& e) {
        narrate(e, "she-built");
        at(e, paths::correct_feedback).play();
        earn_star(e);
        below(e, "nextbutton").arm_tap(next);
    });
    b.on(measure_frame, enter_measure);
    b.on(place_frame, enter_place);
    b.on(ladder_frame, [next](Clip& e) {
        arm_rungs(e, false);
        below(e, "voltreading").go_to_and_stop(1);
        narrate(e, "she-ladder");
        if (below(e, "laddermisses").frame() <= 2) earn_star(e);  // at most one miss
        below(e, "ladderbutton").arm_tap(next);
    });
    b.on(check_frame, [](Clip& e) { narrate(e, "she-check"); });
    return b.build();
}

}  // namespace

const kit::Activity& hydrogen_activity() {
    static const kit::Activity a{
        .level = paths::level4,
        .name = "elcl4hydrogenqiz",
        .menu = paths::level4_stage,
        .card = "elcl4Standardhydrogenelectrode",
        .star = "elcl4hydrogenstar",
        .open = {.banner = "level4h",
                 .to_frame_1 = true,
                 .click = true,
                 .extra = [](Clip& c) { narrate(c, "she-start"); }},
        .back = {.click = true, .banner = "level4", .extra = silence},
        .end = {.click = true, .banner = "level4", .shows_results = true, .extra = silence},
    };
    return a;
}

ClipDefPtr hydrogen_electrode_node() {
    return build();
}

}  // namespace rq::level4
