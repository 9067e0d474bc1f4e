// level4dataelectrochemistry: the level 4 node. For now it holds the stage menu `elcl4stage` with
// its two buttons and their star records; the timed quiz comes later. The standard hydrogen
// electrode has no activity yet: its button says so and carries the level's second record,
// which nothing raises.
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr level4_node() {
    using levels::Picture;
    auto menu = levels::stage_menu(
        "elcl4stage", 4, "Electrode potentials", "How hard each metal pushes its electrons",
        {{"elcl4Timemodebutton", "elcl4timemodestar", "Against the clock",
          "Twenty true-or-false questions in two minutes", Picture::TimedTrueFalse},
         {"elcl4Standardhydrogenelectrode", "elcl4hydrogenstar", "Standard hydrogen electrode",
          "The zero of every electrode potential", Picture::HydrogenElectrode, true}});
    levels::back_to_levels_menu(menu, "backbutl4stge", "level4dataelectrochemistry");
    return ClipBuilder("level4dataelectrochemistry").child("elcl4stage", menu.build()).build();
}

}  // namespace rq
