// Level 2 played through the real game and the recording fakes: the Volta experiment's star road
// from each stored rating, what every step leaves reachable, and the narration's timing against
// the intro.
#include "levels/level2/level2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/controls.h"
#include "game/assets.h"
#include "game_fixture.h"
#include "levels/level2/electro_intro.h"
#include "progress/star_record.h"

namespace rq {
namespace {

const std::string volta = level2::volta_activity().node();
const std::string board = volta + ".voltadrag2";

class Level2 : public testing::GameTest {
protected:
    void SetUp() override { run("show level2dataelectrochemistry"); }

    // The controls of level 2's screens that a tap at their centre does not reach.
    std::string unreached() {
        std::string out;
        for (const ControlReach& c : reach_of_controls(stage()))
            if (c.path.rfind("level2dataelectrochemistry.", 0) == 0 && !c.covered_by.empty())
                out += describe(c) + "\n";
        return out;
    }

    void open_past_intro() {
        run("tap " + std::string(paths::level2_stage) + ".Voltabutton");
        tick(1);
        run("tap " + volta + "." + level2::intro_name + ".Skipbutton12");
        tick(15);
    }
    void place_plates() {
        run("tap " + volta + ".startbutton");
        run("drag " + volta + ".cudrage onto " + volta + ".cudragebox");
        run("drag " + volta + ".zndrag onto " + volta + ".zndragebox");
    }
    void drop(const char* piece, const char* target) {
        run("drag " + board + "." + piece + " onto " + board + "." + target);
        tick(24);  // the correct feedback acts and rests before the next drop
    }
};

TEST_F(Level2, TheExperimentsStarsComeFromTheResultAndTheSecondAndFourthDropsEachOnlyFromTheValueBelow) {
    struct Case {
        int stored;               // stars before the play
        std::vector<int> record;  // record frames after the result, drops 2 and 4
        int level_button_step;    // how far the play moves the level button
    };
    const Case cases[] = {
        {0, {2, 3, 4}, 1},
        {1, {2, 3, 4}, 1},
        {3, {4, 4, 4}, 0},
    };
    const StarRecord& stars = star_record("voltastare");
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " stars");
        run("store " + stars.record + " " + stars.property + " " +
            stars.values[static_cast<size_t>(c.stored)]);
        relaunch();
        run("show level2dataelectrochemistry");
        const int button = frame(stars.level_button);
        open_past_intro();
        place_plates();
        tick(95);
        std::vector<int> display{frame("quiznumstar.quizstar")},
            record{frame(level2::volta_activity().star_record())};
        run("tap " + volta + ".nextbutton");
        run("tap " + volta + ".nextbutton");
        drop("zn2drag", "zn2box");
        drop("redrag", "rebox");
        display.push_back(frame("quiznumstar.quizstar"));
        record.push_back(frame(level2::volta_activity().star_record()));
        drop("oxdrag", "oxbox");
        drop("cu2drag", "cu2box");
        display.push_back(frame("quiznumstar.quizstar"));
        record.push_back(frame(level2::volta_activity().star_record()));
        EXPECT_EQ(display, (std::vector<int>{2, 3, 4}));  // a complete play shows three stars
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(frame(stars.level_button), button + c.level_button_step);
        run("expect store " + stars.record + " " + stars.property + " " +
            stars.values[static_cast<size_t>(c.record.back() - 1)]);
    }
}

TEST_F(Level2, EveryControlOnEveryStepIsReachedWithTheFeedbackOnShow) {
    const auto check = [&](const std::string& where) { EXPECT_EQ(unreached(), "") << where; };
    open_past_intro();
    check("step 1");
    run("tap " + volta + ".startbutton");
    check("step 2");
    run("drag " + volta + ".cudrage onto " + volta + ".cudragebox");
    check("step 3");
    run("drag " + volta + ".zndrag onto " + volta + ".zndragebox");
    check("step 4");
    tick(95 + 6);  // the first star's feedback at its height
    check("step 5");
    run("tap " + volta + ".nextbutton");
    check("step 6");
    run("tap " + volta + ".nextbutton");
    check("step 7");
    run("drag " + board + ".cu2drag onto " + board + ".cu2box");
    tick(6);
    check("step 7, a label placed");
    run("tap " + std::string(paths::level2_stage) + ".elcl2multiplechoice");
    check("the quiz");
}

TEST(Level2Narration, EachLineIsSpokenAndTheIntrosOwnEndsBeforeTheMusicComesBack) {
    for (int k = 1; k <= 6; ++k)
        EXPECT_GT(assets::sound_ticks("volta-" + std::to_string(k)), 0) << "narration " << k;
    const int intro = assets::sound_ticks("narration-electro");
    EXPECT_GT(intro, 0);
    EXPECT_LT(level2::intro::first_scene_frame + intro, level2::intro::music_back_frame);
}

}  // namespace
}  // namespace rq
