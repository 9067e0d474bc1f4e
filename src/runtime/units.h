// The frame clock's rate and the stage's design size: every duration in the game counts ticks of
// this clock, and every place is in design px of this stage. Header-only, so that the build's
// tools count with the same numbers.
#pragma once

namespace rq {

inline constexpr int ticks_per_second = 24;  // the frame clock: 2880 ticks are two minutes
// Ticks as a clock that counts down shows them: whole seconds, any part of a second counting as one.
inline constexpr int whole_seconds(int ticks) {
    return (ticks + ticks_per_second - 1) / ticks_per_second;
}
inline constexpr float design_width = 1280, design_height = 720;  // the stage, in design px

}  // namespace rq
