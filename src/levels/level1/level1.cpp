// Level 1: levelsdataelectrochemistry holds the stage menu levelstage and three quizzes.
#include "levels/level1/level1.h"

#include "game/nav.h"
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

namespace level1 {

kit::Opening opening(std::string banner, std::string voice) {
    return {.banner = std::move(banner),
            .voice = std::move(voice),
            .to_frame_1 = true,  // re-entering frame 1 starts every level 1 quiz fresh
            .click = true,
            .resets_counters = true};
}

std::vector<std::string> every_question_number() {
    return {paths::question_numbers.begin(), paths::question_numbers.end()};
}

}  // namespace level1

namespace {

using levels::Picture;

ClipDefPtr stage_menu() {
    ClipBuilder b = levels::stage_menu(
        "levelstage", level1::level, "Redox basics",
        "Pick an activity. Three stars in any two level 1 or 2 activities open levels 3 to 5.",
        {{"Multiplechoiceelcl1but", "multichoisstarl1", "Choose the answer", "10 questions",
          Picture::MultipleChoice},
         {"Filltheblank1but", "filltheblankstar", "Fill in the blanks", "15 sentences", Picture::FillBlank},
         {"Trueorfalse1but", "truefalsestar", "True or false", "20 statements", Picture::TrueFalse}});
    levels::back_to_levels_menu(b, "Backbut3", paths::level1);
    b.then(1, [](Clip& menu) {
        at(menu, level1::multiple_choice_activity().node()).hide();
        at(menu, level1::true_false_activity().node()).hide();
        at(menu, level1::fill_blank_activity().node()).hide();
        below(menu, "Multiplechoiceelcl1but").arm_tap([](Clip& c) {
            kit::open(c, level1::multiple_choice_activity());
        });
        below(menu, "Filltheblank1but").arm_tap([](Clip& c) { kit::open(c, level1::fill_blank_activity()); });
        below(menu, "Trueorfalse1but").arm_tap([](Clip& c) { kit::open(c, level1::true_false_activity()); });
    });
    return b.build();
}

}  // namespace

ClipDefPtr level1_node() {
    return levels::level_node(paths::level1, level1::level, "levelstage", stage_menu())
        .child(level1::multiple_choice_activity().name, level1::multiple_choice_quiz_node())
        .child(level1::fill_blank_activity().name, level1::fill_blank_quiz_node())
        .child(level1::true_false_activity().name, level1::true_false_quiz_node())
        .build();
}

}  // namespace rq
