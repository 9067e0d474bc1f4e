// The results card: when a quiz's end returns to its stage menu, a strip over the title shows this
// play's right and wrong counts, its stars and the best stars, for 4 s or until it is tapped, and
// "Review" when the play has wrong answers: then the tap opens the review card. It covers no
// control and changes no record.
#pragma once

#include <string_view>

#include "game/paths.h"
#include "runtime/stage.h"

namespace rq::results {

inline constexpr const char* path = paths::results_card;
inline constexpr int shown_ticks = 96;  // 4 s at 24 Hz

ClipDefPtr card_node();  // a child of the banner, named "results"

// An activity opens: the counters' values now are where this play's counts start.
void note_start(Clip& from);
// The quiz ended: show the card with the play's counts, the star display's stars and the best
// stars of the star record at `star_record`.
void show(Clip& from, std::string_view star_record);

}  // namespace rq::results
