#include "levels/level1/level1.h"
#include "platform/scene.h"

namespace rq {

ClipDefPtr fill_blank_quiz_node() { return ClipBuilder("l1filltheblank", 16).build(); }

}  // namespace rq
