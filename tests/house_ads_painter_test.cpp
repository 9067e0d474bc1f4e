// The house ads' pixels: what a painted view covers and shows, and that painting only the areas
// its views say changed gives the new view's pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop/house_ads.h"
#include "platform/desktop/render.h"
#include "ui/ui.h"

namespace rq {
namespace {

using Card = HouseAdsView::Card;

// Pixels of an output, filled with a colour first, that views are painted on.
class Canvas {
public:
    // Opaque, in the layout that at() returns. A pixel that still equals it counts as unpainted,
    // so its channels must match the colour the constructor paints.
    static constexpr std::uint32_t fill = 0xFF203040;

    // The colour is given as n/255.0 so that cairo's 8-bit channels land exactly on 0x20, 0x30 and
    // 0x40, the bytes of `fill`. Sizes are in output pixels.
    Canvas(int w = 1280, int h = 720) : m_w(w), m_h(h) {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        m_cr = cairo_create(m_surface);
        cairo_set_source_rgb(m_cr, 0x20 / 255.0, 0x30 / 255.0, 0x40 / 255.0);
        cairo_paint(m_cr);
    }
    ~Canvas() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    // The destructor releases raw cairo handles, so a copy would release them twice.
    Canvas(const Canvas&) = delete;

    // Draws over what the canvas already holds. `clip` is in design px and goes through the same
    // stretch that draw() is given, so both agree on where an area lies. The save and restore keep
    // one call's clip from narrowing the next.
    void paint(HouseAdsPainter& painter, const HouseAdsView& v, const art::Rect* clip = nullptr) {
        cairo_save(m_cr);
        if (clip) {
            art::Rect r = Renderer::view(m_w, m_h, StageFit::Stretch).apply(*clip);
            cairo_rectangle(m_cr, r.x, r.y, r.w, r.h);
            cairo_clip(m_cr);
        }
        painter.draw(v, m_cr, m_w, m_h, StageFit::Stretch);
        cairo_restore(m_cr);
        // Cairo may hold drawing back; at() reads the image memory directly, so it has to be
        // flushed first.
        cairo_surface_flush(m_surface);
    }

