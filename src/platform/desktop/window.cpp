#include "platform/desktop/window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace rq {

// [SECTION] Screen

Screen::Screen(SDL_Window* window) : m_window(window) {
    // Leaving m_sdl null is what selects the framebuffer route. SDL does not allow a window
    // surface and a renderer on the same window, so the choice is made once.
    Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) return;
    m_sdl = SDL_CreateRenderer(window, -1, 0);
    if (!m_sdl) m_error = SDL_GetError();
}

Screen::~Screen() {
    // The texture belongs to the renderer and has to go before it.
    release();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
}

bool Screen::present(Stage& stage, const HouseAdsView& ads, bool again) {
    keep_within_display();
    return m_sdl ? present_texture(stage, ads, again) : present_framebuffer(stage, ads, again);
}

// Brings the frame up to date and returns the areas that changed. A card covers the whole screen,
// so the game is not drawn while one is up, and is drawn afresh when it goes; a change of the
// banner redraws the whole frame (it is rare); otherwise the banner is drawn again where the game
// was.
std::vector<PixelRect> Screen::compose(Stage& stage, const HouseAdsView& ads) {
    std::vector<PixelRect> changed;
    if (ads.card != HouseAdsView::Card::None) {
        // The first frame of a card repaints everything; later ones repaint only what differs from
        // m_ads_drawn.
        if (!m_covered) {
            changed = {{0, 0, m_w, m_h}};
            m_covered = true;
            m_renderer.forget();
        } else {
            for (const art::Rect& r : house_card_changes(m_ads_drawn, ads)) changed.push_back(pixels(r));
        }
        paint_ads(ads, changed);
    } else {
        // Both tests look at the previous frame, so they come before m_covered and m_ads_drawn are
        // updated. Forgetting first makes draw_changes() paint the whole frame.
        if (m_covered || house_banner_changed(m_ads_drawn, ads)) m_renderer.forget();
        m_covered = false;
        changed = m_renderer.draw_changes(stage, m_cr, m_w, m_h);
        if (ads.banner) {
            PixelRect b = pixels(ads.banner_box);
            std::vector<PixelRect> under;
            // Only areas where the game painted over the banner need it again. Rectangles that
            // merely share an edge do not count: a banner ending at x = 100 is untouched by an
            // area starting there.
            for (const PixelRect& r : changed)
                if (r.x < b.x + b.w && b.x < r.x + r.w && r.y < b.y + b.h && b.y < r.y + r.h)
                    under.push_back(r);
            paint_ads(ads, under);
        }
    }
    m_ads_drawn = ads;
    return changed;
}

void Screen::paint_ads(const HouseAdsView& ads, const std::vector<PixelRect>& areas) {
    if (areas.empty()) return;
    cairo_save(m_cr);
    // The rectangles form one path, so the clip is their union; the restore below lifts it again.
    for (const PixelRect& r : areas) cairo_rectangle(m_cr, r.x, r.y, r.w, r.h);
    cairo_clip(m_cr);
    m_painter.draw(ads, m_cr, m_w, m_h);
    cairo_restore(m_cr);
}

