// level3dataelectrochemistry: the level 3 node, with its stage menu elcl3stage, the Daniell cell
// experiment, the time-mode quiz and the word cross.
#include "levels/level3/level3.h"

#include "game/nav.h"
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "quiz/countdown.h"
#include "runtime/scene.h"

namespace rq {

namespace {

using levels::Picture;

ClipDefPtr stage_menu() {
    ClipBuilder menu = levels::stage_menu("elcl3stage", level3::level, "Half-cells and salt bridges",
                                          "Build the Daniell cell, then race the clock",
                                          {{"Daniellcell", "daniellstare", "The Daniell cell",
                                            "Put the cell together piece by piece", Picture::DaniellCell},
                                           {"elcl3Timemodegame", "elcl3timstar", "Time mode",
                                            "Thirty quick questions against the clock", Picture::Stopwatch},
                                           {"elcl3Wordcross", "elcl3wordcross", "Word cross",
                                            "Drag ten words into their places", Picture::WordCross}});
    levels::back_to_levels_menu(menu, "backbutl3", paths::level3, true);
    menu.child(kit::time_up_name, kit::time_up_notice());
    menu.then(1, [](Clip& m) {
        at(m, level3::time_mode_activity().node()).hide();
        at(m, level3::daniell_activity().node()).hide();
        at(m, level3::word_cross_activity().node()).hide();
        below(m, "Daniellcell").arm_tap([](Clip& c) { kit::open(c, level3::daniell_activity()); });
        below(m, "elcl3Timemodegame").arm_tap([](Clip& c) { kit::open(c, level3::time_mode_activity()); });
        below(m, "elcl3Wordcross").arm_tap([](Clip& c) { kit::open(c, level3::word_cross_activity()); });
    });
    return menu.build();
}

}  // namespace

ClipDefPtr level3_node() {
    return levels::level_node(paths::level3, level3::level, "elcl3stage", stage_menu())
        .child(level3::daniell_activity().name, level3::daniell_cell_node())
        .child(level3::time_mode_activity().name, level3::time_mode_quiz_node())
        .child(level3::word_cross_activity().name, level3::word_cross_quiz_node())
        .build();
}

}  // namespace rq
