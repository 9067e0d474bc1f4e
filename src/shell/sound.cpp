// soundbackground: the two music tracks and the music muter. soundquiz: the sound nodes. A sound
// belongs to its clip (the stage starts it when the clip plays and stops it when the clip stops),
// so a sound node is a clip that rests at frame 1 and, told to play, runs once through frames long
// enough for its sound and wraps back to its rest.
#include <algorithm>
#include <string_view>

#include "game/assets.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "runtime/scene.h"

namespace rq {

namespace {

// Length of a sound in ticks, as its asset reports it; a fair guess when there is no such asset.
int sound_length(const char* name) {
    if (int ticks = assets::sound_ticks(name); ticks > 0) return ticks;
    struct Known {
        const char* name;
        int ticks;
    };
    // At 24 Hz: a click of 0.25 s, voices of 2.5 to 3 s, a music loop of 30 s.
    constexpr Known known[] = {
        {"click", 6},         {"correct", 14},         {"wrong", 18},       {"congratulations", 40},
        {"voice-choose", 60}, {"voice-truefalse", 60}, {"voice-write", 72}, {"music", 720},
        {"music-low", 720},
    };
    for (const Known& k : known)
        if (std::string_view(k.name) == name) return k.ticks;
    return ticks_per_second;  // a second
}

// A few ticks more than the sound, so the mixer's start latency never clips its tail.
constexpr int tail_ticks = 3;  // 0.125 s at 24 Hz

// A sound node whose sound starts on entering `from_frame`; at least `min_frames` long.
ClipBuilder sound_node(const char* kind, const char* sound, int from_frame = 1, int min_frames = 1) {
    int frames = std::max(min_frames, from_frame - 1 + sound_length(sound) + tail_ticks);
    ClipBuilder b(kind, frames);
    return std::move(b.rests().sound(sound, from_frame).transparent());
}

ClipDefPtr music_track(const char* kind, const char* sound) {
    // No logic: play starts or resumes it, stop silences it; its sound loops by itself.
    return ClipBuilder(kind, sound_length(sound)).sound(sound, 1, true).transparent().build();
}

constexpr int wrong_run_end_frame = 21;  // 0.83 s at 24 Hz: a wrong choice ends the run of correct answers

}  // namespace

ClipDefPtr sound_background_node() {
    // The muter loops over frames 2 to 11 (10 ticks, 0.42 s at 24 Hz), stopping the normal track
    // every second tick.
    ClipBuilder muter("soundstop", 11);
    muter.rests().transparent();
    for (int f : {3, 5, 7, 9}) muter.on(f, [](Clip& m) { at(m, paths::music_normal).stop(); });
    muter.on(11, [](Clip& m) {
        m.go_to_and_play(2);
        at(m, paths::music_normal).stop();
    });
    // Its stops are heard only when something has started the track again, which wakes the clock
    // by itself: with the track silent, the muter's ticks may pass in a front end's sleep.
    muter.quiet_while([](Clip& m) {
        const Ref track = at(m, paths::music_normal);
        return !track || !track->playing_now();
    });
    return ClipBuilder(paths::music)
        .child("soundup", music_track("soundup", "music"))
        .child("soundown", music_track("soundown", "music-low"))
        .child("soundstop", muter.build())
        .transparent()
        .build();
}

ClipDefPtr sound_quiz_node() {
    // The answer sounds stand alone for the choices, drops and pieces that play no feedback clip.
    ClipBuilder correct = sound_node("correctsound", "correct");
    correct.on(2, [](Clip& s) { announce_answer(s, true); });
    ClipBuilder wrong = sound_node("wrongsound", "wrong", 1, wrong_run_end_frame + 3);
    wrong.on(2, [](Clip& s) { announce_answer(s, false); });
    wrong.on(wrong_run_end_frame, [](Clip& s) { at(s, paths::correct_run).go_to_and_stop(1); });

    // The music is lowered exactly while the prompt speaks: from frame 2 to the wrap.
    ClipBuilder choose = sound_node("Choosethecorrectanswersound", "voice-choose", 2);
    choose.on(1, [](Clip& s) {
        s.stop();
        music_normal(s);
    });
    choose.on(2, [](Clip& s) { music_lowered(s); });

    return ClipBuilder(paths::sounds)
        .child("clickbuttonsoundd", sound_node("clickbuttonsoundd", "click").build())
        .child("correctsound", correct.build())
        .child("wrongsound", wrong.build())
        .child("congratulations", sound_node("congratulations", "congratulations").build())
        .child("Choosethecorrectanswersound", choose.build())
        .child("Trueorfalsesound", sound_node("Trueorfalsesound", "voice-truefalse").build())
        .child("writethesuitablesound", sound_node("writethesuitablesound", "voice-write").build())
        .transparent()
        .build();
}

}  // namespace rq
