// Nothing covers a control it does not capture: every screen that exists, under every panel
// that can appear over it, has each armed control reachable and visible, and none of them lies
// where the banner advert goes. Every control and drop target has a name for screen readers, and
// every control's hit area is at least touch size. In every language, whose texts fit as the
// English ones do.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/content.h"
#include "driver/controls.h"
#include "game_fixture.h"
#include "screens_table.h"
#include "ui/ui.h"

#ifdef RQ_TEST_WITH_DESKTOP
#include <cairo.h>

#include "platform/desktop/render.h"
#endif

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

// In every language: a pack moves no control (the back control of a right-to-left one stands
// mirrored) and lays no text over one.
TEST_F(ScreensUncovered, EveryControlOfEveryScreenStaysReachableAndNamedUnderEveryPanel) {
    for (const content::Language& l : content::languages())
        for (const Screen& s : screens)
            for (const Overlay& o : overlays) {
                SCOPED_TRACE(std::string(s.name) + " under " + o.name + " in " + std::string(l.code));
                run("store a11y language " + std::string(l.code));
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
    for (const content::Language& l : content::languages())
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(s.name) + " in " + std::string(l.code));
            run("store a11y language " + std::string(l.code));
            relaunch();
            run(s.setup);
            for (const ControlReach& c : reach_of_controls(stage())) {
                EXPECT_GE(c.area.w, touch) << describe(c);
                EXPECT_GE(c.area.h, touch) << describe(c);
            }
        }
}

}  // namespace
#ifdef RQ_TEST_WITH_DESKTOP
// A pack's texts fit the boxes the English ones were sized for: where the renderer has to shrink a
// text to fit, the English text in the same box is drawn no more than a tenth larger (a box that
// English leaves empty, such as a crossword's own, is held to a tenth of its size). Every screen,
// and every panel over the main menu.
TEST_F(ScreensUncovered, EveryTextFitsItsBoxInEveryLanguageAsInEnglish) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 844, 390);
    cairo_t* cr = cairo_create(surface);
    // Each on a game of its own, so that no language's play (a life lost) shows in another's.
    auto drawn = [&](std::string_view language, const std::string& setup) {
        std::ostringstream out, err;
        ScriptDriver game{DriverOptions{}, out, err};
        std::istringstream script("store a11y language " + std::string(language) + "\nrelaunch\n" + setup);
        int n = 0;
        for (std::string line; std::getline(script, line);)
            if (game.run_line(line, "fit", ++n) != 0) ADD_FAILURE() << line << "\n" << err.str();
        Renderer renderer;  // a fresh one lays out every text it draws
        renderer.draw(game.game().stage(), cr, 844, 390);
        return renderer.drawn_texts();
    };
    auto same_box = [](const art::Rect& a, const art::Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    std::vector<std::pair<std::string, std::string>> cases;
    for (const Screen& s : screens::screens) cases.push_back({s.name, s.setup});
    for (const Overlay& o : overlays)
        cases.push_back({std::string("main menu under ") + o.name, std::string("tick 60\n") + o.setup});
    for (const auto& [name, setup] : cases) {
        const std::vector<Renderer::DrawnText> english = drawn("en", setup);
        for (const content::Language& l : content::languages()) {
            SCOPED_TRACE(name + " in " + std::string(l.code));
            const std::vector<Renderer::DrawnText> texts = drawn(l.code, setup);
            for (size_t i = 0; i < texts.size(); ++i) {
                const Renderer::DrawnText& t = texts[i];
                auto alike = [&](const Renderer::DrawnText& o) {
                    return same_box(o.box, t.box) && o.size == t.size;
                };
                // Boxes are the clips' own, so two counters share one: the k-th with this box is
                // the k-th in English.
                auto k = std::count_if(texts.begin(), texts.begin() + static_cast<long>(i), alike);
                float en = 1;
                std::string said = "its size";
                for (const Renderer::DrawnText& e : english)
                    if (alike(e) && k-- == 0) {
                        en = std::min(1.f, e.drawn / e.size);
                        said = "\"" + e.text + "\" at " + std::to_string(e.drawn);
                        break;
                    }
                EXPECT_GE(t.drawn / t.size, en / 1.1f) << "\"" << t.text << "\" drawn at " << t.drawn
                                                       << " of " << t.size << ", English " << said;
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
#endif

}  // namespace rq
