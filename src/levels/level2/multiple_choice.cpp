// elcl2multibqiz: ten questions of two answers. A correct answer steps the rating counter, whose
// frames 4, 7 and 11 award the stars; a wrong one leaves the question open. The openings keep the
// counters of the activity before.
#include "content/content.h"
#include "game/nav.h"
#include "levels/level2/level2.h"
#include "levels/question_card.h"
#include "ui/ui.h"

namespace rq::level2 {

const kit::Activity& multiple_choice_activity() {
    static const kit::Activity a{
        .level = paths::level2,
        .name = "elcl2multibqiz",
        .menu = paths::level2_stage,
        .card = "elcl2multiplechoice",
        .star = "elcl2multiplestar",
        .delay = "elcl2mdelay",
        .question_number = paths::question_number_10,
        .rating_counter = "elcl2tostarqiz",
        .open = {.banner = "level2m", .voice = "Choosethecorrectanswersound"},
        .back = {.click = true, .banner = "level2", .clears_question_number = true},
        .end = {.click = true, .banner = "level2", .clears_question_number = true, .shows_results = true},
    };
    return a;
}

ClipDefPtr multiple_choice_quiz_node() {
    const auto& bank = content::two_answer_bank(quiz_bank);
    const int questions = static_cast<int>(bank.size());
    const std::vector<kit::Teaching> teaching = levels::question_teaching(bank);
    ClipBuilder b = kit::question_quiz({
        .activity = multiple_choice_activity(),
        .questions = questions,
        .back_control = "backbuttnl2m",
        .rating_star_frames = {4, 7, 11},
        .teaching = teaching,
        .misconception_box = kit::misconception_under_question,
    });
    for (int n = 1; n <= questions; ++n) {
        const content::TwoAnswerQuestion& tq = bank[static_cast<size_t>(n - 1)];
        kit::question_frame(b, n, levels::question_card({.text = tq.text}), tq.text);
        kit::answer_controls(b, n, {tq.answers.begin(), tq.answers.end()}, tq.correct, {280, 328, 720, 96},
                             116, level);
    }
    return b.build();
}

}  // namespace rq::level2
