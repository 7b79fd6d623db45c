/*
 * Picks a branch by a dice roll, a condition, an ordered list of conditions or a weighted draw,
 * and moves the event graph along it. During a replay the log is asked for the branch before
 * anything is decided. Otherwise the node decides, records and continues, at once or, for a roll,
 * in a callback of the dice panel. Recording comes before continuing, because the nodes entered
 * next may add entries of their own.
 */
#include "events/nodes/CheckNodes.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/RandomSource.h"
#include "events/conditions/Conditions.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"
#include "events/nodes/NodeScreens.h"
#include "events/nodes/NodeSupport.h"

namespace Halvek::Event {

using namespace NodeSupport;
namespace Cond = EventEditor::Task::Condition;
using Logic::LogicContext;

// --- DiceNode ------------------------------------------------------------------------------------------

bool DiceNode::JudgeResult(int aim, int real)
{
    // Meeting the target is enough: with aim 12 a roll of 12 leads to branch 0 and a roll of 11 to
    // branch 1.
    return real >= aim;
}

Status DiceNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(kNoConditionConnections);
    }
    if (IsReplaying()) {
        // New logs hold the roll as a marked entry; old ones feed it through the journey's step.
        TakeReplayedBranch(*this);
        return Status::Success;
    }
    Logic::PlayerLogic* player = LogicContext::Player();
    // Without a player the target is 0, so a roll of 0 or more passes.
    const int aim = player != nullptr ? player->GetDiceAimValue(Logic::AttrType::Willpower) : 0;
    EventTree* tree = EveTree();
    DicePara para;
    para.ExtraAttrType = Logic::AttrType::Willpower;
    para.SetNeed(aim);
    para.FinishValueAc = [this, tree, aim, life = tree->LifeToken()](int d) {
        // The token is tested first because tree is a raw pointer that dangles once the tree is
        // gone. The second test drops a result that arrives after the graph has moved on.
        if (life.expired() || tree->currentNode != this) {
            return;
        }
        const int branch = JudgeResult(aim, d) ? 0 : 1;
        FinishStep(tree, branch, [&] { EventReplay::Instance().RecordSelfStep(branch, EventReplay::kAutoMark, {aim, d}); });
    };
    Logic::UIChannel::Current().OpenForm(Screens::kDice, para);
    return status;
}

// --- ConditionNode -------------------------------------------------------------------------------------

void ConditionNode::Read(FieldReader& r)
{
    _condition = r.Condition("condition");
}

// With no condition the cast yields null, so the node counts as not rolling and SelfDriven is
// true.
bool ConditionNode::RollsDice() const
{
    const auto* attr = dynamic_cast<const Cond::AttrCondition*>(_condition.get());
    return attr != nullptr && attr->CurAttr != Logic::AttrType::Fatigue;
}

bool ConditionNode::SelfDriven() const
{
    return !RollsDice();
}

void ConditionNode::Decide(int branch, bool record)
{
    if (record) {
        EventReplay::Instance().RecordSelfStep(branch, EventReplay::kAutoMark);
    }
    EveTree()->Continue(branch);
}

Status ConditionNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(kNoConditionConnections);
    }
    if (!_condition) {
        return Fail("There is no Conidition on the Event Condition Node");
    }
    EventTree* tree = EveTree();
    if (IsReplaying()) {
        if (TakeReplayedBranch(*this) || RollsDice()) {
            // A roll of an old log comes back through the journey's step.
            return Status::Success;
        }
        // An old log holds no entry for a branch decided without a roll: decide it on the state.
        const bool passed = _condition->CheckOnce(finalActor(), &tree->blackboard);
        Decide(passed ? 0 : 1, false);
        return Status::Success;
    }
    // For an attribute condition this check sets only status; the branch comes from the roll or
    // from JudgeFatigue. For other conditions it gives both: true is Success and branch 0, false
    // is Failure and branch 1.
    const bool passed = _condition->CheckOnce(finalActor(), &tree->blackboard);
    status = passed ? Status::Success : Status::Failure;
    // Kept apart from the member, since continuing may lead the graph back to this node and change
    // status before the return.
    const Status result = status;
    if (auto* attr = dynamic_cast<Cond::AttrCondition*>(_condition.get())) {
        attr->SetNeedValue();
        if (attr->CurAttr != Logic::AttrType::Fatigue) {
            recordPara = std::make_shared<Event::EventNodeRecordPara>();
            recordPara->paraGuid = EventReplay::NewParaGuid();
            recordPara->CurExtraInfo = EventReplay::kAutoMark;
            // Starts from a blank object, so no callback or target of an earlier visit stays in
            // it.
            dicePara = DicePara();
            const int need = attr->NeedValue;
            // Records without continuing, so it needs the tree alive but not this node current.
            // Both callbacks fill the same recordPara, so a later result overwrites the earlier
            // one under the same paraGuid.
            dicePara.SetBackGroundAc([this, attr, need, life = tree->LifeToken()](int d) {
                if (life.expired()) {
                    return;
                }
                attr->SetFinalValue(d);
                SetEventRecordHelp(attr->JudgePlayerAttr() ? 0 : 1, need, d);
            });
            dicePara.SetFinishValueAc([this, tree, attr, need, life = tree->LifeToken()](int d) {
                if (life.expired() || tree->currentNode != this) {
                    return;
                }
                attr->SetFinalValue(d);
                const int branch = attr->JudgePlayerAttr() ? 0 : 1;
                FinishStep(tree, branch, [&] { SetEventRecordHelp(branch, need, d); });
            });
            dicePara.SetNeed(need).SetAttrType(attr->CurAttr);
            Logic::UIChannel::Current().OpenForm(Screens::kDice, dicePara);
            return result;
        }
        const Logic::PlayerLogic* player = LogicContext::Player();
        attr->SetFinalValue(player != nullptr ? player->GetAttr(Logic::AttrType::Fatigue) : 0);
        Decide(attr->JudgeFatigue() ? 0 : 1, true);
        return result;
    }
    Decide(passed ? 0 : 1, true);
    return result;
}

