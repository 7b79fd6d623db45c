#pragma once

#include "data/logic/EventNodeRecordPara.h"
#include "events/graph/Blackboard.h"
#include "events/graph/ETNode.h"
#include "events/graph/EventTasks.h"
#include "events/nodes/ConditionedNode.h"
#include "events/nodes/NodeParas.h"

#include <memory>
#include <vector>

namespace Halvek::Event {

// The kinds that take a branch by a check, a roll or a draw. Each records the branch in the replay log;
// a replay feeds it back instead of deciding again.

// A roll of the dice against the player's willpower target, on the dice panel.
class DiceNode : public EndConditionNode {
public:
    const char* KindName() const override { return "DiceNode"; }
    bool RecordsAsDice() const override { return true; }
    bool ReenterAfterReplay() const override { return true; }
    static bool JudgeResult(int aim, int real);

protected:
    Status OnExecute() override;
};

// One condition, two branches. An attribute other than fatigue is rolled for on the dice panel; any
// other condition decides at once.
class ConditionNode : public ETNode {
public:
    std::shared_ptr<ConditionTask> _condition;
    std::shared_ptr<ConditionTask> condition() const { return _condition; }
    std::shared_ptr<ConditionTask> task() const { return _condition; }
    DicePara dicePara;
    std::shared_ptr<Event::EventNodeRecordPara> recordPara;

    void SetEventRecordHelp(int index, int needValue, int resultValue);
    const char* KindName() const override { return "ConditionNode"; }
    int maxOutConnections() const override { return 2; }
    bool RecordsAsDice() const override { return true; }
    bool ReenterAfterReplay() const override { return true; }
    bool SelfDriven() const override;
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;

private:
    bool RollsDice() const;
    void Decide(int branch, bool record);
};

// The first out-connection whose entry is empty or holds.
class MultipleConditionNode : public ConditionedNode {
public:
    const char* KindName() const override { return "MultipleConditionNode"; }
    int maxOutConnections() const override { return -1; }
    bool SelfDriven() const override { return true; }
    void Read(FieldReader& r) override { ReadConditions(r); }

protected:
    Status OnExecute() override;
};

// A weighted draw among the options whose conditions hold.
class ProbabilitySelector : public ETNode {
public:
    struct Option {
        BBParameter<float> weight{1.f, {}};
        std::shared_ptr<ConditionTask> condition;
    };
    std::vector<Option> childOptions;
    std::vector<int> successIndeces;
    const char* KindName() const override { return "ProbabilitySelector"; }
    int maxOutConnections() const override { return -1; }
    bool SelfDriven() const override { return true; }
    void Read(FieldReader& r) override;
    void OnConnectionsLoaded() override;

protected:
    Status OnExecute() override;
};

} // namespace Halvek::Event
