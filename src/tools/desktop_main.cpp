// redoxquest: the game in a desktop window.
//
// One thread: the frame clock ticks the game exactly rq::ticks_per_second times a second, input
// arrives between ticks, and a frame is drawn only when the stage changed or the window needs it,
// so an idle screen costs next to nothing. The house ads are drawn over the game's frame and take
// the pointer while one of their cards is up. The screen and the clock are in
// platform/desktop/window.h; this file wires the platform, the game and the window together.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/house_ads.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "platform/desktop/deferred_audio.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/desktop_links.h"
#include "platform/desktop/fonts.h"
#include "platform/desktop/linux_network.h"
#include "platform/desktop/remote_media.h"
#include "platform/desktop/render.h"
#include "platform/desktop/sqlite_store.h"
#include "platform/desktop/stderr_log.h"
#include "platform/desktop/window.h"
#include "shell/game.h"

#if __has_include("platform/desktop/sdl_audio.h")
#include "platform/desktop/sdl_audio.h"
#define RQ_HAVE_SDL_AUDIO 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int window_width = static_cast<int>(rq::design_width);  // opens at the design size
constexpr int max_quiet_ticks = 10 * rq::ticks_per_second;        // the longest sleep, 10 s
constexpr Uint32 fetch_poll_ms = 100;  // the longest sleep while the promotional item is on its way
constexpr int window_height = static_cast<int>(rq::design_height);

// RQ_HOUSE_ADS_CLOCK=signal: the house ads' clock stands still, and each SIGUSR1 moves it one
// second on, so a test steps through their countdowns without waiting for them.
std::atomic<int> ads_clock_steps{0};
extern "C" void step_ads_clock(int) {
    ads_clock_steps.fetch_add(1, std::memory_order_relaxed);
}

// Passes the game's load to the remote media and notes that one began: only then is an item on
// its way that the window must wake for.
class LoadWatch : public rq::Media {
public:
    explicit LoadWatch(rq::Media& media) : m_media(media) {}
    void load(const std::string& url, std::function<void(rq::MediaItem)> done) override {
        m_began = true;
        m_media.load(url, std::move(done));
    }
    bool began() const { return m_began; }

private:
    rq::Media& m_media;
    bool m_began = false;
};

#ifndef RQ_HAVE_SDL_AUDIO
class SilentAudio : public rq::Audio {
public:
    void sound_start(const std::string&, bool) override {}
    void sound_stop(const std::string&) override {}
    void set_volumes(const rq::A11y&) {}
    void follow(const rq::A11y*) {}
};
#endif

// Diagnostics for tests (RQ_TRACE_FRAMES=1): on standard error, each presented frame and each
// input the game got, with the tick count it came after, in the driver's terms, so that a test
// can replay the same run in the driver and compare pictures.
class Trace {
public:
    explicit Trace(bool on) : m_on(on) {}
    bool on() const { return m_on; }
    __attribute__((format(printf, 3, 4))) void operator()(std::uint64_t tick, const char* format, ...) const {
        if (!m_on) return;
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        std::fprintf(stderr, "redoxquest: trace %llu %s\n", static_cast<unsigned long long>(tick), line);
    }

private:
    bool m_on;
};

bool env_flag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

int usage(FILE* to) {
    std::fprintf(to,
                 "usage: redoxquest\n"
                 "Plays Redox Quest in a window. F11 switches full screen; Escape is the back key.\n"
                 "With keyboard play on (the gear on the main menu), Tab, Shift+Tab and Enter play.\n");
    return to == stderr ? 2 : 0;
}

