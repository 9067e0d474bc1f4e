// adsn: the promotional panel. It plays from launch, starts the one load of its remote item on
// frame 20 and rests on frame 22 for the rest of the run; the item is shown whenever it arrives.
#include <memory>
#include <string>

#include "game/nav.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "runtime/scene.h"

namespace rq {

ClipDefPtr promo_panel_node() {
    auto item = ClipBuilder("promoitem").hidden().transparent().build();
    return ClipBuilder("adsn", 22)
        .transparent()
        .child("promoitem", item)
        .on(20,
            [](Clip& panel) {
                services(panel).media->load(std::string(settings::promo_content_url), [&panel](MediaItem) {
                    // The panel and its item live for the whole run, so the late callback is safe.
                    below(panel, "promoitem").show();
                });
            })
        .on(22, [](Clip& panel) { panel.stop(); })
        .build();
}

}  // namespace rq
