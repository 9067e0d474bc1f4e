// internetconnction: a request plays it; frame 10 scans the network interfaces and frame 11,
// one tick after a passed scan, refreshes the adverts. The no-connection message is a strip
// across the bottom of the screen that never covers the game's controls.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int scan_frame = 10, refresh_frame = 11, last_frame = 12;

// The lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The clip stops first, so it stays on this frame unless an active "wifi" or "mobile" interface
// plays it on to refresh_ads. Interfaces are tried in list order and the first match ends the
// scan. Names are compared whole: "WiFi" matches, "wifi0" does not.
void scan(Clip& check) {
    check.stop();
    Ref message = below(check, "internetmasseg");
    message.hide();
    Services& s = services(check);
    const std::vector<NetInterface> list = s.network->interfaces();
    for (const NetInterface& i : list) {
        const std::string name = lower(i.name);
        if (name == "wifi" && i.active) {
            s.log->write("WiFi connection enabled");
            check.play();
            return;
        }
        if (name == "mobile" && i.active) {
            s.log->write("Mobile data connection enabled");
            check.play();
            return;
        }
    }
    // Reached only when nothing matched. A list holding just an active "ethernet" shows the
    // message; an empty list leaves it hidden, and the clip stays stopped either way.
    if (!list.empty()) message.show();
}

void refresh_ads(Clip& check) {
    Ads& ads = *services(check).ads;
    ads.init();
    ads.show_banner(std::string(settings::banner_ad_unit), 320, 50, Corner::TopRight);
    ads.cache_interstitial(std::string(settings::interstitial_ad_unit));
    ads.cache_video(std::string(settings::video_ad_unit));
    // With HouseAds the cache call above has already set the flag, so this turns on the interval
    // and on no card being up.
    if (ads.interstitial_ready())
        ads.show_interstitial();
    else
        ads.cache_interstitial(std::string(settings::interstitial_ad_unit));
}

ClipDefPtr message_strip() {
    const ui::Rect strip = ui::layout::notice_strip;
    art::Look l = ui::card(strip, ui::palette::strip, strip.h / 2);
    l = ui::join(l, ui::text({strip.x + 22, strip.y, 380, strip.h},
                             std::string(content::texts::connectivity().no_connection), 24, 600,
                             ui::palette::on_dark, art::Align::Left));
    auto retry = ui::button_clip("retrynet", {strip.x + strip.w - 110, strip.y + 5, 104, 34},
                                 std::string(content::texts::connectivity().retry));
    return ClipBuilder("internetmasseg")
        .hidden()
        .look(l)
        .child("retrynet", retry)
        .on(1,
            [](Clip& message) {
                // Retry replays the check from frame 2, so the scan runs again and hides the
                // message before it looks.
                below(message, "retrynet").arm_tap([](Clip& retry) {
                    at(retry, paths::connectivity).go_to_and_play(2);
                    click(retry);
                });
            })
        .build();
}

}  // namespace

// The message strip must stay a child under this name, since scan finds it below the check clip.
ClipDefPtr connectivity_node() {
    return ClipBuilder(paths::connectivity, last_frame)
        .rests()
        .on(scan_frame, scan)
        .on(refresh_frame, refresh_ads)
        .child("internetmasseg", message_strip())
        .build();
}

}  // namespace rq
