/*
 * Keeps one condition per out-connection and turns the list into a branch, either by the present
 * state or by a panel's result. The list is read first and padded once the connections are known;
 * the searches then go through it in connection order.
 */
#include "events/nodes/ConditionedNode.h"

#include "events/conditions/Conditions.h"
#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"
#include "events/nodes/NodeSupport.h"

namespace Halvek::Event {

using namespace NodeSupport;
namespace Cond = EventEditor::Task::Condition;

void ConditionedNode::ReadConditions(FieldReader& r)
{
    conditions = r.ConditionList("conditions");
    // Counted before OnConnectionsLoaded pads the list, so it covers only the entries that were
    // read.
    storedConditions_ = static_cast<int>(conditions.size());
}

void ConditionedNode::OnConnectionsLoaded()
{
    for (int i = static_cast<int>(conditions.size()); i < OutCount(); ++i) {
        conditions.push_back(MakeEntry(i));
    }
}

Status ConditionedNode::EntryCheck()
{
    if (OutCount() == 0) {
        return Fail(NoConnectionsText());
    }
    if (FirstPassing() >= 0) {
        return Status::Success;
    }
    EveTree()->Stop(false);
    return Status::Failure;
}

int ConditionedNode::FirstPassing() const
{
    for (int i = 0; i < OutCount() && i < static_cast<int>(conditions.size()); ++i) {
        const auto& c = conditions[static_cast<std::size_t>(i)];
        if (!c || c->NormalCheck()) {
            return i;
        }
    }
    // Connections without an entry count as empty entries.
    return static_cast<int>(conditions.size()) < OutCount() ? static_cast<int>(conditions.size()) : -1;
}

int ConditionedNode::FirstAccepting(const std::any& data) const
{
    for (int i = 0; i < OutCount() && i < static_cast<int>(conditions.size()); ++i) {
        const auto& c = conditions[static_cast<std::size_t>(i)];
        // Unlike in FirstPassing, an empty entry never matches here; it is passed over.
        if (c && c->CheckWithData(data)) {
            return i;
        }
    }
    return 0;
}

std::shared_ptr<ConditionTask> EndConditionNode::MakeEntry(int i) const
{
    return EndStateEntry<Cond::EndCondition>(i, &Cond::EndCondition::state, 1);
}

Status JudgedNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(NoConnectionsText());
    }
    return Status::Success;
}

int JudgedNode::Continue()
{
    int branch = FirstPassing();
    if (branch < 0) {
        branch = FallbackBranch();
    }
    // Qualified because this class's own ContinueStep calls Continue, so a plain call would
    // recurse without end.
    ETNode::ContinueStep(branch);
    return branch;
}

} // namespace Halvek::Event
