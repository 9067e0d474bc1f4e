#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr answer_feedback_node() { return ClipBuilder("answerRorW").build(); }

}  // namespace rq
