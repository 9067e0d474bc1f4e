// The desktop renderer, checked on the pixels it makes: the stretch over the output, stacking,
// what is on screen, poses, the pressed look, text that always fits its box, and paints.
#include "platform/desktop/render.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/content.h"
#include "game/services.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {
namespace {

using art::Color;
using art::Item;
using art::Look;
using art::Paint;
using art::Rect;

// These are colours to draw with. What is read back from a frame is an Rgb, compared with kBlue,
// kRed and the others further down.
const Color blue = Color::hex(0x0000FF), red = Color::hex(0xFF0000), green = Color::hex(0x00FF00),
            white = Color::hex(0xFFFFFF), black = Color::hex(0x000000);

// The kind is left at its default, which draws as a plain rectangle; tests that want another shape
// set it themselves.
Item box(Rect r, Color c) {
    Item it;
    it.box = r;
    it.fill = Paint::solid(c);
    return it;
}

Look look_of(Item it) {
    return Look{{std::move(it)}};
}

// Covers the whole design area, so every pixel of the stage has a known colour before anything
// else is put on it.
Look backdrop(Color c = blue) {
    return look_of(box({0, 0, design_width, design_height}, c));
}

// Equality is exact in all three channels. Use it for flat, opaque areas; blended or scaled
// colours need near() with its tolerance.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest prints values through this operator, so a failed pixel check shows its colour.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// A rendered frame of a stage.
class Frame {
public:
    // Two ways to draw: without `fit` the short draw() is called and leaves the margins as they
    // were; with it the margins are painted as well, which is what the final `true` asks for. The
    // target starts opaque black, so an untouched pixel reads as 0,0,0. The renderer is made for
    // this one frame, so nothing kept from an earlier frame can hide a fault.
    Frame(Stage& stage, int w, int h, std::optional<StageFit> fit = std::nullopt) : m_w(w), m_h(h) {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        Renderer renderer;
        if (fit)
            renderer.draw(stage, cr, w, h, *fit, true);
        else
            renderer.draw(stage, cr, w, h);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }
    ~Frame() { cairo_surface_destroy(m_surface); }
    // The destructor frees the surface, so a copy would free it a second time.
    Frame(const Frame&) = delete;

    // There is no range check: x must lie in 0..width-1 and y in 0..height-1. An ARGB32 pixel is
    // one native 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, which
    // is why it is read as a word and not byte by byte.
    Rgb at(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    }
    // At a point in design units.
    Rgb design(float x, float y) const {
        // Scales each axis on its own, so it fits a stretched frame or one with the design's own
        // proportions, but not one with margins. On a 1920 px wide frame, x = 497 gives 497 * 1920
        // / 1280 = 745. The clamp lets the far edge be asked for: x = 1280 would give 1920, one
        // past the last column.
        return at(std::clamp(int(x * m_w / design_width), 0, m_w - 1),
                  std::clamp(int(y * m_h / design_height), 0, m_h - 1));
    }

    // The pixel box of every pixel that differs from `bg` by more than a little; empty when none.
    Rect ink(Rgb bg) const {
        // The box starts inside out, so the first differing pixel sets all four sides, and x1 is
        // still -1 when there was none. Both ends are inclusive, hence the + 1 in the result: a
        // lone pixel at (5,7) gives {5, 7, 1, 1}.
        int x0 = m_w, y0 = m_h, x1 = -1, y1 = -1;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                Rgb c = at(x, y);
                // The threshold is on the sum of the three differences. Over black, a grey of
                // 8,8,8 sums to 24 and is ignored as faint antialiasing; 9,9,9 sums to 27 and
                // counts as ink.
                if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 24)
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (x1 < 0) return {};
        return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }

    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    int m_w, m_h;
    cairo_surface_t* m_surface;
};

const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

// The tolerance holds for each channel separately, unlike the summed threshold in ink().
bool near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The stage is returned already launched, so its first frame is in place and a test can draw it
// straight away.
std::unique_ptr<Stage> launched(ClipDefPtr root) {
    auto stage = std::make_unique<Stage>(std::move(root));
    stage->launch();
    return stage;
}

// [SECTION] The stretch

TEST(Render, StretchesTheDesignSizeOverAnyOutputTopLeftOnBothAxesWhenAsked) {
    // The bottom-right quarter of the design is red, the rest blue.
    auto stage =
        launched(ClipBuilder("root").look(backdrop()).look(look_of(box({640, 360, 640, 360}, red))).build());
    // The list holds the design size itself, one axis squeezed at a time, an odd size whose halves
    // are not whole pixels, and an enlargement.
    const int sizes[][2] = {{1280, 720}, {640, 720}, {1280, 360}, {333, 777}, {1920, 1080}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Frame f(*stage, w, h, StageFit::Stretch);
        EXPECT_EQ(f.at(w / 4, h / 4), kBlue);
        EXPECT_EQ(f.at(w - 1, h - 1), kRed);
        EXPECT_EQ(f.at(0, 0), kBlue);
        // The quarter starts at half the output on each axis: no border, no kept aspect.
        EXPECT_EQ(f.at(w / 2 - 2, h * 3 / 4), kBlue);
        // Reading two pixels to each side keeps clear of a blended seam: at 333 wide the red
        // starts at 166.5, and columns 164 and 168 are read.
        EXPECT_EQ(f.at(w / 2 + 2, h * 3 / 4), kRed);
        EXPECT_EQ(f.at(w * 3 / 4, h / 2 - 2), kBlue);
        EXPECT_EQ(f.at(w * 3 / 4, h / 2 + 2), kRed);
    }
}

