// What the page offers screen readers over the canvas: one invisible button per control a player
// can act on, named as the control is spoken, standing over it. Activating one taps the
// control's centre through the game.
#pragma once

#include <string>
#include <vector>

#include "ads/house_ads.h"
#include "game/a11y.h"
#include "runtime/stage.h"

namespace rq::web {

struct ReaderButton {
    std::string key;   // the node's path: the page keeps one button per key while it stays
    std::string name;  // its spoken name
    art::Rect area;    // on screen, in design units
};

// The buttons for the screen as it is: what keyboard play lets the focus visit (game/keyboard.h),
// in its reading order, save the pieces when no tap can hold them (neither tap to place nor
// keyboard play is on), for then a tap on one is a drop that misses. While a house-ads card is up
// it takes every tap: its one button stands for it.
std::vector<ReaderButton> reader_buttons(Stage& stage, const A11y& options, const HouseAdsView& ads);

// As the page reads them: one a line, "KEY<tab>NAME<tab>X<tab>Y<tab>W<tab>H".
std::string reader_lines(const std::vector<ReaderButton>& buttons);

}  // namespace rq::web
