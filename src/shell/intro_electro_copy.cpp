// ElectroChemistryintro on the root scene: a resting copy of the electrochemistry intro (the copy
// that plays lives inside the Volta experiment). No logic addresses it; at rest it draws nothing,
// and its frame 1 is the intro's rest, which leaves the normal music track playing.
#include "game/nav.h"
#include "game/root_nodes.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr electrochemistry_intro_copy_node() {
    return ClipBuilder("ElectroChemistryintro", 2)
        .on(1,
            [](Clip& intro) {
                intro.stop();
                music_normal(intro);
            })
        .transparent()
        .build();
}

}  // namespace rq