TEST(Render, KeepsTheStageInShapeCentredWithTheBackgroundsGradientInTheMargins) {
    // A blue stage with a red square of 200 in its middle.
    auto stage =
        launched(ClipBuilder("root").look(backdrop()).look(look_of(box({540, 260, 200, 200}, red))).build());
    struct Case {
        int w, h;
        float scale, left, top;  // where the stage stands
    };
    // The scale is the smaller of width / 1280 and height / 720, and what is left over is split
    // evenly. For 844x390 that is min(0.659, 0.542) = 0.542; the stage is then 693.33 wide and
    // starts at (844 - 693.33) / 2 = 75.33. For 1024x768 the width decides: 0.8, a height of 576,
    // and a top margin of 96.
    const Case cases[] = {
        {1280, 720, 1, 0, 0},     {844, 390, 390 / 720.f, 75.33f, 0},
        {1024, 768, 0.8f, 0, 96}, {390, 844, 390 / 1280.f, 0, 312.3f},
        {1920, 1080, 1.5f, 0, 0},
    };
    const Rgb deep{0x0E, 0x3B, 0x4F}, teal{0x12, 0x70, 0x6F};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // No fit and an explicit Uniform must place the stage alike; they differ only in what the
        // margins show.
        for (std::optional<StageFit> fit : {std::optional<StageFit>{}, std::optional{StageFit::Uniform}}) {
            Frame f(*stage, c.w, c.h, fit);
            // The square stays square, in the middle of the output.
            EXPECT_TRUE(near(f.at(c.w / 2, c.h / 2), kRed));
            // At 844x390 the square is expected from x = 75.33 + 540 * 0.5417 = 367.8 and y =
            // 140.8, with sides of 108.3.
            const Rect want{c.left + 540 * c.scale, c.top + 260 * c.scale, 200 * c.scale, 200 * c.scale};
            auto square = [&](int x, int y) { return near(f.at(x, y), kRed); };
            // The square is measured by walking outwards from the centre until the colour stops
            // being red or the output ends. x0..x1 and y0..y1 include both ends, so a side is the
            // difference plus one.
            int x0 = c.w / 2, x1 = c.w / 2, y0 = c.h / 2, y1 = c.h / 2;
            while (x0 > 0 && square(x0 - 1, c.h / 2)) --x0;
            while (x1 < c.w - 1 && square(x1 + 1, c.h / 2)) ++x1;
            while (y0 > 0 && square(c.w / 2, y0 - 1)) --y0;
            while (y1 < c.h - 1 && square(c.w / 2, y1 + 1)) ++y1;
            // The computed edges fall between pixels, and a partly covered pixel isn't red enough
            // to count, so each measure may be off by about a pixel.
            EXPECT_NEAR(x1 - x0 + 1, want.w, 1.5);
            EXPECT_NEAR(y1 - y0 + 1, want.h, 1.5);
            EXPECT_NEAR(x0, want.x, 1.5);
            EXPECT_NEAR(y0, want.y, 1.5);
            // Margins: the stage's own blue stops at its edge; beyond it the backdrop's gradient when
            // asked for, else what was there.
            if (c.left >= 2) {
                // Two pixels to either side of the stage's edge: with a left margin of 75.33,
                // column 77 must be stage and column 73 margin.
                EXPECT_EQ(f.at(int(c.left) + 2, c.h / 2), kBlue);
                // Half way down, the gradient is between its two end colours, so here the margin
                // only has to be clearly different from the stage's blue. The end colours
                // themselves are checked in the top and bottom margins.
                if (fit)
                    EXPECT_FALSE(near(f.at(int(c.left) - 2, c.h / 2), kBlue, 40));
                else
                    EXPECT_EQ(f.at(int(c.left) - 2, c.h / 2), (Rgb{0, 0, 0}));
            }
            if (c.top >= 2) {
                EXPECT_EQ(f.at(c.w / 2, int(c.top) + 2), kBlue);
                if (fit) {
                    // The gradient spans the whole output and not each margin by itself: its first
                    // colour is in the top row and its last in the bottom row.
                    EXPECT_TRUE(near(f.at(c.w / 2, 0), deep)) << f.at(c.w / 2, 0);
                    EXPECT_TRUE(near(f.at(c.w / 2, c.h - 1), teal)) << f.at(c.w / 2, c.h - 1);
                } else {
                    EXPECT_EQ(f.at(c.w / 2, 0), (Rgb{0, 0, 0}));
                }
            }
        }
    }
}

TEST(Render, ViewMapsDesignUnitsToOutputAndBack) {
    // The scales are 1920 / 1280 = 1.5 across and 540 / 720 = 0.75 down, so 640 maps to 960, and
    // 135 maps back to 135 / 0.75 = 180.
    Transform v = Renderer::view(1920, 540, StageFit::Stretch);
    EXPECT_FLOAT_EQ(v.apply_x(640), 960);
    EXPECT_FLOAT_EQ(v.apply_y(720), 540);
    Transform back = v.inverse();
    EXPECT_FLOAT_EQ(back.apply_x(960), 640);
    EXPECT_FLOAT_EQ(back.apply_y(135), 180);
    // Kept in shape: 540 / 720 of the design, centred across.
    Transform u = Renderer::view(1920, 540, StageFit::Uniform);
    // At the scale 0.75 the stage is 960 wide, which leaves (1920 - 960) / 2 = 480 on each side:
    // the design's right edge lands on 480 + 960 = 1440.
    EXPECT_FLOAT_EQ(u.apply_x(0), 480);
    EXPECT_FLOAT_EQ(u.apply_x(1280), 1440);
    EXPECT_FLOAT_EQ(u.apply_y(720), 540);
    EXPECT_FLOAT_EQ(u.inverse().apply_x(960), 640);
}

// [SECTION] Stacking and what is on screen

TEST(Render, DrawsOwnLooksThenChildrenSlotBySlotBottomToTop) {
    auto a = ClipBuilder("a").look(look_of(box({0, 0, 200, 100}, red))).build();
    auto b = ClipBuilder("b").look(look_of(box({0, 0, 200, 100}, green))).build();
    // The root's second look (white) is over its first and under every child.
    auto stage = launched(ClipBuilder("root")
                              .look(backdrop())
                              .look(look_of(box({0, 0, 1280, 50}, white)))
                              .child("a", a, 100, 0)
                              .child("b", b, 200, 0)
                              .build());
    Frame f(*stage, 1280, 720);
    // The white strip is 50 high; `a` spans x 100 to 300 and `b` 200 to 400. So x = 150 tests a
    // child over the root's strip, 250 the two children over each other, and the points at y = 80
    // lie below the strip.
    EXPECT_EQ(f.at(50, 20), kWhite);
    EXPECT_EQ(f.at(150, 20), kRed);
    EXPECT_EQ(f.at(250, 20), kGreen);  // b over a where they overlap
    EXPECT_EQ(f.at(350, 80), kGreen);
    EXPECT_EQ(f.at(50, 80), kBlue);
}

TEST(Render, DrawsOnlyVisibleNodesThatStandOnTheirParentsFrame) {
    // One definition used in two places: the holder's child and the paged node's second-frame
    // child are separate nodes built from it.
    auto leaf = ClipBuilder("leaf").look(look_of(box({0, 0, 100, 100}, red))).build();
    auto holder = ClipBuilder("holder").child("leaf", leaf).build();
    auto paged = ClipBuilder("paged", 2)
                     .rests()
                     .look(1, 1, look_of(box({0, 0, 100, 100}, white)))
                     .look(2, 2, look_of(box({0, 0, 100, 100}, green)))
                     .child("late", leaf, 0, 100, FrameSet(2))
                     .build();
    auto stage = launched(
        ClipBuilder("root")
            .look(backdrop())
            .child("hidden", ClipBuilder("h").look(look_of(box({0, 0, 100, 100}, red))).hidden().build())
            .child("holder", holder, 200, 0)
            .child("paged", paged, 400, 0)
            .build());
    // Only the parent is hidden. Its leaf keeps its own visible state and must still not be drawn.
    stage->find("holder")->hide();
    {
        Frame f(*stage, 1280, 720);
        EXPECT_EQ(f.at(50, 50), kBlue) << "hidden node";
        EXPECT_EQ(f.at(250, 50), kBlue) << "child of a hidden node";
        EXPECT_EQ(f.at(450, 50), kWhite) << "look of frame 1";
        EXPECT_EQ(f.at(450, 150), kBlue) << "child that stands on frame 2 only";
    }
    stage->find("hidden")->show();
    stage->find("holder")->show();
    // Moving to frame 2 does two things at once: the look changes from white to green, and the
    // child that stands on that frame appears 100 units lower.
    stage->find("paged")->go_to_and_stop(2);
    Frame f(*stage, 1280, 720);
    EXPECT_EQ(f.at(50, 50), kRed);
    EXPECT_EQ(f.at(250, 50), kRed);
    EXPECT_EQ(f.at(450, 50), kGreen);
    EXPECT_EQ(f.at(450, 150), kRed);
}

