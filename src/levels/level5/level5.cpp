#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr level5_node() { return ClipBuilder("level5dataelectrochemistry").build(); }

}  // namespace rq
