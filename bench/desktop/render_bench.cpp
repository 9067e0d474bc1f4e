// A full frame of the main menu as the desktop program draws it, at 1280x720 and 1920x1080, on
// one thread. The budget is 4 ms and 8 ms: the program draws only when the stage changed, and a
// tap must reach the screen within the same tick.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "platform/desktop/render.h"
#include "platform/fakes.h"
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
void BM_MainMenuFrame(benchmark::State& state) { draw_frames(state, false); }
BENCHMARK(BM_MainMenuFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The first frame after start-up, when no text has been laid out yet.
void BM_MainMenuFirstFrame(benchmark::State& state) { draw_frames(state, true); }
BENCHMARK(BM_MainMenuFirstFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace
