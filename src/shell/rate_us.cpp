#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr rate_us_node() { return ClipBuilder("RateUs").build(); }

}  // namespace rq
