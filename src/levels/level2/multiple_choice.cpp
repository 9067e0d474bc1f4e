// elcl2multibqiz: ten questions of two answers. A correct answer steps the rating counter, whose
// frames 4, 7 and 11 award the stars; a wrong one leaves the question open. The openings keep the
// counters of the activity before.
#include "content/content.h"
#include "game/nav.h"
#include "levels/level2/level2.h"
#include "ui/ui.h"

namespace rq::level2 {

namespace {

constexpr int questions = 10;

}  // namespace

const kit::Activity& multiple_choice_activity() {
    static const kit::Activity a = [] {
        kit::Activity a;
        a.node = path::quiz;
        a.menu = path::stage;
        a.delay = "elcl2mdelay";
        a.open.banner = "level2m";
        a.open.voice = "Choosethecorrectanswersound";
        a.open.question_number = paths::question_number_10;
        a.open.rating_counter = "elcl2tostarqiz";
        a.back.click = true;
        a.back.banner = "level2";
        a.back.question_numbers = {paths::question_number_10};
        a.end = a.back;
        a.end.results_record = path::quiz_star;
        return a;
    }();
    return a;
}

ClipDefPtr multiple_choice_quiz_node() {
    const auto& bank = content::two_answer_bank(quiz_bank);
    kit::QuestionQuiz q;
    q.activity = multiple_choice_activity();
    q.name = "elcl2multibqiz";
    q.questions = questions;
    q.back_control = "backbuttnl2m";
    q.question_number = paths::question_number_10;
    q.rating_counter = "elcl2tostarqiz";
    q.rating_star_frames = {4, 7, 11};
    q.star_record = path::quiz_star;
    for (const content::TwoAnswerQuestion& tq : bank)
        q.teaching.push_back(kit::teaching(tq.text, {tq.answers.begin(), tq.answers.end()}, tq.correct,
                                           tq.explanation,
                                           {tq.misconceptions.begin(), tq.misconceptions.end()}));
    q.misconception_box = kit::misconception_under_question;
    ClipBuilder b = kit::question_quiz(q);
    for (int n = 1; n <= questions && static_cast<size_t>(n) <= bank.size(); ++n) {
        const content::TwoAnswerQuestion& tq = bank[static_cast<size_t>(n - 1)];
        kit::question_frame(b, n, kit::question_card(tq.text), tq.text);
        kit::answer_controls(b, n, {tq.answers.begin(), tq.answers.end()}, tq.correct, {280, 328, 720, 96},
                             116, level);
    }
    return b.build();
}

}  // namespace rq::level2
