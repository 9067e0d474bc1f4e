// level2dataelectrochemistry: the level 2 node. For now it holds the stage menu `elcl2stage` with
// its two activity buttons and their star records; the activities themselves come later.
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr level2_node() {
    using levels::Picture;
    auto menu =
        levels::stage_menu("elcl2stage", 2, "Galvanic cells", "Zinc, copper and an acid: the first battery",
                           {{"elcl2multiplechoice", "elcl2multiplestar", "Multiple choice",
                             "Ten questions on cells, electrodes and ions", Picture::MultipleChoice},
                            {"Voltabutton", "voltastare", "The Volta cell",
                             "Build the cell and watch it work, step by step", Picture::VoltaCell}});
    levels::back_to_levels_menu(menu, "backbuttnl2", "level2dataelectrochemistry");
    return ClipBuilder("level2dataelectrochemistry").child("elcl2stage", menu.build()).build();
}

}  // namespace rq
