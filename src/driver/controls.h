// The armed controls on screen and what a tap at each one's centre reaches: the check that
// nothing covers a control it does not capture.
#pragma once

#include <string>
#include <vector>

#include "game/coords.h"
#include "runtime/stage.h"

namespace rq {

struct ControlReach {
    std::string path;
    std::string spoken;           // its name for screen readers on its frame (ClipDef::spoken_name)
    art::Rect area;               // its hit area on screen, in design units
    std::string covered_by;       // empty when a tap at its centre reaches it
    bool cover_captures = false;  // the cover takes the pointer itself: a card with its own controls,
                                  // or a node that stands over the screen on purpose (modal)
};

// Every armed, on-screen control (tap, press or release), in drawing order.
std::vector<ControlReach> reach_of_controls(Stage& stage);

// The controls covered by a node that does not capture the pointer (D17), as
// "PATH covered by COVER; ..."; empty when there are none.
std::string covered_without_capture(const std::vector<ControlReach>& controls);

// "PATH bounds=X,Y,W,H reached" or "... covered by PATH".
std::string describe(const ControlReach& c);

// The texts node `c` draws now, its own and its on-screen descendants', in reading order (lines
// from the top, each from the left), joined by " | "; empty when it is off screen.
std::string shown_text(Stage& stage, Clip& c);

// The driver's `print` line of node `c` found at `path`: "PATH frame=N label=L playing=0|1
// visible=0|1 onscreen=0|1 x=X y=Y bounds=X,Y,W,H [focused=1] [held=1] text="T"".
std::string node_line(Stage& stage, Clip& c, const std::string& path);

}  // namespace rq
