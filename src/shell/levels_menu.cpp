#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr levels_menu_node() { return ClipBuilder("LevelsElectrochemistry").build(); }

}  // namespace rq
