/*
 * Implements the node kinds of an event graph: how each reads its fields, what it does when
 * entered and which out-connection it takes. CreateNode makes a blank node by kind name, Read
 * fills it, and OnConnectionsLoaded pads the per-connection lists, so it must run after the read
 * and after the nodes are joined. When executed, a node moves the tree itself, asks for a
 * subtitle, choice or panel and goes on in a callback, or checks its connections and waits to be
 * continued from outside. Branches that nodes decide by themselves go through EventReplay, which
 * hands them back during a replay.
 */
#include "events/nodes/EventNodes.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Log.h"
#include "events/conditions/Conditions.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"

#include <algorithm>
#include <functional>
#include <map>

namespace Halvek::Event {

namespace Cond = EventEditor::Task::Condition;
using Logic::LogicContext;

namespace {
constexpr const char* kNoConnections = "There are no connections on the Event Condition Node";

// Logs the text and gives the Error status, so that a node can report and leave in one return
// statement.
Status Fail(const char* text)
{
    Engine::Log::Error(text);
    return Status::Error;
}

void RefreshCurEvent(EventTree* tree)
{
    LogicContext::Send("MainPanelRefreshCurEvent", tree);
}

// The end of a roll or of a panel: records what the node decided before continuing, so that what the
// next nodes record comes after it, and saves once, with what those nodes changed.
void FinishStep(EventTree* tree, int branch, const std::function<void()>& record)
{
    EventReplay::Instance().RunStep([&] {
        record();
        tree->Continue(branch);
        RefreshCurEvent(tree);
    });
}

// Shows the text of a node and waits; the journey screen continues the graph with the tapped index.
Status RequestText(ETNode& node, const Statement& statement)
{
    EventTree* tree = node.EveTree();
    SubtitlesRequestInfo info;
    info.actor = node.finalActor();
    // Without a tree the text is still expanded, but only names of the "Global/var" form can find
    // a value; others are left as bare names.
    info.statement = statement.BlackboardReplace(tree != nullptr ? &tree->blackboard : nullptr);
    std::weak_ptr<const void> life = tree != nullptr ? tree->LifeToken() : std::weak_ptr<const void>();
    info.Continue = [&node, tree, life] {
        // The subtitle may be closed long after it was requested. The token is tested before tree
        // is read, as the raw pointer is no longer valid once the tree is gone, and the
        // currentNode test makes a second or late call do nothing.
        if (!life.expired() && tree->currentNode == &node) {
            node.status = Status::Success;
            tree->Continue(0);
        }
    };
    EventTree::RequestSubtitles(info);
    return Status::Running;
}

bool IsReplaying()
{
    return !EventReplay::RevertEventOver();
}

// During a replay, a node that decided by itself finds its branch as the next marked entry.
bool TakeReplayedBranch(ETNode& node)
{
    // Takes the entry out through TakeMarked and continues with its OptionIndex. On true the tree
    // has already moved on, so the caller has to return without deciding again; on false nothing
    // has changed and the caller chooses what to do.
    auto entry = EventReplay::Instance().TakeMarked(EventReplay::kAutoMark);
    if (!entry) {
        return false;
    }
    node.status = Status::Success;
    node.EveTree()->Continue(entry->OptionIndex);
    return true;
}

void ReadTextFields(FieldReader& r, Statement& statement, bool& hasActor, BBParameter<int>& actor)
{
    r.ReadStatement("statement", statement);
    r.Bool("HasActor", hasActor);
    r.IntParam("Actor", actor);
}
} // namespace

// --- Text kinds ----------------------------------------------------------------------------------------

void StatementNode::Read(FieldReader& r)
{
    ReadTextFields(r, statement, HasActor, Actor);
}

Status StatementNode::OnExecute()
{
    return RequestText(*this, statement);
}

Status DieInfoNode::OnExecute()
{
    // Stores the text as written, with its "[name]" spans; only the request below replaces them.
    Mgr::EventMgr::Instance().DieInfo = statement.text();
    return RequestText(*this, statement);
}

void StateConditionNode::Read(FieldReader& r)
{
    StatementNode::Read(r);
    // JSON keys are case-sensitive: this kind reads "Condition", while DelayNode and
    // EntryConditionNode read "condition".
    Condition = r.Condition("Condition");
}

void DelayNode::Read(FieldReader& r)
{
    r.ReadStatement("statement", statement);
    _condition = r.Condition("condition");
}

Status DelayNode::OnExecute()
{
    return RequestText(*this, statement);
}

void EntryConditionNode::Read(FieldReader& r)
{
    StatementNode::Read(r);
    condition = r.ConditionList("condition");
}

void ReasoningNode::Read(FieldReader& r)
{
    r.ReadStatement("statement", statement);
}

Status ReasoningNode::OnExecute()
{
    return RequestText(*this, statement);
}

MultipleChoiceNode::Choice::Choice(Statement s) : statement(std::move(s))
{
    _guid = EventReplay::NewParaGuid();
}

const std::string& MultipleChoiceNode::Choice::Guid()
{
    // A default-made choice has no guid until one is read or asked for here. Once made it is kept,
    // so repeated calls give the same one.
    if (_guid.empty()) {
        _guid = EventReplay::NewParaGuid();
    }
    return _guid;
}

void MultipleChoiceNode::Read(FieldReader& r)
{
    ReadTextFields(r, statement, HasActor, Actor);
    r.Float("availableTime", availableTime);
    r.Bool("saySelection", saySelection);
    auto it = r.Object().find("availableChoices");
    if (it == r.Object().end() || !it->is_array()) {
        return;
    }
    // Each choice gets its own reader with a longer pointer, so a fault in the first choice of
    // "/nodes/4" is reported under "/nodes/4/availableChoices/0".
    const std::string base = Engine::JsonReader::Child(r.Pointer(), "availableChoices");
    for (std::size_t i = 0; i < it->size(); ++i) {
        FieldReader sub(r.Json(), (*it)[i], Engine::JsonReader::Child(base, i), r.Tree());
        Choice choice;
        sub.ReadStatement("statement", choice.statement);
        choice.condition = sub.Condition("condition");
        sub.String("guid", choice._guid);
        // The choice is kept even after this fault, because its position in the list is also its
        // connection index; dropping it would shift the branches of the choices after it.
        if (choice._guid.empty()) {
            sub.Error("guid", "a choice needs a stable guid");
        }
        availableChoices.push_back(std::move(choice));
    }
}

Status MultipleChoiceNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail("There are no connections to the Multiple Choice Node!");
    }
    EventTree* tree = EveTree();
    // Each option carries its index in availableChoices, not its position among those offered. If
    // the second of three choices is ruled out, the pairs hold 0 and 2, and the last one still
    // leads to connection 2.
    std::vector<std::pair<Statement, int>> options;
    for (std::size_t i = 0; i < availableChoices.size(); ++i) {
        Choice& c = availableChoices[i];
        if (!c.condition || c.condition->CheckOnce(finalActor(), &tree->blackboard)) {
            options.emplace_back(c.statement.BlackboardReplace(&tree->blackboard), static_cast<int>(i));
        }
    }
    // With no choice to offer nobody could continue the graph, so it stops as failed instead of
    // waiting.
    if (options.empty()) {
        tree->Stop(false);
        return Status::Failure;
    }
    MultipleChoiceRequestInfo info(finalActor(), std::move(options), availableTime,
                                   [this](int index) { OnOptionSelected(index); });
    const auto& in = inConnections();
    // Looks only at the first in-connection, and the cast also accepts classes derived from
    // StatementNode.
    info.showLastStatement = !in.empty() && dynamic_cast<StatementNode*>(in.front()->sourceNode) != nullptr;
    EventTree::RequestMultipleChoices(info);
    return Status::Running;
}

