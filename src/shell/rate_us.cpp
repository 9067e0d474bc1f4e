// RateUs: the rate-the-app panel, a card in the levels menu's bottom row, where it takes the place of
// the rate button. It does not block the menu: the level buttons stay reachable while it is shown.
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

namespace palette = ui::palette;
using art::Look;
using art::Rect;

constexpr Rect card_box{280, 504, 720, 148};
constexpr Rect rate_box{740, 542, 170, 72};
constexpr float close_cx = 952, close_cy = 578, close_r = 32;

Look panel_look() {
    Look l = ui::card(card_box);
    for (int i = 0; i < 3; ++i) l = ui::join(l, ui::star(330 + 40 * static_cast<float>(i), 578, 18, true));
    l.items.push_back(ui::text_item({462, 524, 270, 52}, std::string(content::texts::rate_us().question), 28,
                                    700, palette::ink, art::Align::Left));
    l.items.push_back(ui::text_item({462, 574, 270, 56}, std::string(content::texts::rate_us().ask), 24, 400,
                                    palette::ink_soft, art::Align::Left));
    return l;
}

}  // namespace

ClipDefPtr rate_us_node() {
    auto rate = ui::button_clip("ratebutton", rate_box, std::string(content::texts::rate_us().rate));
    auto close = ClipBuilder("closebutton")
                     .look(ui::round_button(ui::Icon::Close, close_cx, close_cy, close_r, palette::card_shade,
                                            palette::ink))
                     .area(ui::touch_area({close_cx - close_r, close_cy - close_r, 2 * close_r, 2 * close_r}))
                     .spoken(std::string(content::texts::rate_us().close))
                     .build();
    return ClipBuilder(paths::rate_panel)
        .look(panel_look())
        .area(card_box)
        .modal()  // over the rate button on purpose: the card is what that button shows
        .child("ratebutton", rate)
        .child("closebutton", close)
        .on(1,
            [](Clip& panel) {
                panel.hide();
                below(panel, "ratebutton").arm_tap([](Clip& c) {
                    services(c).links->open_browser(std::string(settings::store_listing));
                    at(c, paths::rate_panel).hide();
                });
                below(panel, "closebutton").arm_tap([](Clip& c) { at(c, paths::rate_panel).hide(); });
            })
        .build();
}

}  // namespace rq
