// redoxquest: the game in a desktop window.
//
// One thread: the frame clock ticks the game exactly 24 times a second from a fixed-step
// accumulator, input arrives between ticks, and a frame is drawn only when the stage changed or
// the window needs it, so an idle screen costs next to nothing.
#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_device.h"
#include "platform/desktop/desktop_links.h"
#include "platform/desktop/desktop_media.h"
#include "platform/desktop/house_ads.h"
#include "platform/desktop/linux_network.h"
#include "platform/desktop/render.h"
#include "platform/desktop/sqlite_store.h"
#include "platform/desktop/stderr_log.h"
#include "shell/game.h"
#include "shell/settings.h"

#if __has_include("platform/desktop/sdl_audio.h")
#include "platform/desktop/sdl_audio.h"
#define RQ_HAVE_SDL_AUDIO 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ticks_per_second = rq::settings::ticks_per_second;
constexpr int max_ticks_per_turn = 5;  // after a stall the clock drops the ticks it owes beyond these
constexpr int window_width = 1280, window_height = 720;

// Opening the audio device and decoding the sounds takes longer than drawing the first frame, so
// the device is opened once that frame is on screen. Until then this keeps the sounds that are on
// and starts them, in order, when the device arrives.
class DeferredAudio : public rq::Audio {
public:
    void sound_start(const std::string& name, bool loops) override {
        if (m_device) return m_device->sound_start(name, loops);
        std::erase_if(m_on, [&](const auto& s) { return s.first == name; });
        m_on.emplace_back(name, loops);
    }
    void sound_stop(const std::string& name) override {
        if (m_device) return m_device->sound_stop(name);
        std::erase_if(m_on, [&](const auto& s) { return s.first == name; });
    }
    bool attached() const { return m_device != nullptr; }
    void attach(rq::Audio& device) {
        m_device = &device;
        for (const auto& [name, loops] : m_on) device.sound_start(name, loops);
        m_on.clear();
    }

private:
    rq::Audio* m_device = nullptr;
    std::vector<std::pair<std::string, bool>> m_on;
};

#ifndef RQ_HAVE_SDL_AUDIO
class SilentAudio : public rq::Audio {
public:
    void sound_start(const std::string&, bool) override {}
    void sound_stop(const std::string&) override {}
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
                 "Plays Redox Quest in a window. F11 switches full screen; Escape is the back key.\n");
    return to == stderr ? 2 : 0;
}

// What the window shows: a cairo drawing of the stage in a streaming texture of the output's
// pixel size.
class Screen {
public:
    Screen(SDL_Renderer* renderer) : m_sdl(renderer) {}
    ~Screen() { release(); }

    // Draws the stage and puts it on screen. False when SDL could not take the frame.
    bool present(rq::Stage& stage) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0 || w <= 0 || h <= 0) return false;
        if (w != m_w || h != m_h) {
            release();
            m_texture = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!m_texture) return false;
            m_w = w, m_h = h;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0) return false;
        // ARGB8888 is cairo's ARGB32: draw straight into the texture when the row layouts agree.
        cairo_surface_t* target = nullptr;
        if (pitch == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w)) {
            target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
                                                         w, h, pitch);
        } else {
            if (!m_spare) m_spare = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            target = cairo_surface_reference(m_spare);
        }
        cairo_t* cr = cairo_create(target);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        m_renderer.draw(stage, cr, w, h);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        if (target == m_spare) {
            const unsigned char* src = cairo_image_surface_get_data(m_spare);
            int stride = cairo_image_surface_get_stride(m_spare);
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<unsigned char*>(pixels) + size_t(y) * pitch, src + size_t(y) * stride,
                            size_t(w) * 4);
        }
        cairo_surface_destroy(target);
        SDL_UnlockTexture(m_texture);
        SDL_RenderClear(m_sdl);
        SDL_RenderCopy(m_sdl, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_sdl);
        return true;
    }

    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    void release() {
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_spare) cairo_surface_destroy(m_spare);
        m_texture = nullptr, m_spare = nullptr;
        m_w = m_h = 0;
    }

    SDL_Renderer* m_sdl;
    rq::Renderer m_renderer;
    SDL_Texture* m_texture = nullptr;
    cairo_surface_t* m_spare = nullptr;
    int m_w = 0, m_h = 0;
};

// The frame clock: tick k is due at start + k / 24 s, on the performance counter.
class FrameClock {
public:
    FrameClock() : m_freq(SDL_GetPerformanceFrequency()), m_start(SDL_GetPerformanceCounter()) {}

    Uint64 due() const { return m_start + m_tick * m_freq / ticks_per_second; }

    // Milliseconds until the next tick is due, rounded up.
    Uint32 wait_ms() const {
        Uint64 now = SDL_GetPerformanceCounter(), next = due();
        return next <= now ? 0 : static_cast<Uint32>(((next - now) * 1000 + m_freq - 1) / m_freq);
    }

