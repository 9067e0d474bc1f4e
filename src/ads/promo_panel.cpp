// adsn: the promotional panel. It plays from launch, starts the one load of its remote item on
// frame 20 and rests on frame 22 for the rest of the run; the item is shown whenever it arrives.
//
// The panel is a small frame in the bottom row, between the question number and the star
// display, where no control lies on any screen. Until an item arrives, or when none does, it shows
// its own look. The item fills the slot `promoitem` as a clip of its own: scaled to fit the frame,
// an animation holding each of its frames for the item's own time in ticks of the frame clock.
#include <algorithm>
#include <cmath>
#include <memory>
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

constexpr int load_frame = 20, rest_frame = 22;
constexpr int fade_in_frames = 12;                     // the panel's own art fades in
constexpr float frame_inset = 5;                       // design px between frame and item
constexpr int max_hold_ticks = 10 * ticks_per_second;  // an item's frame shows at most 10 s
constexpr float frame_radius = 12;

const ui::Rect place = ui::layout::promo;

art::Look own_look() {
    art::Look l = ui::card(place, ui::palette::card, frame_radius);
    // A copper and a zinc plate joined by a wire: the game's galvanic cell in small.
    const float px = place.x + 20, py = place.y + 13;
    l.items.push_back(ui::rect_item({px, py, 8, 26}, ui::palette::copper, 2));
    l.items.push_back(ui::rect_item({px + 16, py, 8, 26}, ui::palette::zinc, 2));
    l.items.push_back(ui::rect_item({px + 2, py - 5, 20, 3}, ui::palette::ink_soft, 1.5f));
    return ui::join(l, ui::text({place.x + 56, place.y + 4, place.w - 68, place.h - 8},
                                std::string(content::texts::promo_panel().title), 24, 700, ui::palette::ink,
                                art::Align::Left));
}

// The largest box of the item's proportions inside the frame, centred.
art::Rect fitted(int width, int height) {
    const art::Rect inner{place.x + frame_inset, place.y + frame_inset, place.w - 2 * frame_inset,
                          place.h - 2 * frame_inset};
    const float scale = std::min(inner.w / width, inner.h / height);
    const float w = width * scale, h = height * scale;
    return {inner.x + (inner.w - w) / 2, inner.y + (inner.h - h) / 2, w, h};
}

int hold_ticks(int ms) {
    long ticks = std::lround(ms * double(ticks_per_second) / 1000);
    return static_cast<int>(std::clamp<long>(ticks, 1, max_hold_ticks));
}

bool well_formed(const MediaItem& item) {
    if (item.width <= 0 || item.height <= 0 || item.frames.empty()) return false;
    const size_t bytes = size_t(item.width) * size_t(item.height) * 4;
    return std::all_of(item.frames.begin(), item.frames.end(),
                       [bytes](const auto& f) { return f.size() == bytes; });
}

// The item as a clip of one frame a tick, each of its frames held for its own time; a still is a
// clip of one frame. Null for an item that is not what the media service promises.
ClipDefPtr item_clip(MediaItem item) {
    if (!well_formed(item)) return nullptr;
    art::Item backing = ui::rect_item(place, ui::palette::card, frame_radius);
    art::Item picture;
    picture.kind = art::Item::Kind::Picture;
    picture.box = fitted(item.width, item.height);

    std::vector<int> holds;
    for (size_t i = 0; i < item.frames.size(); ++i)
        holds.push_back(
            item.frames.size() == 1 ? 1 : hold_ticks(i < item.frame_ms.size() ? item.frame_ms[i] : 0));
    int total = 0;
    for (int h : holds) total += h;

    ClipBuilder b("promoitem", total);
    b.transparent();
    int from = 1;
    for (size_t i = 0; i < item.frames.size(); ++i) {
        auto pixels = std::make_shared<art::Pixels>();
        pixels->width = item.width, pixels->height = item.height;
        pixels->rgba = std::move(item.frames[i]);
        picture.pixels = std::move(pixels);
        b.look(from, from + holds[i] - 1, art::Look{{backing, picture}});
        from += holds[i];
    }
    return b.build();
}

}  // namespace

ClipDefPtr promo_panel_node() {
    ClipBuilder b(paths::promo_panel, rest_frame);
    b.look(own_look()).slot("promoitem");
    for (int f = 1; f <= fade_in_frames; ++f) b.pose(f, {0, 0, 1, float(f) / fade_in_frames, 0});
    return b
        .on(load_frame,
            [](Clip& panel) {
                const std::string& address = services(panel).promo_content_url;
                if (address.empty()) return;
                services(panel).media->load(address, [&panel](MediaItem item) {
                    // The panel lives for the whole run, so an item arriving late still finds it.
                    if (ClipDefPtr clip = item_clip(std::move(item))) panel.give_child("promoitem", clip);
                });
            })
        .on(rest_frame, [](Clip& panel) { panel.stop(); })
        .build();
}

}  // namespace rq