TEST(Render, DrawingRunsNoActionAndChangesNothing) {
    int actions = 0;
    auto counted =
        ClipBuilder("c", 3).on(1, [&](Clip&) { ++actions; }).on(2, [&](Clip&) { ++actions; }).build();
    auto stage = launched(ClipBuilder("root").look(backdrop()).child("c", counted).build());
    // Taken after the launch, because entering frame 1 may already have run its action. The test
    // is about what drawing adds, so it compares with this count and not with zero.
    int before = actions;
    std::uint64_t revision = stage->revision();
    Frame f(*stage, 640, 360);
    EXPECT_EQ(actions, before);
    EXPECT_EQ(stage->revision(), revision);
    // Had drawing moved the clip on, frame 2 and its action would have been reached.
    EXPECT_EQ(stage->find("c")->frame_now(), 1);
}

// [SECTION] Poses

TEST(Render, AppliesPositionAndThePosesScaleRotationAndAlphaAboutThePivot) {
    // A 100x20 bar at (0,0)-(100,20) in its own space, pivot at its centre (50,10).
    auto bar = [](art::Pose p) {
        // Every bar shares the same look and pivot and differs only in its pose, so each child
        // below shows the effect of one pose setting.
        return ClipBuilder("bar").look(look_of(box({0, 0, 100, 20}, red))).pivot(50, 10).pose(1, p).build();
    };
    auto stage = launched(ClipBuilder("root")
                              .look(backdrop(black))
                              .child("moved", bar({.dx = 10, .dy = 30}), 100, 100)
                              .child("doubled", bar({.scale = 2}), 400, 100)
                              .child("turned", bar({.rotation = 90}), 700, 100)
                              .child("faded", bar({.alpha = 0.5f}), 1000, 100)
                              .build());
    Frame f(*stage, 1280, 720);
    // Position plus offset: the bar spans x 110..210, y 130..150.
    EXPECT_EQ(f.at(115, 140), kRed);
    // x = 105 would lie inside the bar if the pose's dx were dropped, since the position alone
    // puts it at 100 to 200.
    EXPECT_EQ(f.at(105, 140), (Rgb{0, 0, 0}));
    // Doubled about its centre (450,110): x 400-50..500+50, y 110-20..110+20.
    EXPECT_EQ(f.at(355, 110), kRed);
    EXPECT_EQ(f.at(450, 95), kRed);
    // Just left of the doubled bar, which ends at 350. Had it grown from its own corner and not
    // from the pivot, it would start at 400 and the point at 355 would be black.
    EXPECT_EQ(f.at(345, 110), (Rgb{0, 0, 0}));
    // Turned about its centre (750,110): now 20 wide and 100 tall.
    EXPECT_EQ(f.at(750, 65), kRed);
    // This point lies inside the bar as it was before the turn, from 700 to 800, so it shows that
    // the bar was turned and not drawn twice.
    EXPECT_EQ(f.at(710, 110), (Rgb{0, 0, 0}));
    // Half alpha over black.
    EXPECT_TRUE(near(f.at(1050, 110), Rgb{128, 0, 0}, 2)) << f.at(1050, 110);
}

TEST(Render, AlphaMultipliesDownTheTree) {
    auto inner =
        ClipBuilder("inner").look(look_of(box({0, 0, 100, 100}, white))).pose(1, {.alpha = 0.5f}).build();
    auto outer = ClipBuilder("outer").child("inner", inner).pose(1, {.alpha = 0.5f}).build();
    auto stage = launched(ClipBuilder("root").look(backdrop(black)).child("outer", outer, 100, 100).build());
    Frame f(*stage, 1280, 720);
    // Half of half is a quarter: 255 * 0.25 = 63.75. If only one of the two alphas were applied,
    // the grey would be 128.
    EXPECT_TRUE(near(f.at(150, 150), Rgb{64, 64, 64}, 2)) << f.at(150, 150);
}

TEST(Render, PressedControlIsDrawnDarkerAndPushedDown) {
    Rect face{500, 300, 200, 100};
    auto button = ClipBuilder("button").look(look_of(box(face, white))).area(face).build();
    auto stage = launched(ClipBuilder("root").look(backdrop(black)).child("button", button).build());
    // The button is armed so that the pointer has a control to press; the assertion below makes
    // sure that the press took hold before the second frame is judged.
    stage->find("button")->arm_tap([](Clip&) {});
    Frame up(*stage, 1280, 720);
    stage->pointer_down(face.cx(), face.cy());
    ASSERT_EQ(stage->pressed_control(), stage->find("button"));
    Frame down(*stage, 1280, 720);

    EXPECT_EQ(up.at(600, 350), kWhite);
    Rgb pressed = down.at(600, 350);
    // 255 * 0.85 = 216.75, rounded to 217.
    EXPECT_TRUE(near(pressed, Rgb{217, 217, 217}, 3)) << pressed;  // 15% darker
    // Shrunk to 97% about the centre and moved 3 px down: the top edge goes from 300 to 304.5,
    // the bottom from 400 to 401.5, the left from 500 to 503.
    EXPECT_EQ(up.at(600, 302), kWhite);
    EXPECT_EQ(down.at(600, 302), (Rgb{0, 0, 0}));
    // Row 400 is just below the resting button, which ends there, so it is lit only if the face
    // was also moved down and not merely shrunk.
    EXPECT_EQ(down.at(600, 400), pressed);
    EXPECT_EQ(down.at(501, 350), (Rgb{0, 0, 0}));

    stage->pointer_up(face.cx(), face.cy());
    Frame released(*stage, 1280, 720);
    EXPECT_EQ(released.at(600, 302), kWhite);
}

