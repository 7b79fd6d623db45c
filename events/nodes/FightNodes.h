#pragma once

#include "events/graph/EventEnums.h"
#include "events/nodes/ConditionedNode.h"

#include <memory>
#include <vector>

namespace Halvek::Event {

// The contests: a process played out on its panel, the fights and the apprentice's trial.

// Draws the outcome from the life's finished events and the party, and plays it out on the process panel;
// the panel's end continues with 0 on a win, 1 on a loss.
class ProcessNode : public EndConditionNode {
public:
    ProcessType CurType = ProcessType::Fight;
    const char* KindName() const override { return "ProcessNode"; }
    bool ReenterAfterReplay() const override { return true; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

// The branch is the first end condition that holds for the fight's result; with none, Lose (1).
class FightNode : public JudgedNode {
public:
    int EnemyId = 0;
    bool IsProcessShow = false;
    const char* KindName() const override { return "FightNode"; }
    int maxOutConnections() const override { return 3; }
    void Read(FieldReader& r) override;

protected:
    const char* NoConnectionsText() const override { return "There are no connections on the Fight Node"; }
    int FallbackBranch() const override { return static_cast<int>(FightEndState::Lose); }
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

class MulFightNode : public FightNode {
public:
    std::vector<int> MainEnemies;
    std::vector<int> ExtraEnemies;
    const char* KindName() const override { return "MulFightNode"; }
    void Read(FieldReader& r) override;
};

// The branch is the first condition that holds for the trial's result; with none, failure (1).
class ApprenticeNode : public JudgedNode {
public:
    int PartnerId = 0;
    const char* KindName() const override { return "ApprenticeNode"; }
    int maxOutConnections() const override { return 2; }
    void Read(FieldReader& r) override;

protected:
    const char* NoConnectionsText() const override { return "There are no connections on the Apprentice Node"; }
    int FallbackBranch() const override;
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

} // namespace Halvek::Event
