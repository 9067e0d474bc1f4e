// The activity kit: what every activity does when it opens, answers and closes, written once.
//
// An activity is described once, as designated initialisers on a definition with defaults: its
// names, and how it opens and closes. The paths every step needs are built from those names.
// What differs between activities is an explicit field; a quiz or a puzzle description holds the
// activity and only what is its own. The level writes only its art.
//
//   const kit::Activity quiz{
//       .level = paths::level2,
//       .name = "elcl2multibqiz",
//       .menu = paths::level2_stage,
//       .card = "elcl2multiplechoice",
//       .star = "elcl2multiplestar",
//       .delay = "elcl2mdelay",
//       .question_number = paths::question_number_10,
//       .open = {.banner = "level2m", .voice = "Choosethecorrectanswersound"},
//       .back = {.click = true, .banner = "level2", .clears_question_number = true},
//   };
//   kit::open(tap_target, quiz);
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene.h"

namespace rq::kit {

// Opening an activity, in this order: connectivity check (when `check`); the node to frame 1 when
// asked (its frame 1 action runs now, so it comes before the displays below are set); show the
// node; hide the menu (or `over`); banner; voice prompt; click; the question number to question
// 1; counters to 00; star display to no stars; rating counter to frame 1; the countdown started,
// at the length the timer option gives it; then `extra`.
struct Opening {
    bool check = true;        // a connectivity check first
    std::string over{};       // the node it opens over, hidden as it opens; empty for its menu
    std::string banner{};     // title banner label; empty keeps it
    std::string voice{};      // soundquiz node of the voice prompt; empty for none
    bool to_frame_1 = false;  // go to frame 1 (re-entering frame 1 starts it fresh)
    bool click = false;
    bool resets_counters = false;  // level 1 starts both counters at 00
    bool resets_stars = true;      // star display to no stars
    Action extra{};
};

// Closing by back, by end or by a time-out, in this order: connectivity check (when `check`); the
// node to frame 1 and stopped (when `to_frame_1`); show the menu; hide the node; click; banner;
// question numbers to frame 1; the results card (when `shows_results`), with this play's stars;
// star display to no stars (when `clears_stars`); rating counter to frame 1 (when
// `rests_rating_counter`); the advance delay to frame 1, stopped, so a pending advance cannot
// move the closed activity on; the countdown at rest; the time-up notice (when `shows_time_up`);
// then `extra`.
struct Closing {
    bool check = true;
    bool to_frame_1 = true;
    bool click = false;
    std::string banner{};                         // empty keeps the banner
    bool clears_question_number = false;          // the activity's own display to frame 1
    std::vector<std::string> question_numbers{};  // more displays to frame 1
    bool shows_results = false;                   // the results card, with the star record's best
    bool clears_stars = false;
    bool rests_rating_counter = false;
    bool shows_time_up = false;  // the menu's time-up notice says why the activity closed
    Action extra{};
};

struct Activity {
    std::string level{};            // the level node it stands in, from the root
    std::string name{};             // instance name of its node, inside the level node
    std::string menu{};             // its stage menu, from the root
    std::string card{};             // instance name of its card on the menu; empty for none
    std::string star{};             // instance name of the star record on that card; empty for none
    std::string delay{};            // its advance delay, below the node; empty for none
    std::string countdown{};        // its countdown, below the node; empty for none
    int countdown_ticks = 0;        // the countdown's length at the timer option's normal scale
    int wind_back_ticks = 0;        // what each correct answer gives back, at that scale
    std::string question_number{};  // the display of its question number; empty for none
    std::string rating_counter{};   // below the node, stepped towards its stars; empty for none
    Opening open{};
    Closing back{};
    Closing end{};
    Closing time_out{};  // the countdown ran out, which also costs a life