// Start-up timing for diagnostics (RQ_TRACE_STARTUP=1): when the first frame reached the screen.
void trace_first_frame(Clock::time_point started) {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "redoxquest: first frame on screen %.1f ms after main, at %lld.%09ld\n", ms,
                 static_cast<long long>(now.tv_sec), now.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    // A write past the file-size limit fails like any failed write instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return usage(stdout);
        return usage(stderr);
    }
    const bool trace_startup = env_flag("RQ_TRACE_STARTUP");
    const Trace trace(env_flag("RQ_TRACE_FRAMES"));

    // The scene is built while SDL opens the window: building it touches nothing of SDL's or of
    // the platform's, and it is a third of the time to the first frame.
    std::future<rq::ClipDefPtr> scene = std::async(std::launch::async, rq::root_scene);
    rq::use_game_fonts();

    // Touch gives finger events; the mouse events SDL would also make from them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Frames are drawn by cairo on the CPU and only when something changed, so the plain window
    // framebuffer (shared memory on X11) is all it takes; an OpenGL stack would add a hundred
    // milliseconds of start-up and tens of megabytes. The environment can still choose otherwise.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Only drivers that put a window on a screen: without one SDL would fall back to drawing
    // offscreen, and the program would run where nobody sees it.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "redoxquest: no display found (%s). Run it on a desktop session, or under Xvfb: "
                     "xvfb-run -a build/release/redoxquest\n",
                     SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Redox Quest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                         window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    std::optional<rq::Screen> screen;
    if (window) screen.emplace(window);
    if (!window || !screen->error().empty()) {
        std::fprintf(stderr, "redoxquest: cannot open a window (%s)\n",
                     window ? screen->error().c_str() : SDL_GetError());
        screen.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    // The platform, then the game on it (the services outlive the game).
    rq::StderrLog log;
    auto say = [](const std::string& line) {
        std::fprintf(stderr, "redoxquest: progress store: %s\n", line.c_str());
    };
    std::unique_ptr<rq::SqliteStore> store = rq::SqliteStore::open_default(say);
    // Said on stderr, not through the game's debug log: the player should learn where a damaged
    // store was set aside.
    if (!store->status().empty()) say(store->status());
    rq::LinuxNetwork network;
    // For tests and screenshots, RQ_HOUSE_ADS=0 shows no ads (the service still answers),
    // RQ_HOUSE_ADS=interstitial drops the interstitials' interval (start-up then shows one), and
    // RQ_HOUSE_ADS=video shows the video card a second after launch, over a frame of the game.
    const std::string house_ads_mode = std::getenv("RQ_HOUSE_ADS") ? std::getenv("RQ_HOUSE_ADS") : "";
    const std::chrono::milliseconds interstitial_interval =
        house_ads_mode == "interstitial" ? std::chrono::milliseconds(0) : rq::HouseAds::default_interval();
    const bool stepped_ads_clock =
        std::getenv("RQ_HOUSE_ADS_CLOCK") && std::strcmp(std::getenv("RQ_HOUSE_ADS_CLOCK"), "signal") == 0;
    if (stepped_ads_clock) std::signal(SIGUSR1, step_ads_clock);
    rq::HouseAds::Clock ads_clock = rq::HouseAds::steady_clock();
    if (stepped_ads_clock)
        ads_clock = [] { return std::chrono::seconds(ads_clock_steps.load(std::memory_order_relaxed)); };
    rq::HouseAds ads(ads_clock, interstitial_interval, house_ads_mode != "0");
    rq::DesktopLinks links(
        std::vector<std::string>(rq::settings::link_schemes.begin(), rq::settings::link_schemes.end()));
    rq::RemoteMedia media;  // ends a fetch under way when the program closes
    LoadWatch media_load(media);
    rq::DesktopDevice device;
    rq::DeferredAudio audio;
#ifdef RQ_HAVE_SDL_AUDIO
    std::optional<rq::SdlAudio> device_audio;
#else
    std::optional<SilentAudio> device_audio;
#endif
    // RQ_PROMO_URL gives the promotional panel an item to fetch; the setting gives none.
    const char* promo_url = std::getenv("RQ_PROMO_URL");
    rq::Services services{
        .store = store.get(),
        .network = &network,
        .ads = &ads,
        .links = &links,
        .media = &media_load,
        .log = &log,
        .device = &device,
        .audio = &audio,
        .promo_content_url = promo_url ? promo_url : std::string(rq::settings::promo_content_url)};

    int status = 0;
    {
        rq::Game game(services, scene.get());
        game.launch();
        bool video_to_show = house_ads_mode == "video";
        if (trace.on()) {
            std::string list;
            for (const rq::NetInterface& i : network.interfaces())
                list += " " + i.name + (i.active ? ":up" : ":down");
            trace(0, "net%s", list.c_str());
        }
        auto tick_now = [&] { return game.stage().tick_count(); };

        bool running = !device.exit_status();
        bool active = true;
        bool redraw = true;
        bool first_frame = true;
        std::uint64_t drawn = 0;
        std::optional<SDL_FingerID> finger;

        // Window points to design units, through the stage's fit as it stands now. A finger's
        // position comes as fractions of the window (`fractions`).
        auto to_design = [&](float x, float y, float& dx, float& dy, bool fractions = false) {
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            w = std::max(w, 1), h = std::max(h, 1);
            if (fractions) x *= static_cast<float>(w), y *= static_cast<float>(h);
            rq::Transform t = rq::Renderer::view(w, h, rq::stage_fit(game.stage())).inverse();
            dx = t.apply_x(x), dy = t.apply_y(y);
        };
        auto set_active = [&](bool now_active) {
            if (now_active == active) return;
            active = now_active;
            trace(tick_now(), now_active ? "foreground" : "background");
            now_active ? game.activate() : game.deactivate();
        };
        enum class Pointer { Down, Move, Up };
        bool pointer_held = false;
        auto pointer = [&](Pointer what, float x, float y) {
            switch (what) {
                case Pointer::Down:
                    if (ads.press()) break;  // a card is up: the game gets none of this press
                    trace(tick_now(), "press %.3f %.3f", x, y);
                    pointer_held = true;
                    game.pointer_down(x, y);
                    break;
                case Pointer::Move:
                    if (!pointer_held && ads.motion()) break;
                    if (pointer_held) trace(tick_now(), "move %.3f %.3f", x, y);
                    game.pointer_move(x, y);
                    break;
                case Pointer::Up:
                    if (ads.release()) break;
                    if (!pointer_held) break;  // a release without its press (it began outside the window)
                    trace(tick_now(), "move %.3f %.3f", x, y);
                    trace(tick_now(), "release");
                    pointer_held = false;
                    game.pointer_up(x, y);
                    break;
            }
        };
        auto handle = [&](const SDL_Event& e) {
            float x = 0, y = 0;
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_EXPOSED: redraw = true; break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST: set_active(false); break;
                        case SDL_WINDOWEVENT_RESTORED: redraw = true; [[fallthrough]];
                        case SDL_WINDOWEVENT_FOCUS_GAINED: set_active(true); break;
                        default: break;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F11) {
                        bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        redraw = true;
                    } else if (!e.key.repeat) {
                        const SDL_Keycode k = e.key.keysym.sym;
                        rq::Key key = rq::Key::Other;
                        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                            key = rq::Key::Back;
                        else if (k == SDLK_TAB)
                            key = (e.key.keysym.mod & KMOD_SHIFT) ? rq::Key::ShiftTab : rq::Key::Tab;
                        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE)
                            key = rq::Key::Enter;
                        if (key == rq::Key::Back) trace(tick_now(), "key back");
                        game.key_down(key);
                        if (key != rq::Key::Back && key != rq::Key::Other) redraw = true;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    to_design(e.button.x, e.button.y, x, y);
                    pointer(Pointer::Down, x, y);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    to_design(e.motion.x, e.motion.y, x, y);
                    pointer(Pointer::Move, x, y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    to_design(e.button.x, e.button.y, x, y);
                    pointer(Pointer::Up, x, y);
                    break;
                // One finger is the pointer; others are ignored while it is down.
                case SDL_FINGERDOWN:
                    if (finger) break;
                    finger = e.tfinger.fingerId;
                    to_design(e.tfinger.x, e.tfinger.y, x, y, true);
                    pointer(Pointer::Down, x, y);
                    break;
                case SDL_FINGERMOTION:
                    if (finger != e.tfinger.fingerId) break;
                    to_design(e.tfinger.x, e.tfinger.y, x, y, true);
                    pointer(Pointer::Move, x, y);
                    break;
                case SDL_FINGERUP:
                    if (finger != e.tfinger.fingerId) break;
                    finger.reset();
                    to_design(e.tfinger.x, e.tfinger.y, x, y, true);
                    pointer(Pointer::Up, x, y);
                    break;
                default: break;
            }
            if (device.exit_status()) running = false;
        };

        rq::FrameClock clock;
        rq::HouseAdsView ads_drawn;
        int ads_clock_traced = 0;
        while (running) {
            if (int steps = ads_clock_steps.load(std::memory_order_relaxed); steps != ads_clock_traced)
                ads_clock_traced = steps, trace(tick_now(), "ads-clock %d s", steps);
            rq::Stage& stage = game.stage();
            rq::HouseAdsView ads_now = ads.view();
            if (redraw || stage.revision() != drawn || !(ads_now == ads_drawn)) {
                drawn = stage.revision();
                ads_drawn = ads_now;
                redraw = !screen->present(stage, ads_now, redraw);
                if (!redraw) trace(tick_now(), "frame %d %d", screen->width(), screen->height());
                if (first_frame && !redraw) {
                    first_frame = false;
                    if (trace_startup) trace_first_frame(started);
                    device_audio.emplace();
                    device_audio->follow(&game.services().a11y);
                    audio.attach(*device_audio);
                }
            }
            // Asleep until the next tick that changes what is seen or heard, or until input: the
            // ticks between run when it wakes, before the input, as they would have run.
            const bool every_tick = ads_now.card != rq::HouseAdsView::Card::None || pointer_held ||
                                    video_to_show || stepped_ads_clock;
            const int quiet = every_tick ? 0 : rq::quiet_ticks(stage, max_quiet_ticks);
            Uint32 wait = clock.wait_ms(quiet);
            if (ads_now.banner) {
                const auto ads_wait = ads.until_view_changes().count();
                if (ads_wait < wait) wait = static_cast<Uint32>(std::max<long long>(0, ads_wait));
            }
            // The promotional item arrives on a thread of its own: while it is on its way (at most
            // the loader's time limit) the window looks in often enough to hand it over at once.
            if (media_load.began() && !media.report().finished) wait = std::min(wait, fetch_poll_ms);
            SDL_Event e;
            const bool input = SDL_WaitEventTimeout(&e, static_cast<int>(wait));
            clock.run_due(
                [&] {
                    game.tick();
                    return !device.exit_status();
                },
                quiet);
            media.deliver();  // an item that arrived joins the panel between ticks
            if (input) {
                handle(e);
                while (running && SDL_PollEvent(&e)) handle(e);
            }
            // The options card changes the volumes while the game runs.
            if (device_audio) device_audio->set_volumes(game.services().a11y);
            if (!running) break;
            if (video_to_show && tick_now() >= static_cast<std::uint64_t>(rq::ticks_per_second))
                video_to_show = false, ads.show_video();
            if (device.exit_status()) running = false;
        }
        if (device_audio) device_audio->follow(nullptr);  // the game's options go with it
        if (device.exit_status()) status = *device.exit_status();
    }

    screen.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
