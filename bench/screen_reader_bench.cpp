// What the web page offers screen readers (platform/web/screen_reader.h) worked out once, on the
// screens with the most controls: the page asks for them whenever the scene's revision moves,
// which on an animated screen is every tick.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "driver/script_driver.h"
#include "platform/web/screen_reader.h"

namespace {

void reader_on(benchmark::State& state, const std::string& setup) {
    std::ostringstream out, err;
    rq::ScriptDriver driver(rq::DriverOptions{}, out, err);
    std::istringstream in(setup);
    if (driver.run(in, "setup") != 0) state.SkipWithError(err.str().c_str());
    rq::Game& game = driver.game();
    size_t items = 0;
    for (auto _ : state) {
        const auto b = rq::web::reader_items(game.stage(), {});
        items = b.size();
        benchmark::DoNotOptimize(rq::web::reader_lines(b));
    }
    state.counters["items"] = static_cast<double>(items);
}

void BM_ReaderMainMenu(benchmark::State& state) {
    reader_on(state, "tick 60\n");
}
BENCHMARK(BM_ReaderMainMenu);

void BM_ReaderLevelsMenu(benchmark::State& state) {
    reader_on(state, "show LevelsElectrochemistry\nhide Chemistrybarnch\ntick 40\n");
}
BENCHMARK(BM_ReaderLevelsMenu);

void BM_ReaderOptionsCard(benchmark::State& state) {
    reader_on(state, "tick 60\ntap Chemistrybarnch.optionsbut\ntick 2\n");
}
BENCHMARK(BM_ReaderOptionsCard);

}  // namespace
