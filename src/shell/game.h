// One run of the game: the root scene on a stage, wired to the platform.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "game/services.h"
#include "runtime/stage.h"

namespace rq {

class HouseAds;

// Keys the game knows. Tab, ShiftTab and Enter (Space too) play the game when the keyboard option
// is on (game/keyboard.h); otherwise they do nothing.
enum class Key { Back, Tab, ShiftTab, Enter, Other };

// The scene for a Game that was built ahead, in `language`: it serves the launch when the game
// speaks that language; a game in another, and every change of language, builds its own.
std::function<ClipDefPtr()> scene_built_ahead(ClipDefPtr ahead, std::string language);

class Game {
public:
    // The root scene, in the language the options choose (stored, or the default the front end
    // gives in services.a11y), built again in another language when the options card changes it.
    explicit Game(Services services);
    // The same with a scene of its own making, called once now and again for each change of
    // language, after the language's pack is chosen.
    Game(Services services, std::function<ClipDefPtr()> build_scene);
    Game(Services services, ClipDefPtr root);  // a scene built apart (in steps), or another for tests
    ~Game();

    void launch();  // builds the scene and runs start-up; call once
    void tick();    // one tick of the frame clock
    Stage& stage() { return *m_stage; }
    Services& services() { return m_services; }

    // Notifications from the front end, between ticks.
    void deactivate();
    void activate();
    void key_down(Key key);

    // The house ads a front end draws over the game: while one of their cards is up it takes every
    // press that begins, to its release, and the game gets none of it; a press the game already
    // had stays the game's, and a release without its press (it began outside the window) is
    // dropped. Without them every pointer event goes to the stage. They must outlive the game.
    void cover_with(HouseAds& ads) { m_cover = &ads; }

    // Pointer, in design coordinates; true when the game took the event.
    bool pointer_down(float x, float y);
    bool pointer_move(float x, float y);
    bool pointer_up(float x, float y);
    // The press ends without a release (Stage::pointer_cancel); a cover's press ends as released.
    bool pointer_cancel();
    // A press the game took is held, until its release.
    bool pointer_held() const { return m_pointer_held; }

private:
    void start(ClipDefPtr root);
    // A change of language takes effect at once: the scene is built in the new language and the
    // live tree takes its definitions, keeping every clip's state.
    void follow_language();

    // The store's notices as passing notes, one after another, each once; after every step.
    void show_store_notes();

    Services m_services;
    Lifecycle m_lifecycle;
    std::unique_ptr<Stage> m_stage;
    std::function<ClipDefPtr()> m_build_scene;  // empty: the scene does not change language
    std::string m_language;                     // the one the scene was built in
    HouseAds* m_cover = nullptr;
    bool m_pointer_held = false;
    std::deque<StoreNotice> m_notes;     // waiting for the note before them to pass
    std::uint64_t m_note_passes_at = 0;  // the tick at which the note shown last has passed
};

}  // namespace rq
