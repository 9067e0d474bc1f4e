#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr health_node() { return ClipBuilder("health").build(); }

}  // namespace rq
