/*
 * Turns a clip's own timeline into a clock: the current frame is the time used and the frame count
 * carries the length, so no other timer state is kept here. start_countdown scales the requested
 * length, rebuilds the child if its frame count differs, then plays it; each frame carries the
 * look for its second, and entering the last one rests the clip and runs the time-out. Winding
 * back and resting just move the playhead. The time-up notice is a separate clip that plays once
 * and hides itself.
 */
#include "quiz/countdown.h"

#include <algorithm>
#include <cstdio>

#include "content/content.h"
#include "game/nav.h"
#include "runtime/units.h"
#include "ui/shapes.h"
#include "ui/ui.h"

namespace rq::kit {

namespace {

using ui::decor;

// Where the countdown stands on every timed quiz: over the question card, right of the back
// control and left of the answer feedback's badge.
constexpr ui::Rect box{120, 94, 960, 52};
// Starts 14 past the right edge of the clock text, which spans box.x + 58 to box.x + 154, so the
// two don't overlap.
constexpr ui::Rect bar{box.x + 168, box.y + 17, box.w - 192, 18};

const ui::Color calm = ui::palette::calm;
const ui::Color amber = ui::palette::gold;
const ui::Color red = ui::palette::hurry;

// Both limits are inclusive: 31 is calm, 30 amber, 10 red. Red is tested first because its seconds
// also pass the amber test.
ui::Color colour_for(int seconds) {
    return seconds <= red_seconds ? red : seconds <= amber_seconds ? amber : calm;
}

// Minutes don't roll over into hours: 65 gives "1:05" and 3600 gives "60:00".
std::string clock_text(int seconds) {
    char s[16];
    std::snprintf(s, sizeof s, "%d:%02d", seconds / 60, seconds % 60);
    return s;
}

// A stopwatch face: the ring, the crown and a hand at `share` of the turn used.
void stopwatch(art::Look& l, float cx, float cy, float r, ui::Color c) {
    l.items.push_back(decor(ui::rect_item({cx - 4, cy - r - 7, 8, 6}, c, 2)));
    l.items.push_back(
        decor(ui::ellipse_item({cx - r, cy - r, 2 * r, 2 * r}, art::Paint::none(), art::Paint::solid(c), 3)));
    art::Item hand;
    hand.kind = art::Item::Kind::Path;
    hand.path = {{art::PathOp::Kind::Move, cx, cy},
                 {art::PathOp::Kind::Line, cx, cy - r * 0.65f},
                 {art::PathOp::Kind::Move, cx, cy},
                 {art::PathOp::Kind::Line, cx + r * 0.45f, cy}};
    hand.stroke = art::Paint::solid(c);
    hand.stroke_width = 3;
    l.items.push_back(decor(hand));
}

art::Look countdown_look(int seconds, int total_seconds) {
    const ui::Color c = colour_for(seconds);
    art::Look l;
    l.items.push_back(decor(ui::rect_item(box, ui::palette::deep.with_alpha(0.72f), box.h / 2)));
    stopwatch(l, box.x + 32, box.cy() + 2, 14, c);
    art::Item t = decor(
        ui::text_item({box.x + 58, box.y, 96, box.h}, clock_text(seconds), 28, 700, c, art::Align::Left));
    t.style.wrap = false;
    l.items.push_back(t);
    l.items.push_back(decor(ui::rect_item(bar, ui::palette::on_dark.with_alpha(0.18f), bar.h / 2)));
    const float share =
        total_seconds > 0 ? static_cast<float>(seconds) / static_cast<float>(total_seconds) : 0;
    // At 0 seconds no fill is drawn. Above that it is at least as wide as it is high, so its
    // rounded ends keep their shape: with 60 seconds in all, 1 second left would be 12.8 wide and
    // is drawn 18 wide.
    if (share > 0)
        l.items.push_back(
            decor(ui::rect_item({bar.x, bar.y, std::max(bar.h, bar.w * share), bar.h}, c, bar.h / 2)));
    return l;
}

}  // namespace

// Frame 1 has used no ticks, hence the + 1: it gives all of `ticks`, and frame ticks + 1 gives 0.
// Later frames are held at 0.
int seconds_left(int ticks, int frame) {
    const int left = std::max(0, ticks - frame + 1);
    return whole_seconds(left);
}

namespace {

ClipDefPtr countdown_of(const std::string& kind, int ticks, const Action& time_out) {
    const int limit = ticks + 1;
    ClipBuilder b(kind, limit);
    b.rests().transparent();
    b.on(limit, [time_out](Clip& c) {
        // Rest comes before the callback, so a time_out that starts the countdown again isn't
        // stopped afterwards.
        c.go_to_and_stop(1);
        time_out(c);
    });
    // One look per second left: frames [ticks + 1 - s * ticks_per_second, ticks - (s - 1) *
    // ticks_per_second].
    const int total = seconds_left(ticks, 1);
    for (int s = total; s >= 0; --s) {
        // A length that isn't a whole number of seconds shortens the first look: for two and a
        // half seconds, total is 3, the start for s = 3 falls below frame 1 and is clamped, and
        // "0:03" shows for half a second. s = 0 covers just the limit frame.
        const int from = std::max(1, ticks + 1 - s * ticks_per_second),
                  to = s == 0 ? limit : ticks - (s - 1) * ticks_per_second;
        b.look(from, to, countdown_look(s, total));
    }
    return b.build();
}

// Relaxed timers off: the strip says so and nothing counts.
ClipDefPtr no_limit_face(const std::string& kind) {
    art::Look l;
    l.items.push_back(decor(ui::rect_item(box, ui::palette::deep.with_alpha(0.72f), box.h / 2)));
    stopwatch(l, box.x + 32, box.cy() + 2, 14, calm);
    art::Item t = decor(ui::text_item({box.x + 58, box.y, box.w - 80, box.h},
                                      std::string(content::texts::countdown().no_time_limit), 28, 700,
                                      ui::palette::on_dark, art::Align::Left));
    t.style.wrap = false;
    l.items.push_back(t);
    return ClipBuilder(kind).rests().transparent().look(l).build();
}

}  // namespace

// Without a limit the time_out is dropped, as that face has no frame to run it.
ClipDefPtr countdown(std::string kind, int ticks, Action time_out) {
    return ticks > 0 ? countdown_of(kind, ticks, time_out) : no_limit_face(kind);
}

void start_countdown(Clip& quiz, const std::string& kind, int ticks, const Action& time_out) {
    const int length = ticks * services(quiz).a11y.timer_scale;
    Ref c = below(quiz, kind);
    // The frame count stands for the length, with 1 meaning no limit. A child that already matches
    // is reused along with the time_out it was built with; the one passed now takes effect just
    // when a new child is built.
    if (!c || c->total_frames() != std::max(1, length + 1))
        if (Clip* fresh = quiz.give_child(kind, countdown(kind, length, time_out))) c = fresh;
    if (!c) return;
    c->go_to_and_stop(1);
    if (c->total_frames() > 1) c->play();
}

void rest_countdown(Clip& countdown) {
    countdown.go_to_and_stop(1);
}

// Inverts the ticks + 1 frame count: 201 frames for 100 ticks gives 2, and the single-frame face
// gives 0.
int countdown_scale(const Clip& countdown, int ticks) {
    return ticks > 0 ? (countdown.total_frames() - 1) / ticks : 0;
}

// `ticks` are frames of the running countdown, so a caller holding a normal-scale amount
// multiplies it by countdown_scale first. Winding back 80 from frame 50 lands on frame 1. A
// resting countdown also starts playing.
void wind_back(Clip& countdown, int ticks) {
    if (countdown.total_frames() <= 1) return;  // no countdown runs
    // Arriving at frame 1 runs its resting stop; the countdown plays on all the same.
    countdown.go_to_and_stop(std::max(1, countdown.current_frame() - ticks));
    countdown.play();
}

namespace {

constexpr int notice_frames = 2 + 4 * ticks_per_second;  // shown from frame 2 for four seconds
constexpr ui::Rect notice_box{390, 601, 500, 50};        // under a stage menu's cards, over no control

}  // namespace

ClipDefPtr time_up_notice() {
    art::Look l;
    art::Item pill = ui::rect_item(notice_box, ui::palette::card, notice_box.h / 2);
    pill.stroke = art::Paint::solid(ui::palette::wrong);
    pill.stroke_width = 4;
    l.items.push_back(decor(pill));
    stopwatch(l, notice_box.x + 40, notice_box.cy() + 2, 14, ui::under_white(ui::palette::wrong));
    l.items.push_back(decor(ui::text_item({notice_box.x + 66, notice_box.y, notice_box.w - 86, notice_box.h},
                                          std::string(content::texts::countdown().time_up), 26, 700,
                                          ui::palette::ink, art::Align::Left)));
    return ClipBuilder(time_up_name, notice_frames)
        .rests()
        .hidden()
        .transparent()
        .look(l)
        .on(notice_frames,
            [](Clip& n) {
                n.hide();
                n.go_to_and_stop(1);
            })
        .build();
}

// Enters at frame 2, past the resting frame 1. Calling it while the notice is showing starts its
// four seconds again.
void show_time_up(Clip& notice) {
    notice.show();
    notice.go_to_and_play(2);
}

}  // namespace rq::kit
