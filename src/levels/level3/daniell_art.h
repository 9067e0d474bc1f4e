// The Daniell cell experiment's art: where things stand, each piece of apparatus in the tray and
// in the cell, the ions and electrons on the move, and the cards beside the bench. Nothing here
// knows the experiment's steps; daniell_cell.cpp puts the art on its frames.
#pragma once

#include <string>

#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::level3::daniell {

using art::Look;
using ui::Rect;

// [SECTION] Where things stand, in design px

// The bench (the one drop target) on the left; the step's card and the piece to drag on the right.
inline constexpr Rect bench{130, 100, 570, 540};
inline constexpr Rect panel{720, 100, 440, 540};
inline constexpr Rect intro_card{720, 100, 440, 430};  // the start's and the working cell's texts
inline constexpr Rect step_card{720, 100, 440, 222};
// A miss's reason covers the step card below its heading: the piece's name stays in the tray.
inline constexpr Rect reason_band{step_card.x + 14, step_card.y + 54, step_card.w - 28, step_card.h - 64};
inline constexpr Rect tray{765, 342, 350, 268};
inline constexpr Rect panel_button{765, 552, 350, 80};

inline constexpr float cell_volts = 1.10f;  // +0.34 V − (−0.76 V)
std::string volts(float v);                 // "1.10 V"

// [SECTION] The pieces

// Each piece's drawing in the tray, and its look in its place in the cell. `settled` is how far
// the piece's own motion has come, 0 as it arrives to 1 (only the voltmeter shows it: its reading
// climbs to the cell's voltage).
Look znso4_in_tray();
Look zinc_in_tray();
Look cuso4_in_tray();
Look copper_in_tray();
Look bridge_in_tray();
Look wire_in_tray();
Look voltmeter_in_tray();
Look znso4_in_cell(float settled);
Look zinc_in_cell(float settled);
Look cuso4_in_cell(float settled);
Look copper_in_cell(float settled);
Look bridge_in_cell(float settled);
Look wire_in_cell(float settled);
Look voltmeter_in_cell(float settled);

// The tray around a piece's drawing, with the piece's name and what it is under it.
Look in_tray(const Look& drawing, const std::string& title, const std::string& formula);
// Where the step's piece goes: its look in the cell, faint.
Look ghost(const Look& in_cell);

// [SECTION] The cards and the bench

Look bench_card();
// A card of texts beside the bench: a small heading in the level's colour over a title and a body.
Look text_card(Rect card, const std::string& over, const std::string& title, const std::string& body);
// The ions and the electron named under the working cell.
Look legend();
// Stage `index` (0 to 2) of the result card, at `alpha`: its star, title, equation and caption.
Look result_stage(int index, const std::string& title, const std::string& equation,
                  const std::string& caption, float alpha);

// [SECTION] Animated parts: each rests at frame 1 with nothing to show and, once played, loops

ClipDefPtr zinc_side_ions();     // znso42: zinc ions leave the zinc, nitrate ions leave the bridge
ClipDefPtr copper_side_ions();   // cuso42: copper ions come to the copper, potassium ions leave the bridge
ClipDefPtr electrons_on_wire();  // wire2: electrons from the zinc to the copper
ClipDefPtr bridge_ions();        // bridg2: potassium and nitrate ions stirring in the gel

}  // namespace rq::level3::daniell
