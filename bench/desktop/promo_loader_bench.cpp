// The promotional item's loader against the hostile sites of its tests (tests/support/promo_site.h)
// and with the largest item it takes: how long each load runs, and how far it raises the
// process's peak resident memory (the site's servers run in the same process).
#include <benchmark/benchmark.h>

#include <string>

#include "support/promo_site.h"

namespace {

using rq::RemoteMedia;
using namespace std::chrono_literals;

void measure(benchmark::State& state, const std::function<std::string(rq::testing::Site&)>& url) {
    for (auto _ : state) {
        rq::testing::Site site;
        const std::string address = url(site);
        rq::testing::make_every_body();
        rq::testing::PeakMemory peak;
        RemoteMedia media(site.limits());
        media.load(address, [](rq::MediaItem) {});
        media.wait(30s);
        RemoteMedia::Report r = media.report();
        state.counters["peak_MB"] = double(peak.grown()) / (1 << 20);
        state.counters["took_ms"] = double(r.took.count());
        state.counters["body_KB"] = double(r.body_bytes) / 1024;
        state.SetLabel(r.error.empty() ? "an item" : r.error.substr(0, 48));
    }
}

// 2048 x 2048 (the pixel cap) of a smooth gradient, so that it stays under the byte cap.
std::string largest_item() {
    std::vector<unsigned char> rgba(size_t(2048) * 2048 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const size_t p = i / 4;
        rgba[i] = static_cast<unsigned char>(p % 2048 / 8),
        rgba[i + 1] = static_cast<unsigned char>(p / 2048 / 8);
        rgba[i + 2] = 128, rgba[i + 3] = 255;
    }
    return rq::samples::png(2048, 2048, rgba);
}

}  // namespace

int main(int argc, char** argv) {
    for (const rq::testing::Case& c : rq::testing::hostile_cases)
        benchmark::RegisterBenchmark((std::string("hostile/") + c.name).c_str(), measure, c.url)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    static const std::string largest = largest_item();
    benchmark::RegisterBenchmark(
        "largest_item/png_2048x2048",
        [](benchmark::State& state) {
            rq::testing::Certificate certificate;
            rq::testing::Server server(
                rq::testing::Server::Kind::Https,
                [](rq::testing::Connection& c) { c.send(rq::testing::response(largest)); }, &certificate);
            for (auto _ : state) {
                rq::testing::PeakMemory peak;
                RemoteMedia::Limits limits;
                limits.ca_file = certificate.pem_file();
                RemoteMedia media(limits);
                media.load(server.url("/largest.png"), [](rq::MediaItem) {});
                media.wait(30s);
                RemoteMedia::Report r = media.report();
                state.counters["peak_MB"] = double(peak.grown()) / (1 << 20);
                state.counters["took_ms"] = double(r.took.count());
                state.counters["body_KB"] = double(r.body_bytes) / 1024;
                state.SetLabel(r.error.empty() ? "an item" : r.error);
            }
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
