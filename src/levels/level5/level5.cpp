// level5dataelectrochemistry: the level 5 node. For now it holds the stage menu `elcl5stage` with
// its three activity cards and its back control; the word-cross puzzle comes later.
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr level5_node() {
    using levels::Picture;
    auto menu = levels::stage_menu(
        "elcl5stage", 5, "Words of electrochemistry", "Put the key words where they belong",
        {{"Wordcrossl5", "", "Word cross", "Twelve words to drag onto the grid", Picture::WordCross, true},
         {"Draganddropbuttonl5", "", "Drag and drop", "Sort the parts of a cell", Picture::MultipleChoice,
          true},
         {"Drycellbuttonelcl5", "", "The dry cell", "What is inside a torch battery", Picture::DryCell,
          true}});
    levels::back_to_levels_menu(menu, "backbuttonl5stage", "level5dataelectrochemistry");
    return ClipBuilder("level5dataelectrochemistry").child("elcl5stage", menu.build()).build();
}

}  // namespace rq
