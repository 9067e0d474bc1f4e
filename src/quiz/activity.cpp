/*
 * Opens and closes activities and builds the question quizzes among them. In a quiz clip frame k
 * is question k and one more frame closes it: entering a question arms its controls, an answer
 * that settles it starts the delay clip, and the delay steps the quiz to its next frame. State for
 * a play sits in clips (answer lock, rating counter, countdown, question number), so open and
 * close must put those back to rest. Answer place 0 means the correct one throughout, for control
 * names, teaching texts and misconception lines alike.
 */
#include "quiz/activity.h"

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "quiz/countdown.h"
#include "quiz/pieces.h"
#include "quiz/results.h"
#include "quiz/review.h"
#include "ui/ui.h"

namespace rq::kit {

namespace {

// The countdown ran out: a life, also at an empty meter (where the step does nothing), and the close.
Action time_out(const Activity& a) {
    // The action shares ownership of its own copy of the activity, so it can run long after the
    // caller's has gone.
    return [a = std::make_shared<const Activity>(a)](Clip& c) {
        at(c, paths::lives_meter).next_frame();
        close(c, *a, a->time_out);
    };
}

}  // namespace

// Announces the text set for the frame the node stands on now; a frame with no text is passed over
// in silence.
void say_frame(Clip& node) {
    const std::string& text = node.def().spoken_at(node.current_frame());
    if (!text.empty()) announce(services(node), text);
}

// Each step gets its own "words" child, placed on that frame alone, so a step's wait is counted by
// a clip of its own. The child must sit directly under the node, because it reads the text from
// its parent.
void say_steps(ClipBuilder& b, int from, int to) {
    constexpr int says_at = 3;  // two ticks after the step is entered
    const ClipDefPtr words = ClipBuilder("words", says_at)
                                 .transparent()
                                 .on(says_at,
                                     [](Clip& w) {
                                         w.stop();
                                         say_frame(*w.parent());
                                     })
                                 .build();
    for (int k = from; k <= to; ++k) b.child("words", words, 0, 0, FrameSet(k));
}

// The order matters: the node goes to its first frame before it is shown and its text said, the
// counters and stars are reset before the results and the review note the start, and the
// activity's own extra step comes last, when everything else is in place.
void open(Clip& from, const Activity& a) {
    const Opening& o = a.open;
    if (o.check) request_connectivity_check(from);
    Ref node = at(from, a.node());
    if (o.to_frame_1) node.go_to_and_stop(1);
    node.show();
    at(from, paths::feedback).show();
    // With no `over` given, the activity was opened from its menu, so the menu is what gets
    // hidden.
    at(from, o.over.empty() ? a.menu : o.over).hide();
    if (!o.banner.empty()) banner(from, o.banner);
    if (!o.voice.empty()) play_sound(from, o.voice);
    if (o.click) click(from);
    // Frame 1 is the display's rest and frame 2 belongs to question 1. enter_question steps it
    // once for each later question, so question 3 stands on frame 4.
    if (!a.question_number.empty()) at(from, a.question_number).go_to_and_stop(2);
    if (node) say_frame(*node);
    if (o.resets_counters) reset_counters(from);
    if (o.resets_stars) at(from, paths::star_display).go_to_and_stop(1);
    if (!a.rating_counter.empty() && node) below(*node, a.rating_counter).go_to_and_stop(1);
    if (node && !a.countdown.empty()) start_countdown(*node, a.countdown, a.countdown_ticks, time_out(a));
    results::note_start(from);
    review::note_start(from);
    if (o.extra) o.extra(from);
}

// Used for the back control, for the end frame and for a countdown that ran out; `how` holds what
// differs between them. The menu is shown before the time-up notice, which is a child of it.
void close(Clip& from, const Activity& a, const Closing& how) {
    if (how.check) request_connectivity_check(from);
    Ref node = at(from, a.node());
    if (how.to_frame_1) node.go_to_and_stop(1);
    at(from, a.menu).show();
    node.hide();
    // The badge belongs to the question card; over the menu it would cover a control. Its clips
    // play on hidden and still count (D6).
    at(from, paths::feedback).hide();
    if (how.click) click(from);
    if (!how.banner.empty()) banner(from, how.banner);
    if (how.clears_question_number && !a.question_number.empty())
        at(from, a.question_number).go_to_and_stop(1);
    for (const std::string& display : how.question_numbers) at(from, display).go_to_and_stop(1);
    // The results card takes this play's stars before the display is cleared.
    if (how.shows_results && !a.star.empty()) results::show(from, a.star_record());
    if (how.clears_stars) at(from, paths::star_display).go_to_and_stop(1);
    if (node && how.rests_rating_counter) below(*node, a.rating_counter).go_to_and_stop(1);
    // The player may leave between an answer and the step to the next question. Putting the delay
    // back to frame 1 cancels that step, which would otherwise move the closed quiz on.
    if (node && !a.delay.empty()) below(*node, a.delay).go_to_and_stop(1);
    // A countdown still running after the close could run out and take a life from a player who
    // has already left.
    if (node && !a.countdown.empty())
        if (Ref c = below(*node, a.countdown)) rest_countdown(*c);
    if (how.shows_time_up)
        if (Ref n = at(from, a.menu + "." + time_up_name)) show_time_up(*n);
    if (how.extra) how.extra(from);
}

// Holds one bit for a quiz: frame 1 means the question is open, frame 2 that it has been answered.
// It has no look, and it rests, so only take_answer and open_answers move it here.
ClipDefPtr answer_lock() {
    return ClipBuilder(answer_lock_name, 2).rests().build();
}

bool answered(Clip& node) {
    return below(node, answer_lock_name).frame() == 2;
}

// Tests and sets the lock in one call: the first caller for a question gets true and may act, a
// later one gets false until open_answers runs.
bool take_answer(Clip& node) {
    if (answered(node)) return false;
    below(node, answer_lock_name).go_to_and_stop(2);
    return true;
}

void open_answers(Clip& node) {
    below(node, answer_lock_name).go_to_and_stop(1);
}

// Star j is awarded on entering frames[j - 1], so {4, 7, 11} gives star 1 on frame 4, star 2 on
// frame 7 and star 3 on frame 11.
void stars_at(ClipBuilder& b, std::array<int, 3> frames, std::string star_record) {
    for (int j = 1; j <= 3; ++j)
        b.then(frames[static_cast<size_t>(j - 1)],
               [star_record, j](Clip& c) { award_star(c, star_record, j); });
}

namespace {

// The wrong answer `j` (from 1) of the question shown: its line, and its row in the review.
void teach_wrong(Clip& quiz, const QuestionQuiz& q, int j) {
    // Frame k uses teaching[k - 1], so this must run while the quiz still stands on the question
    // answered. A question past the end of the list gets neither a line nor a review row.
    const size_t k = static_cast<size_t>(quiz.current_frame() - 1);
    if (k >= q.teaching.size()) return;
    const Teaching& t = q.teaching[k];
    show_misconception(quiz, j);
    if (static_cast<size_t>(j) < t.answers.size())
        review::note_wrong(quiz, {.question = t.question,
                                  .given = t.answers[static_cast<size_t>(j)],
                                  .right = t.answers.front(),
                                  .explanation = t.explanation});
}

// `answer` is the control's place in answer_control_names: 0 the correct one.
void answer(Clip& control, const std::shared_ptr<const QuestionQuiz>& q, int answer) {
    const bool correct = answer == 0;
    Clip& quiz = *control.parent();
    // Where only the correct answer moves on, a wrong one leaves the lock open and the player may
    // try again. Otherwise the first answer of either kind takes it. The lock is taken before any
    // effect, so a second tap during the delay cannot count twice.
    if (correct || q->every_answer_moves_on) {
        if (!take_answer(quiz)) return;
    } else if (answered(quiz)) {
        return;  // the question has moved on: its controls wait for the next one
    }
    const bool moves_on = correct || q->every_answer_moves_on;
    const Activity& a = q->activity;
    // The counter starts at frame 1 and moves once for each question answered correctly, so seven
    // correct answers leave it on frame 8.
    if (correct && !a.rating_counter.empty()) below(quiz, a.rating_counter).next_frame();
    if (correct && !a.countdown.empty())
        if (Ref c = below(quiz, a.countdown))
            wind_back(*c, a.wind_back_ticks * countdown_scale(*c, a.countdown_ticks));
    if (moves_on) below(quiz, a.delay).play();
    if (q->answers_click) click(quiz);
    at(quiz, correct ? paths::correct_feedback : paths::wrong_feedback).play();
    control.go_to_and_play(correct ? "right" : "wrong");  // the answer itself shows it, where it can
    if (correct)
        show_misconception(quiz, 0);
    else
        teach_wrong(quiz, *q, answer);
    if (q->on_answer) q->on_answer(quiz, correct);
}

void enter_question(Clip& quiz, const std::shared_ptr<const QuestionQuiz>& q, int k) {
    // Frame 1 stops the quiz, which from then on is moved by the delay clip. The back control
    // stands on every frame, so arming it once is enough. The first question is not announced here
    // because open does that when the quiz is really shown.
    if (k == 1) {
        quiz.stop();
        below(quiz, q->back_control).arm_tap([q](Clip& c) { close(c, q->activity, q->activity.back); });
    } else {
        if (!q->activity.question_number.empty()) at(quiz, q->activity.question_number).next_frame();
        say_frame(quiz);
    }
    // The lock clip stays through all the frames and keeps the last question's answer, so without
    // this the new question would refuse its answers.
    open_answers(quiz);
    show_misconception(quiz, 0);  // also when an opening comes back to the frame the quiz stands on
    // Controls placed by answer_controls stand on one frame only, so each question has to arm its
    // own. The index i travels with the tap and tells answer which one was chosen.
    for (int i = 0; i < static_cast<int>(answer_control_names.size()); ++i)
        below(quiz, answer_control_names[static_cast<size_t>(i)]).arm_tap([q, i](Clip& c) {
            answer(c, q, i);
        });
}

}  // namespace

// Returns the builder, not a finished clip, so the caller can still add the question cards and
// answer controls. The handlers share one copy of the definition. With 10 questions there are 11
// frames, and the delay's step from frame 10 enters frame 11, which closes the quiz.
ClipBuilder question_quiz(const QuestionQuiz& def) {
    auto q = std::make_shared<const QuestionQuiz>(def);
    const Activity& a = q->activity;
    const int end_frame = q->questions + 1;
    ClipBuilder b(a.name, end_frame);
    // The end frame closes the quiz as it is entered, so the back control may stand on it too.
    b.child(q->back_control, ui::back_button_clip(q->back_control), ui::layout::back.x, ui::layout::back.y);
    b.child(a.delay, advance_delay(a.delay, q->acting_frame, [](Clip& d) { d.parent()->next_frame(); }));
    b.child(answer_lock_name, answer_lock());
    if (!a.countdown.empty()) b.child(a.countdown, countdown(a.countdown, a.countdown_ticks, time_out(a)));
    if (!a.rating_counter.empty())
        b.child(a.rating_counter,
                rating_counter(a.rating_counter, q->questions + 1, q->rating_star_frames, a.star_record()));
    // Each question's line has the same name but its own single frame, so a lookup by name finds
    // the one for the question shown. Entries beyond the last question are left out, as they would
    // fall on the end frame or past it.
    for (size_t k = 0; k < q->teaching.size() && k < static_cast<size_t>(q->questions); ++k)
        b.child(misconception_name, misconception_line(q->misconception_box, q->teaching[k].misconceptions),
                0, 0, FrameSet(static_cast<int>(k) + 1));
    for (int k = 1; k <= q->questions; ++k) b.on(k, [q, k](Clip& quiz) { enter_question(quiz, q, k); });
    // A first frame of 0 means this quiz gives no stars for reaching a question.
    if (q->question_star_frames[0] > 0) stars_at(b, q->question_star_frames, a.star_record());
    b.on(end_frame, [q](Clip& quiz) { close(quiz, q->activity, q->activity.end); });
    return b;
}

// Puts the correct answer first and keeps the others in order: A, B, C, D with correct = 2 becomes
// C, A, B, D. The misconceptions are not reordered, so the caller must list them in the order of
// the wrong answers, here for A, B and D.
Teaching teaching(std::string_view question, const std::vector<std::string_view>& answers, int correct,
                  std::string_view explanation, const std::vector<std::string_view>& misconceptions) {
    Teaching t{
        .question = question, .answers = {}, .explanation = explanation, .misconceptions = misconceptions};
    if (correct >= 0 && static_cast<size_t>(correct) < answers.size())
        t.answers.push_back(answers[static_cast<size_t>(correct)]);
    for (size_t a = 0; a < answers.size(); ++a)
        if (static_cast<int>(a) != correct) t.answers.push_back(answers[a]);
    return t;
}

// The right reply comes first whether the statement is true or false, so there is one wrong answer
// and one misconception to go with it.
Teaching statement_teaching(std::string_view statement, bool is_true, std::string_view explanation,
                            std::string_view misconception) {
    const auto& says = content::texts::question_card();
    return {.question = statement,
            .answers = {is_true ? says.true_answer : says.false_answer,
                        is_true ? says.false_answer : says.true_answer},
            .explanation = explanation,
            .misconceptions = {misconception}};
}

// The text starts 54 from the box's left edge, 12 past the cross, and ends 14 short of the right
// edge: a box 400 wide leaves 332 for text. The 28 must match twice the radius used in
// misconception_line.
art::Rect misconception_text_box(art::Rect box) {
    const float cross = 28;  // the cross's width, at its left
    return {box.x + cross + 26, box.y + 2, box.w - cross - 40, box.h - 4};
}

// Line j stands on frames 3j - 1 to 3j + 1: shown at the first, said for screen readers at the last
// (two ticks on, after the wrong feedback has said "Wrong"), where it rests.
ClipDefPtr misconception_line(art::Rect box, const std::vector<std::string_view>& lines, bool covers) {
    // Frame 1 is the empty rest, then each line takes three frames. Two lines make 7 frames, the
    // first on 2 to 4 and the second on 5 to 7.
    ClipBuilder b(misconception_name, 1 + 3 * static_cast<int>(lines.size()));
    b.rests().transparent();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
        if (lines[i].empty()) continue;
        // A red-tinted band, like the answer it belongs to, with the cross the wrong feedback shows.
        art::Look l;
        // The tint is mostly transparent, so a line laid over other content needs a solid band
        // beneath it to stay readable.
        if (covers) l.items.push_back(ui::rect_item(box, ui::palette::card, 14));
        l.items.push_back(ui::rect_item(box, ui::palette::wrong.with_alpha(0.12f), 14));
        const float r = 14;
        l = ui::join(l, ui::round_button(ui::Icon::Cross, box.x + 14 + r, box.cy(), r, ui::palette::wrong,
                                         ui::palette::card));
        l.items.push_back(ui::text_item(misconception_text_box(box), std::string(lines[i]), 24, 400,
                                        ui::palette::ink, art::Align::Left));
        b.look(3 * j - 1, 3 * j + 1, ui::decor(l));
        const std::string said(lines[i]);
        for (int f = 3 * j - 1; f <= 3 * j + 1; ++f) b.spoken(f, said);  // in the reader's tree while shown
        b.on(3 * j + 1, [said](Clip& line) {
            line.stop();
            announce(services(line), said);
        });
    }
    return b.build();
}

