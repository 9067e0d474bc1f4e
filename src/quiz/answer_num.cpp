// answerNum: two-digit counters of correct and wrong answers. A units digit's frame 11 is the
// carry; a tens digit counts on past 9 so a counter shows the true count past 99 (to 9,999), with
// room for four digits beside its caption.
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

constexpr int tens_frames = 1000;  // counts to 9,999 before the tens digit stops stepping
constexpr float digit_w = 17, digit_h = 40;
constexpr float pill_w = 208, pill_gap = 8;

art::Look digit_look(const std::string& text, float x, float w) {
    art::Look l = ui::text({x, 0, w, digit_h}, text, 28, 700, ui::palette::ink, art::Align::Right);
    for (auto& it : l.items) it.style.wrap = false;
    return l;
}

ClipDefPtr units_digit(const std::string& name, const std::string& tens_path) {
    ClipBuilder b(name, 11);
    b.rests().transparent();
    for (int f = 1; f <= 10; ++f) b.look(f, f, digit_look(std::to_string(f - 1), 0, digit_w));
    b.on(11, [tens_path](Clip& units) {
        units.go_to_and_stop(1);
        at(units, tens_path).next_frame();
    });
    return b.build();
}

ClipDefPtr tens_digit(const std::string& name) {
    ClipBuilder b(name, tens_frames);
    b.rests().transparent();
    // Wider for two or more digits, growing to the left of the units digit.
    for (int f = 1; f <= tens_frames; ++f) {
        std::string t = std::to_string(f - 1);
        float w = digit_w * static_cast<float>(t.size());
        b.look(f, f, digit_look(t, digit_w - w, w));
    }
    return b.build();
}

ClipDefPtr counter(const std::string& name, const std::string& stem, bool correct) {
    const std::string path = std::string(paths::counters) + "." + name + "." + stem;
    art::Look pill = ui::card({0, 0, pill_w, 50}, ui::palette::card, 25);
    pill = ui::join(pill,
                    ui::round_button(correct ? ui::Icon::Check : ui::Icon::Cross, 26, 25, 18,
                                     correct ? ui::palette::correct : ui::palette::wrong, ui::palette::card));
    const std::string label(correct ? content::texts::counters().right : content::texts::counters().wrong);
    pill = ui::join(pill, ui::text({50, 5, 66, 40}, label, 24, 600, ui::palette::ink_soft, art::Align::Left));
    // Read as "3 right": the count its digits show.
    auto says = [stem, label](Clip& c) {
        const Clip* tens = c.child(stem + "2");
        const Clip* units = c.child(stem + "1");
        const int n = tens && units ? (tens->frame_now() - 1) * 10 + units->frame_now() - 1 : 0;
        return content::fill(content::texts::counters().said,
                             {{"count", std::to_string(n)}, {"label", label}});
    };
    return ClipBuilder(name)
        .look(ui::decor(std::move(pill)))
        .transparent()
        .status()
        .says(says)
        .child(stem + "2", tens_digit(stem + "2"), pill_w - 14 - 2 * digit_w, 5)
        .child(stem + "1", units_digit(stem + "1", path + "2"), pill_w - 14 - digit_w, 5)
        .build();
}

}  // namespace

ClipDefPtr answer_num_node() {
    const ui::Rect r = ui::layout::counters;
    return ClipBuilder(paths::counters)
        .transparent()
        .child("answerNumCorrect", counter("answerNumCorrect", "answerNumCorrect", true), r.x, r.y)
        .child("answerNumWrong", counter("answerNumWrong", "answerNumWrong", false), r.x + pill_w + pill_gap,
               r.y)
        .build();
}

}  // namespace rq
