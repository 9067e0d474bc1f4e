// One run of the game: the root scene on a stage, wired to the platform.
#pragma once

#include <memory>

#include "game/services.h"
#include "runtime/stage.h"

namespace rq {

// Keys the game knows. Tab, ShiftTab and Enter (Space too) play the game when the keyboard option
// is on (game/keyboard.h); otherwise they do nothing.
enum class Key { Back, Tab, ShiftTab, Enter, Other };

class Game {
public:
    explicit Game(Services services);
    Game(Services services, ClipDefPtr root);  // another scene, for tests of the runtime and driver
    ~Game();

    void launch();  // builds the scene and runs start-up; call once
    void tick();    // one tick of the frame clock
    Stage& stage() { return *m_stage; }
    Services& services() { return m_services; }

    // Notifications from the front end, between ticks.
    void deactivate();
    void activate();
    void key_down(Key key);

    // Pointer, in design coordinates.
    void pointer_down(float x, float y) { m_stage->pointer_down(x, y); }
    void pointer_move(float x, float y) { m_stage->pointer_move(x, y); }
    void pointer_up(float x, float y) { m_stage->pointer_up(x, y); }

private:
    Services m_services;
    Lifecycle m_lifecycle;
    std::unique_ptr<Stage> m_stage;
};

}  // namespace rq
