/*
 * Settles the contests of an event graph. The process node draws its own outcome and leaves the
 * step to the panel's finish callback; the other nodes here only load their fields and build the
 * condition entries their branch is judged by. In a replay the process node asks the log before it
 * draws, so a recorded outcome is repeated, not drawn afresh.
 */
#include "events/nodes/FightNodes.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/RandomSource.h"
#include "events/conditions/Conditions.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"
#include "events/nodes/NodeParas.h"
#include "events/nodes/NodeScreens.h"
#include "events/nodes/NodeSupport.h"

namespace Halvek::Event {

using namespace NodeSupport;
namespace Cond = EventEditor::Task::Condition;

// --- ProcessNode ---------------------------------------------------------------------------------------

void ProcessNode::Read(FieldReader& r)
{
    EndConditionNode::Read(r);
    r.Enum("CurType", CurType);
}

Status ProcessNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(kNoConditionConnections);
    }
    if (IsReplaying()) {
        // The helper has already set the status and continued the tree, so the node has nothing
        // left to do.
        if (TakeReplayedBranch(*this)) {
            return Status::Success;
        }
        if (EventReplay::Instance().FedEveryEntry()) {
            // The game was left while the panel showed: the node stands, and the end of the replay enters
            // it again, which draws and shows the panel; its end records the branch.
            return Status::Running;
        }
    }
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    const float r = Mgr::GameRandom::Engine().Range(0.f, 1.f);
    const int n = player != nullptr ? player->GetFinishedEveCount() : 0;
    const int p = player != nullptr ? static_cast<int>(player->partners.size()) : 0;
    // Each finished event takes 0.03 off the even chance and each partner adds 0.1: 10 events and
    // 2 partners give 0.4. The sum is not clamped, so 17 events without partners give -0.01, which
    // no draw can win.
    const bool win = r < static_cast<float>(n) * -0.03f + 0.5f + static_cast<float>(p) * 0.1f;
    EventTree* tree = EveTree();
    const int branch = win ? 0 : 1;
    if (IsReplaying()) {
        // An old log goes on past the node without an entry for the draw: decide at once, without the panel.
        tree->Continue(branch);
        return Status::Success;
    }
    ProcessPara para;
    // The para clamps each side to three, so a party of four partners still shows three pieces.
    para.SetProcessType(CurType).SetInfo(win ? "胜利" : "败北").SetFightPara(p + 1, 3, win);
    para.SetFinish([this, tree, branch, life = tree->LifeToken()] {
        // The token is tested first because the tree pointer may dangle by the time the panel
        // ends.
        if (life.expired() || tree->currentNode != this) {
            return;
        }
        FinishStep(tree, branch, [&] { EventReplay::Instance().RecordSelfStep(branch, EventReplay::kAutoMark); });
    });
    Logic::UIChannel::Current().OpenForm(Screens::kProcess, para);
    return status;
}

// --- Fights and the apprentice's trial -----------------------------------------------------------------

void FightNode::Read(FieldReader& r)
{
    r.Int("EnemyId", EnemyId);
    r.Bool("IsProcessShow", IsProcessShow);
    ReadConditions(r);
}

std::shared_ptr<ConditionTask> FightNode::MakeEntry(int i) const
{
    return EndStateEntry<Cond::FightEndCondition>(i, &Cond::FightEndCondition::CurState, 2);
}

void MulFightNode::Read(FieldReader& r)
{
    FightNode::Read(r);
    r.IntList("MainEnemies", MainEnemies);
    r.IntList("ExtraEnemies", ExtraEnemies);
}

void ApprenticeNode::Read(FieldReader& r)
{
    r.Int("PartnerId", PartnerId);
    ReadConditions(r);
}

int ApprenticeNode::FallbackBranch() const
{
    // The enum's number doubles as the branch index, so renumbering it would change the fallback.
    return static_cast<int>(Mgr::ActionResult::Failed);
}

std::shared_ptr<ConditionTask> ApprenticeNode::MakeEntry(int i) const
{
    return EndStateEntry<Cond::ApprenticeCondition>(i, &Cond::ApprenticeCondition::Result, 1);
}

} // namespace Halvek::Event
