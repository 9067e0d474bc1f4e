#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr connectivity_node() { return ClipBuilder("internetconnction").build(); }

}  // namespace rq