    // The stride is in bytes, so the row is found through a byte pointer before the cast. ARGB32
    // pixels are native-endian 32-bit words, which is why they compare directly with 0xAARRGGBB
    // constants. There is no range check: x and y must lie on the canvas.
    std::uint32_t at(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    // At a point in design px.
    std::uint32_t design(float x, float y) const {
        return at(int(x * m_w / design_width), int(y * m_h / design_height));
    }

    // Pixels of a design area darker than `level` in every channel (text in ink on a card).
    int dark_in(art::Rect r, int level = 0x80) const {
        // The bounds are scaled to output pixels and cut to whole ones, with the right and bottom
        // edges left out. A white pixel adds nothing, so an area without text counts 0.
        int n = 0;
        for (int y = int(r.y * m_h / design_height); y < int((r.y + r.h) * m_h / design_height); ++y)
            for (int x = int(r.x * m_w / design_width); x < int((r.x + r.w) * m_w / design_width); ++x) {
                std::uint32_t p = at(x, y);
                n += int(p >> 16 & 0xff) < level && int(p >> 8 & 0xff) < level && int(p & 0xff) < level;
            }
        return n;
    }

    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    int m_w, m_h;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

constexpr std::uint32_t white = 0xFFFFFFFF;

HouseAdsView card_view(Card card, int fact, int seconds_left, int step = 0) {
    HouseAdsView v;
    v.banner = true;
    v.banner_box = ui::layout::ad_banner;
    v.card = card;
    v.fact = fact;
    v.seconds_left = seconds_left;
    v.step = step;
    return v;
}

TEST(HouseAdsDrawing, ACardCoversTheScreenWithItsFactAndShowsItsCloseControlOnceItMay) {
    HouseAdsPainter painter;
    Canvas waiting, closable;
    // The two views differ in the seconds left and nothing else, so the differing pixels checked
    // below come from the countdown reaching 0.
    waiting.paint(painter, card_view(Card::Interstitial, 0, 2));
    closable.paint(painter, card_view(Card::Interstitial, 0, 0));
    for (const Canvas* c : {&waiting, &closable}) {
        for (int x : {0, 640, 1279})
            for (int y : {0, 719}) EXPECT_NE(c->at(x, y), Canvas::fill) << "covered at " << x << "," << y;
        EXPECT_EQ(c->design(160, 610), white) << "the card";
        EXPECT_GT(c->dark_in({200, 330, 880, 180}), 2000) << "the fact's text";
        EXPECT_GT(c->dark_in({380, 198, 660, 64}), 1000) << "its title";
    }
    // The continue control's face and the close control only once it may be closed.
    EXPECT_EQ(waiting.design(498, 572), white);
    EXPECT_NE(closable.design(498, 572), white);
    EXPECT_EQ(waiting.design(1088, 125), white);
    EXPECT_NE(closable.design(1088, 125), white);
}

TEST(HouseAdsDrawing, TheBannerDrawsOnlyInItsBoxWithItsTip) {
    HouseAdsPainter painter;
    Canvas c(640, 360);  // a smaller window: the same stretch as the game's
    HouseAdsView v;
    v.banner = true;
    v.banner_box = ui::layout::ad_banner;
    c.paint(painter, v);
    // These two points lie outside the banner's box and must keep the fill. They are in design px,
    // while the loop below runs over the pixels of the 640 by 360 canvas.
    EXPECT_EQ(c.design(900, 25), Canvas::fill);
    EXPECT_EQ(c.design(1000, 70), Canvas::fill);
    EXPECT_NE(c.design(1100, 8), Canvas::fill) << "the banner's face";
    // White text on the dark face.
    int light = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 510; x < 635; ++x) light += (c.at(x, y) & 0xff) > 0xC0;
    EXPECT_GT(light, 40);
}

TEST(HouseAdsDrawing, DrawsWithinTheTargetsClip) {
    HouseAdsPainter painter;
    Canvas c;
    art::Rect clip{600, 300, 100, 100};
    // An interstitial fills the screen, and here a video card is cut to x 600 to 700 and y 300 to
    // 400. The points at x 590 and y 410 lie 10 outside those edges and must stay untouched.
    c.paint(painter, card_view(Card::Video, 0, 10, 20), &clip);
    EXPECT_NE(c.design(650, 350), Canvas::fill);
    EXPECT_EQ(c.design(590, 350), Canvas::fill);
    EXPECT_EQ(c.design(650, 410), Canvas::fill);
}

// Painting the areas house_card_changes names, over the old view's pixels, gives the new view's
// pixels: what the window does while a card counts down.
TEST(HouseAdsDrawing, RepaintingTheChangedAreasGivesTheNewCard) {
    struct Case {
        const char* what;
        HouseAdsView from, to;
    };
    const Case cases[] = {
        {"video, electrons move", card_view(Card::Video, 0, 14, 5), card_view(Card::Video, 0, 14, 6)},
        {"video, a second passes", card_view(Card::Video, 2, 14, 7), card_view(Card::Video, 2, 13, 8)},
        {"video, countdown ends", card_view(Card::Video, 2, 1, 59), card_view(Card::Video, 2, 0, 60)},
        {"interstitial, a second passes", card_view(Card::Interstitial, 3, 3),
         card_view(Card::Interstitial, 3, 2)},
        {"interstitial, it may close", card_view(Card::Interstitial, 3, 1),
         card_view(Card::Interstitial, 3, 0)},
        {"another card", card_view(Card::Interstitial, 3, 0), card_view(Card::Video, 0, 15)},
    };
    HouseAdsPainter painter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<art::Rect> areas = house_card_changes(c.from, c.to);
        ASSERT_FALSE(areas.empty());
        // `repainted` gets the old view and then the changed areas of the new one, `fresh` the new
        // view alone, and `old` the old view alone.
        Canvas repainted, fresh, old;
        repainted.paint(painter, c.from);
        old.paint(painter, c.from);
        // The whole new view is drawn once for every area, clipped to it. Anything that changed
        // outside the listed areas keeps its old pixels and is counted in `differ`.
        for (const art::Rect& r : areas) repainted.paint(painter, c.to, &r);
        fresh.paint(painter, c.to);
        // `changed` guards the test itself: two views that look the same would give no differing
        // pixels even if nothing had been repainted.
        int differ = 0, changed = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x) {
                // The match is exact, so a clip edge that falls inside a pixel and blends old with
                // new would count too.
                differ += repainted.at(x, y) != fresh.at(x, y);
                changed += old.at(x, y) != fresh.at(x, y);
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(changed, 0) << "the views draw alike";
    }
    // Equal views must name no areas, or an unchanged card would be repainted for nothing.
    EXPECT_TRUE(
        house_card_changes(card_view(Card::Video, 0, 9, 24), card_view(Card::Video, 0, 9, 24)).empty());
}

}  // namespace
}  // namespace rq
