#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr quiz_num_star_node() { return ClipBuilder("quiznumstar").build(); }

}  // namespace rq
