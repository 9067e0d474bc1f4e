// level3dataelectrochemistry: the level 3 node, with its stage menu elcl3stage, the Daniell cell
// experiment, the time-mode quiz and the word cross.
#include "levels/level3/level3.h"

#include "game/nav.h"
#include "levels/activity_card.h"
#include "quiz/countdown.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr level3_node() {
    using levels::Picture;
    return levels::level_node(levels::level(level3::level),
                              {.heading = "Half-cells and salt bridges",
                               .subtitle = "Build the Daniell cell, then race the clock",
                               .back_control = "backbutl3",
                               .cards = {{.activity = &level3::daniell_activity(),
                                          .node = level3::daniell_cell_node,
                                          .title = "The Daniell cell",
                                          .blurb = "Put the cell together piece by piece",
                                          .picture = Picture::DaniellCell},
                                         {.activity = &level3::time_mode_activity(),
                                          .node = level3::time_mode_quiz_node,
                                          .title = "Time mode",
                                          .blurb = "Thirty quick questions before time runs out",
                                          .picture = Picture::Stopwatch},
                                         {.activity = &level3::word_cross_activity(),
                                          .node = level3::word_cross_quiz_node,
                                          .title = "Word cross",
                                          .blurb = "Drag ten words into their places",
                                          .picture = Picture::WordCross}},
                               // The time-mode quiz's end leaves its number on show until here.
                               .leaving_clears = paths::question_number_30});
}

}  // namespace rq
