// level2dataelectrochemistry: the level 2 node, with its stage menu elcl2stage, the two-answer quiz
// and the Volta cell experiment.
#include "levels/level2/level2.h"

#include "game/nav.h"
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

namespace {

using levels::Picture;

ClipDefPtr stage_menu() {
    ClipBuilder b = levels::stage_menu(
        "elcl2stage", level2::level, "Galvanic cells", "Zinc, copper and acid: Volta's simple cell",
        {{"elcl2multiplechoice", "elcl2multiplestar", "Multiple choice",
          "Ten questions on cells, electrodes and ions", Picture::MultipleChoice},
         {"Voltabutton", "voltastare", "The Volta cell", "Build the cell and watch it work, step by step",
          Picture::VoltaCell}});
    levels::back_to_levels_menu(b, "backbuttnl2", paths::level2);
    b.then(1, [](Clip& menu) {
        at(menu, level2::multiple_choice_activity().node()).hide();
        at(menu, level2::volta_activity().node()).hide();
        // The openings play no click.
        below(menu, "elcl2multiplechoice").arm_tap([](Clip& c) {
            kit::open(c, level2::multiple_choice_activity());
        });
        below(menu, "Voltabutton").arm_tap([](Clip& c) { kit::open(c, level2::volta_activity()); });
    });
    return b.build();
}

}  // namespace

ClipDefPtr level2_node() {
    return levels::level_node(paths::level2, level2::level, "elcl2stage", stage_menu())
        .child(level2::multiple_choice_activity().name, level2::multiple_choice_quiz_node())
        .child(level2::volta_activity().name, level2::volta_node())
        .build();
}

}  // namespace rq
