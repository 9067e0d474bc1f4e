// One tick of the frame clock over a synthetic tree of 2,000 clips: with 50 of them playing, and
// with none. The cost should follow the playing clips, not the size of the tree.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/scene.h"

namespace {

using rq::ClipBuilder;
using rq::ClipDefPtr;

// 20 screens of 10 panels of 9 leaves, plus the containers: 2,001 clips with the root.
std::unique_ptr<rq::Stage> make_stage(int playing) {
    auto resting_leaf = ClipBuilder("leaf", 30).rests().build();
    auto playing_leaf = ClipBuilder("leaf", 30)
                            .on(15, [](rq::Clip& c) { benchmark::DoNotOptimize(c.current_frame()); })
                            .build();
    int left = playing;
    ClipBuilder root("root");
    for (int s = 0; s < 20; ++s) {
        ClipBuilder screen("screen");
        for (int p = 0; p < 10; ++p) {
            ClipBuilder panel("panel");
            for (int l = 0; l < 9; ++l) {
                bool plays = left > 0 && (s * 90 + p * 9 + l) % 36 == 0;
                if (plays) --left;
                panel.child("l" + std::to_string(l), plays ? playing_leaf : resting_leaf);
            }
            screen.child("p" + std::to_string(p), panel.build());
        }
        root.child("s" + std::to_string(s), screen.build());
    }
    auto stage = std::make_unique<rq::Stage>(root.build());
    stage->launch();
    return stage;
}

void BM_TickFiftyPlaying(benchmark::State& state) {
    auto stage = make_stage(50);
    stage->tick();  // settle the playing list
    for (auto _ : state) stage->tick();
    state.counters["playing"] = stage->playing_list_size();
}
BENCHMARK(BM_TickFiftyPlaying);

void BM_TickNonePlaying(benchmark::State& state) {
    auto stage = make_stage(0);
    stage->tick();
    for (auto _ : state) stage->tick();
    state.counters["playing"] = stage->playing_list_size();
}
BENCHMARK(BM_TickNonePlaying);

}  // namespace