    std::string node() const { return level + "." + name; }  // from the root
    // The star record, from the root; empty for none.
    std::string star_record() const { return star.empty() ? std::string() : menu + "." + card + "." + star; }
};

void open(Clip& from, const Activity& a);
void close(Clip& from, const Activity& a, const Closing& how);

// Announces what the node's frame shows for screen readers (a question, a step's instruction),
// if anything. Opening an activity says its first.
void say_frame(Clip& node);
// Frames from..to of the clip being built each say their words (say_frame) two ticks after they
// are entered, after the sound of the answer that led there; a step left sooner says nothing.
void say_steps(ClipBuilder& b, int from, int to);

// [SECTION] One answer per step

// The answer lock: a two-frame child "answerlock" of the activity node. Frame 2 means the step
// has taken its answer; entering the step's frame opens it again.
inline constexpr const char* answer_lock_name = "answerlock";
ClipDefPtr answer_lock();
bool take_answer(Clip& node);   // false when the step has already taken its answer
bool answered(Clip& node);      // the step has taken its answer
void open_answers(Clip& node);  // a new step: the lock opens

// [SECTION] Stars

// Award star j on entering frames[j - 1] of the clip being built (after its own action there).
void stars_at(ClipBuilder& b, std::array<int, 3> frames, std::string star_record);

// [SECTION] Question quizzes

// What a question teaches: its text, its answers in the order of their controls (the correct one
// first, then each wrong one), why the correct one is right and why each wrong one is wrong.
struct Teaching {
    std::string_view question;
    std::vector<std::string_view> answers;
    std::string_view explanation;
    std::vector<std::string_view> misconceptions;  // one per wrong answer
};

// A question of answers[correct] right and the others wrong, in the order of their controls.
Teaching teaching(std::string_view question, const std::vector<std::string_view>& answers, int correct,
                  std::string_view explanation, const std::vector<std::string_view>& misconceptions);
// A statement judged true or false: "True" or "False" is its correct control's answer.
Teaching statement_teaching(std::string_view statement, bool is_true, std::string_view explanation,
                            std::string_view misconception);

// The line under a question that says why the answer just given is wrong: a child "misconception"
// that rests on frame 1, drawing nothing, and shows line j in `box` from show_misconception(j).
inline constexpr const char* misconception_name = "misconception";
// `covers`: on a white band, over what the box holds beneath (a card's own line).
ClipDefPtr misconception_line(art::Rect box, const std::vector<std::string_view>& lines, bool covers = false);
// Where the line's text stands in its box, beside the cross.
art::Rect misconception_text_box(art::Rect box);
// Show line `j` (from 1) of the misconception line below `node`, or nothing for 0; shown lines are
// also said for screen readers.
void show_misconception(Clip& node, int j);

// A quiz of questions, one per frame, each answered by tapping one of the controls named
// "correct", "wrong" and "wrong2" that stand on that frame; the frame after the last question is
// the end frame, which closes the quiz.
struct QuestionQuiz {
    Activity activity{};  // its node's name, question number, rating counter and star record
    int questions = 10;
    std::string back_control{};          // instance name; stands on every frame, armed on frame 1
    int acting_frame = 24;               // the advance delay steps the quiz on entering this frame
    bool every_answer_moves_on = false;  // a wrong answer also moves on (true-or-false)
    bool answers_click = false;          // every answer tap plays the click sound
    // Stars: either the activity's rating counter, stepped by each correct answer and awarding at
    // its frames, or star frames of the quiz node itself.
    std::array<int, 3> rating_star_frames{};
    std::array<int, 3> question_star_frames{};  // all 0 for none
    // What each question teaches, in question order, and where a wrong answer's misconception line
    // stands (under the question): the line shows until the next answer or leaving, and the wrong
    // answer goes into the play's review. Empty for none.
    std::vector<Teaching> teaching{};
    art::Rect misconception_box{};
    // Called after the shared steps of an answer that was taken.
    std::function<void(Clip& quiz, bool correct)> on_answer{};
};

// The quiz node's builder with its frames, actions and shared children; the caller adds each
// question's look and controls (see `answer_control_names`) and builds it.
ClipBuilder question_quiz(const QuestionQuiz& q);

// The names the answer controls of one question take, in the order the caller lays them out:
// the correct one and then the wrong ones.
inline constexpr std::array<const char*, 3> answer_control_names{"correct", "wrong", "wrong2"};

// Where a wrong answer's misconception line stands under a multiple-choice question
// (levels::question_box over its answers).
inline constexpr art::Rect misconception_under_question{220, 206, 920, 84};
// Question `k` of a question quiz: its card on frame k, and its text said for screen readers
// after the question number when the question comes up.
void question_frame(ClipBuilder& quiz, int k, art::Look card, std::string_view text);

// Question `frame`'s answers (two or three) as answer buttons standing on that frame, the first in
// `first` and each next one `pitch` lower; answers[correct] is the correct control.
void answer_controls(ClipBuilder& quiz, int frame, const std::vector<std::string_view>& answers, int correct,
                     art::Rect first, float pitch, int level);

}  // namespace rq::kit
