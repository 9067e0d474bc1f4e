// Resting when nothing needs to move, the same in every front end.
//
// Ambient animation (the main menu's orbiting electrons, bubbles rising while the Volta cell
// works) is decoration that loops by itself: a clip with no frame action, no sound and no child
// that comes or goes, with no playing timeline above it (ClipDef::ambient, Stage::ambient_now).
// It slows to a few frames a second after `slow_after` ticks without input and stands still after
// `still_after`, picking up where it was at the next input; with calmer motion it stands still
// from the start, an intro's decoration too. Everything else keeps the game's time: feedback,
// delays, countdowns, intros and the bubble chain are never slowed.
//
// quiet_ticks tells a front end how long it may sleep: the coming ticks in which nothing is seen
// or heard to change. It runs them when it wakes, before any input, as they would have run.
#pragma once

#include <cstdint>

#include "runtime/units.h"

namespace rq {

class Stage;

namespace rest {

inline constexpr int slow_after = 10 * ticks_per_second;   // 10 s without input
inline constexpr int still_after = 30 * ticks_per_second;  // 30 s without input
inline constexpr int slow_every = 6;                       // while slowed, a frame every 0.25 s

// Whether ambient animation moves on at the tick that comes `idle` ticks after the last input (the
// first tick after an input has idle 1).
constexpr bool ambient_moves(std::uint64_t idle, bool calm) {
    if (calm || idle > still_after) return false;
    return idle <= slow_after || idle % slow_every == 0;
}

// Ticks from now until ambient animation has moved `moves` times, `idle` ticks after the last
// input now; 0 when it will not within `limit` ticks.
int ticks_until_moves(std::uint64_t idle, bool calm, int moves, int limit);

}  // namespace rest

// How many of the coming ticks would pass unseen: ticks in which no frame action runs (but one of
// a clip quiet by its ClipDef::quiet_while), no child comes or goes, no sound starts, and nothing
// on screen changes its look or pose. At most `limit`.
int quiet_ticks(Stage& stage, int limit);

}  // namespace rq
