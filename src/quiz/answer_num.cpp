#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr answer_num_node() { return ClipBuilder("answerNum").build(); }

}  // namespace rq
