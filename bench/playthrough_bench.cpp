// The whole playthrough (tests/scripts/playthrough.rqs: every activity of the five levels) through
// the script driver, timing the game logic only: the launch before it is not counted.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "driver/script_driver.h"

namespace {

std::string script() {
    std::ifstream in(RQ_SOURCE_DIR "/tests/scripts/playthrough.rqs");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_Playthrough(benchmark::State& state) {
    const std::string text = script();
    for (auto _ : state) {
        state.PauseTiming();
        std::ostringstream out, err;
        auto driver = std::make_unique<rq::ScriptDriver>(rq::DriverOptions{}, out, err);
        std::istringstream in(text);
        state.ResumeTiming();
        const int status = driver->run(in, "playthrough.rqs");
        state.PauseTiming();
        if (status != 0) state.SkipWithError(err.str().c_str());
        driver.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Playthrough)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
