// redoxquest: the game in a desktop window.
//
// One thread: the frame clock ticks the game exactly 24 times a second from a fixed-step
// accumulator, input arrives between ticks, and a frame is drawn only when the stage changed or
// the window needs it, so an idle screen costs next to nothing. The house ads are drawn over the
// game's frame and take the pointer while one of their cards is up.
#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/deferred_audio.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/desktop_links.h"
#include "platform/desktop/house_ads.h"
#include "platform/desktop/linux_network.h"
#include "platform/desktop/remote_media.h"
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

// What the window shows: the stage drawn by cairo at the window's pixel size, with the house ads
// over it, kept between presents so that only what changed is redrawn and sent to the display.
//
// Cairo's ARGB32 in memory is SDL's ARGB8888, and XRGB8888 (RGB888) with the top byte unused. When
// the window's own framebuffer has one of those formats, cairo draws straight into it and only
// the changed areas are sent; otherwise frames go through a streaming texture of an SDL renderer.
class Screen {
public:
    explicit Screen(SDL_Window* window) : m_window(window) {
        Uint32 format = SDL_GetWindowPixelFormat(window);
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) return;
        m_sdl = SDL_CreateRenderer(window, -1, 0);
        if (!m_sdl) m_error = SDL_GetError();
    }
    ~Screen() {
        release();
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
    }

    // Why nothing can be shown; empty when the screen works.
    const std::string& error() const { return m_error; }

    // Draws what changed and puts it on screen; with `again`, shows the frame even when nothing
    // changed (the window was exposed). False when SDL could not take the frame.
    bool present(rq::Stage& stage, const rq::HouseAdsView& ads, bool again) {
        return m_sdl ? present_texture(stage, ads, again) : present_framebuffer(stage, ads, again);
    }

    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    // Brings the frame up to date and returns the areas that changed. A card covers the whole
    // screen, so the game is not drawn while one is up, and is drawn afresh when it goes; a
    // change of the banner redraws the whole frame (it is rare); otherwise the banner is drawn
    // again where the game was.
    std::vector<rq::PixelRect> compose(rq::Stage& stage, const rq::HouseAdsView& ads) {
        std::vector<rq::PixelRect> changed;
        if (ads.card != rq::HouseAdsView::Card::None) {
            if (!m_covered) {
                changed = {{0, 0, m_w, m_h}};
                m_covered = true;
                m_renderer.forget();
            } else {
                for (const rq::art::Rect& r : rq::house_card_changes(m_ads_drawn, ads))
                    changed.push_back(pixels(r));
            }
            paint_ads(ads, changed);
        } else {
            if (m_covered || rq::house_banner_changed(m_ads_drawn, ads)) m_renderer.forget();
            m_covered = false;
            changed = m_renderer.draw_changes(stage, m_cr, m_w, m_h);
            if (ads.banner) {
                rq::PixelRect b = pixels(ads.banner_box);
                std::vector<rq::PixelRect> under;
                for (const rq::PixelRect& r : changed)
                    if (r.x < b.x + b.w && b.x < r.x + r.w && r.y < b.y + b.h && b.y < r.y + r.h)
                        under.push_back(r);
                paint_ads(ads, under);
            }
        }
        m_ads_drawn = ads;
        return changed;
    }

    void paint_ads(const rq::HouseAdsView& ads, const std::vector<rq::PixelRect>& areas) {
        if (areas.empty()) return;
        cairo_save(m_cr);
        for (const rq::PixelRect& r : areas) cairo_rectangle(m_cr, r.x, r.y, r.w, r.h);
        cairo_clip(m_cr);
        m_painter.draw(ads, m_cr, m_w, m_h);
        cairo_restore(m_cr);
    }

    // The pixels that a design area touches, with a pixel to spare for antialiasing.
    rq::PixelRect pixels(const rq::art::Rect& design) const {
        rq::art::Rect r = rq::Renderer::view(m_w, m_h).apply(design);
        int x0 = std::max(0, int(std::floor(r.x)) - 1), y0 = std::max(0, int(std::floor(r.y)) - 1);
        int x1 = std::min(m_w, int(std::ceil(r.x + r.w)) + 1);
        int y1 = std::min(m_h, int(std::ceil(r.y + r.h)) + 1);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    bool present_framebuffer(rq::Stage& stage, const rq::HouseAdsView& ads, bool again) {
        SDL_Surface* s = SDL_GetWindowSurface(m_window);  // a new one after a resize
        if (!s || s->w <= 0 || s->h <= 0) return false;
        if (s->format->format != SDL_PIXELFORMAT_RGB888 && s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
        if (s != m_surface || s->w != m_w || s->h != m_h) {
            release();
            bool xrgb = s->format->format == SDL_PIXELFORMAT_RGB888;
            m_frame = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels),
                                                          xrgb ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, s->w,
                                                          s->h, s->pitch);
            if (cairo_surface_status(m_frame) != CAIRO_STATUS_SUCCESS) return release(), false;
            m_cr = cairo_create(m_frame);
            m_surface = s, m_w = s->w, m_h = s->h;
            m_renderer.forget();
        }
        std::vector<rq::PixelRect> changed = compose(stage, ads);
        cairo_surface_flush(m_frame);
        if (again) return SDL_UpdateWindowSurface(m_window) == 0;
        if (changed.empty()) return true;
        std::vector<SDL_Rect> rects;
        for (const rq::PixelRect& r : changed) rects.push_back({r.x, r.y, r.w, r.h});
        return SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size())) == 0;
    }

    bool present_texture(rq::Stage& stage, const rq::HouseAdsView& ads, bool again) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0 || w <= 0 || h <= 0) return false;
        if (w != m_w || h != m_h) {
            release();
            m_texture = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            // Opaque frames: copied, never blended over what the window held.
            if (m_texture) SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
            m_frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            if (!m_texture || cairo_surface_status(m_frame) != CAIRO_STATUS_SUCCESS) return release(), false;
            m_cr = cairo_create(m_frame);
            m_w = w, m_h = h;
            m_renderer.forget();
        }
        std::vector<rq::PixelRect> changed = compose(stage, ads);
        if (changed.empty() && !again) return true;
        cairo_surface_flush(m_frame);
        const unsigned char* pixels = cairo_image_surface_get_data(m_frame);
        int stride = cairo_image_surface_get_stride(m_frame);
        for (const rq::PixelRect& r : changed) {
            SDL_Rect area{r.x, r.y, r.w, r.h};
            SDL_UpdateTexture(m_texture, &area, pixels + size_t(r.y) * stride + size_t(r.x) * 4, stride);
        }
        SDL_RenderCopy(m_sdl, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_sdl);
        return true;
    }

    void release() {
        if (m_cr) cairo_destroy(m_cr);
        if (m_frame) cairo_surface_destroy(m_frame);
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_cr = nullptr, m_frame = nullptr, m_texture = nullptr, m_surface = nullptr;
        m_w = m_h = 0;
        m_covered = false;
    }

    SDL_Window* m_window;
    SDL_Renderer* m_sdl = nullptr;  // only when the framebuffer cannot be drawn into
    std::string m_error;
    rq::Renderer m_renderer;
    rq::HouseAdsPainter m_painter;
    rq::HouseAdsView m_ads_drawn;  // what the frame shows of the ads
    bool m_covered = false;        // a card covers the frame: the renderer's frame is not on it
    SDL_Surface* m_surface = nullptr;
    SDL_Texture* m_texture = nullptr;
    cairo_surface_t* m_frame = nullptr;
    cairo_t* m_cr = nullptr;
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
        SDL_CreateWindow("Redox Quest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width, window_height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    std::optional<Screen> screen;
    if (window) screen.emplace(window);
    if (!window || !screen->error().empty()) {
        std::fprintf(stderr, "redoxquest: cannot open a window (%s)\n", window ? screen->error().c_str() : SDL_GetError());
        screen.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    // The platform, then the game on it (the services outlive the game).
    rq::StderrLog log;
    std::unique_ptr<rq::SqliteStore> store = rq::SqliteStore::open_default();
    // Said on stderr, not through the game's debug log: the player should learn where a damaged
    // store was set aside.
    if (!store->status().empty()) std::fprintf(stderr, "redoxquest: progress store: %s\n", store->status().c_str());
    rq::LinuxNetwork network;
    // For tests and screenshots, RQ_HOUSE_ADS=0 shows no ads (the service still answers),
    // RQ_HOUSE_ADS=interstitial drops the interstitials' interval (start-up then shows one), and
    // RQ_HOUSE_ADS=video shows the video card a second after launch, over a frame of the game.
    const std::string house_ads_mode = std::getenv("RQ_HOUSE_ADS") ? std::getenv("RQ_HOUSE_ADS") : "";
    const std::chrono::milliseconds interstitial_interval =
        house_ads_mode == "interstitial" ? std::chrono::milliseconds(0) : rq::HouseAds::default_interval();
    rq::HouseAds ads(rq::HouseAds::steady_clock(), interstitial_interval, house_ads_mode != "0");
    rq::DesktopLinks links(std::vector<std::string>(rq::settings::link_schemes.begin(), rq::settings::link_schemes.end()));
    rq::RemoteMedia media;  // ends a fetch under way when the program closes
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
        .media = &media,
        .log = &log,
        .device = &device,
        .audio = &audio,
        .promo_content_url = promo_url ? promo_url : std::string(rq::settings::promo_content_url)};

    int status = 0;
    {
        rq::Game game(services);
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
        rq::HouseAdsView ads_drawn;
        while (running) {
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
            media.deliver();  // an item that arrived joins the panel between ticks
            if (video_to_show && tick_now() >= ticks_per_second) video_to_show = false, ads.show_video();
            if (device.exit_status()) running = false;
        }
        if (device.exit_status()) status = *device.exit_status();
    }

    screen.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
