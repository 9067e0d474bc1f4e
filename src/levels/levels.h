// The levels, said once. The root scene's level nodes and what start-up hides, the levels menu's
// tiles (their star records are those that step them), the stage menus the monkey routes back to
// and the accent colours' count are all read from this list.
#pragma once

#include <span>

#include "content/content.h"
#include "game/paths.h"
#include "runtime/stage.h"

namespace rq {

// The level nodes, each built in its own folder.
ClipDefPtr level1_node();
ClipDefPtr level2_node();
ClipDefPtr level3_node();
ClipDefPtr level4_node();
ClipDefPtr level5_node();

namespace levels {

struct Level {
    int number;          // as the player reads it; its accent colour is ui::accent(number)
    const char* node;    // its root node
    const char* stage;   // its stage menu, from the root
    const char* tile;    // its button on the levels menu (its topic under it is the menu's text)
    const char* banner;  // the title banner's label as it opens
    bool menu_stays;     // the levels menu stays shown beneath it as it opens
    ClipDefPtr (*build)();
};

// In the order of the root scene and of the levels menu. Level 1 is opened by an added tile of its
// own; the numbered buttons that open levels 2 to 5 bear their names from the first game.
inline constexpr Level list[] = {
    {1, paths::level1, paths::level1_stage, "level1entry", "level1", false, level1_node},
    {2, paths::level2, paths::level2_stage, "ElectrochemistryLeve1e", "level2", false, level2_node},
    {3, paths::level3, paths::level3_stage, "ElectrochemistryLeve2e", "level3", true, level3_node},
    {4, paths::level4, paths::level4_stage, "ElectrochemistryLeve4e", "level4", true, level4_node},
    {5, paths::level5, paths::level5_stage, "ElectrochemistryLeve5e", "level5", true, level5_node},
};

// Level `number`, 1 to the last.
const Level& level(int number);

}  // namespace levels

}  // namespace rq
