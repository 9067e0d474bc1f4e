#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr sound_background_node() { return ClipBuilder("soundbackground").build(); }
ClipDefPtr sound_quiz_node() { return ClipBuilder("soundquiz").build(); }

}  // namespace rq
