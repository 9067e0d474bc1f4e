// A full frame of the main menu as the desktop program draws it, at 1280x720 and 1920x1080, on
// one thread (budget 4 ms and 8 ms, so that a change reaches the screen within its tick), and the
// redraw of one tick of the idle menu (what keeps the idle program under 2 % of a core). The Volta
// experiment's busiest frame is measured the same way.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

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

// The Volta experiment on its last step: hydrogen bubbling on the copper, zinc ions leaving the
// zinc, electrons in the wire, one label placed and another held in flight over the cell.
struct VoltaBoard {
    rq::FakePlatform fakes;
    rq::Game game{fakes.services()};

    rq::art::Rect bounds(const std::string& path) { return game.stage().bounds(*game.stage().find(path)); }
    void tap(const std::string& path) {
        const rq::art::Rect b = bounds(path);
        game.pointer_down(b.cx(), b.cy());
        game.pointer_up(b.cx(), b.cy());
    }
    void drag(const std::string& piece, const std::string& target, bool release = true) {
        const rq::art::Rect from = bounds(piece), to = bounds(target);
        game.pointer_down(from.cx(), from.cy());
        game.pointer_move(to.cx(), to.cy());
        if (release) game.pointer_up(to.cx(), to.cy());
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) game.tick();
    }

    VoltaBoard() {
        game.launch();
        const std::string volta = "level2dataelectrochemistry.volta", board = volta + ".voltadrag2.";
        game.stage().find("level2dataelectrochemistry")->show();
        tap("level2dataelectrochemistry.elcl2stage.Voltabutton");
        ticks(1);
        tap(volta + ".ElectroChemistryintro.Skipbutton12");
        ticks(15);
        tap(volta + ".startbutton");
        drag(volta + ".cudrage", volta + ".cudragebox");
        drag(volta + ".zndrag", volta + ".zndragebox");
        ticks(96);
        tap(volta + ".nextbutton");
        tap(volta + ".nextbutton");
        drag(board + "cu2drag", board + "cu2box");
        ticks(30);
        drag(board + "oxdrag", volta + ".cudrage", false);  // held over the cell
    }
};

// The resting main menu played by keys: the focus ring on a branch card, worked out anew with each
// frame drawn.
struct FocusedMenu : Menu {
    FocusedMenu() {
        game.services().a11y.keyboard = true;
        game.key_down(rq::Key::Tab);
        game.key_down(rq::Key::Tab);
    }
};

// A scene that did not reach what it stands for measures nothing.
bool reached(benchmark::State&, Menu&) {
    return true;
}
bool reached(benchmark::State& state, FocusedMenu& m) {
    if (m.game.stage().focus()) return true;
    state.SkipWithError("no focus on the main menu");
    return false;
}
bool reached(benchmark::State& state, VoltaBoard& v) {
    rq::Clip* volta = v.game.stage().find("level2dataelectrochemistry.volta");
    if (volta && volta->current_frame() == 7 && v.game.stage().dragged()) return true;
    state.SkipWithError("the Volta board with a label in flight was not reached");
    return false;
}

template <class Scene>
void draw_frames(benchmark::State& state, bool fresh_renderer) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Scene menu;
    if (!reached(state, menu)) return;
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
    draw_frames<Menu>(state, false);
}
BENCHMARK(BM_MainMenuFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The first frame after start-up, when no text has been laid out yet.
void BM_MainMenuFirstFrame(benchmark::State& state) {
    draw_frames<Menu>(state, true);
}
BENCHMARK(BM_MainMenuFirstFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond);

// The Volta board's frame with everything moving and a drag in flight: the whole frame again.
void BM_VoltaBoardFrame(benchmark::State& state) {
    draw_frames<VoltaBoard>(state, false);
}
BENCHMARK(BM_VoltaBoardFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// A screen as the window sees it: one tick of the clock, then only what the tick changed is
// redrawn (the idle menu's hero; on the Volta board, everything that moves).
template <class Scene>
void draw_ticks(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Scene menu;
    if (!reached(state, menu)) return;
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
void BM_MainMenuTick(benchmark::State& state) {
    draw_ticks<Menu>(state);
}
BENCHMARK(BM_MainMenuTick)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_MainMenuTickWithFocus(benchmark::State& state) {
    draw_ticks<FocusedMenu>(state);
}
BENCHMARK(BM_MainMenuTickWithFocus)->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_VoltaBoardTick(benchmark::State& state) {
    draw_ticks<VoltaBoard>(state);
}
BENCHMARK(BM_VoltaBoardTick)->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace
