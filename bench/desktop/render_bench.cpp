// A full frame of the main menu as the desktop program draws it, at 1280x720 and 1920x1080, on
// one thread (budget 4 ms and 8 ms, so that a change reaches the screen within its tick), and the
// redraw of one tick of the idle menu (what keeps the idle program under 2 % of a core).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "game/fakes.h"
#include "platform/desktop/render.h"
#include "shell/game.h"

namespace {

struct Menu {
    rq::FakePlatform fakes;
    rq::Game game{fakes.services()};
    Menu() {
        game.launch();
        // Past the main menu's opening, onto its resting screen.
        for (int i = 0; i < 24 * 5; ++i) game.tick();
    }
};

void draw_frames(benchmark::State& state, bool fresh_renderer) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Menu menu;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    rq::Renderer kept;
    kept.draw(menu.game.stage(), cr, w, h);  // lay the text out once, as the program's first frame does
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        if (fresh_renderer) {
            rq::Renderer first;
            first.draw(menu.game.stage(), cr, w, h);
        } else {
            kept.draw(menu.game.stage(), cr, w, h);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// What the window does on every change: clear and draw the whole frame.
void BM_MainMenuFrame(benchmark::State& state) {
    draw_frames(state, false);
}
BENCHMARK(BM_MainMenuFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The first frame after start-up, when no text has been laid out yet.
void BM_MainMenuFirstFrame(benchmark::State& state) {
    draw_frames(state, true);
}
BENCHMARK(BM_MainMenuFirstFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond);

// The idle menu as the window sees it: one tick of the clock, then only what the tick changed
// is redrawn (the hero's animation).
void BM_MainMenuTick(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Menu menu;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    rq::Renderer renderer;
    for (int i = 0; i < 3; ++i) menu.game.tick(), renderer.draw_changes(menu.game.stage(), cr, w, h);
    long pixels = 0;
    for (auto _ : state) {
        menu.game.tick();
        for (const rq::PixelRect& r : renderer.draw_changes(menu.game.stage(), cr, w, h))
            pixels += long(r.w) * r.h;
        cairo_surface_flush(surface);
    }
    state.counters["redrawn_px"] = benchmark::Counter(double(pixels) / double(state.iterations()));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_MainMenuTick)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