void MultipleChoiceNode::OnOptionSelected(int index)
{
    EventTree* tree = EveTree();
    // A selection that arrives after the graph has left this node is dropped, so one choice cannot
    // move the graph twice.
    if (tree == nullptr || tree->currentNode != this) {
        return;
    }
    status = Status::Success;
    // An index outside the list has no text to say, so it skips the subtitle and goes straight to
    // Continue below.
    if (saySelection && index >= 0 && index < static_cast<int>(availableChoices.size())) {
        SubtitlesRequestInfo info;
        info.actor = finalActor();
        info.statement = availableChoices[static_cast<std::size_t>(index)].statement.BlackboardReplace(&tree->blackboard);
        info.Continue = [tree, index] { tree->Continue(index); };
        // With no listener for subtitles nobody would ever call info.Continue and the graph would
        // stand still, so it continues at once.
        if (EventTree::OnSubtitlesRequest.Empty()) {
            tree->Continue(index);
        } else {
            EventTree::RequestSubtitles(info);
        }
        return;
    }
    tree->Continue(index);
}

void TriDialogNode::Read(FieldReader& r)
{
    r.String("AimDialogue", AimDialogue);
    r.Bool("IsUnknown", IsUnknown);
    auto it = r.Object().find("ActorDic");
    if (it != r.Object().end() && it->is_object()) {
        for (auto a = it->begin(); a != it->end(); ++a) {
            // Entries keep the order of the file, since ordered_json iterates in that order. A
            // value that is not a string becomes an empty string, but its key is kept.
            ActorDic.emplace_back(a.key(), a->is_string() ? a->get<std::string>() : std::string());
        }
    }
}

