#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr level4_node() { return ClipBuilder("level4dataelectrochemistry").build(); }

}  // namespace rq