// Follows one piece through its states: held above everything, dropped back into its place in the
// tree, gliding, and home. Each step starts from where the last one left the piece, so their order
// matters.
TEST(Render, TheDraggedPieceIsDrawnAboveEverythingOverAShadowAndGlidesHome) {
    auto piece = ClipBuilder("piece").look(look_of(box({0, 0, 100, 100}, white))).build();
    auto later = ClipBuilder("later").look(look_of(box({0, 0, 300, 300}, red))).build();
    auto stage = launched(ClipBuilder("root")
                              .look(backdrop(blue))
                              .child("piece", piece, 100, 100)
                              .child("later", later, 400, 100)
                              .build());
    stage->pointer_down(150, 150);
    stage->start_drag(*stage->find("piece"));
    // The pointer moves by (400, 100) from where it took hold, so the piece goes from (100,100) to
    // (500,200) and covers 500 to 600 by 200 to 300, wholly inside the red square.
    stage->pointer_move(550, 250);  // the piece now lies inside the later, higher node
    Frame held(*stage, 1280, 720);
    EXPECT_EQ(held.design(550, 250), kWhite);
    EXPECT_EQ(held.design(650, 340), kRed);  // the later node beside the piece
    // The piece's corner is at (600,300), so this point is outside the piece itself and only the
    // shadow can darken it.
    Rgb shadow = held.design(603, 305);      // under the piece's bottom-right corner, offset
    EXPECT_LT(shadow.r, 200) << shadow;      // red darkened by the shadow
    EXPECT_EQ(held.design(620, 330), kRed);  // past the shadow

    stage->stop_drag();
    Frame dropped(*stage, 1280, 720);
    EXPECT_EQ(dropped.design(550, 250), kRed);  // back in its place in the tree: under the later node

    Clip& p = *stage->find("piece");
    // The glide starts at the offset from the new position to the place of the drop: (500 - 100,
    // 200 - 100) = (400, 100), shrinking to nothing over 4 ticks. It has to be worked out before
    // set_position(), which changes what x() and y() return.
    p.glide_from(p.x() - 100, p.y() - 100, 4);
    p.set_position(100, 100);
    Frame gliding(*stage, 1280, 720);
    EXPECT_EQ(gliding.design(150, 150), kBlue);  // drawn where it was dropped, not yet home
    // As many ticks as the glide was given, after which the offset is used up and the piece is
    // drawn at its own position.
    for (int t = 0; t < 4; ++t) stage->tick();
    Frame home(*stage, 1280, 720);
    EXPECT_EQ(home.design(150, 150), kWhite);
}

TEST(Render, PressedLookCoversTheControlsChildrenOnly) {
    Rect face{100, 100, 200, 100};
    auto label = ClipBuilder("label").look(look_of(box({20, 20, 40, 40}, red))).build();
    auto button = ClipBuilder("button")
                      .look(look_of(box(face, white)))
                      .child("label", label, 100, 100)
                      .area(face)
                      .build();
    auto stage =
        launched(ClipBuilder("root")
                     .look(backdrop(black))
                     .child("button", button)
                     .child("other", ClipBuilder("o").look(look_of(box({400, 100, 100, 100}, white))).build())
                     .build());
    stage->find("button")->arm_tap([](Clip&) {});
    stage->pointer_down(200, 150);
    Frame f(*stage, 1280, 720);
    // The label covers 120 to 160 on both axes, and the small shrink and shift of the press leave
    // this point inside it. Its red falls to 255 * 0.85 = 217 like the face around it.
    EXPECT_TRUE(near(f.at(140, 145), Rgb{217, 0, 0}, 3)) << f.at(140, 145);  // the child is shaded too
    EXPECT_EQ(f.at(450, 150), kWhite);                                       // another node is not
    EXPECT_EQ(f.at(50, 50), (Rgb{0, 0, 0}));                                 // nor the space around it
}

// [SECTION] Text

Item text(Rect r, std::string s, float size, bool wrap = true, art::Align align = art::Align::Center,
          bool middle = true) {
    // The text is white, so on a black backdrop ink({0, 0, 0}) finds exactly what was written.
    Item it = ui::text_item(r, std::move(s), size, 400, white, align);
    it.style.wrap = wrap;
    it.style.middle = middle;
    return it;
}

TEST(RenderText, TextThatWouldOverflowShrinksUntilItFitsItsBox) {
    // Each case overflows for a different reason: width without wrapping, height after wrapping, a
    // single word that wrapping can't help, and forced line breaks.
    struct Case {
        const char* what;
        Rect r;
        const char* s;
        float size;
        bool wrap;
    } cases[] = {
        {"one line too long", {100, 100, 300, 60}, "Copper sulphate solution and zinc", 40, false},
        {"paragraph too tall",
         {100, 100, 400, 120},
         "Zinc is oxidised at the anode while copper ions are reduced at "
         "the cathode, and the salt bridge keeps both solutions neutral.",
         40,
         true},
        {"word longer than the box", {100, 100, 200, 200}, "Electrochemistry", 60, true},
        {"line breaks in a short box", {100, 100, 500, 80}, "first\nsecond\nthird", 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = launched(
            ClipBuilder("root").look(backdrop(black)).look(look_of(text(c.r, c.s, c.size, c.wrap))).build());
        // The second size shows that the fit holds for the box as scaled to the output, and not
        // just where a design unit is a pixel.
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
            Frame f(*stage, w, h);
            Rect ink = f.ink({0, 0, 0});
            // The box is given in design units and the ink in output pixels, so the limits are
            // scaled first: at 1920x1080 a left edge of 100 becomes 150.
            float sx = w / 1280.f, sy = h / 720.f;
            // Stops here when nothing was drawn, so that missing text is reported as such and not
            // as a box in the wrong place.
            ASSERT_FALSE(ink.empty()) << "nothing drawn";
            // The one pixel of slack on each side is for antialiasing at the edges of the letters.
            EXPECT_GE(ink.x, c.r.x * sx - 1);
            EXPECT_GE(ink.y, c.r.y * sy - 1);
            EXPECT_LE(ink.x + ink.w, (c.r.x + c.r.w) * sx + 1);
            EXPECT_LE(ink.y + ink.h, (c.r.y + c.r.h) * sy + 1);
            // Shrunk to fit, not to nothing: it fills most of the box one way or the other.
            EXPECT_TRUE(ink.w > 0.6f * c.r.w * sx || ink.h > 0.5f * c.r.h * sy) << ink.w << "x" << ink.h;
        }
    }
}

TEST(RenderText, WrapsInsideTheBoxWithoutSplittingWords) {
    // Fits at its size once wrapped: three lines, each word whole.
    Rect r{100, 100, 260, 400};
    auto stage = launched(
        ClipBuilder("root").look(backdrop(black)).look(look_of(text(r, "anode cathode bridge", 40))).build());
    Frame f(*stage, 1280, 720);
    Rect ink = f.ink({0, 0, 0});
    // 2.5 * 40 * 0.7 is 70 px, which a single line of 40 px text doesn't reach.
    EXPECT_GT(ink.h, 2.5f * 40 * 0.7f) << "three lines";
    EXPECT_LE(ink.x + ink.w, r.x + r.w);

    // A word wider than the box shrinks onto one line rather than breaking in two, even though
    // two lines would be tall enough.
    Rect narrow{100, 100, 200, 200};
    auto one_word = launched(ClipBuilder("root")
                                 .look(backdrop(black))
                                 .look(look_of(text(narrow, "Electrochemistry", 60)))
                                 .build());
    // The temporary frame lives until the end of this statement, and ink() returns its box by
    // value, so nothing refers to the freed surface afterwards.
    Rect word = Frame(*one_word, 1280, 720).ink({0, 0, 0});
    EXPECT_LT(word.h, 40) << "one line";
    // A lower bound as well: shrinking has to stop once the word fits, so it still fills more than
    // 160 of the box's 200.
    EXPECT_GT(word.w, 0.8f * narrow.w);
}