// --- Per-connection conditions -------------------------------------------------------------------------

void ConditionedNode::ReadConditions(FieldReader& r)
{
    conditions = r.ConditionList("conditions");
    // Taken before any padding, so that entries from the file can be told from those added for
    // connections without one.
    storedConditions_ = static_cast<int>(conditions.size());
}

void ConditionedNode::OnConnectionsLoaded()
{
    for (int i = static_cast<int>(conditions.size()); i < OutCount(); ++i) {
        // The index tells MakeEntry which connection the entry stands for, so a kind can give each
        // branch its own end state. A list that is already long enough is left as it is.
        conditions.push_back(MakeEntry(i));
    }
}

Status ConditionedNode::EntryCheck(const char* noConnectionText)
{
    if (OutCount() == 0) {
        return Fail(noConnectionText);
    }
    // On success the node only stays in place: the branch found here is not taken, but merely
    // shows that at least one way on exists.
    if (FirstPassing() >= 0) {
        return Status::Success;
    }
    EveTree()->Stop(false);
    return Status::Failure;
}

// Returns the lowest passing index. With entries false and false, two connections give -1, while
// three give 2, because the third connection has no entry and counts as open.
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
        // An empty entry is skipped here although FirstPassing lets it pass: a result has to be
        // accepted by a condition, and if none does, branch 0 is taken.
        if (c && c->CheckWithData(data)) {
            return i;
        }
    }
    return 0;
}

std::shared_ptr<ConditionTask> EndConditionNode::MakeEntry(int i) const
{
    auto c = std::make_shared<Cond::EndCondition>();
    // Connection 0 gets the state numbered 0 and connection 1 the state numbered 1; the limit
    // keeps later connections at 1.
    c->state = static_cast<EndState>(std::min(i, 1));
    return c;
}

int EndConditionNode::OnEventOver(int index)
{
    // The index is cast before boxing because std::any remembers the exact type: a condition that
    // unboxes an EndState would not find one in a boxed int.
    const int branch = FirstAccepting(std::any(static_cast<EndState>(index)));
    ETNode::ContinueStep(branch);
    return branch;
}

bool DiceNode::JudgeResult(int aim, int real)
{
    return real >= aim;
}

Status DiceNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(kNoConnections);
    }
    if (IsReplaying()) {
        // New logs hold the roll as a marked entry; old ones feed it through the journey's step.
        TakeReplayedBranch(*this);
        return Status::Success;
    }
    Logic::PlayerLogic* player = LogicContext::Player();
    const int aim = player != nullptr ? player->GetDiceAimValue(Logic::AttrType::Willpower) : 0;
    EventTree* tree = EveTree();
    DicePara para;
    para.ExtraAttrType = Logic::AttrType::Willpower;
    para.SetNeed(aim);
    para.FinishValueAc = [this, tree, aim, life = tree->LifeToken()](int d) {
        if (life.expired() || tree->currentNode != this) {
            return;
        }
        // Branch 0 is the passed roll and branch 1 the failed one. The target is captured when the
        // panel opens, so judgement and log use the same aim even if the player's attribute
        // changes meanwhile.
        const int branch = JudgeResult(aim, d) ? 0 : 1;
        FinishStep(tree, branch, [&] { EventReplay::Instance().RecordSelfStep(branch, EventReplay::kAutoMark, {aim, d}); });
    };
    Logic::UIChannel::Current().OpenForm("DicePanel", para);
    return status;
}

void ProcessNode::Read(FieldReader& r)
{
    EndConditionNode::Read(r);
    r.Enum("CurType", CurType);
}

