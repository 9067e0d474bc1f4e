// level2dataelectrochemistry: the level 2 node, with its stage menu elcl2stage, the two-answer quiz
// and the Volta cell experiment.
#include "levels/level2/level2.h"

#include "content/content.h"
#include "game/nav.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

// Assembles the level's node from its texts and two cards, each joining an activity with the node
// that plays it. The cards keep the activities' addresses, which stay valid because each activity
// is a static inside its function; returning one by value instead would leave a dangling pointer.
ClipDefPtr level2_node() {
    using levels::Picture;
    const auto& says = content::texts::level2_menu();
    // The titles and blurbs are copied into strings of the cards' own. Each card's activity, node,
    // texts and picture must belong together, as nothing here checks that they match.
    return levels::level_node(levels::level(level2::level),
                              {.heading = std::string(says.heading),
                               .subtitle = std::string(says.subtitle),
                               .back_control = "backbuttnl2",
                               // The openings play no click.
                               .cards = {{.activity = &level2::multiple_choice_activity(),
                                          .node = level2::multiple_choice_quiz_node(),
                                          .title = std::string(says.cards.multiple_choice.title),
                                          .blurb = std::string(says.cards.multiple_choice.blurb),
                                          .picture = Picture::MultipleChoice},
                                         {.activity = &level2::volta_activity(),
                                          .node = level2::volta_node(),
                                          .title = std::string(says.cards.volta.title),
                                          .blurb = std::string(says.cards.volta.blurb),
                                          .picture = Picture::VoltaCell}}});
}

}  // namespace rq
