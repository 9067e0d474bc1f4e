// The frame clock's rate and the stage's design size: every duration in the game counts ticks of
// this clock, and every place is in design px of this stage. Header-only, so that the build's
// tools count with the same numbers.
#pragma once

namespace rq {

inline constexpr int ticks_per_second = 24;  // the frame clock: 2880 ticks are two minutes
inline constexpr float design_width = 1280, design_height = 720;  // the stage, in design px

}  // namespace rq
