#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr main_menu_node() { return ClipBuilder("Chemistrybarnch").build(); }

}  // namespace rq