Status ProcessNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(kNoConnections);
    }
    if (IsReplaying()) {
        if (TakeReplayedBranch(*this)) {
            return Status::Success;
        }
        if (EventReplay::Instance().FedEveryEntry()) {
            // The game was left while the panel showed: the node stands, and the end of the replay enters
            // it again, which draws and shows the panel; its end records the branch.
            return Status::Running;
        }
    }
    Logic::PlayerLogic* player = LogicContext::Player();
    const float r = Mgr::GameRandom::Engine().Range(0.f, 1.f);
    const int n = player != nullptr ? player->GetFinishedEveCount() : 0;
    const int p = player != nullptr ? static_cast<int>(player->partners.size()) : 0;
    // The chance to win is 0.5, less 0.03 for each finished event and plus 0.1 for each partner.
    // Five events and one partner give 0.5 - 0.15 + 0.1 = 0.45. It is not clamped: 20 events and
    // no partner give -0.1, which no draw from 0 upwards can beat, and six partners with no events
    // give 1.1, which always wins.
    const bool win = r < static_cast<float>(n) * -0.03f + 0.5f + static_cast<float>(p) * 0.1f;
    EventTree* tree = EveTree();
    const int branch = win ? 0 : 1;
    if (IsReplaying()) {
        // An old log goes on past the node without an entry for the draw: decide at once, without the panel.
        tree->Continue(branch);
        return Status::Success;
    }
    ProcessPara para;
    para.SetProcessType(CurType).SetInfo(win ? "胜利" : "败北").SetFightPara(p + 1, 3, win);
    // The outcome was drawn before the panel opened, so closing the panel only records and follows
    // the branch already chosen. Until then the log has no entry for this node, which is the case
    // the replay test above waits on.
    para.SetFinish([this, tree, branch, life = tree->LifeToken()] {
        if (life.expired() || tree->currentNode != this) {
            return;
        }
        FinishStep(tree, branch, [&] { EventReplay::Instance().RecordSelfStep(branch, EventReplay::kAutoMark); });
    });
    Logic::UIChannel::Current().OpenForm("ProcessPanel", para);
    return status;
}

void WorkshopNode::Read(FieldReader& r)
{
    EndConditionNode::Read(r);
    r.Int("NeedItemId", NeedItemId);
}

// --- Fights and the apprentice game --------------------------------------------------------------------

void FightNode::Read(FieldReader& r)
{
    r.Int("EnemyId", EnemyId);
    r.Bool("IsProcessShow", IsProcessShow);
    ReadConditions(r);
}

Status FightNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail("There are no connections on the Fight Node");
    }
    // The result of an earlier fight says nothing about this one: the branch is judged when it ends.
    return Status::Success;
}

int FightNode::Continue()
{
    int branch = FirstPassing();
    if (branch < 0) {
        // The enum value serves directly as a connection index, so the numbering of FightEndState
        // and the order of the connections have to agree.
        branch = static_cast<int>(FightEndState::Lose);
    }
    // Names the base version, so the step is run there and not by an override that might lead back
    // here.
    ETNode::ContinueStep(branch);
    return branch;
}

std::shared_ptr<ConditionTask> FightNode::MakeEntry(int i) const
{
    auto c = std::make_shared<Cond::FightEndCondition>();
    // Fights have three numbered results for their entries: connections 0, 1 and 2 get states 0, 1
    // and 2, and a fourth would repeat state 2.
    c->CurState = static_cast<FightEndState>(std::min(i, 2));
    return c;
}

void MulFightNode::Read(FieldReader& r)
{
    // The base reads the single enemy, the show flag and the conditions; only the two enemy lists
    // are added here.
    FightNode::Read(r);
    r.IntList("MainEnemies", MainEnemies);
    r.IntList("ExtraEnemies", ExtraEnemies);
}

void ApprenticeNode::Read(FieldReader& r)
{
    r.Int("PartnerId", PartnerId);
    ReadConditions(r);
}

Status ApprenticeNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail("There are no connections on the Apprentice Node");
    }
    return Status::Success;
}

int ApprenticeNode::Continue()
{
    int branch = FirstPassing();
    if (branch < 0) {
        // As with a fight, the failure value doubles as the branch number when no entry passes.
        branch = static_cast<int>(Mgr::ActionResult::Failed);
    }
    ETNode::ContinueStep(branch);
    return branch;
}

