#pragma once

#include "events/graph/ETNode.h"
#include "events/graph/EventEnums.h"
#include "events/graph/EventTasks.h"

#include <memory>
#include <string>

namespace Halvek::Event {

// The kinds that move the graph on by themselves: an action, a jump, the end.

// Runs its action each frame while it answers Running; Success continues with 0 (unless the action
// continues the graph itself), Failure stops the graph with failure.
class ActionNode : public ETNode {
public:
    std::shared_ptr<EventActionTask> _action;
    std::shared_ptr<EventActionTask> action() const { return _action; }
    std::shared_ptr<EventActionTask> task() const { return _action; }
    const char* KindName() const override { return "ActionNode"; }
    bool SelfDriven() const override { return !_action || !_action->ContinuesItself(); }
    bool IsUpdatable() const override { return status == Status::Running; }
    void OnUpdate() override { RunAction(); }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;

private:
    void RunAction();
};

// Enters another node of the graph.
class Jumper : public ETNode {
public:
    ETNode* _targetNode = nullptr;
    ETNode* target() const { return _targetNode; }
    std::string targetId; // as stored, resolved by the loader
    const char* KindName() const override { return "Jumper"; }
    int maxOutConnections() const override { return 0; }
    bool requireActorSelection() const override { return false; }
    bool SelfDriven() const override { return true; }
    ETNode* JumpTarget() const override { return _targetNode; }
    void SetJumpTarget(ETNode* node) override { _targetNode = node; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

// Stops the graph, with success when its finish state is Success.
class FinishNode : public ETNode {
public:
    StatusKind finishState = StatusKind::Success;
    const char* KindName() const override { return "FinishNode"; }
    int maxOutConnections() const override { return 0; }
    bool requireActorSelection() const override { return false; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

} // namespace Halvek::Event
