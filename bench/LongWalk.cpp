// The memory of a long walk on the journey screen, to be seen flat: the pilgrim with a party of five
// walks 500 legs in the rain, each begun afresh once it has walked 6,500 (short of its area marker) or
// stands paused, every frame the whole app step as in play without drawing: road items placed and
// cleared, the weather rolled and its tip shown, the months passing, the figures walking. Every 25 legs
// the process's resident memory (VmRSS) and the bytes malloc holds in use are sampled; the counters give
// the first sample (the screen open, before the first leg), the last and the largest, and the table
// printed above them the whole series, so that a leak shows as a line that keeps rising.
//
// One record grows by design: the pilgrim's stage gains keep every item granted (a road item's find)
// until the stage summary empties them, and nothing in normal play opens that summary, so a life keeps
// them to its end (some 100 bytes each). The table counts them beside the memory; 500 legs are some ten
// lives' worth of walking, where a real life walks one.
//
//   build/release-check/bench_LongWalk

#include "bench/JourneyScreen.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLegs = 500;
constexpr int kSampleEvery = 25;
constexpr float kLegCap = 6500.f;

struct Sample {
    std::int64_t legs = 0;
    std::int64_t frames = 0;
    double rssMb = 0.;
    double heapMb = 0.;
    std::size_t stageGains = 0;
};

double ResidentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024. * 1024.);
}

double HeapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024. * 1024.);
}

void LongWalkMemory(benchmark::State& state)
{
    std::vector<Sample> samples;
    std::int64_t frames = 0;
    std::int64_t walked = 0;
    for (auto _ : state) {
        JourneyBench::Journey journey;
        if (journey.panel == nullptr) {
            state.SkipWithError("the journey screen did not open");
            return;
        }
        journey.screen->Ui().SetRenderer(nullptr);
        Engine::Testing::Harness& harness = journey.screen->GetHarness();
        const Halvek::Logic::PlayerLogic* player = Halvek::Mgr::GameMgr::Instance().Player();
        // The harness keeps every log line for its checks, which the game's log file does not: let go
        // of them before each sample.
        auto sample = [&] {
            harness.Log().Clear();
            samples.push_back({journey.legs, frames, ResidentMb(), HeapInUseMb(), player->_curEveItem.size()});
        };
        sample();
        while (journey.legs < kLegs) {
            const std::int64_t legs = journey.legs;
            journey.KeepWalking(kLegCap);
            if (journey.legs != legs && journey.legs % kSampleEvery == 0) sample();
            const float before = player->curTravelDistance;
            harness.StepFrames(1);
            ++frames;
            walked += player->curTravelDistance > before;
        }
    }
    std::printf("%8s %10s %10s %10s %12s\n", "legs", "frames", "RSS MB", "heap MB", "stage gains");
    for (const Sample& s : samples)
        std::printf("%8lld %10lld %10.1f %10.2f %12zu\n", static_cast<long long>(s.legs), static_cast<long long>(s.frames),
                    s.rssMb, s.heapMb, s.stageGains);
    const auto rss = [](const Sample& a, const Sample& b) { return a.rssMb < b.rssMb; };
    const auto heap = [](const Sample& a, const Sample& b) { return a.heapMb < b.heapMb; };
    state.counters["legs"] = static_cast<double>(samples.back().legs);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames walked"] = static_cast<double>(walked);
    state.counters["rss_first_mb"] = samples.front().rssMb;
    state.counters["rss_last_mb"] = samples.back().rssMb;
    state.counters["rss_max_mb"] = std::max_element(samples.begin(), samples.end(), rss)->rssMb;
    state.counters["heap_first_mb"] = samples.front().heapMb;
    state.counters["heap_last_mb"] = samples.back().heapMb;
    state.counters["heap_max_mb"] = std::max_element(samples.begin(), samples.end(), heap)->heapMb;
}
BENCHMARK(LongWalkMemory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
