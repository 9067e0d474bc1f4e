// level4dataelectrochemistry: the level 4 node, with its stage menu elcl4stage and the timed
// true-or-false quiz. The standard hydrogen electrode has no activity yet: its card says so and
// carries the level's second record, which nothing raises.
#include "levels/level4/level4.h"

#include "game/nav.h"
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "quiz/countdown.h"
#include "runtime/scene.h"

namespace rq {

namespace {

using levels::Picture;

ClipDefPtr stage_menu() {
    ClipBuilder menu = levels::stage_menu(
        "elcl4stage", level4::level, "Electrode potentials",
        "How readily each half-cell is reduced, compared with hydrogen",
        {{"elcl4Timemodebutton", "elcl4timemodestar", "Against the clock",
          "Twenty true-or-false questions in two minutes", Picture::TimedTrueFalse},
         {"elcl4Standardhydrogenelectrode", "elcl4hydrogenstar", "Standard hydrogen electrode",
          "The zero of every electrode potential", Picture::HydrogenElectrode, true}});
    levels::back_to_levels_menu(menu, "backbutl4stge", paths::level4);
    menu.child(kit::time_up_name, kit::time_up_notice());
    menu.then(1, [](Clip& m) {
        at(m, level4::timed_activity().node()).hide();
        below(m, "elcl4Timemodebutton").arm_tap([](Clip& c) { kit::open(c, level4::timed_activity()); });
    });
    return menu.build();
}

}  // namespace

ClipDefPtr level4_node() {
    return levels::level_node(paths::level4, level4::level, "elcl4stage", stage_menu())
        .child(level4::timed_activity().name, level4::timed_quiz_node())
        .build();
}

}  // namespace rq
