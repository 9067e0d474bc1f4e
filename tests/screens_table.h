// Every screen of the game and every panel that can appear over one, as driver lines that bring
// them up: the table the screen checks walk.
#pragma once

#include <string>

namespace rq::screens {

// Level 1's multiple-choice quiz played to its end, and its results card settled.
inline std::string results_after_a_quiz_lines() {
    // Starts from a freshly launched game: the level is shown and the main menu hidden directly,
    // so the path through the menus is skipped and a change to those menus leaves this script
    // alone.
    std::string s =
        "show levelsdataelectrochemistry\nhide Chemistrybarnch\n"
        "tap levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but\n";
    // The same path is tapped for each of the ten questions, so the 24 ticks after a tap must be
    // enough for the next question to be up before the following tap. The loop takes 10 x 24 = 240
    // ticks, and the closing wait brings the script to 280.
    for (int q = 0; q < 10; ++q)
        s += "tap levelsdataelectrochemistry.elctrol1Choosethecorrectanswer.correct\ntick 24\n";
    // The last line has no newline, unlike the step strings below. That is fine for a script run
    // as it stands, but anything appended to it would have to begin with a newline or it would run
    // into the tick count.
    return s + "tick 40";
}
// Built at start-up, once for the whole program however many files include the header. The strings
// below are put together from earlier ones and the screens table copies them, so each must be
// defined above its first use: inline variables are initialised in the order they appear here, and
// one used too early would still be unconstructed.
inline const std::string results_after_a_quiz = results_after_a_quiz_lines();

// One row of the screens table. The readability tests relaunch the game before running a setup, so
// it must reach its screen from launch alone and not lean on the row before it.
struct Screen {
    const char* name;
    // Owns its text, since many setups are joined at run time from the step strings; a pointer
    // into such a temporary would dangle.
    std::string setup;  // driver lines that bring the screen up and let it settle
};

// The Volta experiment past its intro, and each of its steps after it.
inline const std::string volta = "level2dataelectrochemistry.volta";
// The Daniell cell opened and its first two pieces placed.
inline const std::string daniell_opened_with_two_pieces =
    "show level3dataelectrochemistry\nhide Chemistrybarnch\n"
    "tap level3dataelectrochemistry.elcl3stage.Daniellcell\n"
    "tap level3dataelectrochemistry.Daniellcellqiz.expermentdenial\n"
    "drag level3dataelectrochemistry.Daniellcellqiz.znso4 onto "
    "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
    "drag level3dataelectrochemistry.Daniellcellqiz.zinc onto "
    "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n";

// The Daniell cell with all seven pieces placed: the working cell, narrated.
inline const std::string daniell_all_placed = daniell_opened_with_two_pieces +
                                              "drag level3dataelectrochemistry.Daniellcellqiz.cuso4 onto "
                                              "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
                                              "drag level3dataelectrochemistry.Daniellcellqiz.copper onto "
                                              "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
                                              "drag level3dataelectrochemistry.Daniellcellqiz.bridge onto "
                                              "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
                                              "drag level3dataelectrochemistry.Daniellcellqiz.wire22 onto "
                                              "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n"
                                              "drag level3dataelectrochemistry.Daniellcellqiz.voltmeter onto "
                                              "level3dataelectrochemistry.Daniellcellqiz.boxdragdanial\n";

// Each step string is a whole script from launch and ends in a newline, so the next step only
// appends its own lines. Keep that newline, or the first command added later would merge with the
// last one here. A change to this step reaches every later step and the results card after the
// Volta cell.
inline const std::string volta_step1 =
    "show level2dataelectrochemistry\nhide Chemistrybarnch\ntap "
    "level2dataelectrochemistry.elcl2stage.Voltabutton\ntick 1\ntap " +
    volta + ".ElectroChemistryintro.Skipbutton12\ntick 15\n";
inline const std::string volta_step2 = volta_step1 + "tap " + volta + ".startbutton\n";
inline const std::string volta_step3 =
    volta_step2 + "drag " + volta + ".cudrage onto " + volta + ".cudragebox\n";
// Both drags of this stage are now done: the first went to cudragebox in step 3, this one goes to
// zndragebox.
inline const std::string volta_step4 =
    volta_step3 + "drag " + volta + ".zndrag onto " + volta + ".zndragebox\ntick 60\n";
// Differs from step 4 by time alone: no input is given, and the screen is caught 100 ticks after
// the last drop instead of 60.
inline const std::string volta_step5 = volta_step4 + "tick 40\n";
inline const std::string volta_step6 = volta_step5 + "tap " + volta + ".nextbutton\n";
// Places only the first of the four pieces of voltadrag2. The results card row for the Volta cell
// goes on from here with oxdrag, redrag and zn2drag, so this step must leave those three unplaced.
inline const std::string volta_step7 = volta_step6 + "tap " + volta + ".nextbutton\ndrag " + volta +
                                       ".voltadrag2.cu2drag onto " + volta + ".voltadrag2.cu2box\ntick 2\n";

// The hydrogen electrode opened, built, and a half-cell of zinc on the stand (then every metal
// measured and placed, and the first check question).
inline const std::string she = "level4dataelectrochemistry.elcl4hydrogenqiz";
// Goes straight on to the start button in the next step; unlike the Volta script there is no intro
// to skip.
inline const std::string she_start =
    "show level4dataelectrochemistry\nhide Chemistrybarnch\n"
    "tap level4dataelectrochemistry.elcl4stage.elcl4Standardhydrogenelectrode\ntick 2\n";
inline const std::string she_step2 = she_start + "tap " + she + ".startbutton\n";
// This and the next two strings drop three parts on the same target, shestand, one at a time:
// hclbeaker, ptelectrode, then hydrogensupply. Each string stops one part further on, which gives
// the table a screen for every stage of the building.
inline const std::string she_step3 = she_step2 + "drag " + she + ".hclbeaker onto " + she + ".shestand\n";
inline const std::string she_step4 = she_step3 + "drag " + she + ".ptelectrode onto " + she + ".shestand\n";
inline const std::string she_built =
    she_step4 + "drag " + she + ".hydrogensupply onto " + she + ".shestand\ntick 2\n";
// The common start of she_zinc and she_ladder, with no half-cell on the stand yet.
inline const std::string she_measure = she_built + "tap " + she + ".nextbutton\ntick 2\n";
// The lines that measure one metal and place its tag, to be appended to a script that has reached
// she_measure. Names are made by joining: "zn" and "rung1" give drags of znhalfcell onto
// metalstand and of zntag onto rung1, so the arguments must match the clip names exactly. Each
// call adds 60 ticks.
inline std::string she_measured(const char* metal, const char* rung) {
    return "drag " + she + "." + metal + "halfcell onto " + she + ".metalstand\ntick 30\ndrag " + she + "." +
           metal + "tag onto " + she + "." + rung + "\ntick 30\n";
}
// Stops after the half-cell and leaves zntag free, which the row for a miss on the ladder needs:
// it drops that tag on rung4, where she_ladder puts it on rung1.
inline const std::string she_zinc =
    she_measure + "drag " + she + ".znhalfcell onto " + she + ".metalstand\ntick 30\n";
// Continues from she_measure and not from she_zinc, because she_measured drags the half-cell
// itself and zinc would otherwise be dragged to the stand twice. The tags go zn, fe, cu, ag to
// rungs 1 to 4, and the four calls take 4 x 60 = 240 ticks.
inline const std::string she_ladder = she_measure + she_measured("zn", "rung1") +
                                      she_measured("fe", "rung2") + she_measured("cu", "rung3") +
                                      she_measured("ag", "rung4");

// The readability test runs each row under every overlay below and two feedback ones of its own, 6
// + 2 = 8 runs, so a new row costs eight launches there. A row must also show a round control that
// the pointer reaches, the back control or the main menu's gear, unless one of the veiling cards
// is up; otherwise the roundness test fails. The name appears in the failure messages, so keep it
// telling.
inline const Screen screens[] = {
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
    {"Daniell cell at work", daniell_all_placed + "tick 30"},
    {"Daniell cell result",
     daniell_all_placed + "tick 30\ntap level3dataelectrochemistry.Daniellcellqiz.nextbutton\ntick 12\n"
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
    {"level 5 word cross",
     "show level5dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level5dataelectrochemistry.elcl5stage.Wordcrossl5\ntick 2"},
    {"rate panel",
     "show LevelsElectrochemistry\nhide Chemistrybarnch\ntick 40\ntap "
     "LevelsElectrochemistry.ElectrochemistryLeve3e\ntick 2"},
    {"level 4 timed true or false",
     "show level4dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level4dataelectrochemistry.elcl4stage.elcl4Timemodebutton\ntick 2"},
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
    {"leave card", "tick 60\ntap Chemistrybarnch.exitbut"},
    // The results card after each kind of activity, settled.
    {"results card after a quiz", results_after_a_quiz},
    {"results card after the Volta cell",
     volta_step7 + "drag " + volta + ".voltadrag2.oxdrag onto " + volta +
         ".voltadrag2.oxbox\ntick 24\ndrag " + volta + ".voltadrag2.redrag onto " + volta +
         ".voltadrag2.rebox\ntick 24\ndrag " + volta + ".voltadrag2.zn2drag onto " + volta +
         ".voltadrag2.zn2box\ntick 60"},
    {"results card after a time-out",
     "show level4dataelectrochemistry\nhide Chemistrybarnch\n"
     "tap level4dataelectrochemistry.elcl4stage.elcl4Timemodebutton\ntick 2920"},
};

// A panel laid over a screen. Its setup runs after the screen's own without a relaunch, so it has
// to work from any row of the table and name its clips by full path.
struct Overlay {
    const char* name;
    // A plain pointer is enough while setups are string literals, which last as long as the
    // program; a setup joined at run time would need a std::string as in Screen.
    const char* setup;
};

// The no-connection clip is caught twice, 12 and 108 ticks in, because the readability test counts
// it as a panel only from its frame 97. The five-in-a-row and out-of-lives cards are not among
// that test's panels: the size of the texts is checked with them up, but not whether they lie over
// one.
inline const Overlay overlays[] = {
    {"nothing", ""},
    {"no-connection strip", "net eth0:up\nplay internetconnction\ntick 12"},
    {"no-connection icon", "net eth0:up\nplay internetconnction\ntick 108"},           // 4 s after the scan
    {"five-in-a-row card", "goto congratulationsb 6\nplay congratulationsb\ntick 6"},  // settled
    {"out-of-lives card", "goto videoads 2"},
    {"results card with a note and a run of five",
     "show banartext.results\ngoto banartext.results 2\ngoto congratulationsb 6\nplay congratulationsb\ntick "
     "6"},
};

}  // namespace rq::screens
