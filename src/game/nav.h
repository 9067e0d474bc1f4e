// Helpers that every scene uses to reach shared nodes by their path from the root scene.
#pragma once

#include <string_view>

#include "game/services.h"
#include "runtime/stage.h"

namespace rq {

// A node found by path, or nothing. Moves on nothing do nothing, as a missing node does no harm.
class Ref {
public:
    Ref(Clip* clip = nullptr) : m_clip(clip) {}
    explicit operator bool() const { return m_clip != nullptr; }
    Clip* get() const { return m_clip; }
    Clip& operator*() const { return *m_clip; }
    Clip* operator->() const { return m_clip; }

    void play() const {
        if (m_clip) m_clip->play();
    }
    void stop() const {
        if (m_clip) m_clip->stop();
    }
    void go_to_and_stop(int f) const {
        if (m_clip) m_clip->go_to_and_stop(f);
    }
    void go_to_and_play(int f) const {
        if (m_clip) m_clip->go_to_and_play(f);
    }
    void go_to_and_stop(std::string_view l) const {
        if (m_clip) m_clip->go_to_and_stop(l);
    }
    void go_to_and_play(std::string_view l) const {
        if (m_clip) m_clip->go_to_and_play(l);
    }
    void next_frame() const {
        if (m_clip) m_clip->next_frame();
    }
    void prev_frame() const {
        if (m_clip) m_clip->prev_frame();
    }
    void show() const {
        if (m_clip) m_clip->show();
    }
    void hide() const {
        if (m_clip) m_clip->hide();
    }
    int frame() const { return m_clip ? m_clip->current_frame() : 0; }
    void arm_tap(Handler h) const {
        if (m_clip) m_clip->arm_tap(std::move(h));
    }
    void arm_press(Handler h) const {
        if (m_clip) m_clip->arm_press(std::move(h));
    }
    void arm_release(Handler h) const {
        if (m_clip) m_clip->arm_release(std::move(h));
    }

private:
    Clip* m_clip;
};

// The node at `path` from the root scene.
inline Ref at(Clip& from, std::string_view path) {
    return from.stage().find(path);
}
// The node at `path` below `from`.
inline Ref below(Clip& from, std::string_view path) {
    return from.find(path);
}
inline Services& services(Clip& from) {
    return from.stage().services();
}

// Send the title banner to a screen's label.
void banner(Clip& from, std::string_view label);
// Play a sound node of soundquiz, e.g. "clickbuttonsoundd".
void play_sound(Clip& from, std::string_view sound_node);
inline void click(Clip& from) {
    play_sound(from, "clickbuttonsoundd");
}
// Tells screen readers how an answer went: "Correct" or "Wrong". The feedback clips and the
// answer sounds say it as they start, so every way of answering is heard.
void announce_answer(Clip& from, bool correct);
// A passing note over the title with a soft click: "comingsoon" for what is not built yet,
// "locked" for a level not open yet. It moves nothing else.
void show_toast(Clip& from, std::string_view message);
// The same note without the click, for news the player did not ask for (the store's notes).
void show_note(Clip& from, std::string_view message);
// Ask internetconnction to check the network (it decides what a request does where it stands).
void request_connectivity_check(Clip& from);

// The background music: the normal track, or the lowered one while a voice speaks. Switching
// plays one track and stops the other; both run in step, so the music never jumps.
void music_normal(Clip& from);
void music_lowered(Clip& from);

}  // namespace rq
