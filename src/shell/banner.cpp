#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr banner_node() { return ClipBuilder("banartext").build(); }

}  // namespace rq
