// The monkey: a seeded random stream of the driver's own commands (taps, presses, drags and
// releases, mostly on the armed controls on screen; device, network and ads events; ticks), with
// the invariants checked after every line, a route back to a menu every few thousand events, and,
// when something fails, the stream cut down to a short script that fails the same way.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "driver/invariants.h"
#include "driver/script_driver.h"

namespace rq {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    long ticks = 0;  // of the frame clock, over the whole run
    // A reached control at one of these paths, or under one, means the player is on a menu; the
    // game's main menu, levels menu and the five stage menus by default.
    std::vector<std::string> menus;
    int route_every = 2000;           // events between two checks that a menu can still be reached
    int reduce_seconds = 120;         // time the cutting-down of a failing stream may take
    long memory_min_ticks = 1000000;  // runs this long also check that the resident set stays flat
};

// The default of MonkeyOptions::menus.
std::vector<std::string> game_menus();

// Runs the stream on `driver` from where it stands (the lines it ran before are the set-up a
// reproduction starts from, on a fresh memory store). Writes one summary line to `out`, or on a
// failure that line and the cut-down script, ready for tests/scripts. Returns the failure in
// words, empty when every invariant held.
std::string run_monkey(ScriptDriver& driver, const MonkeyOptions& options, std::ostream& out);

}  // namespace rq
