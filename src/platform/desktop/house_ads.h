// Paints the house ads' views (ads/house_ads.h) over a cairo target with the renderer of the
// game's art.
#pragma once

#include <memory>

#include "ads/house_ads.h"

typedef struct _cairo cairo_t;

namespace rq {

// Draws views over a cairo target with the renderer of the game's art, through the same fit of
// the design size on the target as the game's. Draws within the target's clip; keeps its layouts
// and pictures between calls.
class HouseAdsPainter {
public:
    HouseAdsPainter();
    ~HouseAdsPainter();
    HouseAdsPainter(const HouseAdsPainter&) = delete;
    HouseAdsPainter& operator=(const HouseAdsPainter&) = delete;

    // The card when one is up (over the margins' backdrop), else the banner; fitted as the game is.
    void draw(const HouseAdsView& view, cairo_t* cr, int width, int height, StageFit fit);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace rq
