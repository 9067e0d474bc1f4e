// Level 3 Daniell cell experiment Daniellcellqiz: a start screen (frame 1), a step for each piece
// of apparatus dragged onto the bench (frames 2 to 8), the narrated working cell (frame 9) and the
// result clip abstractd in three stages of a star each (frame 10), which ends in a way into the
// time-mode quiz. Nothing here costs a life or counts an answer, apart from the result's one
// correct feedback. Its art is daniell_art.cpp's.
#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "game/assets.h"
#include "game/nav.h"
#include "levels/level3/daniell_art.h"
#include "levels/level3/level3.h"
#include "quiz/drag_piece.h"
#include "quiz/pieces.h"
#include "quiz/review.h"
#include "runtime/scene.h"
#include "runtime/units.h"
#include "ui/ui.h"

namespace rq::level3 {

namespace {

using art::Look;
using namespace daniell;

// [SECTION] The pieces, in the order of their steps

// How a piece moves once it stands in its place.
enum class Motion {
    none,
    stirs,  // the bridge: its ions stir in the gel
    reads,  // the voltmeter: its reading climbs to the cell's voltage
};

struct Piece {
    const char* name;  // its node, below the experiment
    Look (*in_tray)();
    Look (*in_cell)(float settled);
    Motion motion;
};

constexpr std::array<Piece, 7> pieces{{
    {"znso4", znso4_in_tray, znso4_in_cell, Motion::none},
    {"zinc", zinc_in_tray, zinc_in_cell, Motion::none},
    {"cuso4", cuso4_in_tray, cuso4_in_cell, Motion::none},
    {"copper", copper_in_tray, copper_in_cell, Motion::none},
    {"bridge", bridge_in_tray, bridge_in_cell, Motion::stirs},
    {"wire22", wire_in_tray, wire_in_cell, Motion::none},
    {"voltmeter", voltmeter_in_tray, voltmeter_in_cell, Motion::reads},
}};

const content::texts::DaniellCell& texts() {
    return content::texts::daniell_cell();
}
// Each piece's name, what it is and what its step asks come from the texts, in step order.
static_assert(std::tuple_size_v<decltype(content::texts::DaniellCell::pieces)> == pieces.size());

// The experiment's frames: the start, a step per piece, the working cell, the result.
constexpr int first_step = 2;
constexpr int last_step = first_step + static_cast<int>(pieces.size()) - 1;
constexpr int working_frame = last_step + 1;     // the whole cell, narrated
constexpr int result_frame = working_frame + 1;  // abstractd stands here only
constexpr int frames = result_frame;
constexpr int step_frame(size_t index) {
    return first_step + static_cast<int>(index);
}
constexpr const char* narration_name = "Danialsound";
constexpr const char* bench_name = "boxdragdanial";  // where every piece is dropped

// A node of the experiment, from the root.
std::string node(const char* name) {
    return daniell_activity().node() + "." + name;
}

size_t piece_index(std::string_view name) {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].name == name) return i;
    assert(!"no such piece of the Daniell cell");
    return 0;
}

// A piece with its tray look on frame 1 and its look in the cell from frame 2 on. A placed piece
// keeps its area: it takes the presses on it and does nothing with them. It rests until its step
// is done; one that moves plays on from there.
constexpr int stir_frames = 136;      // the bridge's loop, 5.7 s at 24 Hz
constexpr int stir_starts_ions = 84;  // its ions set going 3.5 s after it is placed
constexpr int reading_frames = 24;    // the reading climbs for a second and stays

