// The lives meter, its record and its timers: the numbers that health.cpp and out_of_lives_panel.cpp share.
#pragma once

namespace rq::lives {

inline constexpr const char* record = "myName";
inline constexpr const char* property = "playerName";  // holds "life1".."life8"

inline constexpr int regeneration_frame = 10320;  // power gives a life back on entering it
inline constexpr int refill_frame = 6;            // both refills send the meter here
inline constexpr int video_timer_frame = 408;     // skipvideotime refills on entering it
inline constexpr int countdown_frame = 3120;      // waittime refills on entering it

}  // namespace rq::lives
