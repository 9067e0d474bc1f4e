// What the page offers screen readers over the canvas, in reading order: the screen's title as a
// heading, what its frames show as text (a question, a step's instruction), then one invisible
// button per control a player can act on, named as the control is spoken and standing over it,
// among the short statuses (lives, counts, stars) where they stand. Activating a button taps the
// control's centre through the game (activate below).
#pragma once

#include <string>
#include <vector>

#include "ads/house_ads.h"
#include "game/services.h"
#include "runtime/stage.h"

namespace rq::web {

struct ReaderItem {
    enum class Kind { Heading, Text, Button };
    Kind kind = Kind::Button;
    std::string key;       // the node's path: the page keeps one element per key while it stays
    std::string name;      // what it says
    art::Rect area;        // on screen, in design units
    bool focused = false;  // keyboard play's ring is on it
    bool held = false;     // a piece held up, waiting for its place
    bool waiting = false;  // a place while no piece is held: nothing to put there yet
};

// The items for the screen as it is. The buttons are what keyboard play lets the focus visit
// (game/keyboard.h), every piece and every place on screen included: a piece's button holds it as
// tap to place does, whatever the options, and a place's puts the held piece there. What a card
// drawn over it hides (the options card over the menu) is left out. While a house-ads card is up
// it takes every tap: its one button stands for it.
std::vector<ReaderItem> reader_items(Stage& stage, const HouseAdsView& ads);

// As the page reads them: one a line, "KIND<tab>KEY<tab>NAME<tab>X<tab>Y<tab>W<tab>H<tab>FLAGS",
// KIND h (heading), t (text) or b (button), FLAGS some of f (focused), p (held) and w (waiting).
std::string reader_lines(const std::vector<ReaderItem>& items);

// A screen reader's activation of the button over (x, y): a press and a release there, through
// `tap`, with the tap holding a piece it lands on.
template <typename Tap>
void activate(Services& services, Tap&& tap) {
    services.reader_tapping = true;
    tap();
    services.reader_tapping = false;
}

}  // namespace rq::web
