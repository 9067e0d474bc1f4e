// The apparatus art: the cells stay inside the rect they are drawn in at every size the game
// uses, and their chemistry is where it belongs (which metal stands in which solution, where the
// electrons go, which colours the metals and solutions have, labels the player can read).
#include "ui/apparatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ui/ui.h"

namespace rq {
namespace {

using art::Color;
using art::Item;
using art::Look;
using art::Rect;

bool inside(const Rect& inner, const Rect& outer) {
    const float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
           inner.y + inner.h <= outer.y + outer.h + e;
}

std::string str(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

bool same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The item of colour `fill` that fills most of `box` (a plate, the liquid of a beaker), if any.
const Item* filling(const Look& l, const Rect& box, Color fill) {
    for (const Item& it : l.items)
        if (it.fill.kind == art::Paint::Kind::Solid && same(it.fill.color, fill) && inside(it.box, box) &&
            it.box.w > box.w * 0.8f && it.box.h > box.h * 0.6f)
            return &it;
    return nullptr;
}

// The rects the game draws cells in: stage-menu cards of three and two, the video card, the intro.
const Rect places[] = {{0, 0, 288, 180}, {500, 300, 408, 180}, {300, 122, 700, 298}, {280, 100, 720, 340}};

TEST(Apparatus, CellsStayInsideTheirRectAtEverySizeWithReadableLabels) {
    for (const Rect& r : places)
        for (bool labels : {false, true}) {
            if (labels && r.w < 600) continue;  // labels are asked for on the large drawings only
            SCOPED_TRACE(str(r) + (labels ? " labelled" : ""));
            auto daniell = apparatus::daniell_layout(r, labels);
            auto volta = apparatus::volta_layout(r, labels);
            for (const Look& l : {apparatus::daniell_cell(daniell), apparatus::volta_cell(volta)})
                for (const Item& it : l.items) {
                    EXPECT_TRUE(inside(it.bounds(), r)) << str(it.bounds()) << " " << it.text;
                    if (it.kind == Item::Kind::Text) {
                        EXPECT_GE(it.style.size, 24) << it.text;
                    }
                }
        }
}

TEST(Apparatus, TheDaniellCellHasZincInZincSulphateCopperInCopperSulphateAndABridgeBetween) {
    for (const Rect& r : places) {
        SCOPED_TRACE(str(r));
        auto at = apparatus::daniell_layout(r, r.w >= 600);
        Look l = apparatus::daniell_cell(at);
        EXPECT_TRUE(filling(l, at.zinc, ui::palette::zinc)) << "a zinc plate in zinc's colour";
        EXPECT_TRUE(filling(l, at.copper, ui::palette::copper)) << "a copper plate in copper's colour";
        EXPECT_TRUE(filling(l, at.zinc_beaker, apparatus::liquid::zinc_sulphate));
        EXPECT_TRUE(filling(l, at.copper_beaker, apparatus::liquid::copper_sulphate));
        // Each plate dips into its own solution.
        for (auto [plate, beaker] :
             {std::pair{at.zinc, at.zinc_beaker}, std::pair{at.copper, at.copper_beaker}}) {
            EXPECT_GT(plate.x, beaker.x);
            EXPECT_LT(plate.x + plate.w, beaker.x + beaker.w);
            EXPECT_GT(plate.y + plate.h, apparatus::liquid_top(beaker));
        }
        // The bridge's legs reach into both solutions.
        EXPECT_GT(at.bridge.x, at.zinc_beaker.x);
        EXPECT_LT(at.bridge.x, at.zinc_beaker.x + at.zinc_beaker.w);
        EXPECT_GT(at.bridge.x + at.bridge.w, at.copper_beaker.x);
        EXPECT_LT(at.bridge.x + at.bridge.w, at.copper_beaker.x + at.copper_beaker.w);
        EXPECT_GT(at.bridge.y + at.bridge.h, apparatus::liquid_top(at.zinc_beaker));
        // The wire runs from the zinc to the copper, over the voltmeter.
        ASSERT_GE(at.wire.size(), 2u);
        EXPECT_FLOAT_EQ(at.wire.front().first, at.zinc.cx());
        EXPECT_FLOAT_EQ(at.wire.back().first, at.copper.cx());
        EXPECT_FLOAT_EQ(at.wire[1].second, at.meter.cy());
    }
}

TEST(Apparatus, TheVoltaCellHasBothMetalsInTheAcidAndBubblesOnTheCopper) {
    for (const Rect& r : places) {
        SCOPED_TRACE(str(r));
        auto at = apparatus::volta_layout(r, r.w >= 600);
        Look l = apparatus::volta_cell(at);
        EXPECT_TRUE(filling(l, at.zinc, ui::palette::zinc));
        EXPECT_TRUE(filling(l, at.copper, ui::palette::copper));
        EXPECT_TRUE(filling(l, at.beaker, apparatus::liquid::dilute_acid));
        const float surface = apparatus::liquid_top(at.beaker);
        for (const Rect& plate : {at.zinc, at.copper}) {
            EXPECT_GT(plate.x, at.beaker.x);
            EXPECT_LT(plate.x + plate.w, at.beaker.x + at.beaker.w);
            EXPECT_GT(plate.y + plate.h, surface);
        }
        // Hydrogen forms at the copper, in the acid: next to the copper plate, nearer it than the zinc.
        EXPECT_GE(at.bubbles.y, surface);
        float middle = at.bubbles.cx();
        EXPECT_LT(std::abs(middle - at.copper.cx()), std::abs(middle - at.zinc.cx()));
        EXPECT_FLOAT_EQ(at.wire.front().first, at.zinc.cx());
        EXPECT_FLOAT_EQ(at.wire.back().first, at.copper.cx());
    }
}

TEST(Apparatus, BubblesStayInTheirRect) {
    for (Rect r : {Rect{10, 10, 16, 64}, Rect{0, 0, 40, 200}, Rect{5, 5, 8, 30}})
        for (int n : {1, 5, 9})
            for (const Item& it : apparatus::bubbles(r, n).items)
                EXPECT_TRUE(inside(it.bounds(), r)) << str(r);
}

}  // namespace
}  // namespace rq