// The pixels that a design area touches, with a pixel to spare for antialiasing.
PixelRect Screen::pixels(const art::Rect& design) const {
    // Edges round outwards: a left edge at 10.4 and a right edge at 30.6 give x0 = 9 and x1 = 32.
    // An area wholly off the frame gets width or height 0, not a negative one.
    art::Rect r = Renderer::view(m_w, m_h).apply(design);
    int x0 = std::max(0, int(std::floor(r.x)) - 1), y0 = std::max(0, int(std::floor(r.y)) - 1);
    int x1 = std::min(m_w, int(std::ceil(r.x + r.w)) + 1);
    int y1 = std::min(m_h, int(std::ceil(r.y + r.h)) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A window made larger than its display (resized past it) is brought back to the display's size:
// its frame is as large as the window, 1 GB at 16384 x 16384, and nobody sees beyond the display.
void Screen::keep_within_display() {
    const int display = SDL_GetWindowDisplayIndex(m_window);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (w > bounds.w || h > bounds.h)
        SDL_SetWindowSize(m_window, std::min(w, bounds.w), std::min(h, bounds.h));
}

bool Screen::present_framebuffer(Stage& stage, const HouseAdsView& ads, bool again) {
    SDL_Surface* s = SDL_GetWindowSurface(m_window);  // a new one after a resize
    if (!s || s->w <= 0 || s->h <= 0) return false;
    if (s->format->format != SDL_PIXELFORMAT_RGB888 && s->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    // The cairo surface wraps the SDL surface's own pixels, so a new pointer calls for a new
    // wrapper even at the same size.
    if (s != m_surface || s->w != m_w || s->h != m_h) {
        release();
        bool xrgb = s->format->format == SDL_PIXELFORMAT_RGB888;
        m_frame = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels),
                                                      xrgb ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, s->w,
                                                      s->h, s->pitch);
        if (cairo_surface_status(m_frame) != CAIRO_STATUS_SUCCESS) return release(), false;
        m_cr = cairo_create(m_frame);
        // Set before compose(), which measures the frame by m_w and m_h.
        m_surface = s, m_w = s->w, m_h = s->h;
        m_renderer.forget();
    }
    std::vector<PixelRect> changed = compose(stage, ads);
    cairo_surface_flush(m_frame);
    // After an exposure the display may have lost any part of the window, so all of it is sent.
    if (again) return SDL_UpdateWindowSurface(m_window) == 0;
    if (changed.empty()) return true;
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : changed) rects.push_back({r.x, r.y, r.w, r.h});
    return SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size())) == 0;
}

bool Screen::present_texture(Stage& stage, const HouseAdsView& ads, bool again) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // A failed setup ends in release(), which zeroes the size, so the next present tries again.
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
    std::vector<PixelRect> changed = compose(stage, ads);
    if (changed.empty() && !again) return true;
    cairo_surface_flush(m_frame);
    const unsigned char* pixels = cairo_image_surface_get_data(m_frame);
    int stride = cairo_image_surface_get_stride(m_frame);
    // Each upload starts at the area's first pixel: with a stride of 1280, x = 10 and y = 2 lie 2
    // * 1280 + 10 * 4 = 2600 bytes in.
    for (const PixelRect& r : changed) {
        SDL_Rect area{r.x, r.y, r.w, r.h};
        SDL_UpdateTexture(m_texture, &area, pixels + size_t(r.y) * stride + size_t(r.x) * 4, stride);
    }
    // The whole texture is copied even for a small change, because SDL does not keep the back
    // buffer's contents after a present.
    SDL_RenderCopy(m_sdl, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_sdl);
    return true;
}

// The context goes before the surface it draws on. m_surface is only forgotten, since SDL owns it.
// The zero size forces a rebuild.
void Screen::release() {
    if (m_cr) cairo_destroy(m_cr);
    if (m_frame) cairo_surface_destroy(m_frame);
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_cr = nullptr, m_frame = nullptr, m_texture = nullptr, m_surface = nullptr;
    m_w = m_h = 0;
    m_covered = false;
}

// [SECTION] FrameClock

FrameClock::FrameClock() : m_freq(SDL_GetPerformanceFrequency()), m_start(SDL_GetPerformanceCounter()) {}

Uint32 FrameClock::wait_ms(int quiet) const {
    Uint64 now = SDL_GetPerformanceCounter(), next = due(quiet);
    // Rounding up avoids waking just before the tick is due: 1500 counts at 1,000,000 per second
    // become 2 ms. The comparison keeps the unsigned subtraction from wrapping.
    return next <= now ? 0 : static_cast<Uint32>(((next - now) * 1000 + m_freq - 1) / m_freq);
}

void FrameClock::run_due(const std::function<bool()>& tick, int quiet) {
    Uint64 now = SDL_GetPerformanceCounter();
    // The extra one is the tick that ends the sleep: 20 quiet ticks allow 21, while none allow 5.
    const int most = std::max(max_ticks_per_turn, quiet + 1);
    for (int ran = 0; ran < most && now >= due(); ++ran) {
        // Counted before it runs, so a tick that returns false is not run again.
        ++m_tick;
        if (!tick()) return;
    }
    // Dropping the debt makes the next tick due one full period from now.
    if (now >= due()) m_start = now, m_tick = 1;
}

}  // namespace rq
