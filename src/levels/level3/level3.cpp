// level3dataelectrochemistry: the level 3 node. For now it holds the stage menu `elcl3stage` with
// its three activity buttons and their star records; the activities themselves come later.
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr level3_node() {
    using levels::Picture;
    auto menu = levels::stage_menu("elcl3stage", 3, "Half-cells and salt bridges",
                                   "Build the Daniell cell, then race the clock",
                                   {{"Daniellcell", "daniellstare", "The Daniell cell",
                                     "Put the cell together piece by piece", Picture::DaniellCell},
                                    {"elcl3Timemodegame", "elcl3timstar", "Time mode",
                                     "Thirty quick questions against the clock", Picture::Stopwatch},
                                    {"elcl3Wordcross", "elcl3wordcross", "Word cross",
                                     "Drag ten words into their places", Picture::WordCross}});
    levels::back_to_levels_menu(menu, "backbutl3", "level3dataelectrochemistry", true);
    return ClipBuilder("level3dataelectrochemistry").child("elcl3stage", menu.build()).build();
}

}  // namespace rq
