// How every renderer draws the runtime's own states, so the desktop and the web look alike: a
// pressed control shifted down and shrunk about its area's centre, darker; a held piece over a
// soft shadow; with reduced motion, a slide, shake or pop as a short fade in.
#pragma once

namespace rq::looks {

inline constexpr double pi = 3.14159265358979323846;
inline constexpr double pressed_shift = 3;                        // design units down
inline constexpr double pressed_scale = 0.97;                     // about the area's centre
inline constexpr double pressed_shade = 0.15;                     // black laid over what the control draws
inline constexpr double lift_shadow_dx = 6, lift_shadow_dy = 10;  // design units: a held piece's shadow
inline constexpr double lift_shadow_alpha = 0.28;
inline constexpr float lift_shadow_rgb[3] = {0.02f, 0.10f, 0.16f};
inline constexpr int calm_fade_frames = 5;  // 0.2 s at 24 Hz: a calmed motion fading in

}  // namespace rq::looks