// Line j plays from frame 3j - 1; j = 0, or a j with no line, sends the clip to its empty frame.
// With two lines (7 frames), j = 2 needs frame 7 and plays from 5, while j = 3 would need frame 10
// and so clears the line. A question without a line clip is left alone.
void show_misconception(Clip& node, int j) {
    Ref line = below(node, misconception_name);
    if (!line) return;
    if (j > 0 && 3 * j + 1 <= line->total_frames())
        line.go_to_and_play(3 * j - 1);
    else
        line.go_to_and_stop(1);
}

// The text set here is what say_frame announces when the question is entered, so it should carry
// what the card shows.
void question_frame(ClipBuilder& quiz, int k, art::Look card, std::string_view text) {
    quiz.look(k, k, std::move(card));
    quiz.spoken(k, std::string(text));
}

// Position follows the order of the answers, while the name follows their role. With three answers
// and correct = 1, the top control gets name 1, the middle one name 0 and the bottom one name 2.
// That matches the order teaching gives, so a tap finds its own misconception. There must be no
// more answers than names in answer_control_names.
void answer_controls(ClipBuilder& quiz, int frame, const std::vector<std::string_view>& answers, int correct,
                     art::Rect first, float pitch, int level) {
    size_t wrongs = 0;
    for (size_t a = 0; a < answers.size(); ++a) {
        const art::Rect r{first.x, first.y + pitch * static_cast<float>(a), first.w, first.h};
        const char* name = answer_control_names[static_cast<int>(a) == correct ? 0 : ++wrongs];
        quiz.child(name, ui::button_clip(name, r, std::string(answers[a]), ui::ButtonStyle::Answer, level), 0,
                   0, FrameSet(frame));
    }
}

}  // namespace rq::kit
