// The results card: after every activity, a card centred over the screen the activity returned to
// (or over its closing frame) shows this play's stars filling one by one, its right and wrong
// counts and the best stars, with four controls: `playagain` opens the same activity as its menu
// card does, `next` the level's next activity or the next level's menu where it is open,
// `review` this play's wrong answers (when it has any), and `close`. It captures the pointer while it is up,
// stays up until one of them is used, is said for screen readers, and changes no record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/paths.h"
#include "quiz/activity.h"
#include "runtime/stage.h"

namespace rq::results {

inline constexpr const char* path = paths::results_card;

// A child of the banner, named "results". `titles` are the banner's titles by frame: the card
// names the activity as the banner did while it was open.
ClipDefPtr card_node(const std::vector<std::string>& titles);

// Where the card's `next` and `playagain` lead from level `number`'s activities. Each level node
// notes its own as it is built, from its stage menu, so the card follows the menus' order.
struct LevelRoute {
    int number = 0;
    std::string stage;       // its stage menu, from the root
    std::string stage_back;  // the stage menu's back control, inside it
    std::string opener;      // the levels menu's control that opens the level, from the root
    std::vector<const kit::Activity*> activities;  // in the order of the menu's cards
};
void note_route(LevelRoute route);

// An activity opens (the node at `activity_node`): the counters' values now are where this play's
// counts start, and the card notes which activity it would open again.
void note_start(Clip& from, std::string_view activity_node);

// The activity ended: show the card with the play's counts, the star display's stars and the
// best stars of the star record at `star_record`; `time_out` when its countdown ran out.
void show(Clip& from, std::string_view star_record, bool time_out = false);
// The same for an activity without a rating that ended with `placed` words placed.
void show_unrated(Clip& from, int placed);

}  // namespace rq::results
