/*
 * Loads the mini-game nodes' fields and builds the entries that match a panel's end state to a
 * branch. The clamped kinds have no such matching: the number handed to them is itself the branch,
 * once checked against the connections.
 */
#include "events/nodes/MiniGameNodes.h"

#include "events/conditions/Conditions.h"
#include "events/graph/FieldReader.h"
#include "events/nodes/NodeSupport.h"

namespace Halvek::Event {

using namespace NodeSupport;
namespace Cond = EventEditor::Task::Condition;

void WorkshopNode::Read(FieldReader& r)
{
    EndConditionNode::Read(r);
    r.Int("NeedItemId", NeedItemId);
}

void AstrologyNode::Read(FieldReader& r)
{
    r.Int("Id", Id);
    ReadConditions(r);
}

std::shared_ptr<ConditionTask> AstrologyNode::MakeEntry(int i) const
{
    return EndStateEntry<Cond::AstEndCondition>(i, &Cond::AstEndCondition::state, 1);
}

std::shared_ptr<ConditionTask> BottleNode::MakeEntry(int i) const
{
    return EndStateEntry<Cond::BottleEndCondition>(i, &Cond::BottleEndCondition::state, 1);
}

void SpellNode::Read(FieldReader& r)
{
    r.String("Icon", Icon);
    r.String("SucDesc", SucDesc);
    r.String("FailDesc", FailDesc);
    r.String("TitleDesc", TitleDesc);
    ReadConditions(r);
}

std::shared_ptr<ConditionTask> SpellNode::MakeEntry(int i) const
{
    return EndStateEntry<Cond::SpellEndCondition>(i, &Cond::SpellEndCondition::state, 1);
}

void ClampedNode::Read(FieldReader& r)
{
    ReadTextFields(r, statement, HasActor, Actor);
    ReadConditions(r);
}

int ClampedNode::Continue(int value)
{
    // With two connections 1 stays 1, while 2 and -1 both become 0.
    const int branch = value >= 0 && value < OutCount() ? value : 0;
    ETNode::ContinueStep(branch);
    // Returns the branch really taken, which can differ from the value passed in.
    return branch;
}

} // namespace Halvek::Event
