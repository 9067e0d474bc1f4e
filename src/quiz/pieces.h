// Pieces that every activity is made of, written once.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene.h"

namespace rq {

// An advance delay: rests at frame 1; once played it acts on entering `acting_frame`, then sends
// itself back to frame 1 (where it stops), so a new answer can start it again at once.
ClipDefPtr advance_delay(std::string kind, int acting_frame, Action act);

// A rating counter: rests at frame 1, is stepped once per correct answer, and awards star j
// (1..3) on entering star_frames[j - 1].
ClipDefPtr rating_counter(std::string kind, int frames, std::array<int, 3> star_frames,
                          std::string star_record_path);

// The star award of the j-th star: one more star on the star display, and the activity's star
// record one step up when it stands exactly on frame j (the best-of rule).
void award_star(Clip& from, std::string_view star_record_path, int j);

// Stars counted, not numbered: the play's next star, whichever condition earned it (the star
// display says how many came before it).
void award_next_star(Clip& from, std::string_view star_record_path);

// A narration clip: frame 1 is its rest; each sound of content/voice in `sounds` plays from a label
// of its own name for the sound's length and `tail` ticks more, then the clip rests again. Each
// line stands as a child on its own frames, so starting another line, or the rest, silences it.
ClipDefPtr narration_clip(std::string kind, const std::vector<std::string>& sounds, int tail);

// Send the four counter digits to frame 1 (both counters at 00).
void reset_counters(Clip& from);

// The heads-up display where it means something: the counters, the run's dots, the star display
// and the question number are drawn while an activity is open, and not over the menus. Their
// frames go on as ever; only whether they are drawn changes.
void show_heads_up(Clip& from, bool shown);
inline constexpr const char* run_dots_name = "dots";  // the run's dots, a child of the run clip

}  // namespace rq