void ConditionNode::SetEventRecordHelp(int index, int needValue, int resultValue)
{
    // There is nothing to fill until a live roll has been prepared, and a replay must not log its
    // rolls again.
    if (!recordPara || IsReplaying()) {
        return;
    }
    recordPara->OptionIndex = index;
    recordPara->DiceResult = {needValue, resultValue};
    if (auto* attr = dynamic_cast<Cond::AttrCondition*>(_condition.get())) {
        recordPara->InfoConditionPareRecord = attr->GetConditionPara();
    }
    // Recorded even as the first step of an event: the replay needs every roll.
    EventReplay::Instance().Record(recordPara);
}

// --- MultipleConditionNode -----------------------------------------------------------------------------

Status MultipleConditionNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(kNoConditionConnections);
    }
    if (IsReplaying() && TakeReplayedBranch(*this)) {
        return Status::Success;
    }
    const int branch = FirstPassing();
    // Entries are tried in connection order, so false, true, true gives branch 1; a negative
    // result means that none passes.
    if (branch < 0) {
        EveTree()->Stop(false);
        return Status::Failure;
    }
    EventReplay::Instance().RecordSelfStep(branch, EventReplay::kAutoMark);
    EveTree()->Continue(branch);
    return Status::Success;
}

// --- ProbabilitySelector -------------------------------------------------------------------------------

void ProbabilitySelector::Read(FieldReader& r)
{
    ReadEach(r, "childOptions", [this](FieldReader& sub) {
        Option option;
        sub.FloatParam("weight", option.weight);
        option.condition = sub.Condition("condition");
        childOptions.push_back(std::move(option));
    });
}

void ProbabilitySelector::OnConnectionsLoaded()
{
    // An added option has weight 1 and no condition, so its connection takes part in each draw.
    while (static_cast<int>(childOptions.size()) < OutCount()) {
        childOptions.push_back(Option{});
    }
}

Status ProbabilitySelector::OnExecute()
{
    if (IsReplaying() && TakeReplayedBranch(*this)) {
        return Status::Success;
    }
    EventTree* tree = EveTree();
    successIndeces.clear();
    float total = 0;
    // Options beyond the out count have no connection and are left out. The indices kept are
    // connection indices, so they can go to Continue unchanged.
    for (int i = 0; i < OutCount() && i < static_cast<int>(childOptions.size()); ++i) {
        Option& o = childOptions[static_cast<std::size_t>(i)];
        if (!o.condition || o.condition->CheckOnce(finalActor(), &tree->blackboard)) {
            successIndeces.push_back(i);
            total += o.weight.Value(&tree->blackboard);
        }
    }
    // With weights 1, 2 and 3 and the second option ruled out the total is 4. A roll of 2.5
    // exceeds 1, drops to 1.5 and lands within 3, which gives branch 2.
    float roll = Mgr::GameRandom::Engine().Range(0.f, total);
    for (int i : successIndeces) {
        const float weight = childOptions[static_cast<std::size_t>(i)].weight.Value(&tree->blackboard);
        if (roll <= weight) {
            EventReplay::Instance().RecordSelfStep(i, EventReplay::kAutoMark);
            tree->Continue(i);
            return Status::Success;
        }
        roll -= weight;
    }
    return Status::Failure;
}

} // namespace Halvek::Event
