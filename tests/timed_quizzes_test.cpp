// The two quizzes against the clock, level 3's time mode and level 4's timed true-or-false, played
// through the real game and the recording fakes: each answer's ticks and stars, the end, and the
// one countdown they share (its wind-back, its time-out and its rest).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/content.h"
#include "game_fixture.h"

namespace rq {
namespace {

struct TimedQuiz {
    const char* name;
    std::string level, menu, opener, quiz, countdown, rating, back, number, back_banner;
    int questions;  // as many as its bank holds
    int ticks;      // the countdown's length
    int moves;      // ticks from an answer to the next question
    int stars[3];   // correct answers that bring each star
    std::string record;
    bool end_keeps_display;  // the end leaves the last number and this play's stars on show

    std::string at(const std::string& child) const { return quiz + "." + child; }
};

void PrintTo(const TimedQuiz& q, std::ostream* os) {
    *os << q.name;
}

const TimedQuiz time_mode{"TimeMode",
                          "level3dataelectrochemistry",
                          "level3dataelectrochemistry.elcl3stage",
                          "level3dataelectrochemistry.elcl3stage.elcl3Timemodegame",
                          "level3dataelectrochemistry.elcl3Timemodeqiz",
                          "elcl3timergmod",
                          "elcl3truetostar",
                          "backbutonl3timemood",
                          "quiznumstar.quizNum30",
                          "level3",
                          static_cast<int>(content::two_answer_bank("level3_time_mode").size()),
                          4320,
                          23,
                          {9, 19, 27},
                          "level3dataelectrochemistry.elcl3stage.elcl3Timemodegame.elcl3timstar",
                          true};

const TimedQuiz timed_true_false{
    "TimedTrueFalse",
    "level4dataelectrochemistry",
    "level4dataelectrochemistry.elcl4stage",
    "level4dataelectrochemistry.elcl4stage.elcl4Timemodebutton",
    "level4dataelectrochemistry.elcl3timemodtruefulse",
    "elcl4timemodtimer",
    "elcl4tmtostar",
    "elcl4tmbackbutton",
    "quiznumstar.quizNum20",
    "level4",
    static_cast<int>(content::timed_true_false_bank("level4_timed").statements.size()),
    2880,
    24,
    {6, 12, 18},
    "level4dataelectrochemistry.elcl4stage.elcl4Timemodebutton.elcl4timemodestar",
    false};

class Timed : public testing::GameTest, public ::testing::WithParamInterface<TimedQuiz> {
protected:
    const TimedQuiz& q = GetParam();

    void SetUp() override {
        run("show " + q.level);
        run("hide LevelsElectrochemistry");
    }
    void open() { tap(q.opener); }
    void answer(bool correct) { tap(q.at(correct ? "correct" : "wrong")); }
    int countdown() { return frame(q.at(q.countdown)); }
    std::string notice() { return q.menu + ".timeupnotice"; }

