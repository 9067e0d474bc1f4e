// The levels' activities and the results card are made when first reached, not at launch. Launch
// must still read as if the whole tree were built: a node made later is in the state it would have
// had, and making it calls nothing on the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "driver/controls.h"
#include "driver/script_driver.h"
#include "levels/levels.h"

namespace rq {
namespace {

// The children waiting to be made, as paths from the root.
void waiting_in(Clip& c, const std::string& path, std::vector<std::string>& out) {
    for (size_t i = 0; i < c.slots().size(); ++i) {
        const std::string at = (path.empty() ? "" : path + ".") + c.def().children[i].name;
        if (c.waiting(i)) out.push_back(at);
        if (Clip* child = c.slots()[i].get()) waiting_in(*child, at, out);
    }
}

std::vector<std::string> waiting_children(Stage& stage) {
    std::vector<std::string> out;
    waiting_in(stage.root(), "", out);
    return out;
}

// Every node of the tree at `path`, one driver `print` line each. Ambient decoration keeps no
// game time (docs/clip-runtime.md, rule 14): only whether it shows and plays is compared.
void lines_of(Stage& stage, Clip& c, const std::string& path, std::vector<std::string>& out) {
    out.push_back(c.def().ambient ? path + (c.visible_now() ? " shown" : " hidden")
                                  : node_line(stage, c, path));
    for (size_t i = 0; i < c.slots().size(); ++i)
        if (Clip* child = c.slots()[i].get()) lines_of(stage, *child, path + "." + child->name(), out);
}

struct Made {
    std::vector<std::string> lines;
    std::vector<std::string> calls;
};

// Launches, plays `script`, then reaches every activity still waiting.
Made reach_all_after(const std::string& script) {
    std::ostringstream out, err;
    ScriptDriver driver(DriverOptions{}, out, err);
    std::istringstream in(script);
    EXPECT_EQ(driver.run(in, "made"), 0) << err.str();
    Stage& stage = driver.game().stage();
    Made m;
    driver.fakes().calls.clear();
    for (const std::string& path : waiting_children(stage)) {
        Clip* a = stage.find(path);
        EXPECT_NE(a, nullptr) << path;
        if (a) lines_of(stage, *a, path, m.lines);
    }
    m.calls = driver.fakes().calls.calls();
    return m;
}

TEST(MadeWhenReached, NoActivityIsMadeAtLaunchAndEachIsMadeAsTheWholeTreeWouldHaveHadIt) {
    std::ostringstream out, err;
    ScriptDriver driver(DriverOptions{}, out, err);
    std::istringstream none("");
    ASSERT_EQ(driver.run(none, "launch"), 0) << err.str();
    const std::vector<std::string> waiting = waiting_children(driver.game().stage());
    size_t cards = 0;
    for (const levels::Level& l : levels::list)
        for (const ChildSlot& s : driver.game().stage().find(l.node)->def().children)
            cards += s.later != nullptr;
    EXPECT_EQ(waiting.size(), cards + 1) << "every activity and the results card wait after launch";
    EXPECT_GE(cards, 10u);
    EXPECT_NE(std::find(waiting.begin(), waiting.end(), "banartext.results"), waiting.end());

    // Made at once after launch, and made after half a minute on the menus with the stars and lives
    // restored and a level opened and left: the same.
    const Made early = reach_all_after("");
    const Made late = reach_all_after(
        "store mltuchoisl1star playerName1 mltuchoisl1star4\nstore myName playerName life3\nrelaunch\ntick "
        "300\n"
        "tap Chemistrybarnch.Physicalchemistryentry\ntick 30\ntap PhysicalChemistryintro.skipintro\ntick 30\n"
        "tap Chemistrybarnch.Physicalchemistryb.Electrochemistry\ntick 30\ntap "
        "LevelsElectrochemistry.level1entry\n"
        "tick 30\ntap levelsdataelectrochemistry.levelstage.Backbut3\ntick 400\n");
    EXPECT_EQ(early.lines, late.lines);
    EXPECT_GT(early.lines.size(), 2 * waiting.size()) << "each with its frame 1 children";
    EXPECT_EQ(early.calls, std::vector<std::string>{}) << "making an activity calls nothing";
    EXPECT_EQ(late.calls, std::vector<std::string>{});
}

}  // namespace
}  // namespace rq
