#include "platform/scene.h"
#include "shell/root_nodes.h"

namespace rq {

ClipDefPtr physical_chemistry_intro_node() { return ClipBuilder("PhysicalChemistryintro").build(); }

}  // namespace rq
