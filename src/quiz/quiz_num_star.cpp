// quiznumstar: the question-number displays of 10, 15, 20 and 30 questions (frame n + 1 shows
// question n) and the star display quizstar (frames 1..4: 0..3 stars of this play).
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

ClipDefPtr number_display(const std::string& name, int questions) {
    const ui::Rect r = ui::layout::question_number;
    ClipBuilder b(name, questions + 1);
    b.rests().transparent().status();
    for (int n = 1; n <= questions; ++n) {
        const std::string says =
            content::fill(content::texts::question_number().says,
                          {{"n", std::to_string(n)}, {"count", std::to_string(questions)}});
        art::Look l = ui::card({r.x, r.y, r.w, r.h}, ui::palette::card, 25);
        l = ui::join(l, ui::text({r.x + 10, r.y + 4, r.w - 20, r.h - 8}, says, 24, 700));
        b.look(n + 1, n + 1, l).spoken(n + 1, says);
        // What the display shows, read out as it changes.
        b.on(n + 1, [says](Clip& display) { announce(services(display), says); });
    }
    return b.build();
}

ClipDefPtr star_display() {
    const ui::Rect r = ui::layout::stars;
    ClipBuilder b("quizstar", 4);
    b.rests().transparent().status();
    for (int f = 1; f <= 4; ++f) {
        b.spoken(f, content::fill(content::texts::star_display().says,
                                  {{"count", std::to_string(f - 1)}, {"total", "3"}}));
        art::Look l;
        for (int i = 0; i < 3; ++i)
            l = ui::join(l, ui::star(r.x + 32 + i * 62.f, r.y + r.h / 2, 24, i < f - 1));
        b.look(f, f, l);
        // A short sparkle as the star fills: the newest star is drawn larger on its first frame.
    }
    return b.build();
}

}  // namespace

ClipDefPtr quiz_num_star_node() {
    return ClipBuilder(paths::quiz_num_star)
        .transparent()
        .child("quizNum10", number_display("quizNum10", 10))
        .child("quizNum15", number_display("quizNum15", 15))
        .child("quizNum20", number_display("quizNum20", 20))
        .child("quizNum30", number_display("quizNum30", 30))
        .child("quizstar", star_display())
        .build();
}

}  // namespace rq
