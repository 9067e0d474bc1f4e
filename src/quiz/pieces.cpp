/*
 * Builds timeline clips that activities have in common and steps the shared counters and star
 * display, which it finds by path from the clip at hand. The clips rest on frame 1 and act on
 * entering a later frame, so playing or stepping one is what drives it. Stars go through
 * award_star, from a rating counter's star frames or from award_next_star.
 */
#include "quiz/pieces.h"

#include <algorithm>

#include "game/assets.h"
#include "game/nav.h"
#include "game/paths.h"

namespace rq {

ClipDefPtr advance_delay(std::string kind, int acting_frame, Action act) {
    return ClipBuilder(std::move(kind), acting_frame + 2)
        .rests()
        .on(acting_frame,
            [act](Clip& delay) {
                act(delay);
                delay.go_to_and_stop(1);
            })
        .build();
}

ClipDefPtr rating_counter(std::string kind, int frames, std::array<int, 3> star_frames,
                          std::string star_record_path) {
    ClipBuilder b(std::move(kind), frames);
    b.rests();
    for (int j = 1; j <= 3; ++j)
        b.on(star_frames[static_cast<size_t>(j - 1)],
             [star_record_path, j](Clip& counter) { award_star(counter, star_record_path, j); });
    return b.build();
}

void award_star(Clip& from, std::string_view star_record_path, int j) {
    at(from, paths::star_display).next_frame();
    Ref record = at(from, star_record_path);
    // Compared for equality so that the same star does not raise the record twice: on frame 2,
    // star 1 leaves it alone and star 2 moves it to frame 3.
    if (record.frame() == j) record.next_frame();
}

void show_heads_up(Clip& from, bool shown) {
    for (const std::string& part : {std::string(paths::counters), std::string(paths::quiz_num_star),
                                    std::string(paths::correct_run) + "." + run_dots_name}) {
        Ref node = at(from, part);
        shown ? node.show() : node.hide();
    }
}

void award_next_star(Clip& from, std::string_view star_record_path) {
    // The display's frame is read before it steps: frame 1 means no stars, so the number is also
    // the j now earned.
    award_star(from, star_record_path, at(from, paths::star_display).frame());
}

ClipDefPtr narration_clip(std::string kind, const std::vector<std::string>& sounds, int tail) {
    int total = 1;
    std::vector<int> lengths;
    for (const std::string& s : sounds) {
        // A sound missing from the build still takes a second, so the clip keeps its shape.
        lengths.push_back(std::max(assets::sound_ticks(s), ticks_per_second) + tail);
        total += lengths.back();
    }
    ClipBuilder b(std::move(kind), total);
    b.rests().transparent();
    int from = 2;
    for (size_t i = 0; i < sounds.size(); ++i) {
        // Lengths of 30 and 40 give frames 2 to 31 and 32 to 71, the total of 71. The rewind comes
        // on a line's last frame, before the next line starts.
        const int to = from + lengths[i] - 1;
        b.label(from, sounds[i]);
        b.child("line", ClipBuilder(sounds[i]).sound(sounds[i]).transparent().build(), 0, 0,
                FrameSet(from, to));
        b.on(to, [](Clip& n) { n.go_to_and_stop(1); });
        from = to + 1;
    }
    return b.build();
}

void reset_counters(Clip& from) {
    for (const char* digit :
         {paths::correct_units, paths::correct_tens, paths::wrong_units, paths::wrong_tens})
        at(from, digit).go_to_and_stop(1);
}

}  // namespace rq
