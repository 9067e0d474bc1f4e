// Nothing covers a control it does not capture: every screen that exists, under every panel
// that can appear over it, has each armed control reachable and visible, and none of them lies
// where the banner advert goes. Every control and drop target has a name for screen readers, and
// every control's hit area is at least touch size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/controls.h"
#include "game_fixture.h"
#include "ui/ui.h"

namespace rq {
namespace {

// Brings up each of a table of screens by a driver script, lays each of a table of panels over it,
// and checks the controls that result. The two tables are crossed by the first test, which looks
// at cover, the banner area and spoken names, while the second runs the screens alone and measures
// hit areas. Both start from a relaunch for each case, so a script has to reach its screen from
// launch by itself. The longer walkthroughs are built as strings that extend one another, and a
// recursive walk of the clip tree finds the drop targets.
struct Screen {
    const char* name;
    std::string setup;  // driver lines that bring the screen up and let it settle
};

// The Volta experiment past its intro, and each of its steps after it.
const std::string volta = "level2dataelectrochemistry.volta";
// The Daniell cell opened and its first two pieces placed.
const std::string daniell_opened_with_two_pieces =
    "show level3dataelectrochemistry\nhide Chemistrybarnch\n"
    "tap level3dataelectrochemistry.elcl3stage.Daniellcell\n"
    "tap level3dataelectrochemistry.Daniellcellqiz.expermentdenial\n"
    "drag level3dataelectrochemistry.Daniellcellqiz.znso4 onto "
    "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
    "drag level3dataelectrochemistry.Daniellcellqiz.zinc onto "
    "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n";

// Each step is a whole script from launch, made of the step before plus a few lines, so an edit
// here reaches every later Volta step. The closing newline matters: without it the next step's
// "tap" would run on from "tick 15". These strings are initialized in the order they are written,
// so each must stay below the ones it is built from.
const std::string volta_step1 =
    "show level2dataelectrochemistry\nhide Chemistrybarnch\ntap "
    "level2dataelectrochemistry.elcl2stage.Voltabutton\ntick 1\ntap " +
    volta + ".ElectroChemistryintro.Skipbutton12\ntick 15\n";
const std::string volta_step2 = volta_step1 + "tap " + volta + ".startbutton\n";
// No tick follows the drop, so this screen is examined in the state the drop itself leaves.
const std::string volta_step3 = volta_step2 + "drag " + volta + ".cudrage onto " + volta + ".cudragebox\n";
const std::string volta_step4 =
    volta_step3 + "drag " + volta + ".zndrag onto " + volta + ".zndragebox\ntick 60\n";
// Reached by time alone: with the 60 ticks of step 4, the script is 100 ticks past the zinc's
// drop, and nothing is tapped in between.
const std::string volta_step5 = volta_step4 + "tick 40\n";
const std::string volta_step6 = volta_step5 + "tap " + volta + ".nextbutton\n";
// Goes one action further than the tap on the next button, so the screen is examined with the
// second copper piece already dropped on its box.
const std::string volta_step7 = volta_step6 + "tap " + volta + ".nextbutton\ndrag " + volta +
                                ".voltadrag2.cu2drag onto " + volta + ".voltadrag2.cu2box\ntick 2\n";

// The hydrogen electrode opened, built, and a half-cell of zinc on the stand (then every metal
// measured and placed, and the first check question).
const std::string she = "level4dataelectrochemistry.elcl4hydrogenqiz";
// Root of all the hydrogen electrode scripts below; like the Volta ones they are cumulative, and
// each ends in a newline so that the next can be appended.
const std::string she_start =
    "show level4dataelectrochemistry\nhide Chemistrybarnch\n"
    "tap level4dataelectrochemistry.elcl4stage.elcl4Standardhydrogenelectrode\ntick 2\n";
const std::string she_step2 = she_start + "tap " + she + ".startbutton\n";
const std::string she_step3 = she_step2 + "drag " + she + ".hclbeaker onto " + she + ".shestand\n";
const std::string she_step4 = she_step3 + "drag " + she + ".ptelectrode onto " + she + ".shestand\n";
const std::string she_built =
    she_step4 + "drag " + she + ".hydrogensupply onto " + she + ".shestand\ntick 2\n";
const std::string she_measure = she_built + "tap " + she + ".nextbutton\ntick 2\n";
// Gives the lines for one metal: its half-cell to the stand, 30 ticks, then its tag to a rung and
// 30 more. For example ("zn", "rung1") drags znhalfcell onto metalstand and then zntag onto rung1.
// It reads the string she, so it may only be called from initializers placed below that one.
std::string she_measured(const char* metal, const char* rung) {
    return "drag " + she + "." + metal + "halfcell onto " + she + ".metalstand\ntick 30\ndrag " + she + "." +
           metal + "tag onto " + she + "." + rung + "\ntick 30\n";
}
// Only the first half of a measurement: the tag is still free, which lets the ladder-miss entry
// drop zntag on rung4 instead of the rung1 used for the full ladder.
const std::string she_zinc =
    she_measure + "drag " + she + ".znhalfcell onto " + she + ".metalstand\ntick 30\n";
// Extends she_measure rather than she_zinc, because the first call already drags the zinc
// half-cell and the script would otherwise do it twice.
const std::string she_ladder = she_measure + she_measured("zn", "rung1") + she_measured("fe", "rung2") +
                               she_measured("cu", "rung3") + she_measured("ag", "rung4");

// The entries here are multiplied by the panels: 42 screens under 5 overlays make 210 relaunches
// in the first test, and a new row adds five more. Most scripts jump to a level with show and hide
// the main menu, while the first few go through the menus by tapping. A last line needs no
// newline, since the panel's lines are run by a separate call.
const Screen screens[] = {
    {"main menu", "tick 60"},
    {"options card", "tick 60\ntap Chemistrybarnch.optionsbut"},
    {"branch list", "tick 60\ntap Chemistrybarnch.Chemistrybranchesb\ntick 40"},
    {"physical-chemistry menu",
     "tick 33\ntap Chemistrybarnch.Physicalchemistryentry\ntick 1\ntap "
     "PhysicalChemistryintro.skipintro\ntick 60"},
    {"levels menu", "show LevelsElectrochemistry\nhide Chemistrybarnch\ntick 40"},
    {"level 1 menu", "show levelsdataelectrochemistry\nhide Chemistrybarnch\ntick 5"},
    {"level 2 menu", "show level2dataelectrochemistry\nhide Chemistrybarnch\ntick 5"},
    {"level 3 menu", "show level3dataelectrochemistry\nhide Chemistrybarnch\ntick 5"},
    {"level 4 menu", "show level4dataelectrochemistry\nhide Chemistrybarnch\ntick 5"},
    {"level 5 menu", "show level5dataelectrochemistry\nhide Chemistrybarnch\ntick 5"},
    {"level 1 multiple choice",
     "show levelsdataelectrochemistry\nhide Chemistrybarnch\ntap levelsdataelectrochemistry.levelstage."
     "Multiplechoiceelcl1but\ntick 2"},
    {"level 1 fill in the blanks",
     "show levelsdataelectrochemistry\nhide Chemistrybarnch\ntap levelsdataelectrochemistry.levelstage."
     "Filltheblank1but\ntick 2"},
    {"level 1 true or false",
     "show levelsdataelectrochemistry\nhide Chemistrybarnch\ntap levelsdataelectrochemistry.levelstage."
     "Trueorfalse1but\ntick 2"},
    {"level 2 multiple choice",
     "show level2dataelectrochemistry\nhide Chemistrybarnch\ntap level2dataelectrochemistry.elcl2stage."
     "elcl2multiplechoice\ntick 2"},
    {"Volta intro",
     "show level2dataelectrochemistry\nhide Chemistrybarnch\ntap "
     "level2dataelectrochemistry.elcl2stage.Voltabutton\ntick 30"},
    {"Volta step 1", volta_step1},
    {"Volta step 2", volta_step2},
    {"Volta step 3", volta_step3},
    {"Volta step 4", volta_step4},
    {"Volta step 5", volta_step5},
    {"Volta step 6", volta_step6},
    {"Volta step 7", volta_step7},
    {"Daniell cell start",
     "show level3dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level3dataelectrochemistry.elcl3stage.Daniellcell\ntick 2"},
    {"Daniell cell, third piece", daniell_opened_with_two_pieces + "tick 2"},
    {"Daniell cell result",
     daniell_opened_with_two_pieces +
         "drag level3dataelectrochemistry.Daniellcellqiz.cuso4 onto "
         "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
         "drag level3dataelectrochemistry.Daniellcellqiz.copper onto "
         "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
         "drag level3dataelectrochemistry.Daniellcellqiz.bridge onto "
         "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
         "drag level3dataelectrochemistry.Daniellcellqiz.wire22 onto "
         "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
         "drag level3dataelectrochemistry.Daniellcellqiz.voltmeter onto "
         "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
         "tick 30\ntap level3dataelectrochemistry.Daniellcellqiz.nextbutton\ntick 12\n"
         "tap level3dataelectrochemistry.Daniellcellqiz.abstractd.continuebutton\ntick 7\n"
         "tap level3dataelectrochemistry.Daniellcellqiz.abstractd.continuebutton\ntick 2"},
    {"level 3 time mode",
     "show level3dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level3dataelectrochemistry.elcl3stage.elcl3Timemodegame\ntick 2"},
    {"level 3 menu after the time-out",
     "show level3dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level3dataelectrochemistry.elcl3stage.elcl3Timemodegame\ntick 4321"},
    {"level 3 word cross",
     "show level3dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level3dataelectrochemistry.elcl3stage.elcl3Wordcross\ntick 2"},
    {"level 3 word cross, a word down waiting",
     "show level3dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level3dataelectrochemistry.elcl3stage.elcl3Wordcross\ntick 2\n"
     "drag level3dataelectrochemistry.elcl3Wordcrossqiz.elcdl3d1 onto "
     "level3dataelectrochemistry.elcl3Wordcrossqiz.elcdl3d1box1\ntick 30"},
    {"hydrogen electrode start", she_start},
    {"hydrogen electrode, the acid", she_step2},
    {"hydrogen electrode, the platinum", she_step3},
    {"hydrogen electrode, the hydrogen", she_step4},
    {"hydrogen electrode built", she_built},
    {"hydrogen electrode, measuring", she_measure},
    {"hydrogen electrode, zinc measured", she_zinc},
    {"hydrogen electrode, a miss on the ladder",
     she_zinc + "drag " + she + ".zntag onto " + she + ".rung4\ntick 30"},
    {"hydrogen electrode, the ladder complete", she_ladder},
    {"hydrogen electrode, a check question", she_ladder + "tap " + she + ".ladderbutton\ntick 2"},
    {"level 5 word cross",
     "show level5dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level5dataelectrochemistry.elcl5stage.Wordcrossl5\ntick 2"},
    {"rate panel",
     "show LevelsElectrochemistry\nhide Chemistrybarnch\ntick 40\ntap "
     "LevelsElectrochemistry.ElectrochemistryLeve3e\ntick 2"},
    {"level 4 timed true or false",
     "show level4dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level4dataelectrochemistry.elcl4stage.elcl4Timemodebutton\ntick 2"},
};

// A panel's script runs on top of whatever the screen's script left, with no relaunch between, so
// it should hold only the lines that raise the panel.
struct Overlay {
    const char* name;
    const char* setup;
};

// The last row stacks two panels, the results card and then the run-of-five card, to examine
// controls when one panel lies over another.
const Overlay overlays[] = {
    {"nothing", ""},
    {"no-connection strip", "net eth0:up\nplay internetconnction\ntick 12"},
    {"five-in-a-row card", "goto congratulationsb 6\nplay congratulationsb\ntick 3"},
    {"out-of-lives card", "goto videoads 2"},
    {"results card with a note and a run of five",
     "show banartext.results\ngoto banartext.results 2\ngoto congratulationsb 6\nplay congratulationsb\ntick "
     "3"},
};

// The drop targets on screen: with tap to place a tap on one places the held piece, so screen
// readers offer them too.
std::vector<Clip*> drop_targets(Clip& c) {
    std::vector<Clip*> out;
    // A hidden clip ends the search of its whole branch, so a target inside a hidden parent is
    // left out even if its own state is visible.
    if (!c.visible_now()) return out;
    // Being off screen excludes only this clip; its children are still searched, as they may lie
    // elsewhere.
    if (c.drop_target() && c.on_screen()) out.push_back(&c);
    // Slots can be empty, hence the null test. A parent is listed before its children, and the
    // pointers are borrowed from the live tree, so they should be used before another script or
    // relaunch changes it.
    for (const auto& child : c.slots())
        if (child)
            for (Clip* t : drop_targets(*child)) out.push_back(t);
    return out;
}

class ScreensUncovered : public testing::GameTest {};

TEST_F(ScreensUncovered, EveryControlOfEveryScreenStaysReachableAndNamedUnderEveryPanel) {
    for (const Screen& s : screens)
        for (const Overlay& o : overlays) {
            // The same checks run for every pair, so a failure needs this to tell which screen and
            // panel it came from.
            SCOPED_TRACE(std::string(s.name) + " under " + o.name);
            // Starts afresh for each pair; otherwise a panel or a placed piece from the previous
            // pair would carry over and the script would begin in the wrong state.
            relaunch();
            run(s.setup);
            run(o.setup);
            for (const ControlReach& c : reach_of_controls(stage())) {
                // A covered control passes if its cover captures input itself, as a card laid over
                // the screen may. It fails when something lies over it that does not capture.
                EXPECT_TRUE(c.covered_by.empty() || c.cover_captures) << describe(c);
                // Asked of every control returned, including those that passed above because a
                // capturing cover lies over them.
                EXPECT_FALSE(c.area.overlaps(ui::layout::ad_banner))
                    << describe(c) << " lies under the banner advert";
                EXPECT_FALSE(c.spoken.empty()) << describe(c) << " has no name for screen readers";
            }
            // Targets are gathered by their own walk of the tree, after the panel is up, so those
            // a panel hides are not asked for a name.
            for (Clip* t : drop_targets(stage().root()))
                EXPECT_FALSE(t->def().spoken.empty())
                    << t->path() << ", a drop target, has no name for screen readers";
        }
}

TEST_F(ScreensUncovered, EveryControlIsAtLeastTouchSize) {
    // Width and height are each held to this limit, and exactly 80 passes: an area of 200 by 79
    // fails on its height alone.
    constexpr float touch = 80;  // design units: 44 px on a 390-px-tall landscape phone
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        relaunch();
        run(s.setup);
        // Uses expectations rather than assertions, so one small control does not stop the rest of
        // the screen, or the later screens, from being measured.
        for (const ControlReach& c : reach_of_controls(stage())) {
            EXPECT_GE(c.area.w, touch) << describe(c);
            EXPECT_GE(c.area.h, touch) << describe(c);
        }
    }
}

}  // namespace
}  // namespace rq
