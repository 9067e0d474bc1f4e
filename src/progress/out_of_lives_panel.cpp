// videoads: the out-of-lives panel. Frame 1 is its rest, frame 2 the shown panel with the
// watch-video control. Its two timers refill the lives meter to frame 6: `skipvideotime` 407 ticks
// after a video was shown, `waittime` 3119 ticks after the lives ran out. Both timers stand on
// every frame of the panel, so a refill by one leaves the other running.
#include <algorithm>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "progress/lives.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int video_timer_frames = lives::video_timer_frame + 1;
constexpr int countdown_frames = lives::countdown_frame + 1;
// The clock shows whole seconds left until the countdown acts: frame n shows clock_top + 1 - n.
constexpr int clock_top = whole_seconds(lives::countdown_frame - 1);  // 130 s when it starts
constexpr int clock_frames = clock_top + 1;

// A card hanging under the lives meter. Only the watch-video control takes the pointer: the game
// goes on beneath the panel, so answers still reach their controls.
const ui::Rect card_box = ui::layout::bottom_card;  // in the bottom bar, over no control
const ui::Rect clock_box{card_box.x + 66, card_box.y + 36, 220, 28};
const ui::Rect watch_box{card_box.x + card_box.w - 222, card_box.y + 7, 214, 56};

void cache_adverts(Clip& from) {
    Services& s = services(from);
    s.ads->cache_video(std::string(settings::video_ad_unit));
    s.ads->cache_interstitial(std::string(settings::interstitial_ad_unit));
}

// The clock's frame for the countdown standing on frame f.
int clock_frame(int f) {
    int seconds = std::max(0, whole_seconds(lives::countdown_frame - f));
    return clock_frames - std::min(seconds, clock_top);
}

// A child of the panel, reached from anywhere.
Ref panel_child(Clip& from, const char* name) {
    Ref panel = at(from, paths::out_of_lives);
    return panel ? below(*panel, name) : Ref();
}

void set_clock(Clip& from, int countdown_at) {
    panel_child(from, "waitclock").go_to_and_stop(clock_frame(countdown_at));
}

void watch_video(Clip& control) {
    Ads& ads = *services(control).ads;
    if (ads.video_ready()) {
        ads.show_video();
        panel_child(control, "skipvideotime").play();
    }
    cache_adverts(control);
}

void panel_shown(Clip& panel) {
    cache_adverts(panel);
    below(panel, "adsvideob").arm_tap(watch_video);
    set_clock(panel, below(panel, "waittime").frame());
}

ClipDefPtr video_timer() {
    return ClipBuilder("skipvideotime", video_timer_frames)
        .rests()
        .on(lives::video_timer_frame,
            [](Clip& t) {
                at(t, paths::lives_meter).go_to_and_stop(lives::refill_frame);
                at(t, paths::out_of_lives).go_to_and_stop(1);
            })
        .transparent()
        .build();
}

// The long countdown moves the panel's clock once a second, and acts at its frame 3120.
ClipDefPtr countdown() {
    ClipBuilder b("waittime", countdown_frames);
    for (int f = 1; f <= countdown_frames; f += ticks_per_second) b.on(f, [f](Clip& t) { set_clock(t, f); });
    b.on(1, [](Clip& t) {
        t.stop();
        set_clock(t, 1);
    });
    b.on(lives::countdown_frame, [](Clip& t) {
        at(t, paths::lives_meter).go_to_and_stop(lives::refill_frame);
        at(t, paths::out_of_lives).go_to_and_stop(1);
        request_connectivity_check(t);
    });
    return b.transparent().build();
}

ClipDefPtr clock_clip() {
    ClipBuilder b("wait clock", clock_frames);
    b.rests().transparent();
    for (int n = 1; n <= clock_frames; ++n) {
        int seconds = clock_frames - n;
        std::string mm_ss = std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                            std::to_string(seconds % 60);
        b.look(n, n,
               ui::text(clock_box, content::fill(content::texts::out_of_lives().clock, {{"time", mm_ss}}), 24,
                        700, ui::palette::ink, art::Align::Left));
    }
    return b.build();
}

ClipDefPtr watch_button() {
    art::Look l =
        ui::button(watch_box, std::string(content::texts::out_of_lives().watch), ui::ButtonStyle::Primary, 0);
    return ClipBuilder("adsvideob")
        .look(l)
        .area(ui::touch_area(watch_box))
        .spoken(std::string(content::texts::out_of_lives().watch_spoken))
        .build();
}

art::Look cracked_heart(float cx, float cy, float size) {
    art::Look l = ui::heart(cx, cy, size, true);
    const float s = size / 2;
    l.items.push_back(ui::decor(ui::polyline({{cx + s * 0.02f, cy - s * 0.42f},
                                              {cx - s * 0.16f, cy - s * 0.08f},
                                              {cx + s * 0.12f, cy + s * 0.18f},
                                              {cx - s * 0.04f, cy + s * 0.55f}},
                                             ui::palette::card, 6)));
    return l;
}

art::Look panel_look() {
    art::Look l = ui::card(card_box, ui::palette::card, 22);
    l = ui::join(l, cracked_heart(card_box.x + 34, card_box.cy(), 42));
    l = ui::join(l, ui::text({clock_box.x, card_box.y + 4, clock_box.w, 32},
                             std::string(content::texts::out_of_lives().title), 26, 700, ui::palette::ink,
                             art::Align::Left));
    return l;
}

}  // namespace

ClipDefPtr out_of_lives_panel_node() {
    return ClipBuilder(paths::out_of_lives, 2)
        .rests()
        .on(2, panel_shown)
        .look(2, 2, panel_look())
        .transparent()
        .child("skipvideotime", video_timer())
        .child("waittime", countdown())
        .child("waitclock", clock_clip(), 0, 0, FrameSet(2))
        .child("adsvideob", watch_button(), 0, 0, FrameSet(2))
        .build();
}

}  // namespace rq
