// internetconnction: a request plays it; frame 10 scans the network interfaces and frame 11,
// one tick after a passed scan, refreshes the adverts. The no-connection message stays shown until
// a scan hides it: a strip under the title for 4 s, then an icon in the top bar.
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

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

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
    if (!list.empty()) {
        message.show();
        message.go_to_and_play(1);  // the strip again, then the icon
    }
}

void refresh_ads(Clip& check) {
    Ads& ads = *services(check).ads;
    ads.init();
    ads.show_banner(std::string(settings::banner_ad_unit), 320, 50, Corner::TopRight);
    ads.cache_interstitial(std::string(settings::interstitial_ad_unit));
    ads.cache_video(std::string(settings::video_ad_unit));
    if (ads.interstitial_ready())
        ads.show_interstitial();
    else
        ads.cache_interstitial(std::string(settings::interstitial_ad_unit));
}

// The message: a strip under the title for its first 4 s, then only an icon in the top bar, so
// that it hides nothing while the device stays offline. Either way it keeps `retrynet`.
constexpr int strip_ticks = 96;  // 4 s at 24 Hz
constexpr int icon_frame = strip_ticks + 1;

// The retry control drawn about its own origin: frame 1 the strip's button, frame 2 the icon.
// Its hit area is wider than touch size in both.
ClipDefPtr retry_control() {
    const ui::Rect button{-60, -23, 120, 46};
    const ui::Rect icon = ui::layout::offline_icon;
    const float r = icon.w / 2;
    art::Look symbol = ui::join(art::Look{{ui::outlined({-r, -r, icon.w, icon.h}, ui::palette::strip,
                                                        ui::palette::on_dark.with_alpha(0.45f), 2, r)}},
                                art::Look{{ui::arc(0, 6, 16, 0.25f, ui::palette::on_dark, 4, -2.36f),
                                           ui::arc(0, 6, 9, 0.25f, ui::palette::on_dark, 4, -2.36f),
                                           ui::circle(0, 6, 3, ui::palette::on_dark),
                                           ui::segment(-14, -14, 14, 14, ui::palette::wrong, 4)}});
    return ClipBuilder("retrynet", 2)
        .rests()
        .look(1, 1, ui::button(button, std::string(content::texts::connectivity().retry)))
        .look(2, 2, symbol)
        .area(ui::touch_area(button))
        .spoken(std::string(content::texts::connectivity().retry))
        .spoken(2, std::string(content::texts::connectivity().retry_offline))
        .build();
}

ClipDefPtr message() {
    const ui::Rect strip = ui::layout::notice_strip;
    const ui::Rect icon = ui::layout::offline_icon;
    art::Look l = ui::card(strip, ui::palette::strip, strip.h / 2);
    l = ui::join(l, ui::text({strip.x + 22, strip.y, 340, strip.h},
                             std::string(content::texts::connectivity().no_connection), 24, 600,
                             ui::palette::on_dark, art::Align::Left));
    ClipBuilder b("internetmasseg", icon_frame);
    return b.hidden()
        .look(1, strip_ticks, l)
        .child("retrynet", retry_control())
        .on(1,
            [](Clip& message) {
                if (!message.visible()) message.stop();  // at rest until a scan shows it
                const ui::Rect strip = ui::layout::notice_strip;
                Ref retry = below(message, "retrynet");
                retry.go_to_and_stop(1);
                if (retry) retry->set_position(strip.x + strip.w - 64, strip.y + strip.h / 2 - 1);
                retry.arm_tap([](Clip& control) {
                    at(control, paths::connectivity).go_to_and_play(2);
                    click(control);
                });
            })
        .on(icon_frame,
            [icon](Clip& message) {
                message.stop();
                Ref retry = below(message, "retrynet");
                retry.go_to_and_stop(2);
                if (retry) retry->set_position(icon.cx(), icon.cy());
            })
        .build();
}

}  // namespace

ClipDefPtr connectivity_node() {
    return ClipBuilder(paths::connectivity, last_frame)
        .rests()
        .on(scan_frame, scan)
        .on(refresh_frame, refresh_ads)
        .child("internetmasseg", message())
        .build();
}

}  // namespace rq
