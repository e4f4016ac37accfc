// One frame of 10,000 objects with one per-frame component each: the cost of the loop's
// per-frame dispatch, reported as nanoseconds per component call.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

struct Spinner : mk::Component {
    float angle = 0;
    void update() override { angle += 1.f; }
};

void BM_FrameWithComponents(benchmark::State& state) {
    mk::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) mk::GameObject::create("obj")->addComponent<Spinner>();
    engine.frame(1.f / 60.f);  // first runs
    for (auto _ : state) engine.frame(1.f / 60.f);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Quiet objects (no per-frame hook) must cost nothing per frame.
void BM_FrameWithQuietComponents(benchmark::State& state) {
    mk::Engine engine;
    struct Quiet : mk::Component {};
    for (int i = 0; i < 10000; ++i) mk::GameObject::create("obj")->addComponent<Quiet>();
    engine.frame(1.f / 60.f);
    for (auto _ : state) engine.frame(1.f / 60.f);
}
BENCHMARK(BM_FrameWithQuietComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
