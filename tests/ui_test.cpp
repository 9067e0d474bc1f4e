// The design system's rules on its own looks: readable labels on every control face, text sizes,
// and controls large enough to hit.
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace rq::ui {
namespace {

using art::Item;

TEST(UiContrast, MeasuresTheWcagRatio) {
    EXPECT_NEAR(contrast(Color::hex(0xFFFFFF), Color::hex(0x000000)), 21, 0.01);
    EXPECT_NEAR(contrast(Color::hex(0x777777), Color::hex(0x777777)), 1, 0.001);
    // Symmetric, and the grey that just passes 4.5:1 on white.
    EXPECT_NEAR(contrast(Color::hex(0x767676), Color::hex(0xFFFFFF)), 4.54, 0.02);
    EXPECT_FLOAT_EQ(contrast(palette::ink, palette::card), contrast(palette::card, palette::ink));
}

TEST(UiContrast, UnderWhiteDarkensOnlyAsFarAsNeeded) {
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Color face = accent_face(level);
        EXPECT_GE(contrast(palette::on_dark, face), 4.5f);
        EXPECT_LT(contrast(palette::on_dark, face), 5.2f) << "darker than it needs to be";
    }
    Color deep = under_white(palette::deep);
    EXPECT_FLOAT_EQ(deep.r, palette::deep.r);
    EXPECT_FLOAT_EQ(deep.b, palette::deep.b);
}

// The face and the label of a button look.
struct Parts {
    const Item* face = nullptr;
    const Item* label = nullptr;
};

Parts parts(const Look& l) {
    Parts p;
    for (const Item& it : l.items) {
        if (it.kind == Item::Kind::Text)
            p.label = &it;
        else if (it.hit && (it.kind == Item::Kind::RoundRect || it.kind == Item::Kind::Rect) && !p.face)
            p.face = &it;
    }
    return p;
}

TEST(UiButton, EveryStyleAndLevelHasAReadableLabelOnItsFace) {
    const ButtonStyle styles[] = {ButtonStyle::Primary, ButtonStyle::Secondary, ButtonStyle::Answer,
                                  ButtonStyle::Danger};
    const Rect r{100, 100, 320, 72};
    for (ButtonStyle style : styles)
        for (int level = 0; level <= 5; ++level) {
            SCOPED_TRACE("style " + std::to_string(static_cast<int>(style)) + " level " +
                         std::to_string(level));
            Look l = button(r, "Salt bridge", style, level);
            Parts p = parts(l);
            ASSERT_NE(p.face, nullptr);
            ASSERT_NE(p.label, nullptr);
            EXPECT_EQ(&l.items.back(), p.label) << "the label comes last, over everything";
            EXPECT_GE(contrast(p.label->style.color, p.face->fill.color), 4.5f);
            EXPECT_GE(p.label->style.size, 24);
            // The label stands inside the face, and the control answers on the face, grown to touch
            // size where the face is smaller.
            EXPECT_GE(p.label->box.x, r.x);
            EXPECT_LE(p.label->box.x + p.label->box.w, r.x + r.w);
            ClipDefPtr clip = button_clip("b", r, "Salt bridge", style, level);
            ASSERT_TRUE(clip->area);
            EXPECT_FLOAT_EQ(clip->area->w, std::max(r.w, touch_size));
            EXPECT_FLOAT_EQ(clip->area->h, std::max(r.h, touch_size));
            EXPECT_FLOAT_EQ(clip->area->x + clip->area->w / 2, r.x + r.w / 2);
            EXPECT_FLOAT_EQ(clip->area->y + clip->area->h / 2, r.y + r.h / 2);
        }
}

TEST(UiButton, CommonControlsAreAtLeast64DesignPixels) {
    ClipDefPtr back = back_button_clip("back");
    ASSERT_TRUE(back->area);
    EXPECT_GE(back->area->w, 64);
    EXPECT_GE(back->area->h, 64);
    EXPECT_GE(layout::back.w, 64);
    Look round = round_button(Icon::MusicOn, 100, 100);
    EXPECT_GE(round.bounds().w, 64);
    EXPECT_GE(round.bounds().h, 64);
}

}  // namespace
}  // namespace rq::ui
