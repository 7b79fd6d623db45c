// ProfileMgr.Save: the three saves (player, wheel, meta state) mapped and encoded on the main thread when
// their record changed, then compressed and written atomically by the save service's worker. Two sets of
// records: the late-game life built in code (data/tests/LateGameSaves.h) and the three files a life played
// by the game itself wrote (data/tests/data/PlayedLife/). EventStepWithSaves times one event step as a tap
// runs it (EventReplay::ContinueEvent: the step and its one save) and says how many saves and encodes it
// made; PlayedLifeSaves writes the played life's three files as play writes them, each record changed.

#include "bench/StepGraph.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/ProfileMgr.h"
#include "data/save/RecordState.h"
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

enum class Life { LateGame, Played };

const char* const kSaveNames[] = {"Player", "GeneralInfo", "RouletteInfo"};

struct Folder {
    explicit Folder(Life life = Life::LateGame)
        : path(std::filesystem::temp_directory_path() / ("halvek-bench-profile-" + std::to_string(getpid())))
    {
        Engine::Log::SetStderrEnabled(false);
        save.Init(path);
        auto& profile = Halvek::Mgr::ProfileMgr::Get();
        profile.SetSaveComponent(&save);
        if (life == Life::LateGame) {
            GeneralInfo::SetInstance(Halvek::Bench::LateGameGeneralInfo());
            RouletteInfo::SetInstance(Halvek::Bench::LateGameRouletteInfo());
            LogicContext::SetPlayer(Halvek::Bench::LateGamePlayer());
            return;
        }
        // Read as the game's start reads them, then saved afresh into this folder.
        const std::filesystem::path played = std::filesystem::path(HALVEK_SOURCE_DIR) / "data/tests/data/PlayedLife";
        std::filesystem::create_directories(path / "Save");
        for (const char* name : kSaveNames) std::filesystem::copy_file(played / name, path / "Save" / name);
        profile.LoadAllPlayerLogic();
        GeneralInfo::SetInstance(profile.LoadGeneralInfo());
        RouletteInfo::SetInstance(profile.LoadRouletteInfo());
        LogicContext::SetPlayer(profile.PlayerSave());
        loaded = profile.PlayerSave() && GeneralInfo::HasInstance() && RouletteInfo::HasInstance();
    }
    ~Folder()
    {
        LogicContext::SetPlayer(nullptr);
        GeneralInfo::SetInstance(nullptr);
        RouletteInfo::SetInstance(nullptr);
        Halvek::Mgr::ProfileMgr::Get().playerSave = nullptr;
        Halvek::Mgr::ProfileMgr::Get().SetSaveComponent(nullptr);
        std::filesystem::remove_all(path);
    }
    double FileBytes() const
    {
        std::uintmax_t bytes = 0;
        for (const char* name : kSaveNames) bytes += std::filesystem::file_size(path / "Save" / name);
        return static_cast<double>(bytes);
    }
    std::filesystem::path path;
    Corvale::Framework::Runtime::SaveComponent save;
    bool loaded = true;
};