TEST(RenderText, AlignsAndCentresInItsBox) {
    Rect r{100, 100, 800, 300};
    // The same word is drawn in the same box each time, so only the alignment can move the ink.
    auto ink_of = [&](art::Align align, bool middle) {
        auto stage = launched(ClipBuilder("root")
                                  .look(backdrop(black))
                                  .look(look_of(text(r, "Volta", 40, true, align, middle)))
                                  .build());
        return Frame(*stage, 1280, 720).ink({0, 0, 0});
    };
    Rect left = ink_of(art::Align::Left, true), right = ink_of(art::Align::Right, true);
    Rect centre = ink_of(art::Align::Center, true), top = ink_of(art::Align::Center, false);
    // The letters have a little space of their own at each side, so the ink comes near the box's
    // edge without touching it exactly.
    EXPECT_NEAR(left.x, r.x, 6);
    EXPECT_NEAR(right.x + right.w, r.x + r.w, 6);
    EXPECT_NEAR(centre.cx(), r.cx(), 4);
    // Looser than across: "Volta" has no letter that hangs below the line, so the middle of its
    // ink isn't the middle of its line.
    EXPECT_NEAR(centre.cy(), r.cy(), 8);
    // Centred, the ink would start well over 100 below the box's top; within 20 of it the text can
    // only have begun at the top.
    EXPECT_LT(top.y, r.y + 20);
}

TEST(RenderText, LaidOutOnceAndScaledExactlyWithTheOutput) {
    Rect r{100, 100, 600, 200};
    auto stage = launched(ClipBuilder("root")
                              .look(backdrop(black))
                              .look(look_of(text(r, "Standard hydrogen electrode, E° = 0 V", 34)))
                              .build());
    // 3840 / 1280 and 2160 / 720 are both 3, so the two frames differ by one whole factor.
    Frame small(*stage, 1280, 720), big(*stage, 3840, 2160);
    Rect a = small.ink({0, 0, 0}), b = big.ink({0, 0, 0});
    // The same layout at three times the pixels: the ink box scales by three, within a pixel of
    // the small one's antialiasing.
    EXPECT_NEAR(b.x, 3 * a.x, 3.5);
    // Six pixels of the big frame are two of the small one, one for the antialiasing at each end.
    EXPECT_NEAR(b.w, 3 * a.w, 6);
    EXPECT_NEAR(b.h, 3 * a.h, 6);
}

TEST(RenderText, SizeIsInDesignPixels) {
    // H has straight, flat ends and nothing below the line, so the height of its ink is the height
    // of a capital. The box is the whole stage, so that neither size has to be shrunk to fit.
    auto height_at = [](float size) {
        auto stage = launched(ClipBuilder("root")
                                  .look(backdrop(black))
                                  .look(look_of(text({0, 0, 1280, 720}, "H", size)))
                                  .build());
        return Frame(*stage, 1280, 720).ink({0, 0, 0}).h;
    };
    // A capital H of Noto Sans stands about 0.71 of the font size.
    EXPECT_NEAR(height_at(100), 71, 4);
    // 50 * 0.71 = 35.5.
    EXPECT_NEAR(height_at(50), 36, 3);
}

// [SECTION] Shapes and paints

TEST(RenderShapes, FillsStrokesGradientsAndItemTransforms) {
    // Seven items in one look, each in a part of the stage of its own, so that a pixel read below
    // belongs to a single item.
    Item ellipse;
    ellipse.kind = Item::Kind::Ellipse;
    ellipse.box = {100, 100, 200, 100};
    ellipse.fill = Paint::solid(red);

    Item linear = box({400, 100, 200, 100}, red);
    // The gradient's points are in the same units as the box and run from its left edge to its
    // right one, so x = 500 is an even mix of red and blue.
    linear.fill = Paint::linear(400, 0, 600, 0, {{0, red}, {1, blue}});

    Item radial;
    radial.kind = Item::Kind::Ellipse;
    radial.box = {700, 100, 100, 100};
    // Runs from radius 0 to 50 about the ellipse's centre. The point (795,150) is 45 out, nine
    // tenths of the way: green is full there and red has fallen to about a tenth of 255, roughly
    // 25.
    radial.fill = Paint::radial(750, 150, 0, 50, {{0, white}, {1, green}});

    // No fill is set, so the inside must stay black. The stroke is centred on the outline: 10 wide
    // on the top edge at y = 100, it covers 95 to 105.
    Item ring;
    ring.kind = Item::Kind::RoundRect;
    ring.box = {900, 100, 200, 100};
    ring.radius = 30;
    ring.stroke = Paint::solid(white);
    ring.stroke_width = 10;

    Item tri;
    tri.kind = Item::Kind::Path;
    // The right side bulges from (300,400) to (100,600). Half way along, the curve passes through
    // (237.5, 537.5), so (290,580) lies beyond it, though still within the shape's bounding box.
    tri.path = {{art::PathOp::Kind::Move, 100, 400},
                {art::PathOp::Kind::Line, 300, 400},
                {art::PathOp::Kind::Curve, 300, 500, 200, 600, 100, 600},
                {art::PathOp::Kind::Close}};
    tri.fill = Paint::solid(green);

    // After the quarter turn the bar covers x 490 to 510 and y 360 to 560. So (500,380) is lit
    // only if it turned, and (420,460), inside the box as given, must be black.
    Item turned = box({400, 450, 200, 20}, white);  // turned upright about its centre (500, 460)
    turned.rotation = 90;

    // The 20 wide stroke reaches 10 inwards, so x = 702 is covered by both fill and stroke.
    // Blended one after the other at half alpha they would give about 191 there and not 128.
    Item faded = box({700, 400, 100, 100}, white);
    faded.stroke = Paint::solid(white);
    faded.stroke_width = 20;
    faded.alpha = 0.5f;

    auto stage = launched(ClipBuilder("root")
                              .look(backdrop(black))
                              .look(Look{{ellipse, linear, radial, ring, tri, turned, faded}})
                              .build());
    Frame f(*stage, 1280, 720);
    EXPECT_EQ(f.at(200, 150), kRed);
    EXPECT_EQ(f.at(105, 105), (Rgb{0, 0, 0})) << "outside the ellipse's curve";
    EXPECT_GT(f.at(405, 150).r, 240);
    EXPECT_GT(f.at(595, 150).b, 240);
    EXPECT_TRUE(near(f.at(500, 150), Rgb{128, 0, 127}, 4)) << f.at(500, 150);
    EXPECT_TRUE(near(f.at(750, 150), kWhite, 12)) << f.at(750, 150);
    EXPECT_GT(f.at(795, 150).g, 200);
    EXPECT_LT(f.at(795, 150).r, 60);
    EXPECT_EQ(f.at(1000, 100), kWhite) << "stroke on the edge";
    EXPECT_EQ(f.at(1000, 150), (Rgb{0, 0, 0})) << "no fill inside the stroke";
    EXPECT_EQ(f.at(150, 450), kGreen);
    EXPECT_EQ(f.at(290, 580), (Rgb{0, 0, 0})) << "outside the curve";
    EXPECT_EQ(f.at(500, 380), kWhite) << "rotated item";
    EXPECT_EQ(f.at(420, 460), (Rgb{0, 0, 0}));
    // Filled and stroked at half alpha: one layer, so the overlap is no brighter.
    EXPECT_TRUE(near(f.at(750, 450), Rgb{128, 128, 128}, 2)) << f.at(750, 450);
    EXPECT_TRUE(near(f.at(702, 450), Rgb{128, 128, 128}, 2)) << f.at(702, 450);
}

