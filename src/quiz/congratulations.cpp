#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr congratulations_node() { return ClipBuilder("congratulationsb").build(); }

}  // namespace rq
