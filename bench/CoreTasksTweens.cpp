// One frame of the loop with 10,000 live tasks and 10,000 running tweens.

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCount = 10000;
constexpr float kDt = 1.f / 60.f;

// The loop has no exit, so a ticker stays alive for the whole benchmark. It adds one to the shared
// counter each time it resumes, which makes 5,000 additions per frame.
Engine::Task<> Ticker(int* ticks)
{
    for (;;) {
        co_await Engine::NextFrame();
        ++*ticks;
    }
}

Engine::Task<> Sleeper(float seconds)
{
    for (;;) co_await Engine::Delay(seconds);
}

void BM_FrameWithTasksAndTweens(benchmark::State& state)
{
    Engine::Log::SetStderrEnabled(false);
    Engine::App app;
    int ticks = 0;
    // Half resume every frame, half wait on long delays: both costs show.
    for (int i = 0; i < kCount / 2; ++i) Ticker(&ticks).Forget();
    // The delays run from 1.00 to 1.99 seconds in steps of 0.01, so 50 sleepers share each length
    // and the wake-ups are spread out rather than landing on one frame.
    for (int i = 0; i < kCount / 2; ++i) Sleeper(1.f + static_cast<float>(i % 100) * 0.01f).Forget();
    // Sized once and never resized, because the tween lambdas keep raw pointers to its elements.
    std::vector<float> values(kCount, 0.f);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        Engine::Tween::Create()
            .To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f)
            .SetEase(Engine::Ease::OutQuad)
            .To([v] { return *v; }, [v](float x) { *v = x; }, 0.f, 0.5f)
            .SetLoops(0);
    }
    app.Step(kDt);
    for (auto _ : state) {
        app.Step(kDt);
        benchmark::DoNotOptimize(ticks);
        benchmark::DoNotOptimize(values.data());
    }
    // Neither coroutine returns, so this shows whether the full load was still there at the end.
    state.counters["tasks"] = static_cast<double>(app.GetScheduler().LiveTaskCount());
    Engine::Log::SetStderrEnabled(true);
}

} // namespace

BENCHMARK(BM_FrameWithTasksAndTweens)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
