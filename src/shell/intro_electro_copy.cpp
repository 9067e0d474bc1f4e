#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr electrochemistry_intro_copy_node() { return ClipBuilder("ElectroChemistryintro").build(); }

}  // namespace rq
