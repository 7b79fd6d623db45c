// Node steps through an event graph with conditions and actions: a card, a condition on the party, an
// attribute or money action, and back to the card. Items processed are node entries.

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"

#include <benchmark/benchmark.h>

namespace {

const char* kLoop = R"({"guid": "bench-loop", "prime": "card", "nodes": [
  {"id": "card", "kind": "StatementNode", "statement": {"text": "[who]走在路上"}},
  {"id": "check", "kind": "ConditionNode", "condition": {"type": "PartnerCount", "NeedCount": 1, "CompareType": "MoreEqual"}},
  {"id": "luck", "kind": "ActionNode", "action": {"type": "EffectAttrAction", "CurAttr": "Luck", "Value": 1}},
  {"id": "money", "kind": "ActionNode", "action": {"type": "GetConsumable", "CurType": "Money", "Value": 1}}],
 "blackboard": [{"name": "who", "type": "string", "value": "行者"}],
 "connections": [{"from": "card", "to": "check"}, {"from": "check", "to": "luck"}, {"from": "check", "to": "money"},
   {"from": "luck", "to": "card"}, {"from": "money", "to": "card"}]})";

void EventNodeSteps(benchmark::State& state)
{
    auto player = std::make_shared<Halvek::Logic::PlayerLogic>();
    Halvek::Logic::LogicContext::SetPlayer(player);
    Halvek::Event::EventReplay::SetRevertEventOver(true);
    std::vector<Engine::DataError> errors;
    auto tree = Halvek::Event::EventGraphLoader::Parse(kLoop, "bench.json", errors);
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
}
BENCHMARK(EventNodeSteps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
