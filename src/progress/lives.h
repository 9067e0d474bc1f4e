// The lives meter, its record and its timers: the numbers that health.cpp and out_of_lives_panel.cpp share.
#pragma once

#include "runtime/stage.h"

namespace rq::lives {

inline constexpr const char* record = "myName";
inline constexpr const char* property = "playerName";  // holds "life1".."life8"

// Frames of clips that play from frame 1, one a tick: frame n is entered n - 1 ticks in.
inline constexpr int regeneration_frame = 10320;  // 430 s at 24 Hz: power gives a life back on entering it
inline constexpr int refill_frame = 6;            // both refills send the meter here (a frame, not a time)
inline constexpr int video_timer_frame = 408;     // 17 s at 24 Hz: skipvideotime refills on entering it
inline constexpr int countdown_frame = 3120;      // 130 s at 24 Hz: waittime refills on entering it

// The refill's time beside the hearts while the long countdown runs ("+3 in 2:10"): the lives the
// refill gives back as the meter stands now, and the whole seconds left. Kept in step by the
// countdown's ticks of its clock and by every move of the meter.
void show_refill(Clip& from);

}  // namespace rq::lives
