// level4dataelectrochemistry: the level 4 node, with its stage menu elcl4stage, the timed
// true-or-false quiz and the standard hydrogen electrode, whose card carries the level's second
// record.
#include "levels/level4/level4.h"

#include "game/nav.h"
#include "levels/activity_card.h"
#include "quiz/countdown.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr level4_node() {
    using levels::Picture;
    return levels::level_node(levels::level(level4::level),
                              {.heading = "Electrode potentials",
                               .subtitle = "How readily each half-cell is reduced, compared with hydrogen",
                               .back_control = "backbutl4stge",
                               .cards = {{.activity = &level4::timed_activity(),
                                          .node = level4::timed_quiz_node(),
                                          .title = "Against the clock",
                                          .blurb = "Twenty true-or-false questions in two minutes",
                                          .picture = Picture::TimedTrueFalse},
                                         {.activity = &level4::hydrogen_activity(),
                                          .node = level4::hydrogen_electrode_node(),
                                          .title = "Standard hydrogen electrode",
                                          .blurb = "The zero of every electrode potential",
                                          .picture = Picture::HydrogenElectrode}}});
}

}  // namespace rq
