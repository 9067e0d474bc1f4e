// level2dataelectrochemistry: the level 2 node, with its stage menu elcl2stage, the two-answer quiz
// and the Volta cell experiment.
#include "levels/level2/level2.h"

#include "game/nav.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr level2_node() {
    using levels::Picture;
    return levels::level_node(levels::level(level2::level),
                              {.heading = "Galvanic cells",
                               .subtitle = "Zinc, copper and acid: Volta's simple cell",
                               .back_control = "backbuttnl2",
                               // The openings play no click.
                               .cards = {{.activity = &level2::multiple_choice_activity(),
                                          .node = level2::multiple_choice_quiz_node,
                                          .title = "Multiple choice",
                                          .blurb = "Ten questions on cells, electrodes and ions",
                                          .picture = Picture::MultipleChoice},
                                         {.activity = &level2::volta_activity(),
                                          .node = level2::volta_node,
                                          .title = "The Volta cell",
                                          .blurb = "Build the cell and watch it work, step by step",
                                          .picture = Picture::VoltaCell}}});
}

}  // namespace rq
