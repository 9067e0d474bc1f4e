#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr level2_node() { return ClipBuilder("level2dataelectrochemistry").build(); }

}  // namespace rq
