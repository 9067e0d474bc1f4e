// Nothing covers a control it does not capture: every screen that exists, under every panel
// that can appear over it, has each armed control reachable and visible, and none of them lies
// where the banner advert goes. Every control and drop target has a name for screen readers, and
// every control's hit area is at least touch size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/controls.h"
#include "game_fixture.h"
#include "screens_table.h"
#include "ui/ui.h"

namespace rq {
namespace {

using screens::Overlay;
using screens::overlays;
using screens::Screen;
using screens::screens;

// The drop targets on screen: with tap to place a tap on one places the held piece, so screen
// readers offer them too.
std::vector<Clip*> drop_targets(Clip& c) {
    std::vector<Clip*> out;
    if (!c.visible_now()) return out;
    if (c.drop_target() && c.on_screen()) out.push_back(&c);
    for (const auto& child : c.slots())
        if (child)
            for (Clip* t : drop_targets(*child)) out.push_back(t);
    return out;
}

class ScreensUncovered : public testing::GameTest {};

TEST_F(ScreensUncovered, EveryControlOfEveryScreenStaysReachableAndNamedUnderEveryPanel) {
    for (const Screen& s : screens)
        for (const Overlay& o : overlays) {
            SCOPED_TRACE(std::string(s.name) + " under " + o.name);
            relaunch();
            run(s.setup);
            run(o.setup);
            for (const ControlReach& c : reach_of_controls(stage())) {
                EXPECT_TRUE(c.covered_by.empty() || c.cover_captures) << describe(c);
                EXPECT_FALSE(c.area.overlaps(ui::layout::ad_banner))
                    << describe(c) << " lies under the banner advert";
                EXPECT_FALSE(c.spoken.empty()) << describe(c) << " has no name for screen readers";
            }
            for (Clip* t : drop_targets(stage().root()))
                EXPECT_FALSE(t->def().spoken.empty())
                    << t->path() << ", a drop target, has no name for screen readers";
        }
}

TEST_F(ScreensUncovered, EveryControlIsAtLeastTouchSize) {
    constexpr float touch = 80;  // design units: 44 px on a 390-px-tall landscape phone
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        relaunch();
        run(s.setup);
        for (const ControlReach& c : reach_of_controls(stage())) {
            EXPECT_GE(c.area.w, touch) << describe(c);
            EXPECT_GE(c.area.h, touch) << describe(c);
        }
    }
}

}  // namespace
}  // namespace rq