    // Runs the ticks that are due, at most max_ticks_per_turn; owing more than that, the clock
    // starts afresh from now instead of catching up.
    template <typename Tick>
    void run_due(Tick&& tick) {
        Uint64 now = SDL_GetPerformanceCounter();
        for (int ran = 0; ran < max_ticks_per_turn && now >= due(); ++ran) {
            ++m_tick;
            if (!tick()) return;
        }
        if (now >= due()) m_start = now, m_tick = 1;
    }

private:
    Uint64 m_freq, m_start;
    Uint64 m_tick = 1;
};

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
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return usage(stdout);
        return usage(stderr);
    }
    const bool trace_startup = env_flag("RQ_TRACE_STARTUP");
    const Trace trace(env_flag("RQ_TRACE_FRAMES"));

    // Touch gives finger events; the mouse events SDL would also make from them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Frames are drawn by cairo on the CPU and only when something changed, so the plain window
    // framebuffer (shared memory on X11) is all it takes; an OpenGL stack would add a hundred
    // milliseconds of start-up and tens of megabytes. The environment can still choose otherwise.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "redoxquest: no display found (%s). Run it on a desktop session, or under Xvfb: "
                     "xvfb-run -a build/release/redoxquest\n",
                     SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Redox Quest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width, window_height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* sdl_renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!sdl_renderer) {
        std::fprintf(stderr, "redoxquest: cannot open a window (%s)\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    // The platform, then the game on it (the services outlive the game).
    rq::StderrLog log;
    std::unique_ptr<rq::SqliteStore> store = rq::SqliteStore::open_default();
    if (!store->status().empty()) log.write("progress store: " + store->status());
    rq::LinuxNetwork network;
    rq::HouseAds ads;
    rq::DesktopLinks links(std::vector<std::string>(rq::settings::link_schemes.begin(), rq::settings::link_schemes.end()));
    rq::NoMedia media;
    rq::DesktopDevice device;
    DeferredAudio audio;
#ifdef RQ_HAVE_SDL_AUDIO
    std::optional<rq::SdlAudio> device_audio;
#else
    std::optional<SilentAudio> device_audio;
#endif
    rq::Services services{.store = store.get(), .network = &network, .ads = &ads, .links = &links,
                          .media = &media, .log = &log, .device = &device, .audio = &audio};

    int status = 0;
    {
        rq::Game game(services);
        Screen screen(sdl_renderer);
        game.launch();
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

        // Window points to design units: the stage is stretched over the window.
        auto to_design = [&](float x, float y, float& dx, float& dy) {
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            rq::Transform t = rq::Renderer::view(std::max(w, 1), std::max(h, 1)).inverse();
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
                trace(tick_now(), "press %.3f %.3f", x, y);
                pointer_held = true;
                game.pointer_down(x, y);
                break;
            case Pointer::Move:
                if (pointer_held) trace(tick_now(), "move %.3f %.3f", x, y);
                game.pointer_move(x, y);
                break;
            case Pointer::Up:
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
                    bool back = e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK;
                    if (back) trace(tick_now(), "key back");
                    game.key_down(back ? rq::Key::Back : rq::Key::Other);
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
            // One finger is the pointer; others are ignored while it is down. Positions are
            // fractions of the window.
            case SDL_FINGERDOWN:
                if (finger) break;
                finger = e.tfinger.fingerId;
                pointer(Pointer::Down, e.tfinger.x * rq::Stage::design_width, e.tfinger.y * rq::Stage::design_height);
                break;
            case SDL_FINGERMOTION:
                if (finger != e.tfinger.fingerId) break;
                pointer(Pointer::Move, e.tfinger.x * rq::Stage::design_width, e.tfinger.y * rq::Stage::design_height);
                break;
            case SDL_FINGERUP:
                if (finger != e.tfinger.fingerId) break;
                finger.reset();
                pointer(Pointer::Up, e.tfinger.x * rq::Stage::design_width, e.tfinger.y * rq::Stage::design_height);
                break;
            default: break;
            }
            if (device.exit_status()) running = false;
        };

        FrameClock clock;
        while (running) {
            rq::Stage& stage = game.stage();
            if (redraw || stage.revision() != drawn) {
                drawn = stage.revision();
                redraw = !screen.present(stage);
                if (!redraw) trace(tick_now(), "frame %d %d", screen.width(), screen.height());
                if (first_frame && !redraw) {
                    first_frame = false;
                    if (trace_startup) trace_first_frame(started);
                    device_audio.emplace();
                    audio.attach(*device_audio);
                }
            }
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(clock.wait_ms()))) {
                handle(e);
                while (running && SDL_PollEvent(&e)) handle(e);
            }
            if (!running) break;
            clock.run_due([&] {
                game.tick();
                return !device.exit_status();
            });
            if (device.exit_status()) running = false;
        }
        if (device.exit_status()) status = *device.exit_status();
    }

    SDL_DestroyRenderer(sdl_renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
