#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr promo_panel_node() { return ClipBuilder("adsn").build(); }

}  // namespace rq
