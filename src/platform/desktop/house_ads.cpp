#include "platform/desktop/house_ads.h"

#include <cairo.h>

#include <map>

#include "platform/desktop/render.h"
#include "runtime/scene.h"

namespace rq {

using Card = HouseAdsView::Card;
using art::Look;
using art::Rect;

// [SECTION] Drawing

struct HouseAdsPainter::Impl {
    Renderer renderer;
    // The stage of the view drawn last, and the banner's stages by tip: the banner's looks stay
    // the same objects, so the renderer keeps their pixels instead of making new ones each time.
    HouseAdsView card_view;
    std::unique_ptr<Stage> card_stage;
    Rect banner_box;
    std::map<int, std::unique_ptr<Stage>> banner_stages;

    static std::unique_ptr<Stage> stage_of(Look look) {
        auto stage = std::make_unique<Stage>(ClipBuilder("houseads").look(std::move(look)).build());
        stage->launch();
        return stage;
    }

    Stage& stage_for(const HouseAdsView& v) {
        if (v.card != Card::None) {
            if (!card_stage || !(card_view == v)) card_stage = stage_of(house_ads_look(v)), card_view = v;
            return *card_stage;
        }
        const Rect& b = v.banner_box;
        if (b.x != banner_box.x || b.y != banner_box.y || b.w != banner_box.w || b.h != banner_box.h)
            banner_stages.clear(), banner_box = b;
        std::unique_ptr<Stage>& s = banner_stages[v.tip];
        if (!s) s = stage_of(house_ads_look(v));
        card_stage.reset();  // a closed card's art goes with it
        return *s;
    }
};

HouseAdsPainter::HouseAdsPainter() : m_impl(std::make_unique<Impl>()) {}
HouseAdsPainter::~HouseAdsPainter() = default;

void HouseAdsPainter::draw(const HouseAdsView& view, cairo_t* cr, int width, int height, StageFit fit) {
    if (view.card == Card::None && !view.banner) return;
    m_impl->renderer.draw(m_impl->stage_for(view), cr, width, height, fit, view.card != Card::None);
}

}  // namespace rq
