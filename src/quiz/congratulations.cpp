// congratulationsb: the run of correct answers. Frames 1 to 5 rest and stand for a run of 0 to 4;
// a fifth correct answer plays on: the congratulation sounds at frame 6 and a life comes back at
// frame 31.
#include <cmath>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int last_frame = 48;

art::Look run_dots(int filled) {
    const ui::Rect r = ui::layout::run_dots;
    art::Look l;
    for (int i = 0; i < 5; ++i) {
        l.items.push_back(ui::decor(ui::ellipse_item(
            {r.x + 3 + i * 18.f, r.y + 19, 12, 12},
            art::Paint::solid(i < filled ? ui::palette::gold : ui::palette::on_dark.with_alpha(0.25f)))));
    }
    return l;
}

// Just under the title, near the lives meter the life comes back to: it hides no question and no
// answer, nor the results card over the title.
art::Look celebration(bool life_back) {
    const ui::Rect c = ui::layout::notice_strip;
    art::Look l = ui::card(c, ui::palette::card, c.h / 2);
    for (int i = 0; i < 3; ++i)
        l = ui::join(l, ui::star(c.x + 34 + i * 34.f, c.cy(), i == 1 ? 16 : 13, true));
    const auto& says = content::texts::congratulations();
    l = ui::join(l, ui::text({c.x + 140, c.y, 250, c.h}, std::string(says.five_in_a_row), 28, 700,
                             ui::palette::ink, art::Align::Left));
    l = ui::join(
        l, ui::text({c.x + 390, c.y, c.w - 404, c.h}, std::string(life_back ? says.life_back : says.praise),
                    26, 700, life_back ? ui::palette::correct : ui::palette::ink_soft, art::Align::Left));
    return ui::decor(std::move(l));
}

}  // namespace

ClipDefPtr congratulations_node() {
    ClipBuilder b(paths::correct_run, last_frame);
    b.transparent().pivot(ui::layout::notice_strip.cx(), ui::layout::notice_strip.cy());
    for (int f = 1; f <= 5; ++f) {
        b.on(f, [](Clip& run) { run.stop(); });
        b.look(f, f, run_dots(f - 1));
    }
    b.on(6, [](Clip& run) { play_sound(run, "congratulations"); });
    b.on(31, [](Clip& run) {
        at(run, paths::lives_meter).prev_frame();
        request_connectivity_check(run);
    });
    b.look(6, 30, celebration(false));
    b.look(31, last_frame, celebration(true));
    for (int f = 6; f <= last_frame; ++f) {
        float t = static_cast<float>(f - 6);
        art::Pose p;
        p.scale = f < 10 ? 0.6f + 0.1f * t : 1.0f + 0.02f * std::sin(t * 0.6f);
        p.alpha = f > last_frame - 6 ? (last_frame - f) / 6.f : 1;
        b.pose(f, p);
    }
    b.motion(6, last_frame);
    return b.build();
}

}  // namespace rq
