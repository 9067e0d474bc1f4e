// Paints the house ads' views (ads/house_ads.h) over a cairo target with the renderer of the
// game's art.
#pragma once

#include <memory>

#include "ads/house_ads.h"

typedef struct _cairo cairo_t;

namespace rq {

// Draws views over a cairo target with the renderer of the game's art, through the same
// stretch of the design size over the target. Draws within the target's clip; keeps its layouts
// and pictures between calls.
class HouseAdsPainter {
public:
    HouseAdsPainter();
    ~HouseAdsPainter();
    HouseAdsPainter(const HouseAdsPainter&) = delete;
    HouseAdsPainter& operator=(const HouseAdsPainter&) = delete;

    // The card when one is up, else the banner.
    void draw(const HouseAdsView& view, cairo_t* cr, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace rq
