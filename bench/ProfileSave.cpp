// ProfileMgr.Save of a late-game life: the three saves (player, wheel, meta state) mapped to their
// object graphs and encoded on the main thread, then compressed and written atomically by the save
// service's worker. EventStepWithSaves puts side by side what one event step with its saves costs the
// main thread and how long until the files are on the disk.

#include "bench/StepGraph.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/ProfileMgr.h"
#include "data/save/SaveCodec.h"
#include "data/tests/LateGameSaves.h"
#include "engine/core/Log.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace Halvek::Logic;

struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("halvek-bench-profile-" + std::to_string(getpid())))
    {
        Engine::Log::SetStderrEnabled(false);
        save.Init(path);
        Halvek::Mgr::ProfileMgr::Get().SetSaveComponent(&save);
        GeneralInfo::SetInstance(Halvek::Bench::LateGameGeneralInfo());
        RouletteInfo::SetInstance(Halvek::Bench::LateGameRouletteInfo());
        LogicContext::SetPlayer(Halvek::Bench::LateGamePlayer());
    }
    ~Folder()
    {
        LogicContext::SetPlayer(nullptr);
        Halvek::Mgr::ProfileMgr::Get().SetSaveComponent(nullptr);
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
    Corvale::Framework::Runtime::SaveComponent save;
};

// Every iteration changes the life (a new name), so the player's file is written each time; the wheel and
// the meta state are unchanged and are not written again.
void ProfileSave(benchmark::State& state)
{
    Folder folder;
    auto& profile = Halvek::Mgr::ProfileMgr::Get();
    std::int64_t n = 0;
    for (auto _ : state) {
        LogicContext::Player()->_name = "取经人" + std::to_string(++n % 2);
        profile.Save();
        // The worker keeps up between iterations; only the hand-over is timed.
        state.PauseTiming();
        profile.Flush();
        state.ResumeTiming();
    }
    std::uintmax_t bytes = 0;
    for (const char* name : {"Player", "GeneralInfo", "RouletteInfo"})
        bytes += std::filesystem::file_size(folder.path / "Save" / name);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ProfileSave)->Unit(benchmark::kMicrosecond);

// One event step of the late-game life (a choice taken: a condition, an action, the next card, each
// recorded) and the step's save. The iteration time is the whole until the three files are on the disk;
// main_thread_ms is the part that blocks the frame (the step, the mapping, the encoding and the hand-over),
// on_disk_ms the time from the step's start until the worker has written and synced the files.
void EventStepWithSaves(benchmark::State& state)
{
    Folder folder;
    auto& profile = Halvek::Mgr::ProfileMgr::Get();
    Halvek::Event::EventReplay::SetRevertEventOver(true);
    std::vector<Engine::DataError> errors;
    auto tree = Halvek::Event::EventGraphLoader::Parse(Halvek::Bench::kStepGraph, "bench-step.json", errors);
    if (!tree) {
        state.SkipWithError("the step graph did not load");
        return;
    }
    tree->StartGraph(nullptr, {});
    PlayerLogic& player = *LogicContext::Player();
    const std::size_t steps = player.curEventNodeOptions.size();
    using Clock = std::chrono::steady_clock;
    double mainThread = 0.0;
    double onDisk = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        tree->Continue(0);
        profile.Save();
        const auto handedOver = Clock::now();
        profile.Flush();
        const auto landed = Clock::now();
        mainThread += std::chrono::duration<double, std::milli>(handedOver - start).count();
        onDisk += std::chrono::duration<double, std::milli>(landed - start).count();
        if (player.curEventNodeOptions.size() > steps + 90) {
            state.PauseTiming();
            player.curEventNodeOptions.resize(steps); // a late-game life's log stays about the same length
            state.ResumeTiming();
        }
    }
    state.counters["main_thread_ms"] = benchmark::Counter(mainThread, benchmark::Counter::kAvgIterations);
    state.counters["on_disk_ms"] = benchmark::Counter(onDisk, benchmark::Counter::kAvgIterations);
}
BENCHMARK(EventStepWithSaves)->Unit(benchmark::kMillisecond);

// The share of the mapping and the binary writer alone, without compression and the atomic writes.
void ProfileGraphs(benchmark::State& state)
{
    Folder folder;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = Halvek::Save::Encode(*LogicContext::PlayerPtr()).value().size();
        bytes += Halvek::Save::Encode(RouletteInfo::Instance()).value().size();
        bytes += Halvek::Save::Encode(GeneralInfo::Instance()).value().size();
    }
    state.counters["graph_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ProfileGraphs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