std::shared_ptr<ConditionTask> ApprenticeNode::MakeEntry(int i) const
{
    auto c = std::make_shared<Cond::ApprenticeCondition>();
    // Only the values 0 and 1 are given out, so a third connection would get the same result as
    // the second.
    c->Result = static_cast<Mgr::ActionResult>(std::min(i, 1));
    return c;
}

void AstrologyNode::Read(FieldReader& r)
{
    r.Int("Id", Id);
    ReadConditions(r);
}

std::shared_ptr<ConditionTask> AstrologyNode::MakeEntry(int i) const
{
    auto c = std::make_shared<Cond::AstEndCondition>();
    // The entry's state has this kind's own enum type; connection 0 gets value 0 and the later
    // ones value 1.
    c->state = static_cast<AstEndType>(std::min(i, 1));
    return c;
}

std::shared_ptr<ConditionTask> BottleNode::MakeEntry(int i) const
{
    auto c = std::make_shared<Cond::BottleEndCondition>();
    c->state = static_cast<BottleEndState>(std::min(i, 1));
    return c;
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
    auto c = std::make_shared<Cond::SpellEndCondition>();
    // Same scheme for spells: the first connection stands for value 0 and the others for value 1,
    // so connection order decides which result leads where.
    c->state = static_cast<SpellEndState>(std::min(i, 1));
    return c;
}

void ClampedNode::Read(FieldReader& r)
{
    ReadTextFields(r, statement, HasActor, Actor);
    ReadConditions(r);
}

int ClampedNode::Continue(int value)
{
    // A value out of range goes to branch 0, not to the nearest end: with three connections 2
    // stays 2, while 3 and -1 both give 0.
    const int branch = value >= 0 && value < OutCount() ? value : 0;
    ETNode::ContinueStep(branch);
    return branch;
}

// --- Self-driven kinds ---------------------------------------------------------------------------------

void ConditionNode::Read(FieldReader& r)
{
    _condition = r.Condition("condition");
}

bool ConditionNode::RollsDice() const
{
    // A null condition gives a null attr, so a node without one does not roll. Fatigue is an
    // attribute too, but it is compared directly and needs no panel.
    const auto* attr = dynamic_cast<const Cond::AttrCondition*>(_condition.get());
    return attr != nullptr && attr->CurAttr != Logic::AttrType::Fatigue;
}

bool ConditionNode::SelfDriven() const
{
    // Depends on the condition, so the answer holds only once Read has run.
    return !RollsDice();
}

void ConditionNode::Decide(int branch, bool record)
{
    // The entry is written before Continue, which may run further nodes that record theirs; the
    // other order would put this branch behind theirs in the log.
    if (record) {
        EventReplay::Instance().RecordSelfStep(branch, EventReplay::kAutoMark);
    }
    EveTree()->Continue(branch);
}

Status ConditionNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(kNoConnections);
    }
    if (!_condition) {
        return Fail("There is no Conidition on the Event Condition Node");
    }
    EventTree* tree = EveTree();
    if (IsReplaying()) {
        // The log comes first, and RollsDice is asked only if it held no entry. Either way the
        // node returns without opening a panel, so a replay never asks the player to roll.
        if (TakeReplayedBranch(*this) || RollsDice()) {
            // A roll of an old log comes back through the journey's step.
            return Status::Success;
        }
        // An old log holds no entry for a branch decided without a roll: decide it on the state.
        const bool passed = _condition->CheckOnce(finalActor(), &tree->blackboard);
        Decide(passed ? 0 : 1, false);
        return Status::Success;
    }
    const bool passed = _condition->CheckOnce(finalActor(), &tree->blackboard);
    status = passed ? Status::Success : Status::Failure;
    // A local copy, because the calls below may carry the graph through other nodes and back to
    // this one, which would overwrite status.
    const Status result = status;
    if (auto* attr = dynamic_cast<Cond::AttrCondition*>(_condition.get())) {
        attr->SetNeedValue();
        if (attr->CurAttr != Logic::AttrType::Fatigue) {
            // Each live roll gets a new record with its own guid, so a node visited twice in a
            // loop does not write into the record of its first visit.
            recordPara = std::make_shared<Event::EventNodeRecordPara>();
            recordPara->paraGuid = EventReplay::NewParaGuid();
            recordPara->CurExtraInfo = EventReplay::kAutoMark;
            dicePara = DicePara();
            // Read after SetNeedValue, which has to run first, and captured by value, so panel,
            // callbacks and log share one target.
            const int need = attr->NeedValue;
            dicePara.SetBackGroundAc([this, attr, need, life = tree->LifeToken()](int d) {
                // No currentNode test here, since this callback leaves the graph where it is and
                // only notes the roll.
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
                // The record is filled inside FinishStep, so it is logged before the tree
                // continues and within the same step.
                FinishStep(tree, branch, [&] { SetEventRecordHelp(branch, need, d); });
            });
            dicePara.SetNeed(need).SetAttrType(attr->CurAttr);
            Logic::UIChannel::Current().OpenForm("DicePanel", dicePara);
            return result;
        }
        const Logic::PlayerLogic* player = LogicContext::Player();
        // The present fatigue, or 0 without a player, takes the place of a roll, and JudgeFatigue
        // then picks the branch.
        attr->SetFinalValue(player != nullptr ? player->GetAttr(Logic::AttrType::Fatigue) : 0);
        Decide(attr->JudgeFatigue() ? 0 : 1, true);
        return result;
    }
    Decide(passed ? 0 : 1, true);
    return result;
}