    // What a closed quiz looks like, whichever way it closed.
    void expect_closed() {
        EXPECT_TRUE(shown(q.menu));
        EXPECT_FALSE(shown(q.quiz));
        EXPECT_EQ(frame(q.quiz), 1);
        EXPECT_EQ(countdown(), 1);
        EXPECT_FALSE(playing(q.at(q.countdown)));
    }
};

TEST_P(Timed, FullPlayMovesOnAfterEachAnswerStarsAtItsThresholdsAndEndsOnTheMenu) {
    open();
    EXPECT_EQ(frame(q.number), 2);
    EXPECT_EQ(label("banartext"), q.back_banner + "m");
    EXPECT_TRUE(playing(q.at(q.countdown)));
    for (int n = 1; n <= q.questions; ++n) {
        SCOPED_TRACE("question " + std::to_string(n));
        ASSERT_EQ(frame(q.quiz), n);
        EXPECT_EQ(frame(q.number), n + 1);
        answer(true);
        const int stars = (n >= q.stars[0]) + (n >= q.stars[1]) + (n >= q.stars[2]);
        EXPECT_EQ(frame("quiznumstar.quizstar"), stars + 1);  // in the tick of the tap
        EXPECT_EQ(frame(q.record), stars + 1);
        tick(22);
        EXPECT_EQ(count(true), n - 1);
        tick(1);  // the feedback counts at tick 23; the quiz moves on at `moves`
        EXPECT_EQ(count(true), n);
        if (n < q.questions) {
            EXPECT_EQ(frame(q.quiz), q.moves == 23 ? n + 1 : n);
        }
        tick(q.moves - 23);
    }
    EXPECT_EQ(count(true), q.questions);
    expect_closed();
    EXPECT_EQ(label("banartext"), q.back_banner);
    EXPECT_EQ(lives_lost(), 0);
    EXPECT_FALSE(shown(notice()));
    if (q.end_keeps_display) {
        EXPECT_EQ(frame(q.number), q.questions + 1);
        EXPECT_EQ(frame("quiznumstar.quizstar"), 4);
    } else {
        EXPECT_EQ(frame(q.number), 1);
        EXPECT_EQ(frame("quiznumstar.quizstar"), 1);
        EXPECT_EQ(frame(q.at(q.rating)), 1);
    }
}

TEST_P(Timed, ACorrectAnswerGivesBackSeventyTwoTicksButNeverMoreThanWereUsed) {
    struct Case {
        int used;   // ticks of the countdown played before the answer
        int after;  // its frame after the answer
    };
    for (const Case c : {Case{50, 1}, Case{72, 1}, Case{73, 2}, Case{1000, 929}}) {
        SCOPED_TRACE("after " + std::to_string(c.used) + " ticks");
        open();
        tick(c.used);
        ASSERT_EQ(countdown(), c.used + 1);
        answer(true);
        EXPECT_EQ(countdown(), c.after);
        EXPECT_TRUE(playing(q.at(q.countdown)));
        // One answer per question: a second tap gives nothing more back.
        answer(true);
        EXPECT_EQ(countdown(), c.after);
        tick(1);
        EXPECT_EQ(countdown(), c.after + 1);
        tap(q.at(q.back));
        expect_closed();
    }
    // A wrong answer gives nothing back.
    open();
    tick(500);
    answer(false);
    EXPECT_EQ(countdown(), 501);
}

TEST_P(Timed, RunningOutCostsALifeAndClosesTheQuizWithItsNotice) {
    open();
    answer(true);
    tick(q.moves);
    ASSERT_EQ(frame(q.quiz), 2);
    const int rating = frame(q.at(q.rating));
    tick(q.ticks - q.moves - 1);
    EXPECT_TRUE(shown(q.quiz));
    EXPECT_EQ(lives_lost(), 0);
    tick(1);
    EXPECT_EQ(lives_lost(), 1);
    expect_closed();
    EXPECT_EQ(label("banartext"), q.back_banner);
    EXPECT_EQ(frame(q.number), 1);
    EXPECT_EQ(frame("quiznumstar.quizstar"), 1);
    EXPECT_EQ(frame(q.at(q.rating)), rating);  // the time-out leaves the rating counter
    EXPECT_TRUE(shown(notice()));
    tick(96);
    EXPECT_FALSE(shown(notice()));
    // The next opening starts at question 1 with the whole time ahead.
    open();
    EXPECT_EQ(frame(q.quiz), 1);
    EXPECT_EQ(frame(q.number), 2);
    tick(1);
    EXPECT_EQ(countdown(), 2);
}

TEST_P(Timed, RunningOutDuringAnAdvanceDropsTheAdvanceButTheWrongAnswerStillCosts) {
    open();
    tick(q.ticks - 10);
    answer(false);
    tick(10);
    EXPECT_EQ(lives_lost(), 1);  // the time-out
    expect_closed();
    tick(q.moves + 5);
    EXPECT_EQ(lives_lost(), 2);  // the wrong answer's feedback
    EXPECT_EQ(frame(q.quiz), 1);
    EXPECT_EQ(frame(q.number), 1);
    open();
    EXPECT_EQ(frame(q.quiz), 1);
    EXPECT_EQ(frame(q.number), 2);
}

TEST_P(Timed, RunningOutWithNoLivesLeftStillClosesTheQuiz) {
    open();
    tick(q.ticks - 1);
    run("goto health 9");  // just before: an empty meter refills by itself after 3120 ticks
    tick(1);
    EXPECT_EQ(frame("health"), 9);
    expect_closed();
}

TEST_P(Timed, BackPutsTheCountdownToRest) {
    open();
    tick(500);
    tap(q.at(q.back));
    expect_closed();
    EXPECT_EQ(label("banartext"), q.back_banner);
    tick(q.ticks + 10);
    EXPECT_EQ(lives_lost(), 0);
    EXPECT_FALSE(shown(notice()));
    EXPECT_EQ(countdown(), 1);
}

TEST_P(Timed, RelaxedTimersStretchTheCountdownAndItsWindBackOrStopItAndStarsStoreAsUsual) {
    auto relaunch_with = [&](int scale) {
        run("store a11y timerScale " + std::to_string(scale));
        relaunch();
        SetUp();
    };
    for (int scale : {2, 4, 1}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        relaunch_with(scale);
        open();
        tick(q.ticks * scale - 1);
        EXPECT_TRUE(shown(q.quiz));
        EXPECT_FALSE(shown(notice()));
        // (Lives also come back with time, so the life is counted over the one tick.)
        const int lost = lives_lost();
        tick(1);
        EXPECT_EQ(lives_lost(), lost + 1);
        EXPECT_TRUE(shown(notice()));
        expect_closed();
        open();
        tick(1000);
        answer(true);
        EXPECT_EQ(countdown(), 1001 - 72 * scale);
        tap(q.at(q.back));
    }
    // Off: no countdown runs, the strip says so, and a whole play stores its stars.
    relaunch_with(0);
    open();
    EXPECT_FALSE(playing(q.at(q.countdown)));
    tick(q.ticks * 4 + 10);
    EXPECT_TRUE(shown(q.quiz));
    EXPECT_FALSE(shown(notice()));
    for (int n = 1; n <= q.questions; ++n) {
        answer(true);
        tick(q.moves);
    }
    EXPECT_EQ(frame(q.record), 4);
    EXPECT_EQ(count(true), q.questions);
    EXPECT_FALSE(shown(q.quiz));
    EXPECT_FALSE(shown(notice()));
}

INSTANTIATE_TEST_SUITE_P(BothQuizzes, Timed, ::testing::Values(time_mode, timed_true_false),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rq
