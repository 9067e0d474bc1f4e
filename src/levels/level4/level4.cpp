// level4dataelectrochemistry: the level 4 node, with its stage menu elcl4stage, the timed
// true-or-false quiz and the standard hydrogen electrode, whose card carries the level's second
// record.
#include "levels/level4/level4.h"

#include "content/content.h"
#include "game/nav.h"
#include "levels/activity_card.h"
#include "quiz/countdown.h"
#include "runtime/scene.h"

namespace rq {

// Pairs each menu card with the activity it opens. The timed quiz is handed over as a function,
// while the electrode's clip is built here, before level_node runs. The card points to the same
// static Activity that timed_quiz_node gives its quiz, so a name changed in timed_activity()
// changes for both.
ClipDefPtr level4_node() {
    using levels::Picture;
    const auto& says = content::texts::level4_menu();
    // level4::level is the number 4 and levels::level the lookup, which returns the fourth entry
    // of the list. The back control and the cards' own details are added here because that entry
    // doesn't hold them.
    return levels::level_node(levels::level(level4::level),
                              {.heading = std::string(says.heading),
                               .subtitle = std::string(says.subtitle),
                               .back_control = "backbutl4stge",
                               .cards = {{.activity = &level4::timed_activity(),
                                          .node = level4::timed_quiz_node,
                                          .title = std::string(says.cards.timed_true_false.title),
                                          .blurb = std::string(says.cards.timed_true_false.blurb),
                                          .picture = Picture::TimedTrueFalse},
                                         {.activity = &level4::hydrogen_activity(),
                                          .node = level4::hydrogen_electrode_node(),
                                          .title = std::string(says.cards.hydrogen_electrode.title),
                                          .blurb = std::string(says.cards.hydrogen_electrode.blurb),
                                          .picture = Picture::HydrogenElectrode}}});
}

}  // namespace rq