void ConditionNode::SetEventRecordHelp(int index, int needValue, int resultValue)
{
    if (!recordPara || IsReplaying()) {
        return;
    }
    // Both dice callbacks end up here with the same object, so the last result is the one it
    // holds.
    recordPara->OptionIndex = index;
    recordPara->DiceResult = {needValue, resultValue};
    if (auto* attr = dynamic_cast<Cond::AttrCondition*>(_condition.get())) {
        recordPara->InfoConditionPareRecord = attr->GetConditionPara();
    }
    // Recorded even as the first step of an event: the replay needs every roll.
    EventReplay::Instance().Record(recordPara);
}

Status MultipleConditionNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail(kNoConnections);
    }
    // If the log has no entry, the node falls through and judges its conditions on the present
    // state.
    if (IsReplaying() && TakeReplayedBranch(*this)) {
        return Status::Success;
    }
    const int branch = FirstPassing();
    if (branch < 0) {
        EveTree()->Stop(false);
        return Status::Failure;
    }
    EventReplay::Instance().RecordSelfStep(branch, EventReplay::kAutoMark);
    EveTree()->Continue(branch);
    return Status::Success;
}

void ActionNode::Read(FieldReader& r)
{
    _action = r.Action("action");
}

Status ActionNode::OnExecute()
{
    if (!_action) {
        return Fail("Action is null on Event Action Node");
    }
    // Set before the action runs, because RunAction may finish at once and change it; the member
    // is returned for that reason.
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
        // An action that continues the graph itself must not be followed by a second Continue,
        // which would skip past the node it has just entered.
        if (!_action->ContinuesItself()) {
            tree->Continue(0);
        }
        return;
    }
    // Reached for each result other than Running and Success, so an Error from the action also
    // ends as Failure.
    status = Status::Failure;
    tree->Stop(false);
}

void ProbabilitySelector::Read(FieldReader& r)
{
    auto it = r.Object().find("childOptions");
    if (it == r.Object().end() || !it->is_array()) {
        return;
    }
    const std::string base = Engine::JsonReader::Child(r.Pointer(), "childOptions");
    for (std::size_t i = 0; i < it->size(); ++i) {
        FieldReader sub(r.Json(), (*it)[i], Engine::JsonReader::Child(base, i), r.Tree());
        Option option;
        sub.FloatParam("weight", option.weight);
        // The order of the options matters: option i belongs to out-connection i.
        option.condition = sub.Condition("condition");
        childOptions.push_back(std::move(option));
    }
}

void ProbabilitySelector::OnConnectionsLoaded()
{
    // A file with one option and three connections ends with three; the two added ones have weight
    // 1 and no condition, so they are always in the draw.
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
    // Cleared on each visit, or options that passed last time would still be drawn.
    successIndeces.clear();
    float total = 0;
    for (int i = 0; i < OutCount() && i < static_cast<int>(childOptions.size()); ++i) {
        Option& o = childOptions[static_cast<std::size_t>(i)];
        if (!o.condition || o.condition->CheckOnce(finalActor(), &tree->blackboard)) {
            successIndeces.push_back(i);
            total += o.weight.Value(&tree->blackboard);
        }
    }
    float roll = Mgr::GameRandom::Engine().Range(0.f, total);
    for (int i : successIndeces) {
        const float weight = childOptions[static_cast<std::size_t>(i)].weight.Value(&tree->blackboard);
        // Walks the passing options and takes off each weight that is passed over. With weights 2
        // and 3 and a roll of 4, the first leaves 2, which is within 3, so the second is taken;
        // its chance is 3 in 5.
        if (roll <= weight) {
            EventReplay::Instance().RecordSelfStep(i, EventReplay::kAutoMark);
            tree->Continue(i);
            return Status::Success;
        }
        roll -= weight;
    }
    return Status::Failure;
}

