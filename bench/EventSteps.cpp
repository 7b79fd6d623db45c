// Node steps through an event graph with conditions and actions: a card, a condition on the party, an
// attribute or money action, and back to the card. Items processed are node entries.

#include "bench/StepGraph.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"

#include <benchmark/benchmark.h>

namespace {

void EventNodeSteps(benchmark::State& state)
{
    auto player = std::make_shared<Halvek::Logic::PlayerLogic>();
    Halvek::Logic::LogicContext::SetPlayer(player);
    Halvek::Event::EventReplay::SetRevertEventOver(true);
    // The nodes alone: the saves a step makes are ProfileSave's EventStepWithSaves.
    auto& hooks = Halvek::Mgr::ProfileMgr::Hooks();
    hooks.IsInCreatePlayer = [] { return true; };
    std::vector<Engine::DataError> errors;
    auto tree = Halvek::Event::EventGraphLoader::Parse(Halvek::Bench::kStepGraph, "bench.json", errors);
    tree->StartGraph(nullptr, {});
    constexpr int kSteps = 100000;
    for (auto _ : state) {
        // Each continue enters three nodes: the condition, one action, the card again.
        for (int i = 0; i < kSteps / 3; ++i) {
            tree->Continue(0);
        }
        state.PauseTiming();
        player->curEventNodeOptions.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kSteps / 3) * 3);
    Halvek::Logic::LogicContext::SetPlayer(nullptr);
    hooks.IsInCreatePlayer = nullptr;
}
BENCHMARK(EventNodeSteps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
