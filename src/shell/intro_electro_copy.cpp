// ElectroChemistryintro on the root scene: a resting copy of the electrochemistry intro, the same
// definition as the copy that plays inside the Volta experiment. No logic addresses it; at rest it
// is hidden, and its frame 1 leaves the normal music track playing.
#include "game/root_nodes.h"
#include "levels/level2/electro_intro.h"

namespace rq {

ClipDefPtr electrochemistry_intro_copy_node() {
    return level2::electrochemistry_intro();
}

}  // namespace rq