// [SECTION] Pictures

// A picture of two pixels, `left` and `right`, opaque.
PicturePixels two_pixels(uint32_t left, uint32_t right) {
    // Callers pass plain 0xRRGGBB values; the top byte is filled in here so that the pixel is
    // opaque.
    return {2, 1, {0xFF000000u | left, 0xFF000000u | right}};
}

// Registered pictures are found by name at drawing time. The test changes what a name stands for
// while the stage stays as it is, so the renderer has to notice the change without the stage's
// help.
TEST(RenderPictures, DrawsRegisteredPixelsIntoTheBoxAndTheNewOnesOnceReplaced) {
    register_picture("render-test-flag", two_pixels(0xFF0000, 0x00FF00));
    Item flag;
    flag.kind = Item::Kind::Picture;
    flag.box = {100, 100, 200, 100};
    flag.asset = "render-test-flag";
    // Shares everything with the first picture except its box and its name, which has no pixels
    // until later in the test.
    Item missing = flag;
    missing.box = {600, 100, 200, 100};
    missing.asset = "render-test-none";
    Look l = backdrop();
    l.items.push_back(flag);
    l.items.push_back(missing);
    auto stage = launched(ClipBuilder("root").child("pic", ClipBuilder("pic").look(l).build()).build());

    // One target is kept for the whole test, because draw_changes() repaints only some areas and
    // relies on the rest still being there.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720);
    cairo_t* cr = cairo_create(surface);
    // Flushes at every read, since more is drawn on the same surface between one read and the
    // next.
    auto pixel = [&](int x, int y) {
        cairo_surface_flush(surface);
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return Rgb{int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    };
    // The same renderer must serve every call below: what is being tested is that it drops what it
    // has kept when the pixels behind a name are replaced.
    Renderer renderer;
    for (int i = 0; i < 3; ++i) renderer.draw_changes(*stage, cr, 1280, 720);  // its pixels are kept by now
    // Stretched over 200, the two pixels have their centres at x = 150 and 250. The points 120 and
    // 280 lie outside both, away from the blend in the middle; the wide tolerance covers what the
    // scaling still mixes in.
    EXPECT_TRUE(near(pixel(120, 150), kRed, 40)) << pixel(120, 150);
    EXPECT_TRUE(near(pixel(280, 150), kGreen, 40)) << pixel(280, 150);
    EXPECT_EQ(pixel(90, 150), kBlue) << "nothing outside its box";
    EXPECT_EQ(pixel(700, 150), kBlue) << "a name with no pixels draws nothing";

    register_picture("render-test-flag", two_pixels(0x0000FF, 0xFFFFFF));
    // Covers the other direction too: a name that had nothing to draw at first gains pixels
    // afterwards.
    register_picture("render-test-none", two_pixels(0x00FF00, 0x00FF00));
    EXPECT_FALSE(renderer.draw_changes(*stage, cr, 1280, 720).empty()) << "the new pixels are drawn";
    EXPECT_TRUE(near(pixel(120, 150), kBlue, 40)) << pixel(120, 150);
    EXPECT_TRUE(near(pixel(280, 150), kWhite, 40)) << pixel(280, 150);
    EXPECT_TRUE(near(pixel(700, 150), kGreen, 40)) << pixel(700, 150);

    // The registry is shared by the process, so the names are taken out again. The frame after
    // that must show the backdrop where the pictures were, without leftovers.
    unregister_picture("render-test-flag");
    unregister_picture("render-test-none");
    renderer.draw_changes(*stage, cr, 1280, 720);
    EXPECT_EQ(pixel(120, 150), kBlue);
    EXPECT_EQ(pixel(280, 150), kBlue);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// [SECTION] Pixels handed over at run time

// Two columns of straight RGBA: opaque red on the left, half-transparent white on the right.
std::shared_ptr<const art::Pixels> two_columns() {
    // The number of bytes has to be width * height * 4, here 2 * 1 * 4 = 8. The colour is not
    // multiplied by its alpha: half-transparent white is 255,255,255,128.
    auto p = std::make_shared<art::Pixels>();
    p->width = 2, p->height = 1;
    p->rgba = {255, 0, 0, 255, 255, 255, 255, 128};
    return p;
}

TEST(RenderPixels, PixelsAreStretchedOverTheBoxWithTheirAlphaAndMayBeFaded) {
    Item picture;
    picture.kind = Item::Kind::Picture;
    picture.box = {100, 100, 400, 200};
    picture.pixels = two_columns();
    Item faded = picture;
    faded.box = {700, 100, 400, 200};
    faded.alpha = 0.5f;
    Item wrong = picture;  // bytes that do not match the size draw nothing
    wrong.box = {100, 400, 400, 200};
    // A copy of the pixels themselves, not of the pointer, so that taking a byte off leaves the
    // good picture whole. It now has 7 bytes where its size calls for 8.
    auto bad = std::make_shared<art::Pixels>(*picture.pixels);
    bad->rgba.pop_back();
    wrong.pixels = bad;
    auto stage =
        launched(ClipBuilder("root").look(backdrop(black)).look(Look{{picture, faded, wrong}}).build());
    Frame f(*stage, 1280, 720);
    // Each pixel's colour at its column's centre and out to the box's edge.
    EXPECT_TRUE(near(f.design(200, 200), kRed)) << f.design(200, 200);
    // Close to the corner the colour is still full red: the edge isn't blended with anything
    // beyond the picture.
    EXPECT_TRUE(near(f.design(102, 102), kRed)) << f.design(102, 102);
    EXPECT_TRUE(near(f.design(400, 200), {128, 128, 128}, 8))
        << f.design(400, 200);  // white at half over black
    EXPECT_TRUE(near(f.design(497, 297), {128, 128, 128}, 8)) << f.design(497, 297);
    // The item's alpha multiplies that of each pixel: opaque red becomes 255 * 0.5 = 128, and the
    // half-transparent white 255 * 0.5 * 0.5 = 64.
    EXPECT_TRUE(near(f.design(800, 200), {128, 0, 0}, 8)) << f.design(800, 200);
    EXPECT_TRUE(near(f.design(1000, 200), {64, 64, 64}, 8)) << f.design(1000, 200);
    EXPECT_TRUE(near(f.design(300, 500), {0, 0, 0}));
    EXPECT_TRUE(near(f.design(90, 200), {0, 0, 0}));
    // Drawn the same at another size: the pixels are stretched, not laid out at their own size.
    Frame big(*stage, 1920, 1080);
    EXPECT_TRUE(near(big.design(200, 200), kRed));
    EXPECT_TRUE(near(big.design(400, 200), {128, 128, 128}, 8));
}

// [SECTION] Drawing only what changed

// Largest difference of any channel between two targets of the same size.
int max_difference(cairo_surface_t* a, cairo_surface_t* b) {
    // Both targets must have the same size, since the loop runs over the size of the first. Only
    // the three colour channels are compared; the top byte is left out. The channels are turned
    // into int before the subtraction because an unsigned difference would wrap round.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a), worst = 0;
    for (int y = 0; y < h; ++y) {
        auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                     y * cairo_image_surface_get_stride(a));
        auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                     y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < w; ++x)
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int(ra[x] >> shift & 0xff) - int(rb[x] >> shift & 0xff)));
    }
    return worst;
}

