#include "levels/level1/level1.h"
#include "platform/scene.h"

namespace rq {

ClipDefPtr true_false_quiz_node() { return ClipBuilder("l1trueorfalse", 21).build(); }

}  // namespace rq
