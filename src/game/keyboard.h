// Keyboard play: Tab and Shift+Tab move a focus ring through what the player can act on, in
// reading order; Enter (or Space) acts on it as a tap would.
//
// What takes the focus: every armed control on screen that a tap at its centre reaches, pieces
// included. While a piece is held (tap to place), the drop targets on screen take it too, so
// Enter can put the piece on one; Enter on the held piece puts it back.
#pragma once

#include <vector>

#include "runtime/stage.h"

namespace rq::keyboard {

// What takes the focus now, in reading order: top to bottom by rows, left to right in a row, and
// down each column of a node that reads by columns (ClipDef::columns). With `every_place`, the
// drop targets on screen too while no piece is held (a screen reader lists them always).
std::vector<Clip*> focusables(Stage& stage, bool every_place = false);

struct Spot {
    Clip* node;
    art::Rect area;  // on screen, in design units
};
// Sorts into reading order, as focusables does.
void reading_order(std::vector<Spot>& spots);

// Where a node that takes the focus stands, in design units: its hit area on screen, else its
// bounds. Enter presses at its centre.
art::Rect area(Stage& stage, Clip& node);

// The focus to the next one (or the one before), wrapping; from nothing, to the first (or last).
void tab(Stage& stage, bool backward = false);

// Enter on the focused node: a press and release at its centre, through normal hit testing. Does
// nothing when the focus is on nothing or on what no longer takes it.
void enter(Stage& stage);

// The focused node when it still takes the focus, else null (the ring is not drawn).
Clip* focused(Stage& stage);

// The ring's rectangle in design units around the focused node; empty when there is none.
art::Rect ring(Stage& stage);

// What the player sees of a node on screen, in design units: its looks, else its area.
art::Rect drawn_area(Stage& stage, Clip& node);
// Around the piece held by tap to place; empty when none is.
art::Rect held_area(Stage& stage);

}  // namespace rq::keyboard