// A surface to draw on, and the context for it. The surface is declared first because the context
// is made from it, and they are let go in the opposite order. Starting from opaque black gives
// every target the same ground to be compared on.
struct Target {
    cairo_surface_t* surface;
    cairo_t* cr;
    Target(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    ~Target() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

// A scene with a node for each kind of change.
ClipDefPtr changing_scene() {
    auto square = [](Color c) { return ClipBuilder("sq").look(look_of(box({0, 0, 80, 80}, c))).build(); };
    auto card = ClipBuilder("card")
                    .look(ui::card({0, 0, 300, 200}))
                    .look(ui::text({20, 20, 260, 160}, "Daniell cell", 36))
                    .build();
    // Going to frame 2 changes the look and takes away a child in one step, so the area that the
    // child has left must be redrawn as well.
    auto paged = ClipBuilder("paged", 2)
                     .rests()
                     .look(1, 1, look_of(box({0, 0, 80, 80}, red)))
                     .look(2, 2, ui::star(40, 40, 40, true))
                     .child("only1", square(white), 0, 100, FrameSet(1))
                     .build();
    auto fader = ClipBuilder("fader", 2)
                     .rests()
                     .look(look_of(box({0, 0, 80, 80}, white)))
                     .pose(2, {.alpha = 0.4f})
                     .build();
    Rect face{0, 0, 200, 80};
    auto button = ClipBuilder("button").look(ui::button(face, "Start")).area(face).build();
    return ClipBuilder("root")
        .look(ui::background(2))
        .child("card", card, 100, 100)
        .child("mover", square(green), 500, 100)
        .child("toggler", square(blue), 700, 100)
        .child("paged", paged, 900, 100)
        .child("fader", fader, 100, 400)
        .child("button", button, 500, 500)
        .build();
}

TEST(RenderChanges, RedrawsOnlyWhatChangedAndEndsAsAFullFrame) {
    auto stage = launched(changing_scene());
    stage->find("button")->arm_tap([](Clip&) {});
    const int w = 1280, h = 720;
    Target incremental(w, h);
    Renderer renderer;
    // The renderer has no earlier frame to build on, so it must report a single rectangle that
    // covers the whole output.
    auto first = renderer.draw_changes(*stage, incremental.cr, w, h);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].w * first[0].h, w * h);

    // The steps run in order on the same stage, and each relies on the ones before: "show" undoes
    // "hide", "drag" needs "lift", and the glides need the drop. `redraws` says whether the step
    // may leave the picture unchanged.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool redraws;
    } steps[] = {
        {"nothing", [] {}, false},
        {"move", [&] { stage->find("mover")->set_position(560, 140); }, true},
        {"hide", [&] { stage->find("toggler")->hide(); }, true},
        {"show", [&] { stage->find("toggler")->show(); }, true},
        {"other look, child gone", [&] { stage->find("paged")->go_to_and_stop(2); }, true},
        {"fade", [&] { stage->find("fader")->go_to_and_stop(2); }, true},
        {"press", [&] { stage->pointer_down(600, 540); }, true},
        {"release", [&] { stage->pointer_up(600, 540); }, true},
        {"child back", [&] { stage->find("paged")->go_to_and_stop(1); }, true},
        {"lift",
         [&] {
             // The mover was put at (560,140) by the second step and is 80 wide, so the pointer
             // takes it at its centre.
             stage->pointer_down(600, 180);
             stage->start_drag(*stage->find("mover"));
         },
         true},
        {"drag", [&] { stage->pointer_move(680, 220); }, true},
        {"drop and glide home",
         [&] {
             // The drag has moved the piece by (80, 40) to (640,180). The offset given to the
             // glide is therefore (80, 40) from its place at (560,140), and it must be computed
             // before the position is set back.
             Clip& m = *stage->find("mover");
             m.glide_from(m.x() - 560, m.y() - 140, 4);
             m.set_position(560, 140);
             stage->stop_drag();
             stage->pointer_up(680, 220);
         },
         true},
        {"glide", [&] { stage->tick(); }, true},
        {"glide on",
         [&] {
             // One tick went by in the step before, so these three finish the glide of 4; the step
             // after can then expect nothing to redraw.
             stage->tick();
             stage->tick();
             stage->tick();
         },
         true},
        {"nothing again", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Drawn over what the earlier steps left on the same target, so an area that was wrongly
        // skipped stays wrong and shows in the comparison below.
        std::vector<PixelRect> rects = renderer.draw_changes(*stage, incremental.cr, w, h);
        long area = 0;
        for (const PixelRect& r : rects) area += long(r.w) * r.h;
        if (step.redraws) {
            EXPECT_FALSE(rects.empty());
            // An eighth of the output is 115,200 px; the largest node, the card, is about 60,000.
            EXPECT_LT(area, long(w) * h / 8) << "a small change redraws a small area";
        } else {
            EXPECT_TRUE(rects.empty());
        }
        // The reference is the whole stage drawn by a renderer with no past. The incremental
        // target may differ by 2 in a channel, which leaves room for rounding only.
        Target full(w, h);
        Renderer fresh;
        fresh.draw(*stage, full.cr, w, h);
        EXPECT_LE(max_difference(incremental.surface, full.surface), 2);
    }

    // A new size starts again from a full frame.
    Target bigger(1920, 1080);
    // The stage hasn't changed since the last step, so the full frame comes from the new size
    // alone.
    auto resized = renderer.draw_changes(*stage, bigger.cr, 1920, 1080);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].w, 1920);
}

TEST(RenderChanges, RepeatedFramesDrawTheSamePixels) {
    // Nodes drawn again in the same place come from kept pixels; they must match a fresh drawing.
    auto stage = launched(changing_scene());
    Target first(1920, 1080);
    Renderer renderer;
    renderer.draw(*stage, first.cr, 1920, 1080);
    for (int i = 0; i < 3; ++i) {
        Target again(1920, 1080);
        // A new black target every time, so a node that failed to be drawn can't be masked by the
        // frame before.
        renderer.draw(*stage, again.cr, 1920, 1080);
        EXPECT_LE(max_difference(first.surface, again.surface), 2) << "frame " << i + 2;
    }
}

