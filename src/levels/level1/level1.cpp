#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr level1_node() { return ClipBuilder("levelsdataelectrochemistry").build(); }

}  // namespace rq
