// The countdown of a timed quiz, written once for every quiz against the clock.
//
// It counts the time used, one frame a tick: frame 1 is its rest with the whole time ahead, and
// entering frame ticks + 1 is the time-out. A correct answer winds it back. It is drawn as a bar
// that drains with the seconds left beside it, amber from 30 s and red from 10 s.
//
// When it runs out a time-up notice can tell the player why the quiz closed: a strip that shows
// for a few seconds on the menu the quiz returns to, over no control.
#pragma once

#include <string>

#include "runtime/scene.h"

namespace rq::kit {

inline constexpr int amber_seconds = 30;  // the bar turns amber with this many seconds left
inline constexpr int red_seconds = 10;    // and red with this many

// The countdown clip: rests at frame 1; playing, it acts on entering frame ticks + 1: it puts
// itself to rest and then runs `time_out`. At 0 ticks it is a strip that says there is no time
// limit and never runs out.
ClipDefPtr countdown(std::string kind, int ticks, Action time_out);

// The countdown `kind` below `quiz`, from frame 1 and playing: the whole time ahead. The
// relaxed-timer option (A11y::timer_scale) sets its length first: `ticks` times 1, 2 or 4, or the
// strip of no time limit at 0; a child of another length is built anew at this one.
void start_countdown(Clip& quiz, const std::string& kind, int ticks, const Action& time_out);
// To frame 1, stopped.
void rest_countdown(Clip& countdown);
// How many times `ticks` the running countdown is long: the scale it was started at, 0 for none.
int countdown_scale(const Clip& countdown, int ticks);
// Give back `ticks` of the time used (never below none used), playing on from there.
void wind_back(Clip& countdown, int ticks);

// Whole seconds left, rounded up, on `frame` of a countdown of `ticks`.
int seconds_left(int ticks, int frame);

// The time-up notice, named so on a stage menu: hidden at rest; `show_time_up` shows it for a
// few seconds.
inline constexpr const char* time_up_name = "timeupnotice";
ClipDefPtr time_up_notice();
void show_time_up(Clip& notice);

}  // namespace rq::kit
