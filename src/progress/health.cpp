// health: the lives meter. Frame f means 9 - f wrong answers are left before the lives run out;
// frames 2..9 each keep their state in the record "myName". The child `power` gives a life back
// every 10320 ticks and shows how far the next one has come.
#include <cmath>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "progress/lives.h"
#include "progress/stored_value.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int meter_frames = 9;
constexpr int hearts = 8;
constexpr int ring_steps = 20;  // the regeneration ring changes its look this many times per life
constexpr int ticks_per_ring_step = lives::regeneration_frame / ring_steps;
static_assert(lives::regeneration_frame % ring_steps == 0);

// Where the meter stands inside ui::layout::hearts: eight hearts, then the regeneration ring.
constexpr float heart_size = 22, heart_pitch = 25;
const float heart_x0 = ui::layout::hearts.x + 10;
const float row_cy = ui::layout::hearts.cy();
const float ring_cx = ui::layout::hearts.x + ui::layout::hearts.w - 22, ring_r = 12;

std::string life_value(int digit) {
    return "life" + std::to_string(digit);
}

// The digit K of a stored "lifeK" (1..8), or 0 for anything else.
int stored_life(const std::optional<std::string>& v) {
    if (!v || v->size() != 5 || v->compare(0, 4, "life") != 0) return 0;
    char d = (*v)[4];
    return d >= '1' && d <= '8' ? d - '0' : 0;
}

void write_life(Clip& meter, int digit) {
    store_value(*services(meter).store, lives::record, lives::property, life_value(digit));
}

// A full meter has nothing to regenerate, so its ring is not shown.
void show_ring(Clip& meter, bool on) {
    Ref ring = below(meter, "power.ring");
    if (on)
        ring.show();
    else
        ring.hide();
}

// A stored state is only read (its frame's action finds it in place); "life1" is written only
// where no valid value was stored.
void restore(Clip& meter) {
    if (int k = stored_life(services(meter).store->read(lives::record, lives::property)))
        meter.go_to_and_stop(k + 1);
    else
        write_life(meter, 1);
    meter.stop();
    show_ring(meter, false);
}

void store_frame(Clip& meter, int f) {
    show_ring(meter, f > 2);
    if (f == 9) {
        Ref panel = at(meter, paths::out_of_lives);
        panel.go_to_and_stop(2);
        if (panel) below(*panel, "waittime").play();
    }
    write_life(meter, f - 1);
    if (f == 8) request_connectivity_check(meter);
}

art::Look meter_look(int frame) {
    art::Look l{{ui::decor(
        ui::rect_item(ui::layout::hearts, ui::palette::deep.with_alpha(0.55f), ui::layout::hearts.h / 2))}};
    const int full = meter_frames - frame;
    for (int i = 0; i < hearts; ++i)
        l = ui::join(l, ui::heart(heart_x0 + heart_size / 2 + static_cast<float>(i) * heart_pitch, row_cy,
                                  heart_size, i < full));
    return l;
}

// Frame n of the ring shows (n - 1) / 20 of the way to the next life.
ClipDefPtr ring_clip() {
    ClipBuilder b("regeneration ring", ring_steps);
    b.rests().transparent();
    for (int n = 1; n <= ring_steps; ++n) {
        art::Item track =
            ui::decor(ui::arc(ring_cx, row_cy, ring_r, 1, ui::palette::on_dark.with_alpha(0.25f), 4));
        art::Look l{{track}};
        if (n > 1)
            l.items.push_back(ui::decor(ui::arc(
                ring_cx, row_cy, ring_r, static_cast<float>(n - 1) / ring_steps, ui::palette::gold, 4)));
        l = ui::join(l, ui::heart(ring_cx, row_cy + 1, 11, true));
        b.look(n, n, l);
    }
    return b.build();
}

// power: plays from launch, never stops. Its only effect on the game is the step back at its frame
// 10320; the other actions move the ring, so the screen changes twenty times per life, not every tick.
ClipDefPtr power_clip() {
    ClipBuilder b("power", lives::regeneration_frame);
    b.transparent();
    for (int step = 0; step < ring_steps; ++step)
        b.on(1 + step * ticks_per_ring_step, [step](Clip& p) { below(p, "ring").go_to_and_stop(step + 1); });
    b.on(lives::regeneration_frame, [](Clip& p) { Ref(p.parent()).prev_frame(); });
    return b.child("ring", ring_clip()).build();
}

}  // namespace

ClipDefPtr health_node() {
    ClipBuilder b(paths::lives_meter, meter_frames);
    b.transparent();
    b.on(1, restore);
    for (int f = 2; f <= meter_frames; ++f) b.on(f, [f](Clip& meter) { store_frame(meter, f); });
    b.status();
    for (int f = 1; f <= meter_frames; ++f)
        b.look(f, f, meter_look(f))
            .spoken(f,
                    content::fill(content::texts::lives().says, {{"count", std::to_string(meter_frames - f)},
                                                                 {"total", std::to_string(hearts)}}));
    return b.child("power", power_clip()).build();
}

}  // namespace rq
