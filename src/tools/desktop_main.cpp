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
#include <thread>
#include <utility>
#include <vector>

#include "ads/house_ads.h"
#include "content/content.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "platform/desktop/deferred_audio.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/desktop_links.h"
#include "platform/desktop/fonts.h"
#include "platform/desktop/lazy_library.h"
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
    void rest_when_silent() {}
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

// Start-up timing for diagnostics (RQ_TRACE_STARTUP=1): when the first frame reached the screen,
// and the processor time of every thread until then, the loader's before main included (which a
// busy machine stretches far less than the time on the clock).
void trace_first_frame(Clock::time_point started) {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    timespec now{}, cpu{};
    clock_gettime(CLOCK_REALTIME, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(
        stderr,
        "redoxquest: first frame on screen %.1f ms after main (%.1f ms of processor time), at %lld.%09ld\n",
        ms, cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6, static_cast<long long>(now.tv_sec), now.tv_nsec);
}

// The window on a display, and what draws into it. Empty when there is none, after saying why.
struct Display {
    SDL_Window* window = nullptr;
    std::optional<rq::Screen> screen;

    ~Display() {
        screen.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The fonts made ready meanwhile go to the screen's renderer.
std::unique_ptr<Display> open_display(rq::FontWarmup& fonts) {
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
        return nullptr;
    }
    // The environment can still ask for a driver without a screen (tests and benchmarks do): the
    // game then runs where nobody sees it, which the player should not have to guess.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen")))
        std::fprintf(stderr,
                     "redoxquest: SDL_VIDEODRIVER=%s: the game runs with no window on any screen; unset "
                     "SDL_VIDEODRIVER to play\n",
                     driver);
    auto display = std::make_unique<Display>();
    display->window =
        SDL_CreateWindow("Redox Quest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                         window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    fonts.hand_over();
    if (display->window) display->screen.emplace(display->window);
    if (!display->window || !display->screen->error().empty()) {
        std::fprintf(stderr, "redoxquest: cannot open a window (%s)\n",
                     display->window ? display->screen->error().c_str() : SDL_GetError());
        return nullptr;
    }
    return display;
}

// The platform the game runs on; it outlives the game.
struct Platform {
    rq::StderrLog log;
    std::unique_ptr<rq::SqliteStore> store;
    rq::LinuxNetwork network;
    // For tests and screenshots, RQ_HOUSE_ADS=0 shows no ads (the service still answers),
    // RQ_HOUSE_ADS=interstitial drops the interstitials' interval (start-up then shows one), and
    // RQ_HOUSE_ADS=video shows the video card a second after launch, over a frame of the game.
    const std::string house_ads_mode = std::getenv("RQ_HOUSE_ADS") ? std::getenv("RQ_HOUSE_ADS") : "";
    const bool stepped_ads_clock =
        std::getenv("RQ_HOUSE_ADS_CLOCK") && std::strcmp(std::getenv("RQ_HOUSE_ADS_CLOCK"), "signal") == 0;
    rq::HouseAds ads;
    rq::DesktopLinks links{
        std::vector<std::string>(rq::settings::link_schemes.begin(), rq::settings::link_schemes.end())};
    rq::RemoteMedia media;  // ends a fetch under way when the program closes
    LoadWatch media_load{media};
    rq::DesktopDevice device;
    rq::DeferredAudio audio;
#ifdef RQ_HAVE_SDL_AUDIO
    std::optional<rq::SdlAudio> device_audio;
    // The mixer's libraries are opened meanwhile, so that the device still opens as soon as the
    // first frame is up (lazy_library.h).
    std::jthread audio_libraries{[] {
        rq::lazy::mixer().open();
        rq::lazy::vorbisfile().open();
    }};
#else
    std::optional<SilentAudio> device_audio;
#endif

    Platform() : store(open_store()), ads(ads_clock(), interstitial_interval(), house_ads_mode != "0") {}

    rq::Services services() {
        // RQ_PROMO_URL gives the promotional panel an item to fetch; the setting gives none.
        const char* promo_url = std::getenv("RQ_PROMO_URL");
        rq::A11y device_options;
        device_options.language = device_language();
        return {.store = store.get(),
                .network = &network,
                .ads = &ads,
                .links = &links,
                .media = &media_load,
                .log = &log,
                .device = &device,
                .audio = &audio,
                .promo_content_url = promo_url ? promo_url : std::string(rq::settings::promo_content_url),
                .a11y = device_options};
    }

    // The language the device's messages are in, as for any program: the first of LC_ALL,
    // LC_MESSAGES and LANG that is set; its pack, or English.
    static std::string device_language() {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* v = std::getenv(variable); v && *v)
                return std::string(rq::content::best_language({v}));
        return "en";
    }

    // Opens the audio device once the first frame is on screen.
    void open_audio(const rq::A11y& options) {
        device_audio.emplace();
        device_audio->follow(&options);
        audio.attach(*device_audio);
    }

private:
    static void say(const std::string& line) {
        std::fprintf(stderr, "redoxquest: progress store: %s\n", line.c_str());
    }
    static std::unique_ptr<rq::SqliteStore> open_store() {
        std::unique_ptr<rq::SqliteStore> opened = rq::SqliteStore::open_default(say);
        // Said on stderr, not through the game's debug log: the player should learn where a damaged
        // store was set aside.
        if (!opened->status().empty()) say(opened->status());
        return opened;
    }
    std::chrono::milliseconds interstitial_interval() const {
        return house_ads_mode == "interstitial" ? std::chrono::milliseconds(0)
                                                : rq::HouseAds::default_interval();
    }
    rq::HouseAds::Clock ads_clock() const {
        if (!stepped_ads_clock) return rq::HouseAds::steady_clock();
        std::signal(SIGUSR1, step_ads_clock);
        return [] { return std::chrono::seconds(ads_clock_steps.load(std::memory_order_relaxed)); };
    }
};

// One run of the game in the window: input in, frames out, asleep between.
class Play {
public:
    Play(Display& display, Platform& platform, std::function<rq::ClipDefPtr()> scene, const Trace& trace,
         bool trace_startup, Clock::time_point started)
        : m_window(display.window),
          m_screen(*display.screen),
          m_platform(platform),
          m_trace(trace),
          m_trace_startup(trace_startup),
          m_started(started),
          m_game(platform.services(), std::move(scene)) {
        m_game.cover_with(platform.ads);
        m_game.launch();
        if (m_trace.on()) {
            std::string list;
            for (const rq::NetInterface& i : platform.network.interfaces())
                list += " " + i.name + (i.active ? ":up" : ":down");
            m_trace(0, "net%s", list.c_str());
        }
        m_running = !platform.device.exit_status();
    }

    // Runs until the window closes or the game exits; the exit status.
    int run() {
        while (m_running) {
            trace_ads_clock();
            present_if_changed();
            SDL_Event e;
            const bool input = sleep_and_tick(e);
            m_platform.media.deliver();  // an item that arrived joins the panel between ticks
            if (input) {
                handle(e);
                while (m_running && SDL_PollEvent(&e)) handle(e);
            }
            // The options card changes the volumes while the game runs.
            // The device rests while nothing sounds; a sound's end wakes the loop for it.
            if (m_platform.device_audio) {
                m_platform.device_audio->set_volumes(m_game.services().a11y);
                m_platform.device_audio->rest_when_silent();
            }
            if (!m_running) break;
            if (m_video_to_show && tick_now() >= static_cast<std::uint64_t>(rq::ticks_per_second))
                m_video_to_show = false, m_platform.ads.show_video();
            if (m_platform.device.exit_status()) m_running = false;
        }
        if (m_platform.device_audio)
            m_platform.device_audio->follow(nullptr);  // the game's options go with it
        return m_platform.device.exit_status().value_or(0);
    }

private:
    std::uint64_t tick_now() { return m_game.stage().tick_count(); }

    void trace_ads_clock() {
        if (int steps = ads_clock_steps.load(std::memory_order_relaxed); steps != m_ads_clock_traced)
            m_ads_clock_traced = steps, m_trace(tick_now(), "ads-clock %d s", steps);
    }

    void present_if_changed() {
        rq::Stage& stage = m_game.stage();
        m_ads_now = m_platform.ads.view();
        if (!m_redraw && stage.revision() == m_drawn && m_ads_now == m_ads_drawn) return;
        m_drawn = stage.revision();
        m_ads_drawn = m_ads_now;
        m_redraw = !m_screen.present(stage, m_ads_now, m_redraw);
        if (!m_redraw) m_trace(tick_now(), "frame %d %d", m_screen.width(), m_screen.height());
        if (m_first_frame && !m_redraw) {
            m_first_frame = false;
            if (m_trace_startup) trace_first_frame(m_started);
            m_platform.open_audio(m_game.services().a11y);
        }
    }

    // Asleep until the next tick that changes what is seen or heard, or until input: the ticks
    // between run when it wakes, before the input, as they would have run. True with an event in `e`.
    bool sleep_and_tick(SDL_Event& e) {
        rq::HouseAds& ads = m_platform.ads;
        const bool every_tick = m_ads_now.card != rq::HouseAdsView::Card::None || m_game.pointer_held() ||
                                m_video_to_show || m_platform.stepped_ads_clock;
        const int quiet = every_tick ? 0 : rq::quiet_ticks(m_game.stage(), max_quiet_ticks);
        Uint32 wait = m_clock.wait_ms(quiet);
        if (m_ads_now.banner) {
            const auto ads_wait = ads.until_view_changes().count();
            if (ads_wait < wait) wait = static_cast<Uint32>(std::max<long long>(0, ads_wait));
        }
        // The promotional item arrives on a thread of its own: while it is on its way (at most
        // the loader's time limit) the window looks in often enough to hand it over at once.
        if (m_platform.media_load.began() && !m_platform.media.report().finished)
            wait = std::min(wait, fetch_poll_ms);
        const bool input = SDL_WaitEventTimeout(&e, static_cast<int>(wait));
        m_clock.run_due(
            [&] {
                m_game.tick();
                return !m_platform.device.exit_status();
            },
            quiet);
        return input;
    }

    // Window points to design units, through the stage's fit as it stands now. A finger's
    // position comes as fractions of the window (`fractions`).
    void to_design(float x, float y, float& dx, float& dy, bool fractions = false) {
        int w = 1, h = 1;
        SDL_GetWindowSize(m_window, &w, &h);
        w = std::max(w, 1), h = std::max(h, 1);
        if (fractions) x *= static_cast<float>(w), y *= static_cast<float>(h);
        rq::Transform t = rq::Renderer::view(w, h, rq::stage_fit(m_game.stage())).inverse();
        dx = t.apply_x(x), dy = t.apply_y(y);
    }

    void set_active(bool now_active) {
        if (now_active == m_active) return;
        m_active = now_active;
        m_trace(tick_now(), now_active ? "foreground" : "background");
        now_active ? m_game.activate() : m_game.deactivate();
    }

    enum class Pointer { Down, Move, Up };
    void pointer(Pointer what, float x, float y) {
        switch (what) {
            case Pointer::Down:
                if (m_game.pointer_down(x, y)) m_trace(tick_now(), "press %.3f %.3f", x, y);
                break;
            case Pointer::Move:
                if (m_game.pointer_held()) m_trace(tick_now(), "move %.3f %.3f", x, y);
                m_game.pointer_move(x, y);
                break;
            case Pointer::Up:
                if (m_game.pointer_up(x, y)) {
                    m_trace(tick_now(), "move %.3f %.3f", x, y);
                    m_trace(tick_now(), "release");
                }
                break;
        }
    }

    void window_event(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED: m_redraw = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST: set_active(false); break;
            case SDL_WINDOWEVENT_RESTORED: m_redraw = true; [[fallthrough]];
            case SDL_WINDOWEVENT_FOCUS_GAINED: set_active(true); break;
            default: break;
        }
    }

    void key_down(const SDL_KeyboardEvent& e) {
        if (e.keysym.sym == SDLK_F11) {
            bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            m_redraw = true;
            return;
        }
        if (e.repeat) return;
        const SDL_Keycode k = e.keysym.sym;
        rq::Key key = rq::Key::Other;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
            key = rq::Key::Back;
        else if (k == SDLK_TAB)
            key = (e.keysym.mod & KMOD_SHIFT) ? rq::Key::ShiftTab : rq::Key::Tab;
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE)
            key = rq::Key::Enter;
        if (key == rq::Key::Back) m_trace(tick_now(), "key back");
        m_game.key_down(key);
        if (key != rq::Key::Back && key != rq::Key::Other) m_redraw = true;
    }

    void handle(const SDL_Event& e) {
        float x = 0, y = 0;
        switch (e.type) {
            case SDL_QUIT: m_running = false; break;
            case SDL_WINDOWEVENT: window_event(e.window); break;
            case SDL_KEYDOWN: key_down(e.key); break;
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
                if (m_finger) break;
                m_finger = e.tfinger.fingerId;
                to_design(e.tfinger.x, e.tfinger.y, x, y, true);
                pointer(Pointer::Down, x, y);
                break;
            case SDL_FINGERMOTION:
                if (m_finger != e.tfinger.fingerId) break;
                to_design(e.tfinger.x, e.tfinger.y, x, y, true);
                pointer(Pointer::Move, x, y);
                break;
            case SDL_FINGERUP:
                if (m_finger != e.tfinger.fingerId) break;
                m_finger.reset();
                to_design(e.tfinger.x, e.tfinger.y, x, y, true);
                pointer(Pointer::Up, x, y);
                break;
            default: break;
        }
        if (m_platform.device.exit_status()) m_running = false;
    }

    SDL_Window* m_window;
    rq::Screen& m_screen;
    Platform& m_platform;
    const Trace& m_trace;
    const bool m_trace_startup;
    const Clock::time_point m_started;
    rq::Game m_game;

    bool m_running = true;
    bool m_active = true;
    bool m_redraw = true;
    bool m_first_frame = true;
    bool m_video_to_show = m_platform.house_ads_mode == "video";
    std::uint64_t m_drawn = 0;
    std::optional<SDL_FingerID> m_finger;
    rq::FrameClock m_clock;
    rq::HouseAdsView m_ads_now, m_ads_drawn;
    int m_ads_clock_traced = 0;
};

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
    // the platform's, and it is a third of the time to the first frame. It is built in the first
    // pack's language, the one the content starts in, before the store says which the game speaks.
    std::future<rq::ClipDefPtr> scene = std::async(std::launch::async, rq::root_scene);
    // So are the fonts: our fontconfig configuration and both weights loaded.
    rq::FontWarmup fonts;

    std::unique_ptr<Display> display = open_display(fonts);
    if (!display) return 1;
    int status = 0;
    {
        Platform platform;  // the services outlive the game
        status = Play(*display, platform,
                      rq::scene_built_ahead(scene.get(), std::string(rq::content::languages().front().code)),
                      trace, trace_startup, started)
                     .run();
    }
    return status;
}
