// Level 1: levelsdataelectrochemistry holds the stage menu levelstage and three quizzes.
#include "levels/level1/level1.h"

#include "content/content.h"
#include "game/nav.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

namespace level1 {

// Takes only what differs between quizzes, the banner and the voice, and moves both strings into
// the result; the flags are the same for each caller.
kit::Opening opening(std::string banner, std::string voice) {
    return {.banner = std::move(banner),
            .voice = std::move(voice),
            .to_frame_1 = true,  // re-entering frame 1 starts every level 1 quiz fresh
            .click = true,
            .resets_counters = true};
}

// Builds a fresh vector on each call, so an activity owns its list; the fill-in quiz asks for one
// for its back control and another for its end.
std::vector<std::string> every_question_number() {
    return {paths::question_numbers.begin(), paths::question_numbers.end()};
}

}  // namespace level1

// The quiz builders are called right here, so each card's NodeMaker wraps a finished node instead
// of building it on first opening. Activities are passed by address and must outlive the menu, as
// a function-local static does. The results card follows the order of these cards.
ClipDefPtr level1_node() {
    using levels::Picture;
    const auto& says = content::texts::level1_menu();
    // A card's line: how many items its bank holds.
    auto count = [](std::string_view blurb, size_t items) {
        // The number follows the bank's size, so a bank of fifteen sentences puts "15" into the
        // blurb.
        return content::fill(blurb, {{"count", std::to_string(items)}});
    };
    return levels::level_node(
        levels::level(level1::level),
        {.heading = std::string(says.heading),
         .subtitle = std::string(says.subtitle),
         .back_control = "Backbut3",
         .cards = {
             {.activity = &level1::multiple_choice_activity(),
              .node = level1::multiple_choice_quiz_node(),
              .title = std::string(says.cards.multiple_choice.title),
              .blurb = count(says.cards.multiple_choice.blurb, content::level1_multiple_choice().size()),
              .picture = Picture::MultipleChoice},
             {.activity = &level1::fill_blank_activity(),
              .node = level1::fill_blank_quiz_node(),
              .title = std::string(says.cards.fill_blank.title),
              .blurb = count(says.cards.fill_blank.blurb, content::level1_fill_blank().size()),
              .picture = Picture::FillBlank},
             {.activity = &level1::true_false_activity(),
              .node = level1::true_false_quiz_node(),
              .title = std::string(says.cards.true_false.title),
              .blurb = count(says.cards.true_false.blurb, content::level1_true_false().size()),
              .picture = Picture::TrueFalse}}});
}

}  // namespace rq
