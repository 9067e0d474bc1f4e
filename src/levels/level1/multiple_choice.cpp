// Level 1 multiple-choice quiz elctrol1Choosethecorrectanswer: ten questions of three answers; a
// wrong answer leaves the question open. Stars come on entering questions 4, 7 and 10.
#include "content/content.h"
#include "game/nav.h"
#include "levels/level1/level1.h"
#include "levels/question_card.h"
#include "ui/ui.h"

namespace rq::level1 {

namespace {}  // namespace

const kit::Activity& multiple_choice_activity() {
    static const kit::Activity a{
        .level = paths::level1,
        .name = "elctrol1Choosethecorrectanswer",
        .menu = paths::level1_stage,
        .card = "Multiplechoiceelcl1but",
        .star = "multichoisstarl1",
        .delay = "ell1delaytimett",
        .question_number = paths::question_number_10,
        .open = opening("elcl1Multiplechoice", "Choosethecorrectanswersound"),
        .back = {.banner = "level1",
                 .clears_question_number = true,
                 .question_numbers = {paths::question_number_15, paths::question_number_20}},
        // The end returns quietly: no check, the banner kept, the display cleared of this play.
        .end = {.check = false, .clears_question_number = true, .shows_results = true, .clears_stars = true},
    };
    return a;
}

ClipDefPtr multiple_choice_quiz_node() {
    const auto& bank = content::level1_multiple_choice();
    const int questions = static_cast<int>(bank.size());
    const std::vector<kit::Teaching> teaching = levels::question_teaching(bank);
    ClipBuilder b = kit::question_quiz({
        .activity = multiple_choice_activity(),
        .questions = questions,
        .back_control = "backbut4",
        .answers_click = true,
        .question_star_frames = {4, 7, 10},
        .teaching = teaching,
        .misconception_box = kit::misconception_under_question,
    });
    for (int n = 1; n <= questions; ++n) {
        const content::MultipleChoiceQuestion& mc = bank[static_cast<size_t>(n - 1)];
        kit::question_frame(b, n, levels::question_card({.text = mc.text}), mc.text);
        kit::answer_controls(b, n, {mc.answers.begin(), mc.answers.end()}, mc.correct, {280, 318, 720, 88},
                             100, level);
    }
    return b.build();
}

}  // namespace rq::level1
