#pragma once

#include "events/graph/ETNode.h"
#include "events/graph/EventEnums.h"
#include "events/graph/EventTasks.h"

#include <any>
#include <memory>
#include <vector>

namespace Halvek::Event {

using ConditionList = std::vector<std::shared_ptr<ConditionTask>>;

// The base of the kinds with one condition per out-connection: the per-connection list, the entry check
// on arrival and the entries added for connections the content gave none. The node then stands until
// the journey screen continues it with its panel's result.
class ConditionedNode : public ETNode {
public:
    ConditionList conditions;
    const ConditionList* OutConditions() const override { return &conditions; }
    int StoredOutConditionCount() const override { return storedConditions_; }
    void OnConnectionsLoaded() override;
    void ReadConditions(FieldReader& r);

protected:
    Status OnExecute() override { return EntryCheck(); }
    // No out-connection: Error; an empty or passing entry: Success; none: the graph stops with failure.
    Status EntryCheck();
    // The node error of a node without out-connections.
    virtual const char* NoConnectionsText() const { return "There are no connections on the Event Node"; }
    // The first entry (below the out count) that is empty or passes NormalCheck, or -1.
    int FirstPassing() const;
    // Continues with the first entry that accepts the index boxed as the end state E, else with 0.
    template <class E>
    int ContinueWithEndState(int index)
    {
        const int branch = FirstAccepting(std::any(static_cast<E>(index)));
        ETNode::ContinueStep(branch);
        return branch;
    }
    // The entry the editor adds for connection i.
    virtual std::shared_ptr<ConditionTask> MakeEntry(int) const { return nullptr; }

private:
    // The first entry that accepts the boxed result, or 0.
    int FirstAccepting(const std::any& data) const;

    int storedConditions_ = 0;
};

// Continued by the journey screen with its panel's result index directly; `OnEventOver` judges the index
// as an end state.
class EndConditionNode : public ConditionedNode {
public:
    const char* KindName() const override { return "EndConditionNode"; }
    int maxOutConnections() const override { return 2; }
    void Read(FieldReader& r) override { ReadConditions(r); }
    int OnEventOver(int index) { return ContinueWithEndState<EndState>(index); }

protected:
    const char* NoConnectionsText() const override { return "There are no connections on the End Condition Node"; }
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

// Challenges whose panels hand back an end state E: continued with the first entry that accepts it,
// else with 0.
template <class E>
class EndStateNode : public ConditionedNode {
public:
    int maxOutConnections() const override { return 2; }
    int OverWith(int index) { return ContinueWithEndState<E>(index); }
    bool HasOwnContinue() const override { return true; }
    int ContinueStep(int index) override { return OverWith(index); }
};

// Judged when the journey screen continues it: the first entry that is empty or holds, else the
// fallback branch. The result of an earlier challenge says nothing about this one, so arrival only
// checks the connections.
class JudgedNode : public ConditionedNode {
public:
    int Continue();
    int ContinueStep(int) override { return Continue(); }
    bool HasOwnContinue() const override { return true; }

protected:
    Status OnExecute() override;
    virtual int FallbackBranch() const = 0;
};

} // namespace Halvek::Event
