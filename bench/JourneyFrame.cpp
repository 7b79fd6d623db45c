// One walking frame of the journey screen on the default content: a pilgrim with a party of five walking
// a leg that starts in a rainstorm, the weather rolled every 10 s, road items placed as the leg goes. The
// logic of the frame (the whole app step without drawing) and its drawing on the software renderer are
// timed apart, and the road's rules alone: the journey run's frame on the headless presenter.
//
// A frame that stands still costs a fraction of one that walks, so every benchmark counts the frames it
// ran and the frames that walked (the leg's distance grew), with the legs it began afresh, the road
// items placed and the weathers drawn.

#include "bench/JourneyScreen.h"
#include "engine/render/Renderer.h"
#include "journey/HeadlessJourneyPresenter.h"
#include "journey/JourneyRun.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Halvek;
using JourneyBench::ForgetPilgrim;
using JourneyBench::Journey;
using JourneyBench::PilgrimWithParty;

void BM_JourneyFrameLogic(benchmark::State& state)
{
    Journey journey;
    if (journey.panel == nullptr) {
        state.SkipWithError("the journey screen did not open");
        return;
    }
    journey.screen->Ui().SetRenderer(nullptr);
    Engine::Testing::Harness& harness = journey.screen->GetHarness();
    for (auto _ : state) {
        state.PauseTiming();
        journey.KeepWalking();
        state.ResumeTiming();
        journey.CountFrame([&] { harness.StepFrames(1); });
    }
    journey.Report(state);
}
BENCHMARK(BM_JourneyFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_JourneyFrameDrawing(benchmark::State& state)
{
    Journey journey;
    if (journey.panel == nullptr) {
        state.SkipWithError("the journey screen did not open");
        return;
    }
    std::unique_ptr<Engine::Renderer> renderer = Engine::Renderer::Offscreen();
    journey.screen->Ui().SetRenderer(nullptr);
    Engine::Testing::Harness& harness = journey.screen->GetHarness();
    for (auto _ : state) {
        state.PauseTiming();
        journey.KeepWalking();
        journey.CountFrame([&] { harness.StepFrames(1); });
        state.ResumeTiming();
        journey.screen->Ui().DrawTo(*renderer);
        benchmark::ClobberMemory();
    }
    journey.Report(state);
}
BENCHMARK(BM_JourneyFrameDrawing)->Unit(benchmark::kMillisecond);

// The run's frame without a screen or an app: the same pilgrim and party on the default configuration.
void BM_JourneyRunFrame(benchmark::State& state)
{
    Engine::Log::SetStderrEnabled(false);
    const auto player = PilgrimWithParty(HALVEK_DEFAULT_CONTENT_DIR);

    HeadlessJourneyPresenter view;
    JourneyRun run(view);
    std::int64_t items = 0;
    std::size_t weathers = 0;
    std::int64_t framesRun = 0;
    std::int64_t framesWalked = 0;
    std::int64_t legs = 0;
    for (auto _ : state) {
        // A fresh leg with strength to spare, and the chatter answered as a party with nothing left to
        // say answers it, so that every timed frame walks. Not paused: pausing costs more than the frame,
        // and a new leg comes once in some 1300 frames.
        if (player->curTravelDistance > 8000.f || player->distance < 10000 || !run.IsTravel() || run.IsPauseTravel()) {
            items += view.roadItems;
            weathers += view.weathers.size();
            view = HeadlessJourneyPresenter();
            player->distance = 100000;
            player->SetAttr(Logic::AttrType::Fatigue, 100, false);
            run.StartTravel();
            ++legs;
        }
        if (run.TalkingInterval() <= 1.f) run.SetTalkingInterval(10.f);
        const float walked = player->curTravelDistance;
        run.Travelling(1.f / 60.f);
        ++framesRun;
        framesWalked += player->curTravelDistance > walked;
    }
    state.counters["frames run"] = benchmark::Counter(static_cast<double>(framesRun));
    state.counters["frames walked"] = benchmark::Counter(static_cast<double>(framesWalked));
    state.counters["legs begun"] = benchmark::Counter(static_cast<double>(legs));
    state.counters["road items"] = benchmark::Counter(static_cast<double>(items + view.roadItems));
    state.counters["weathers"] = benchmark::Counter(static_cast<double>(weathers + view.weathers.size()));
    ForgetPilgrim();
}
BENCHMARK(BM_JourneyRunFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
