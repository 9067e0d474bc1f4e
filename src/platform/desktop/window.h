// The desktop window: the screen that composes the game's frame with the house ads over it, and
// the frame clock that ticks the game.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/house_ads.h"
#include "platform/desktop/house_ads.h"
#include "platform/desktop/render.h"
#include "runtime/rest.h"
#include "runtime/stage.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rq {

// What the window shows: the stage drawn by cairo at the window's pixel size, with the house ads
// over it, kept between presents so that only what changed is redrawn and sent to the display.
//
// Cairo's ARGB32 in memory is SDL's ARGB8888, and XRGB8888 (RGB888) with the top byte unused. When
// the window's own framebuffer has one of those formats, cairo draws straight into it and only
// the changed areas are sent; otherwise frames go through a streaming texture of an SDL renderer.
class Screen {
public:
    explicit Screen(SDL_Window* window);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Why nothing can be shown; empty when the screen works.
    const std::string& error() const { return m_error; }

    // Draws what changed and puts it on screen; with `again`, shows the frame even when nothing
    // changed (the window was exposed). False when SDL could not take the frame.
    bool present(Stage& stage, const HouseAdsView& ads, bool again);

    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    void keep_within_display();
    std::vector<PixelRect> compose(Stage& stage, const HouseAdsView& ads);
    void paint_ads(const HouseAdsView& ads, const std::vector<PixelRect>& areas);
    PixelRect pixels(const art::Rect& design) const;
    bool present_framebuffer(Stage& stage, const HouseAdsView& ads, bool again);
    bool present_texture(Stage& stage, const HouseAdsView& ads, bool again);
    void release();

    SDL_Window* m_window;
    SDL_Renderer* m_sdl = nullptr;  // only when the framebuffer cannot be drawn into
    std::string m_error;
    Renderer m_renderer;
    HouseAdsPainter m_painter;
    HouseAdsView m_ads_drawn;  // what the frame shows of the ads
    bool m_covered = false;    // a card covers the frame: the renderer's frame is not on it
    SDL_Surface* m_surface = nullptr;
    SDL_Texture* m_texture = nullptr;
    cairo_surface_t* m_frame = nullptr;
    cairo_t* m_cr = nullptr;
    int m_w = 0, m_h = 0;
};

// The frame clock: tick k is due at start + k / ticks_per_second s, on the performance counter.
class FrameClock {
public:
    // After a stall the clock drops the ticks it owes beyond these (0.21 s at 24 Hz), or beyond
    // the quiet ticks it was told it may sleep through.
    static constexpr int max_ticks_per_turn = 5;

    FrameClock();

    // Milliseconds until the tick after the next `quiet` ones is due, rounded up.
    Uint32 wait_ms(int quiet = 0) const;

    // Runs the ticks that are due, at most max_ticks_per_turn or quiet + 1, while `tick` returns
    // true; owing more than that, the clock starts afresh from now instead of catching up.
    void run_due(const std::function<bool()>& tick, int quiet = 0);

private:
    Uint64 due(int later = 0) const { return m_start + (m_tick + later) * m_freq / ticks_per_second; }

    Uint64 m_freq, m_start;
    Uint64 m_tick = 1;
};

}  // namespace rq
