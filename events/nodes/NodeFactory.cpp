/*
 * Turns the kind names found in graph files into node objects. One table maps each name to a
 * function that builds the matching class; creation looks a name up in it, and the name list is
 * read from its keys, so the two cannot disagree.
 */
#include "events/nodes/NodeFactory.h"

#include "events/nodes/CheckNodes.h"
#include "events/nodes/FightNodes.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "events/nodes/TextNodes.h"

#include <functional>
#include <map>

namespace Halvek::Event {

namespace {
using Maker = std::function<std::unique_ptr<ETNode>()>;
// T must derive from ETNode and need no constructor arguments. Every call of the maker builds a
// new node, which the caller owns.
template <class T>
Maker Make()
{
    return [] { return std::make_unique<T>(); };
}
// The transparent std::less<> lets find take a string_view without building a std::string. The
// table is built on the first call, so it does not depend on the order in which static objects are
// initialised.
const std::map<std::string, Maker, std::less<>>& Makers()
{
    // A kind can be created by name only if it has a row here. Of two rows with the same key just
    // one would be kept, without any error.
    static const std::map<std::string, Maker, std::less<>> makers{
        {"StatementNode", Make<StatementNode>()},
        {"EndInfoNode", Make<EndInfoNode>()},
        {"DieInfoNode", Make<DieInfoNode>()},
        {"StateConditionNode", Make<StateConditionNode>()},
        {"DelayNode", Make<DelayNode>()},
        {"EntryConditionNode", Make<EntryConditionNode>()},
        {"ReasoningNode", Make<ReasoningNode>()},
        {"MultipleChoiceNode", Make<MultipleChoiceNode>()},
        {"ConditionNode", Make<ConditionNode>()},
        {"MultipleConditionNode", Make<MultipleConditionNode>()},
        {"ActionNode", Make<ActionNode>()},
        {"ProbabilitySelector", Make<ProbabilitySelector>()},
        {"Jumper", Make<Jumper>()},
        {"FinishNode", Make<FinishNode>()},
        {"EndConditionNode", Make<EndConditionNode>()},
        {"DiceNode", Make<DiceNode>()},
        {"ProcessNode", Make<ProcessNode>()},
        {"HitDragonNode", Make<HitDragonNode>()},
        {"PharmacyNode", Make<PharmacyNode>()},
        {"WorkshopNode", Make<WorkshopNode>()},
        {"FightNode", Make<FightNode>()},
        {"MulFightNode", Make<MulFightNode>()},
        {"ApprenticeNode", Make<ApprenticeNode>()},
        {"AstrologyNode", Make<AstrologyNode>()},
        {"BottleNode", Make<BottleNode>()},
        {"SpellNode", Make<SpellNode>()},
        {"CatapultNode", Make<CatapultNode>()},
        {"FootlogNode", Make<FootlogNode>()},
        {"RollStoneNode", Make<RollStoneNode>()},
        {"CookNode", Make<CookNode>()},
        {"CookMulNode", Make<CookMulNode>()},
        {"CookEndMulNode", Make<CookEndMulNode>()},
        {"TriDialogNode", Make<TriDialogNode>()},
    };
    return makers;
}
} // namespace

std::unique_ptr<ETNode> CreateNode(std::string_view kindName)
{
    // The match is exact and case-sensitive: "fightnode" gives null.
    auto it = Makers().find(kindName);
    return it == Makers().end() ? nullptr : it->second();
}

std::vector<std::string> NodeKindNames()
{
    std::vector<std::string> names;
    for (const auto& [n, m] : Makers()) {
        names.push_back(n);
    }
    return names;
}

} // namespace Halvek::Event
