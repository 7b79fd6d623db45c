/*
 * Moves the graph on without waiting for a panel's result: by an action's status, by a jump or by
 * stopping. An action that answers Running is executed again on each update until it succeeds or
 * fails.
 */
#include "events/nodes/FlowNodes.h"

#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"
#include "events/nodes/NodeSupport.h"

namespace Halvek::Event {

using namespace NodeSupport;

void ActionNode::Read(FieldReader& r)
{
    _action = r.Action("action");
}

Status ActionNode::OnExecute()
{
    if (!_action) {
        return Fail("Action is null on Event Action Node");
    }
    // Set before the run, because RunAction leaves the status alone while the action is still
    // running, and updates depend on it.
    status = Status::Running;
    RunAction();
    return status;
}

void ActionNode::RunAction()
{
    EventTree* tree = EveTree();
    const Status result = _action->Execute(finalActor(), &tree->blackboard);
    if (result == Status::Running) {
        return;
    }
    if (result == Status::Success) {
        status = Status::Success;
        if (!_action->ContinuesItself()) {
            tree->Continue(0);
        }
        return;
    }
    status = Status::Failure;
    tree->Stop(false);
}

void Jumper::Read(FieldReader& r)
{
    r.String("target", targetId);
}

Status Jumper::OnExecute()
{
    if (_targetNode == nullptr) {
        return Fail("Target Node of Jumper node is null");
    }
    EveTree()->EnterNode(_targetNode);
    return Status::Success;
}

void FinishNode::Read(FieldReader& r)
{
    r.Enum("finishState", finishState);
}

Status FinishNode::OnExecute()
{
    // Cast by number, so the values of the two enums must stay in step.
    status = static_cast<Status>(finishState);
    EveTree()->Stop(finishState == StatusKind::Success);
    return status;
}

} // namespace Halvek::Event
