// level5dataelectrochemistry: the level 5 node. Its stage menu `elcl5stage` opens the word-cross
// puzzle `wordcrosselcl5`, twelve words without stars; the other two cards have no activity yet.
// Every frame's word is `dragl5wc` and its place `dragboxl5wc`; frame 13 is where the puzzle rests
// once all twelve are in.
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "levels/activity_card.h"
#include "quiz/word_cross.h"
#include "runtime/scene.h"

namespace rq {

namespace {

constexpr int level = 5;

// The puzzle counts its words itself ("Word k of 12"); the shared question number, which stays on
// question 1 while it is open, is not drawn meanwhile.
void hide_question_number(Clip& from) {
    at(from, paths::question_number_20).hide();
}
void show_question_number(Clip& from) {
    at(from, paths::question_number_20).show();
}

const kit::Activity& word_cross_activity() {
    // Opening and leaving request no connectivity check; the question number stays on question 1.
    static const kit::Activity a{
        .level = paths::level5,
        .name = "wordcrosselcl5",
        .menu = paths::level5_stage,
        .card = "Wordcrossl5",
        .delay = "elcl5wcdelayrime",
        .question_number = paths::question_number_20,
        .open = {.check = false,
                 .banner = "level5m",
                 .to_frame_1 = true,
                 .click = true,
                 .extra = hide_question_number},
        .back = {.check = false,
                 .click = true,
                 .banner = "level5",
                 .clears_question_number = true,
                 .extra = show_question_number},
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
                .counts_words = false,
                .shows_word_number = true,
                .help_clip = "elcl5wcanswer",
                .help_on_every_word = true})
        .build();
}

}  // namespace

ClipDefPtr level5_node() {
    using levels::Picture;
    const auto& says = content::texts::level5_menu();
    return levels::level_node(levels::level(level),
                              {.heading = std::string(says.heading),
                               .subtitle = std::string(says.subtitle),
                               .back_control = "backbuttonl5stage",
                               .cards = {{.activity = &word_cross_activity(),
                                          .node = word_cross_node(),
                                          .title = std::string(says.cards.word_cross.title),
                                          .blurb = std::string(says.cards.word_cross.blurb),
                                          .picture = Picture::WordCross},
                                         {.title = std::string(says.cards.drag_and_drop.title),
                                          .blurb = std::string(says.cards.drag_and_drop.blurb),
                                          .picture = Picture::MultipleChoice,
                                          .button = "Draganddropbuttonl5"},
                                         {.title = std::string(says.cards.dry_cell.title),
                                          .blurb = std::string(says.cards.dry_cell.blurb),
                                          .picture = Picture::DryCell,
                                          .button = "Drycellbuttonelcl5"}}});
}

}  // namespace rq
