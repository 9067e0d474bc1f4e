// The drag step: a piece that the player drags onto its target.
//
// Entering the piece's step calls `arm_drag`: the piece records its start position, is free to
// move again, and is armed for press and release. A press lifts it (the renderer draws the
// dragged piece above everything with a shadow) and it follows the pointer with the offset it had
// at the press. The release drops it: when its screen bounds overlap the target's, it is a hit
// (the piece stays where it was released, or snaps onto the target's start position, and is
// placed: it never moves again until its step is entered anew); otherwise a miss (the piece
// goes back to its start position at once, and is drawn gliding home).
//
// With tap to place on (or keyboard play, or a screen reader's tap: Services::reader_tapping), a
// press and release that does not travel holds the piece up instead: the next tap on a drop
// target puts it there, centred, and drops it, with the same hit or miss as a drag; a tap on the
// piece again, or anywhere else, puts it back with no miss (a tap elsewhere then goes on to
// whatever is there).
#pragma once

#include <functional>
#include <string>

#include "runtime/stage.h"

namespace rq::kit {

struct Drop {
    std::string target{};  // path of the target from the root
    bool snap = false;     // a hit puts the piece's origin on the target's start position
    Action on_hit{};       // after the piece is placed and the drag has ended
    Action on_miss{};      // after the piece is back home and the drag has ended
    // After on_miss, with the piece's bounds on screen where it was dropped.
    std::function<void(Clip& piece, const art::Rect& dropped)> on_miss_over{};
};

inline constexpr int glide_ticks = 6;  // 0.25 s at 24 Hz: a miss's piece drawn easing home

// A new step for `piece`: record its start position, free it, arm it for press and release.
void arm_drag(Clip& piece, Drop drop);

// The target's start position (recorded by `arm_target`), where a snapping piece goes; it also
// marks the node as a drop target, as `arm_drag` marks its own target.
void arm_target(Clip& target);

// Put a piece back where its parent's definition places it, free and at rest (an activity that
// opens afresh).
void reset_piece(Clip& piece);

// Whether the drop of `piece` now hits `target`.
bool drop_hits(Clip& piece, Clip& target);

}  // namespace rq::kit