TEST(RenderChanges, ANewSceneNeverShowsTheKeptPixelsOfAnOldOne) {
    // As after a relaunch: the first scene and its looks are gone, and the new one's looks may
    // be made where the old ones were.
    auto scene = [](Color c) {
        // Eight alike nodes in a row, from x = 20 in steps of 120. The last ends at 20 + 840 + 100
        // = 960, inside the design's width, so each of them is seen.
        ClipBuilder b("root");
        b.look(backdrop(black));
        for (int i = 0; i < 8; ++i)
            b.child("n" + std::to_string(i), ClipBuilder("n").look(ui::card({0, 0, 100, 60}, c, 12)).build(),
                    20.f + 120 * i, 40);
        return b.build();
    };
    Renderer renderer;
    {
        // The old stage dies at the end of this block while the renderer lives on. Three frames
        // give it reason to keep the red cards' pixels, and the blank scene then gives it a frame
        // in which none of them is used.
        auto old = launched(scene(red));
        Target t(640, 360);
        for (int i = 0; i < 3; ++i) renderer.draw(*old, t.cr, 640, 360);
        auto blank = launched(ClipBuilder("root").look(backdrop(black)).build());
        renderer.draw(*blank, t.cr, 640, 360);
    }
    auto fresh_stage = launched(scene(green));
    Target kept(640, 360), fresh(640, 360);
    renderer.draw(*fresh_stage, kept.cr, 640, 360);
    // The reference comes from a renderer that has seen nothing else. A single red card left over
    // in the other target would differ by far more than 2.
    Renderer().draw(*fresh_stage, fresh.cr, 640, 360);
    EXPECT_LE(max_difference(kept.surface, fresh.surface), 2);
}

// [SECTION] Files

TEST(RenderPng, WritesAPictureOfTheRequestedSizeOrSaysWhy) {
    auto stage = launched(ClipBuilder("root").look(backdrop()).build());
    // The process number keeps test runs that go on at the same time from writing to the same
    // file.
    std::string file = testing::TempDir() + "render_test_" + std::to_string(getpid()) + ".png";
    // An empty string means success; anything else is the reason for the failure.
    ASSERT_EQ(render_png(*stage, file, 320, 180), "");
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 320);
    EXPECT_EQ(cairo_image_surface_get_height(s), 180);
    // The first pixel is the top left corner. The mask drops the top byte, which carries no
    // meaning when the PNG was loaded without an alpha channel.
    uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s))[0];
    EXPECT_EQ(p & 0xffffff, 0x0000ffu);
    cairo_surface_destroy(s);
    std::remove(file.c_str());

    // The message has to name the file, so that whoever reads it knows which path could not be
    // written.
    std::string bad = render_png(*stage, testing::TempDir() + "no/such/folder/x.png", 64, 64);
    EXPECT_NE(bad.find("no/such/folder/x.png"), std::string::npos) << bad;
    EXPECT_NE(render_png(*stage, file, 0, 10), "");
}

}  // namespace
}  // namespace rq

namespace rq {
namespace {

// Every character the content shows has a glyph in the game's faces (no boxes for "−", "²⁺", "°"):
// Noto Sans, and DejaVu Sans where Noto Sans has none (the minus sign).
TEST(RenderText, TheGameFaceHasAGlyphForEveryCharacterOfTheContent) {
    // Everything is gathered into one string and laid out once, since only the presence of glyphs
    // matters here and not how the text looks.
    std::string all;
    for (const auto& q : content::level1_multiple_choice()) {
        all += q.text;
        for (auto a : q.answers) all += a;
    }
    for (const auto& s : content::level1_true_false()) all += s.text;
    for (const auto& s : content::level1_fill_blank()) {
        // completed() gives the sentence with its blanks filled in; the wrong choices don't appear
        // in it and are added separately.
        all += s.completed();
        for (const auto& b : s.blanks) all += b.wrong;
    }
    for (const auto& sc : content::physical_chemistry_intro())
        all += std::string(sc.title) + std::string(sc.caption);
    all += "−";  // the minus sign the content checker asks for
    // The default font map belongs to Pango and is not released here, unlike the context, the
    // layout and the font description made below.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* ctx = pango_font_map_create_context(map);
    PangoLayout* layout = pango_layout_new(ctx);
    PangoFontDescription* fd = pango_font_description_from_string("Noto Sans 20");
    pango_layout_set_font_description(layout, fd);
    pango_layout_set_text(layout, all.c_str(), -1);
    // The count is over the whole text, so a failure says how many characters lack a glyph but not
    // which ones.
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
    pango_font_description_free(fd);
    g_object_unref(layout);
    g_object_unref(ctx);
}

// With reduced motion a frame of motion is drawn where the motion settles, fading in; the option
// is read at every frame, so turning it on or off redraws what it changes.
TEST(RenderChanges, ReducedMotionDrawsASlideStillAndFadedAsSoonAsItIsOn) {
    // Frames 1 and 2 slide in from 300 to the right; frame 3 is where it settles.
    ClipDefPtr slide = ClipBuilder("slide", 3)
                           .rests()
                           .look(look_of(box({0, 0, 100, 100}, red)))
                           .pose(1, {.dx = 300})
                           .pose(2, {.dx = 150})
                           .motion(1, 2)
                           .build();
    // The slide's own place is 200 to 300 across. Frame 1 adds 300 and draws it at 500 to 600,
    // frame 2 adds 150 and draws it at 350 to 450; the points 550, 400 and 250 below are the
    // middles of these three places.
    auto stage = launched(ClipBuilder("root").look(backdrop(black)).child("slide", slide, 200, 200).build());
    Services services;
    // The stage is given the address of the services, so the changes to the option below reach it
    // without another call.
    stage->set_services(&services);
    const int w = 1280, h = 720;
    Target target(w, h);
    Renderer renderer;
    renderer.draw_changes(*stage, target.cr, w, h);
    auto pixel = [&](int x, int y) {
        cairo_surface_flush(target.surface);
        const unsigned char* row =
            cairo_image_surface_get_data(target.surface) + y * cairo_image_surface_get_stride(target.surface);
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return Rgb{int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    };
    EXPECT_EQ(pixel(550, 250), kRed);
    EXPECT_EQ(pixel(250, 250), (Rgb{0, 0, 0}));

    services.a11y.reduced_motion = true;
    // Nothing on the stage has changed, only the option, and still the renderer must find
    // something to redraw.
    EXPECT_FALSE(renderer.draw_changes(*stage, target.cr, w, h).empty());
    // The place where the slide stood before must be cleared, and not just the new one painted.
    EXPECT_EQ(pixel(550, 250), (Rgb{0, 0, 0}));
    EXPECT_TRUE(near(pixel(250, 250), Rgb{128, 0, 0}, 2)) << pixel(250, 250);  // half of a two-frame fade
    stage->find("slide")->go_to_and_stop(2);
    renderer.draw_changes(*stage, target.cr, w, h);
    // Frame 2 is the last of the two frames of motion, so the fade is complete: full red, though
    // the slide has not yet reached frame 3.
    EXPECT_EQ(pixel(250, 250), kRed);

    services.a11y.reduced_motion = false;
    renderer.draw_changes(*stage, target.cr, w, h);
    // Back to plain motion while still on frame 2: the slide jumps to its offset of 150, and the
    // settled place is empty again.
    EXPECT_EQ(pixel(400, 250), kRed);
    EXPECT_EQ(pixel(250, 250), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace rq
