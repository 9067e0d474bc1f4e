/*
 * Drives one game on its stage: front-end events pass through here to the stage, the music clips
 * or the keyboard player, and the work that must follow a step is done afterwards. The language is
 * settled before the scene is built, since the scene takes its words while building; later changes
 * are picked up after a release or a key. Store notices gather in a queue and are shown one at a
 * time by the stage's tick count. With house ads over the game, one flag tells whose press is
 * under way. Construct, call launch() once, then tick().
 */
#include "shell/game.h"

#include <utility>

#include "ads/house_ads.h"
#include "content/content.h"
#include "game/keyboard.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "shell/store_notes.h"
#include "ui/ui.h"

namespace rq {

// A scene built ahead in "en" goes out on the first call if the game then speaks "en". If the
// first call finds another language, the scene is dropped for good, and a later return to "en"
// builds afresh.
std::function<ClipDefPtr()> scene_built_ahead(ClipDefPtr ahead, std::string language) {
    return [ahead = std::move(ahead), language = std::move(language)]() mutable {
        // The exchange empties the captured pointer, so the same definition is not handed out
        // twice.
        if (ahead && content::language().code == language) return std::exchange(ahead, nullptr);
        ahead = nullptr;
        return root_scene();
    };
}

Game::Game(Services services) : Game(std::move(services), std::function<ClipDefPtr()>(root_scene)) {}

namespace {

// The language of a launch on this store: the stored choice, else the front end's default.
Services in_its_language(Services services) {
    // The options passed in serve as the defaults for the load, and only the language is taken
    // from it here; launch() loads the rest.
    if (services.store) services.a11y.language = load_a11y(*services.store, services.a11y).language;
    content::set_language(services.a11y.language);
    return services;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_services is ready, with its
// language chosen, when m_language reads it. The parameter has been moved from by then and must
// not be read.
Game::Game(Services services, std::function<ClipDefPtr()> build_scene)
    : m_services(in_its_language(std::move(services))),
      m_build_scene(std::move(build_scene)),
      m_language(m_services.a11y.language) {
    start(m_build_scene());
}

// m_build_scene stays empty here, which makes follow_language() return at once; choosing the
// language before building the root is up to the caller.
Game::Game(Services services, ClipDefPtr root) : m_services(std::move(services)) {
    start(std::move(root));
}

// The stage is given the address of m_services and a closure over this, so a Game has to stay at
// one address for its whole life.
void Game::start(ClipDefPtr root) {
    m_services.lifecycle = &m_lifecycle;
    m_stage = std::make_unique<Stage>(std::move(root));
    m_stage->set_services(&m_services);
    m_stage->set_sound_sink(m_services.audio);
    m_stage->set_calm([this] { return m_services.a11y.reduced_motion; });
}

Game::~Game() = default;

void Game::launch() {
    // The options the front end was given stand for those not stored (the page's reduced motion).
    if (m_services.store) m_services.a11y = load_a11y(*m_services.store, m_services.a11y);
    m_stage->launch();
    show_store_notes();
}

void Game::tick() {
    m_stage->tick();
    show_store_notes();
}

// Called after the input that may have changed the option. m_language is updated before the
// rebuild, so the next call returns early until the option changes again.
void Game::follow_language() {
    if (!m_build_scene || m_services.a11y.language == m_language) return;
    m_language = m_services.a11y.language;
    content::set_language(m_language);
    m_stage->redefine(m_build_scene());
}

// Taking the notices comes before the early return, so those raised while a note is up wait in
// m_notes. At most one is shown in a call: shown at tick 100, it holds back the next until tick 99
// + ui::toast_ticks.
void Game::show_store_notes() {
    if (!m_services.store) return;
    for (StoreNotice n : m_services.store->take_notices()) m_notes.push_back(n);
    if (m_notes.empty() || m_stage->tick_count() < m_note_passes_at) return;
    const StoreNotice n = m_notes.front();
    m_notes.pop_front();
    show_note(m_stage->root(), store_note_label(n));
    announce(m_services, std::string(store_note_text(n)));
    // The note's last frame is entered toast_ticks - 1 ticks on; the next may follow on that tick.
    m_note_passes_at = m_stage->tick_count() + ui::toast_ticks - 1;
}

bool Game::pointer_down(float x, float y) {
    if (m_cover && m_cover->press()) return false;
    m_pointer_held = true;
    m_stage->pointer_down(x, y);
    show_store_notes();
    return true;
}

// The cover is asked about motion only while the game holds no press, so a drag begun on the game
// keeps reaching the stage.
bool Game::pointer_move(float x, float y) {
    if (m_cover && !m_pointer_held && m_cover->motion()) return false;
    m_stage->pointer_move(x, y);
    return true;
}

// The cover hears of the release first, even when the game holds the press. The held flag is
// checked only under a cover; without one, a stray release still goes to the stage.
bool Game::pointer_up(float x, float y) {
    if (m_cover && (m_cover->release() || !m_pointer_held)) return false;
    m_pointer_held = false;
    m_stage->pointer_up(x, y);
    // This waits until the stage has handled the release, because the tap it completes may be the
    // one that changes the language.
    follow_language();
    show_store_notes();
    return true;
}

bool Game::pointer_cancel() {
    if (m_cover && (m_cover->release() || !m_pointer_held)) return false;
    m_pointer_held = false;
    m_stage->pointer_cancel();
    return true;
}

void Game::deactivate() {
    if (!m_lifecycle.activation_handlers) return;
    at(m_stage->root(), paths::music_lowered).stop();
    at(m_stage->root(), paths::music_normal).stop();
}

// Input is noted even when the scene has not turned its activation handlers on; only the music
// depends on them.
void Game::activate() {
    m_stage->note_input();
    if (!m_lifecycle.activation_handlers) return;
    at(m_stage->root(), paths::music_lowered).play();
    at(m_stage->root(), paths::music_normal).play();
}

// The back key is cancelled whether or not the keyboard option is on, so that step stands before
// the option's check. The two calls at the end are reached only with the option on, when a key may
// have pressed something.
void Game::key_down(Key key) {
    m_stage->note_input();
    if (!m_lifecycle.key_handler) return;
    if (key == Key::Back) m_services.device->cancel_back_key();
    if (!m_services.a11y.keyboard) return;
    if (key == Key::Tab || key == Key::ShiftTab) keyboard::tab(*m_stage, key == Key::ShiftTab);
    if (key == Key::Enter) keyboard::enter(*m_stage);
    follow_language();
    show_store_notes();
}

}  // namespace rq
