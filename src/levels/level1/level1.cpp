// Level 1: levelsdataelectrochemistry holds the stage menu levelstage and three quizzes.
#include "levels/level1/level1.h"

#include "game/nav.h"
#include "game/root_nodes.h"
#include "levels/activity_card.h"
#include "runtime/scene.h"

namespace rq {

namespace level1 {

kit::Activity activity(std::string node_name, std::string delay, std::string banner, std::string voice,
                       std::string question_number) {
    kit::Activity a;
    // This dotted path is how the stage menu reaches the quiz with at(), so node_name has to match
    // the child name that level1_node gives that quiz.
    a.node = std::string(paths::level1) + "." + node_name;
    a.menu = paths::level1_stage;
    a.delay = std::move(delay);
    a.open.banner = std::move(banner);
    a.open.voice = std::move(voice);
    a.open.question_number = std::move(question_number);
    a.open.to_frame_1 = true;  // re-entering frame 1 starts every level 1 quiz fresh
    a.open.click = true;
    a.open.resets_counters = true;
    a.back.banner = "level1";
    return a;
}

}  // namespace level1

namespace {

using levels::Picture;

ClipDefPtr stage_menu() {
    // These names are lookup keys as well as labels for parts: below() finds the buttons by them,
    // and the multiple-choice and true-or-false quizzes record their stars at paths ending in, for
    // example, Trueorfalse1but.truefalsestar. A rename here has to be made in those places too.
    ClipBuilder b = levels::stage_menu(
        "levelstage", level1::level, "Redox basics",
        "Pick an activity. Three stars in any two level 1 or 2 activities open levels 3 to 5.",
        {{"Multiplechoiceelcl1but", "multichoisstarl1", "Choose the answer", "10 questions",
          Picture::MultipleChoice},
         {"Filltheblank1but", "filltheblankstar", "Fill in the blanks", "15 sentences", Picture::FillBlank},
         {"Trueorfalse1but", "truefalsestar", "True or false", "20 statements", Picture::TrueFalse}});
    levels::back_to_levels_menu(b, "Backbut3", paths::level1);
    b.then(1, [](Clip& menu) {
        // The quizzes are siblings of this menu, not its children, so they are reached by full
        // path, while the buttons inside the menu are found with below().
        at(menu, level1::multiple_choice_activity().node).hide();
        at(menu, level1::true_false_activity().node).hide();
        at(menu, level1::fill_blank_activity().node).hide();
        // The handler captures nothing: it asks for the activity when tapped and gets a reference
        // to a function-local static, which outlives the menu.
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
        .child("elctrol1Choosethecorrectanswer", level1::multiple_choice_quiz_node())
        .child("l1filltheblank", level1::fill_blank_quiz_node())
        .child("l1trueorfalse", level1::true_false_quiz_node())
        .build();
}

}  // namespace rq