ClipDefPtr piece_node(size_t index) {
    const Piece& p = pieces[index];
    const auto& says = texts().pieces[index];
    const int count = p.motion == Motion::stirs   ? stir_frames
                      : p.motion == Motion::reads ? reading_frames
                                                  : 2;
    ClipBuilder b(p.name, count);
    b.rests().look(1, 1, in_tray(p.in_tray(), std::string(says.title), std::string(says.formula)));
    b.spoken(std::string(says.title));
    switch (p.motion) {
        case Motion::none: b.look(2, count, p.in_cell(1)); break;
        case Motion::stirs:
            b.look(2, count, p.in_cell(1));
            b.child("bridg2", bridge_ions());
            b.on(stir_starts_ions, [](Clip& c) { below(c, "bridg2").play(); });
            b.on(count, [](Clip& c) { c.go_to_and_play(2); });
            break;
        case Motion::reads:
            for (int f = 2; f <= count; ++f)
                b.look(f, f, p.in_cell(static_cast<float>(f - 1) / static_cast<float>(count - 1)));
            b.on(count, [](Clip& c) { c.stop(); });
            break;
    }
    return b.build();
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

// [SECTION] Narration

constexpr int narrations = working_frame;  // the start, each step and the working cell
constexpr int narration_tail = 6;          // ticks after each line before the clip comes to rest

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

constexpr int continue_frame = 11, second_rest = 18, last_frame = 19;
constexpr int stage_fade = 6;  // frames over which a stage comes in

// A stage as a screen reader says it.
std::string stage_words(size_t s) {
    const auto& st = texts().stages[s];
    return content::fill(texts().said_stage, {{"title", std::string(st.title)},
                                              {"equation", std::string(st.equation)},
                                              {"caption", std::string(st.caption)}});
}

ClipDefPtr result_clip() {
    ClipBuilder b("abstractd", last_frame);
    const auto stage_from = std::array<int, 3>{1, continue_frame + 1, last_frame};
    for (int f = 1; f <= last_frame; ++f) {
        Look l = ui::decor(ui::card(panel));
        for (size_t s = 0; s < stage_from.size(); ++s) {
            const int from = stage_from[s];
            const auto& stage = texts().stages[s];
            // The last stage comes in whole: the clip stops on the frame that shows it.
            const float fade = from == last_frame ? 1 : static_cast<float>(f - from + 1) / stage_fade;
            if (f >= from)
                l = ui::join(std::move(l), result_stage(static_cast<int>(s), std::string(stage.title),
                                                        std::string(stage.equation),
                                                        std::string(stage.caption), std::min(1.f, fade)));
        }
        b.look(f, f, l);
        std::string said;
        for (int st = 0; st < 3; ++st)
            if (f >= stage_from[static_cast<size_t>(st)]) said += (said.empty() ? "" : " ") + stage_words(st);
        b.spoken(f, said);
    }
    b.child("continuebutton",
            ui::button_clip("continuebutton", panel_button, std::string(texts().continue_button),
                            ui::ButtonStyle::Primary, level),
            0, 0, FrameSet(continue_frame, second_rest));
    b.child("timemodebutton",
            ui::button_clip("timemodebutton", panel_button, std::string(texts().time_mode_button),
                            ui::ButtonStyle::Primary, level),
            0, 0, FrameSet(last_frame));
    const std::string record = daniell_activity().star_record();
    b.on(1, [record](Clip& r) {
        at(r, paths::correct_feedback).play();
        award_star(r, record, 1);
        announce(services(r), stage_words(0));
    });
    b.on(continue_frame, [](Clip& r) {
        r.stop();
        below(r, "continuebutton").arm_tap([](Clip& c) { Ref(c.parent()).play(); });
    });
    b.on(continue_frame + 1, [record](Clip& r) {
        award_star(r, record, 2);
        announce(services(r), stage_words(1));
    });
    b.on(second_rest, [](Clip& r) { r.stop(); });
    b.on(last_frame, [record](Clip& r) {
        below(r, "timemodebutton").arm_tap(open_time_mode_from_daniell);
        award_star(r, record, 3);
        announce(services(r), stage_words(2));
        r.stop();
    });
    return b.build();
}

// [SECTION] The experiment's own frames

// The whole cell, as it stands when built.
Look all_placed() {
    Look l;
    for (const Piece& p : pieces) l = ui::join(std::move(l), p.in_cell(1));
    return ui::decor(l);
}

// A card of the start's or the working cell's texts.
template <class Card>
Look card_of(Rect box, const Card& says) {
    return text_card(box, std::string(says.over), std::string(says.title), std::string(says.body));
}

Look frame_look(int f) {
    Look l = bench_card();
    if (f == 1) {
        l = ui::join(std::move(l), all_placed());
        l = ui::join(std::move(l), card_of(intro_card, texts().start));
    } else if (f <= last_step) {
        const size_t index = static_cast<size_t>(f - first_step);
        const auto& says = texts().pieces[index];
        const std::string over = content::fill(
            texts().step_over, {{"n", std::to_string(index + 1)}, {"count", std::to_string(pieces.size())}});
        l = ui::join(std::move(l),
                     text_card(step_card, over, std::string(says.title), std::string(says.hint)));
    } else {
        l = ui::join(std::move(l), legend());
        if (f == working_frame) l = ui::join(std::move(l), card_of(intro_card, texts().working));
    }
    return l;
}

// What a screen reader says of a frame's card: none on the result's frame, which says its own.
std::string card_words(int f) {
    auto said = [](std::string_view over, std::string_view title, std::string_view body) {
        return content::fill(
            texts().said_card,
            {{"over", std::string(over)}, {"title", std::string(title)}, {"body", std::string(body)}});
    };
    if (f == 1) return said(texts().start.over, texts().start.title, texts().start.body);
    if (f <= last_step) {
        const size_t index = static_cast<size_t>(f - first_step);
        const auto& says = texts().pieces[index];
        return said(content::fill(texts().step_over, {{"n", std::to_string(index + 1)},
                                                      {"count", std::to_string(pieces.size())}}),
                    says.title, says.hint);
    }
    if (f == working_frame) return said(texts().working.over, texts().working.title, texts().working.body);
    return "";
}

void step(Clip& from) {
    at(from, daniell_activity().node()).next_frame();
}

void dropped_right(Clip& piece, const Piece& p) {
    play_sound(piece, "correctsound");
    // The piece goes to its place in the cell: its slot, showing its placed look.
    auto [x, y] = piece.slot_position();
    piece.set_position(x, y);
    piece.go_to_and_stop(2);
    step(piece);
    if (p.motion != Motion::none) piece.play();
}

// A piece dropped off the bench: why it belongs where it goes, in the step's card until the step
// is done, and the miss in the play's review.
void missed(Clip& piece, size_t index) {
    play_sound(piece, "wrongsound");
    Ref experiment = at(piece, daniell_activity().node());
    if (!experiment) return;
    kit::show_misconception(*experiment, static_cast<int>(index) + 1);
    const auto& says = texts().pieces[index];
    const std::string question = content::fill(texts().review.question, {{"piece", std::string(says.title)}});
    review::note_wrong(*experiment, {.question = question,
                                     .given = texts().review.off_the_bench,
                                     .right = says.place,
                                     .explanation = says.why});
}

void enter_piece_step(Clip& experiment, size_t index) {
    narrate(experiment, step_frame(index));
    kit::show_misconception(experiment, 0);
    if (Ref p = below(experiment, pieces[index].name))
        kit::arm_drag(*p, {.target = node(bench_name),
                           .on_hit = [index](Clip& piece) { dropped_right(piece, pieces[index]); },
                           .on_miss = [index](Clip& piece) { missed(piece, index); }});
}

// Each step's reason for a miss, over its card; drawn under the pieces, so a dragged one stays on top.
ClipDefPtr reasons() {
    std::vector<std::string_view> whys;
    for (const auto& says : texts().pieces) whys.push_back(says.why);
    return kit::misconception_line(reason_band, whys, true);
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
    for (int f = 1; f <= frames; ++f) {
        b.look(f, f, frame_look(f));
        if (std::string said = card_words(f); !said.empty()) b.spoken(f, said);
    }
    const FrameSet working(working_frame, frames);
    b.child(bench_name,
            ClipBuilder(bench_name).area(bench).transparent().spoken(std::string(texts().bench)).build(), 0,
            0, FrameSet(first_step, last_step));
    b.child(kit::misconception_name, reasons(), 0, 0, FrameSet(first_step, last_step));
    // A piece comes into being with its step and stays in the cell after it.
    auto add_piece = [&b](std::string_view name) {
        const size_t index = piece_index(name);
        b.child(pieces[index].name, piece_node(index), 0, 0, FrameSet(step_frame(index), frames));
    };
    // Bottom to top: the solutions, the ions in them, the plates, the bridge, the wire, its
    // electrons and the voltmeter over them.
    add_piece("znso4");
    add_piece("cuso4");
    b.child("ZnSo4", starter("ZnSo4", 15, "znso42", zinc_side_ions()), 0, 0, working);
    b.child("CuSo4", starter("CuSo4", 15, "cuso42", copper_side_ions()), 0, 0, working);
    for (const char* name : {"zinc", "copper", "bridge", "wire22"}) add_piece(name);
    b.child("wire", starter("wire", 24, "wire2", electrons_on_wire()), 0, 0, working);
    add_piece("voltmeter");
    // Where the step's piece goes, faint over the pieces already placed.
    for (size_t index = 0; index < pieces.size(); ++index)
        b.child("outline", ClipBuilder("outline").look(ghost(pieces[index].in_cell(0))).transparent().build(),
                0, 0, FrameSet(step_frame(index)));
    b.child("expermentdenial",
            ui::button_clip("expermentdenial", panel_button, std::string(texts().start.button),
                            ui::ButtonStyle::Primary, level),
            0, 0, FrameSet(1));
    b.child("nextbutton",
            ui::button_clip("nextbutton", panel_button, std::string(texts().working.button),
                            ui::ButtonStyle::Primary, level),
            0, 0, FrameSet(working_frame));
    b.child("abstractd", result_clip(), 0, 0, FrameSet(result_frame));
    b.child("backbuttondaill", ui::back_button_clip("backbuttondaill"), ui::layout::back.x,
            ui::layout::back.y);
    b.child(narration_name, narration());
    kit::say_steps(b, 2, working_frame);  // the opening says step 1

    b.on(1, [](Clip& e) {
        e.stop();
        below(e, "backbuttondaill").arm_tap([](Clip& c) {
            kit::close(c, daniell_activity(), daniell_activity().back);
        });
        below(e, "expermentdenial").arm_tap(step);
    });
    for (size_t index = 0; index < pieces.size(); ++index)
        b.on(step_frame(index), [index](Clip& e) { enter_piece_step(e, index); });
    b.on(working_frame, [](Clip& e) {
        narrate(e, working_frame);
        below(e, "nextbutton").arm_tap(step);
    });
    return b.build();
}

}  // namespace rq::level3
