// The player's access options, kept in the record `a11y`. Every one is off by default, and with
// all of them off the game plays exactly as it always has. A missing or bad stored value means
// the default.
#pragma once

#include <string>

#include "runtime/stage.h"

namespace rq {

class Store;

struct A11y {
    bool tap_to_place = false;    // pieces also move by a tap on the piece and a tap on a target
    bool keyboard = false;        // Tab, Shift+Tab and Enter play the game
    bool reduced_motion = false;  // slides, shakes and pops drawn as short fades
    int timer_scale = 1;          // countdowns run this many times longer; 0: no countdown
    int music_volume = 100;       // 0 to 100
    int effects_volume = 100;
    int voice_volume = 100;
    bool stretch = false;  // the stage stretched over the screen on both axes instead of kept in shape
    // The language pack the game shows and speaks ("en", "es", "ar"); the default follows the
    // device's language where a pack exists. Only a choice made on the options card is stored.
    std::string language = "en";

    // Whether a tap on a piece holds it, to be placed by a tap on a target.
    bool taps_place() const { return tap_to_place || keyboard; }
    bool operator==(const A11y&) const = default;
};

inline constexpr const char* a11y_record = "a11y";

// The stored options; what is missing or bad reads as its default in `defaults` (a front end may
// start an option from the device's own setting). Reads only.
A11y load_a11y(Store& store, const A11y& defaults = {});
// Writes the properties where `now` differs from `before`, the options as they were.
void save_a11y(Store& store, const A11y& before, const A11y& now);

// Whether the stage's game draws motion calmly now: the live option, read at every frame. Off for
// a stage without services.
bool reduced_motion(const Stage& stage);
// How the stage's game is shown now: the live option, read at every frame. Kept in shape for a
// stage without services.
StageFit stage_fit(const Stage& stage);

// The allowed timer scales, in the order the options card offers them.
inline constexpr int timer_scales[] = {1, 2, 4, 0};

}  // namespace rq