void Jumper::Read(FieldReader& r)
{
    // Only the id is read here, as the target may stand later in the file; _targetNode has to be
    // set from it before the node runs.
    r.String("target", targetId);
}

Status Jumper::OnExecute()
{
    if (_targetNode == nullptr) {
        return Fail("Target Node of Jumper node is null");
    }
    // Enters the target directly, so a jump needs no out-connection.
    EveTree()->EnterNode(_targetNode);
    return Status::Success;
}

void FinishNode::Read(FieldReader& r)
{
    r.Enum("finishState", finishState);
}

Status FinishNode::OnExecute()
{
    // The cast relies on StatusKind and Status numbering their values alike. Any state but Success
    // stops the graph as failed.
    status = static_cast<Status>(finishState);
    EveTree()->Stop(finishState == StatusKind::Success);
    return status;
}

// --- Factory -------------------------------------------------------------------------------------------

namespace {
using Maker = std::function<std::unique_ptr<ETNode>()>;
template <class T>
Maker Make()
{
    return [] { return std::make_unique<T>(); };
}
const std::map<std::string, Maker, std::less<>>& Makers()
{
    // Built on the first call and shared from then on. The transparent std::less<> lets find take
    // a string_view without making a string. A new kind needs an entry here, under the name graph
    // files use for it.
    static const std::map<std::string, Maker, std::less<>> makers{
        {"StatementNode", Make<StatementNode>()},
        {"EndInfoNode", Make<EndInfoNode>()},
        {"DieInfoNode", Make<DieInfoNode>()},
        {"StateConditionNode", Make<StateConditionNode>()},
        {"DelayNode", Make<DelayNode>()},
        {"EntryConditionNode", Make<EntryConditionNode>()},
        {"ReasoningNode", Make<ReasoningNode>()},
        {"MultipleChoiceNode", Make<MultipleChoiceNode>()},
        {"ConditionNode", Make<ConditionNode>()},
        {"MultipleConditionNode", Make<MultipleConditionNode>()},
        {"ActionNode", Make<ActionNode>()},
        {"ProbabilitySelector", Make<ProbabilitySelector>()},
        {"Jumper", Make<Jumper>()},
        {"FinishNode", Make<FinishNode>()},
        {"EndConditionNode", Make<EndConditionNode>()},
        {"DiceNode", Make<DiceNode>()},
        {"ProcessNode", Make<ProcessNode>()},
        {"HitDragonNode", Make<HitDragonNode>()},
        {"PharmacyNode", Make<PharmacyNode>()},
        {"WorkshopNode", Make<WorkshopNode>()},
        {"FightNode", Make<FightNode>()},
        {"MulFightNode", Make<MulFightNode>()},
        {"ApprenticeNode", Make<ApprenticeNode>()},
        {"AstrologyNode", Make<AstrologyNode>()},
        {"BottleNode", Make<BottleNode>()},
        {"SpellNode", Make<SpellNode>()},
        {"CatapultNode", Make<CatapultNode>()},
        {"FootlogNode", Make<FootlogNode>()},
        {"RollStoneNode", Make<RollStoneNode>()},
        {"CookNode", Make<CookNode>()},
        {"CookMulNode", Make<CookMulNode>()},
        {"CookEndMulNode", Make<CookEndMulNode>()},
        {"TriDialogNode", Make<TriDialogNode>()},
    };
    return makers;
}
} // namespace

std::unique_ptr<ETNode> CreateNode(std::string_view kindName)
{
    auto it = Makers().find(kindName);
    // Null for an unknown name, which is what ReadNodes in GraphJson.h expects from its maker in
    // order to report the kind.
    return it == Makers().end() ? nullptr : it->second();
}

std::vector<std::string> NodeKindNames()
{
    std::vector<std::string> names;
    // The map is sorted by key, so the names come out in alphabetical order, not in the order of
    // the table.
    for (const auto& [n, m] : Makers()) {
        names.push_back(n);
    }
    return names;
}

} // namespace Halvek::Event
