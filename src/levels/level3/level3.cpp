#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr level3_node() { return ClipBuilder("level3dataelectrochemistry").build(); }

}  // namespace rq
