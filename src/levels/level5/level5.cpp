// level5dataelectrochemistry: the level 5 node. Its stage menu `elcl5stage` opens the word-cross
// puzzle `wordcrosselcl5`, twelve words without stars; the other two cards have no activity yet.
// Every frame's word is `dragl5wc` and its place `dragboxl5wc`; frame 13 is where the puzzle rests
// once all twelve are in.
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "quiz/word_cross.h"
#include "runtime/scene.h"

namespace rq {

namespace {

constexpr int level = 5;

const kit::Activity& word_cross_activity() {
    // Opening and leaving request no connectivity check; the question number stays on question 1.
    static const kit::Activity a{
        .level = paths::level5,
        .name = "wordcrosselcl5",
        .menu = paths::level5_stage,
        .card = "Wordcrossl5",
        .delay = "elcl5wcdelayrime",
        .question_number = paths::question_number_20,
        .open = {.check = false, .banner = "level5m", .to_frame_1 = true, .click = true},
        .back = {.check = false, .click = true, .banner = "level5", .clears_question_number = true},
    };
    return a;
}

ClipDefPtr word_cross_node() {
    const content::WordCross& bank = content::word_cross_bank("level5_word_cross");
    return kit::word_cross_puzzle(
               {.activity = word_cross_activity(),
                .bank = &bank,
                .level = level,
                .back_control = "elcl5wcbackbutton",
                .piece = [](int) { return std::string("dragl5wc"); },
                .place = [](int) { return std::string("dragboxl5wc"); },
                .end_closes = false,  // frame 13 shows the finished grid until the player leaves
                .counts_words = false})
        .build();
}

ClipDefPtr stage_menu() {
    using levels::Picture;
    auto menu = levels::stage_menu(
        "elcl5stage", level, "Words of electrochemistry", "Put the key words where they belong",
        {{"Wordcrossl5", "", "Word cross", "Twelve words to drag onto the grid", Picture::WordCross},
         {"Draganddropbuttonl5", "", "Drag and drop", "Sort the parts of a cell", Picture::MultipleChoice,
          true},
         {"Drycellbuttonelcl5", "", "The dry cell", "What is inside a torch battery?", Picture::DryCell,
          true}});
    levels::back_to_levels_menu(menu, "backbuttonl5stage", paths::level5);
    // The two cards without an activity are never armed.
    menu.then(1, [](Clip& stage) {
        at(stage, word_cross_activity().node()).hide();
        below(stage, "Wordcrossl5").arm_tap([](Clip& c) { kit::open(c, word_cross_activity()); });
    });
    return menu.build();
}

}  // namespace

ClipDefPtr level5_node() {
    return ClipBuilder(paths::level5)
        .modal()  // a screen over the menus beneath it, which stay visible
        .child("elcl5stage", stage_menu())
        .child(word_cross_activity().name, word_cross_node())
        .build();
}

}  // namespace rq