// Every iteration changes the life (a new name), so the player's record is encoded and its file written
// each time; the wheel and the meta state are unchanged and are neither encoded nor written again.
void ProfileSave(benchmark::State& state)
{
    Folder folder;
    auto& profile = Halvek::Mgr::ProfileMgr::Get();
    profile.Save();
    profile.Flush();
    const std::uint64_t encodesBefore = profile.Encodes();
    std::int64_t n = 0;
    for (auto _ : state) {
        LogicContext::Player()->_name = "取经人" + std::to_string(++n % 2);
        profile.Save();
        // The worker keeps up between iterations; only the hand-over is timed.
        state.PauseTiming();
        profile.Flush();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = folder.FileBytes();
    state.counters["encodes_per_save"] =
        benchmark::Counter(static_cast<double>(profile.Encodes() - encodesBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ProfileSave)->Unit(benchmark::kMicrosecond);

// One event step of a life as a tap on a card's choice runs it: the step is recorded, the graph moves
// through a condition and an action back to the card, and the step's one save follows. The iteration time
// is the whole until the files are on the disk; main_thread_ms is the part that blocks the frame (the
// step, the states, the encodings and the hand-over), on_disk_ms the time from the step's start until the
// worker has written and synced the files; saves_per_step and encodes_per_step count what the step made.
// The step changes the life and the meta state; with `allThree` the wheel's score changes before each
// step too, so that the step's save encodes all three records, as a step that also scores does.
void EventStepWithSaves(benchmark::State& state, Life life, bool allThree)
{
    Folder folder(life);
    if (!folder.loaded) {
        state.SkipWithError("the played life's saves did not load");
        return;
    }
    auto& profile = Halvek::Mgr::ProfileMgr::Get();
    // Every save about to be made asks the gate once.
    std::int64_t saves = 0;
    Halvek::Mgr::ProfileMgr::Hooks().IsInGuide = [&saves] {
        ++saves;
        return false;
    };
    Halvek::Event::EventReplay::SetRevertEventOver(true);
    std::vector<Engine::DataError> errors;
    auto tree = Halvek::Event::EventGraphLoader::Parse(Halvek::Bench::kStepGraph, "bench-step.json", errors);
    if (!tree) {
        state.SkipWithError("the step graph did not load");
        return;
    }
    tree->StartGraph(nullptr, {});
    profile.Save();
    profile.Flush();
    saves = 0;
    const std::uint64_t encodesBefore = profile.Encodes();
    PlayerLogic& player = *LogicContext::Player();
    const std::size_t steps = player.curEventNodeOptions.size();
    using Clock = std::chrono::steady_clock;
    double mainThread = 0.0;
    double onDisk = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        if (allThree) RouletteInfo::Instance()._canGetSoulScore = static_cast<float>(++n % 2);
        const auto start = Clock::now();
        Halvek::Event::EventReplay::Instance().ContinueEvent(*tree, 0);
        const auto handedOver = Clock::now();
        profile.Flush();
        const auto landed = Clock::now();
        mainThread += std::chrono::duration<double, std::milli>(handedOver - start).count();
        onDisk += std::chrono::duration<double, std::milli>(landed - start).count();
        if (player.curEventNodeOptions.size() > steps + 90) {
            state.PauseTiming();
            player.curEventNodeOptions.resize(steps); // the life's log stays about the same length
            state.ResumeTiming();
        }
    }
    Halvek::Mgr::ProfileMgr::Hooks().IsInGuide = nullptr;
    state.counters["main_thread_ms"] = benchmark::Counter(mainThread, benchmark::Counter::kAvgIterations);
    state.counters["on_disk_ms"] = benchmark::Counter(onDisk, benchmark::Counter::kAvgIterations);
    state.counters["saves_per_step"] = benchmark::Counter(static_cast<double>(saves), benchmark::Counter::kAvgIterations);
    state.counters["encodes_per_step"] =
        benchmark::Counter(static_cast<double>(profile.Encodes() - encodesBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(EventStepWithSaves, LateGame, Life::LateGame, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EventStepWithSaves, PlayedLife, Life::Played, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EventStepWithSaves, LateGameAllThree, Life::LateGame, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EventStepWithSaves, PlayedLifeAllThree, Life::Played, true)->Unit(benchmark::kMillisecond);

// The played life's three files as play writes them: each record changed (the life, the wheel's score,
// the meta state's play time), saved, and on the disk. main_thread_us is the states, the encodings and the
// hand-over; the iteration time runs until the worker has compressed, written and synced the three files.
void PlayedLifeSaves(benchmark::State& state)
{
    Folder folder(Life::Played);
    if (!folder.loaded) {
        state.SkipWithError("the played life's saves did not load");
        return;
    }
    auto& profile = Halvek::Mgr::ProfileMgr::Get();
    using Clock = std::chrono::steady_clock;
    double mainThread = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        ++n;
        const auto start = Clock::now();
        LogicContext::Player()->month += 1;
        RouletteInfo::Instance()._canGetSoulScore = static_cast<float>(n % 2);
        GeneralInfo::Instance().totalPlayTime += 1;
        profile.Save();
        mainThread += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        profile.Flush();
    }
    state.counters["main_thread_us"] = benchmark::Counter(mainThread, benchmark::Counter::kAvgIterations);
    state.counters["file_bytes"] = folder.FileBytes();
}
BENCHMARK(PlayedLifeSaves)->Unit(benchmark::kMicrosecond);

// The share of the mapping and the binary writer alone, without compression and the atomic writes.
void ProfileGraphs(benchmark::State& state, Life life)
{
    Folder folder(life);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = Halvek::Save::Encode(*LogicContext::PlayerPtr()).value().size();
        bytes += Halvek::Save::Encode(RouletteInfo::Instance()).value().size();
        bytes += Halvek::Save::Encode(GeneralInfo::Instance()).value().size();
    }
    state.counters["graph_bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(ProfileGraphs, LateGame, Life::LateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ProfileGraphs, PlayedLife, Life::Played)->Unit(benchmark::kMicrosecond);

// What telling a changed record from an unchanged one costs: the states of the three records, taken as
// every save takes them before deciding what to encode.
void ProfileStates(benchmark::State& state, Life life)
{
    Folder folder(life);
    std::vector<std::uint8_t> taken;
    std::size_t bytes = 0;
    for (auto _ : state) {
        Halvek::Save::RecordState::Take(*LogicContext::PlayerPtr(), taken);
        bytes = taken.size();
        Halvek::Save::RecordState::Take(RouletteInfo::Instance(), taken);
        bytes += taken.size();
        Halvek::Save::RecordState::Take(GeneralInfo::Instance(), taken);
        bytes += taken.size();
    }
    state.counters["state_bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(ProfileStates, LateGame, Life::LateGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ProfileStates, PlayedLife, Life::Played)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
