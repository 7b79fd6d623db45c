#pragma once

#include "events/graph/EventTasks.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Event {

class EventTree;
class ETNode;
class FieldReader;

// A directed connection; its position among the source's out-connections is its branch index.
class ETConnection {
public:
    ETConnection(ETNode* source, ETNode* target) : sourceNode(source), targetNode(target) {}
    ETNode* sourceNode;
    ETNode* targetNode;
    Status status = Status::Resting;
};

// Base of every node kind of an event graph.
class ETNode {
public:
    virtual ~ETNode() = default;

    // The content id of the node inside its graph file.
    std::string id;
    std::string _actorName = "INSTIGATOR";
    std::string _actorParameterID;
    bool checkPerStep = false;
    int _preIndex = -1;
    Status status = Status::Resting;

    int PreIndex() const { return _preIndex; }
    bool CheckPerStep() const { return checkPerStep; }
    EventTree* EveTree() const { return graph_; }
    EventTree* GetEventTree() const { return graph_; }
    std::string actorName() const;
    void SetActorName(const std::string& value);
    IEventActor* finalActor() const;

    const std::vector<ETConnection*>& outConnections() const { return out_; }
    const std::vector<ETConnection*>& inConnections() const { return in_; }
    int OutCount() const { return static_cast<int>(out_.size()); }

    // Connection rules. -1 means unlimited.
    virtual int maxInConnections() const { return -1; }
    virtual int maxOutConnections() const { return 1; }
    virtual bool allowAsPrime() const { return true; }
    virtual bool canSelfConnect() const { return false; }
    virtual bool requireActorSelection() const { return true; }

    // The package's reset (status Resting and the kind's hook) and execute step.
    void Reset();
    Status Execute() { return OnExecute(); }
    virtual bool IsUpdatable() const { return false; }
    virtual void OnUpdate() {}

    // Content name of the kind and its stored fields.
    virtual const char* KindName() const = 0;
    virtual void Read(FieldReader&) {}

    // The journey screen's continue step for this kind: through the kind's own continue operation where
    // it has one. Returns the branch taken, or -1 when the node stays.
    virtual int ContinueStep(int index);
    virtual bool HasOwnContinue() const { return false; }
    // Dice and condition nodes: the continue step stores the index as a success flag.
    virtual bool RecordsAsDice() const { return false; }
    // Nodes that stand without deciding while a replay runs; they are entered again once it ends.
    virtual bool ReenterAfterReplay() const { return false; }
    // The check-per-step test (only the state-condition text node has one).
    virtual bool PassesPerStepCheck() { return false; }
    // Decides and moves on without waiting for the player or a panel (cycle check).
    virtual bool SelfDriven() const { return false; }
    virtual ETNode* JumpTarget() const { return nullptr; }
    virtual void SetJumpTarget(ETNode*) {}
    // One condition per out-connection, for the kinds that keep such a list.
    virtual const std::vector<std::shared_ptr<ConditionTask>>* OutConditions() const { return nullptr; }
    // How many of those the content gave (before padding), -1 for kinds without such a list.
    virtual int StoredOutConditionCount() const { return -1; }
    // Pads or trims the per-connection list once the connections are known.
    virtual void OnConnectionsLoaded() {}

protected:
    virtual Status OnExecute() { return Status::Success; }
    virtual void OnReset() {}

private:
    friend class EventTree;
    EventTree* graph_ = nullptr;
    std::vector<ETConnection*> out_;
    std::vector<ETConnection*> in_;
};

} // namespace Halvek::Event
