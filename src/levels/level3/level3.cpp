// level3dataelectrochemistry: the level 3 node, with its stage menu elcl3stage, the Daniell cell
// experiment, the time-mode quiz and the word cross.
#include "levels/level3/level3.h"

#include "content/content.h"
#include "game/nav.h"
#include "levels/activity_card.h"
#include "quiz/countdown.h"
#include "runtime/scene.h"

namespace rq {

// Builds the level's whole tree in one call: each card pairs an activity's record with the node
// definition for that same activity. The two must match, since the experiment's node takes its
// name from daniell_activity() and is later looked up through that record's path.
ClipDefPtr level3_node() {
    using levels::Picture;
    const auto& says = content::texts::level3_menu();
    // Cards hold addresses, so a record must outlive this call; the experiment's and the time-mode
    // quiz's are function-local statics, unlike the local copy open_time_mode_from_daniell edits.
    // The quiz's back and time_out routes set clears_question_number but its end route doesn't, so
    // without leaving_clears a finished quiz's number would still be up after the player leaves
    // the level.
    return levels::level_node(levels::level(level3::level),
                              {.heading = std::string(says.heading),
                               .subtitle = std::string(says.subtitle),
                               .back_control = "backbutl3",
                               .cards = {{.activity = &level3::daniell_activity(),
                                          .node = level3::daniell_cell_node(),
                                          .title = std::string(says.cards.daniell_cell.title),
                                          .blurb = std::string(says.cards.daniell_cell.blurb),
                                          .picture = Picture::DaniellCell},
                                         {.activity = &level3::time_mode_activity(),
                                          .node = level3::time_mode_quiz_node(),
                                          .title = std::string(says.cards.time_mode.title),
                                          .blurb = std::string(says.cards.time_mode.blurb),
                                          .picture = Picture::Stopwatch},
                                         {.activity = &level3::word_cross_activity(),
                                          .node = level3::word_cross_quiz_node(),
                                          .title = std::string(says.cards.word_cross.title),
                                          .blurb = std::string(says.cards.word_cross.blurb),
                                          .picture = Picture::WordCross}},
                               // The time-mode quiz's end leaves its number on show until here.
                               .leaving_clears = paths::question_number_30});
}

}  // namespace rq
