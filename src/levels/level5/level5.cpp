// level5dataelectrochemistry: the level 5 node. Its stage menu `elcl5stage` opens the word-cross
// puzzle `wordcrosselcl5`, twelve words without stars; the other two cards have no activity yet.
// Every frame's word is `dragl5wc` and its place `dragboxl5wc`; frame 13 is where the puzzle rests
// once all twelve are in.
#include <cassert>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "quiz/results.h"
#include "quiz/word_cross.h"
#include "runtime/scene.h"

namespace rq {

namespace {

constexpr int level = 5;
constexpr int words = 12;

const kit::Activity& word_cross_activity() {
    // Opening and leaving request no connectivity check; the question number stays on question 1.
    static const kit::Activity a{
        .node = std::string(paths::level5) + ".wordcrosselcl5",
        .menu = paths::level5_stage,
        .delay = "elcl5wcdelayrime",
        .open = {.check = false,
                 .banner = "level5m",
                 .question_number = paths::question_number_20,
                 .to_frame_1 = true,
                 .click = true},
        .back = {.check = false,
                 .click = true,
                 .banner = "level5",
                 .question_numbers = {paths::question_number_20}},
    };
    return a;
}

ClipDefPtr word_cross_node() {
    const content::WordCross& bank = content::word_cross_bank("level5_word_cross");
    assert(bank.words.size() == words && "the level 5 puzzle has twelve words");
    ClipBuilder b = kit::word_cross_puzzle(
        {.activity = word_cross_activity(),
         .name = "wordcrosselcl5",
         .bank = &bank,
         .level = level,
         .back_control = "elcl5wcbackbutton",
         .piece = [](int) { return std::string("dragl5wc"); },
         .place = [](int) { return std::string("dragboxl5wc"); },
         .end_closes = false});  // frame 13 shows the finished grid until the player leaves
    b.then(words + 1, [](Clip& puzzle) { results::show_unrated(puzzle, words); });
    return b.build();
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
        at(stage, word_cross_activity().node).hide();
        below(stage, "Wordcrossl5").arm_tap([](Clip& c) { kit::open(c, word_cross_activity()); });
    });
    return menu.build();
}

}  // namespace

ClipDefPtr level5_node() {
    return ClipBuilder(paths::level5)
        .modal()  // a screen over the menus beneath it, which stay visible
        .child("elcl5stage", stage_menu())
        .child("wordcrosselcl5", word_cross_node())
        .build();
}

}  // namespace rq
