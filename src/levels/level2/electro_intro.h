// ElectroChemistryintro: the narrated animation about electrochemistry that opens the Volta
// experiment. One definition serves the copy that plays inside `volta` and the resting copy on
// the root scene; it reaches the narration it hands over to through its parent, so the root copy
// hands over to nothing.
#pragma once

#include "runtime/stage.h"

namespace rq::level2 {

namespace intro {
inline constexpr int first_scene_frame = 2;   // the music is lowered and the narration starts
inline constexpr int music_back_frame = 744;  // the narration is over: the normal track returns
inline constexpr int skip_target = 790;       // a skip lands here, two ticks before the hand-over
inline constexpr int narration_frame = 792;   // the experiment's narration "sound1" starts
inline constexpr int frames = 804;            // half a second after the hand-over it wraps to its rest
}  // namespace intro

// Frame 1 is its rest: hidden and stopped, the normal music track playing. While it plays it
// covers its parent's screen and takes the pointer.
ClipDefPtr electrochemistry_intro();

}  // namespace rq::level2
