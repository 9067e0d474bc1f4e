/*
 * Builds a plain "videoads" clip without look, children or actions.
 */
#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr video_ads_node() { return ClipBuilder("videoads").build(); }

}  // namespace rq
