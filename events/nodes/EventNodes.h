/*
 * Declares the node kinds an event graph is built from, along with a factory that makes one from
 * its kind name. Kinds that have stored data fill themselves through Read, and OnExecute then
 * reports a Status to the graph. Some kinds then wait for a ContinueStep call, while self-driven
 * ones pick their own way on. Kinds that branch on conditions share ConditionedNode, whose list
 * runs parallel to the out-connections, so an index into the list is also a branch number. Several
 * of these override ContinueStep to turn a result into such a branch before the graph advances.
 */
#pragma once

#include "data/logic/EventNodeRecordPara.h"
#include "events/graph/Blackboard.h"
#include "events/graph/ETNode.h"
#include "events/graph/EventEnums.h"
#include "events/graph/EventTasks.h"
#include "events/graph/Statement.h"
#include "events/nodes/NodeParas.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Event {

using ConditionList = std::vector<std::shared_ptr<ConditionTask>>;

// --- Text kinds: a card, continued by the tapped index ------------------------------------------------

class StatementNode : public ETNode {
public:
    // Placeholder text that stays in place when nothing overwrites it.
    Statement statement{"This is a event text"};
    bool HasActor = false;
    BBParameter<int> Actor;

    const char* KindName() const override { return "StatementNode"; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

class EndInfoNode : public StatementNode {
public:
    // Subclasses inherit the name as well as the behaviour, so without this override the node
    // would report itself as "StatementNode".
    const char* KindName() const override { return "EndInfoNode"; }
};

class DieInfoNode : public StatementNode {
public:
    const char* KindName() const override { return "DieInfoNode"; }

protected:
    // Only execution differs from StatementNode; the fields and the way they are read are
    // inherited unchanged.
    Status OnExecute() override;
};

class StateConditionNode : public StatementNode {
public:
    std::shared_ptr<ConditionTask> Condition;
    const char* KindName() const override { return "StateConditionNode"; }
    void Read(FieldReader& r) override;
    // A missing condition counts as not passed here, the opposite of the per-connection lists in
    // ConditionedNode, where an empty entry passes. The null test has to come first because it
    // guards the call.
    bool PassesPerStepCheck() override { return Condition && Condition->NormalCheck(); }
};

// Derives from ETNode directly and not from StatementNode, so it has no actor fields, and code
// that casts to StatementNode to reach the text will not find this kind.
class DelayNode : public ETNode {
public:
    Statement statement{"This is a event text"};
    std::shared_ptr<ConditionTask> _condition;
    std::shared_ptr<ConditionTask> condition() const { return _condition; }
    const char* KindName() const override { return "DelayNode"; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

class EntryConditionNode : public StatementNode {
public:
    // A list despite the singular name. This class is not a ConditionedNode, so the list is not
    // published through OutConditions here.
    ConditionList condition;
    const char* KindName() const override { return "EntryConditionNode"; }
    int maxOutConnections() const override { return 2; }
    void Read(FieldReader& r) override;
};

class ReasoningNode : public ETNode {
public:
    Statement statement{"This is a event text"};
    const char* KindName() const override { return "ReasoningNode"; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

class MultipleChoiceNode : public ETNode {
public:
    class Choice {
    public:
        Choice() = default;
        // Explicit, so a bare Statement is not silently turned into a choice.
        explicit Choice(Statement s);
        bool isUnfolded = true;
        Statement statement;
        std::shared_ptr<ConditionTask> condition;
        std::string _guid;
        // Not const, so it cannot be called on a const Choice. The result is a reference: copy it
        // if it must outlive the choice or a change to the vector that holds the choice.
        const std::string& Guid();
    };

    Statement statement{""};
    bool HasActor = false;
    BBParameter<int> Actor;
    float availableTime = 0;
    bool saySelection = false;
    std::vector<Choice> availableChoices;
    // Hands out the live list, not a copy. Adding or removing a choice through it also changes
    // what maxOutConnections reports.
    std::vector<Choice>& AvailableChoices() { return availableChoices; }

    void OnOptionSelected(int index);
    const char* KindName() const override { return "MultipleChoiceNode"; }
    // The limit follows the choices: three choices give 3, an empty list gives 0. The choices
    // therefore have to be in place before connections are checked against this limit.
    int maxOutConnections() const override { return static_cast<int>(availableChoices.size()); }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

class TriDialogNode : public ETNode {
public:
    std::string AimDialogue;
    // Pairs in a vector keep their order and may repeat a first value, which a map would not
    // allow; finding an entry means a linear scan.
    std::vector<std::pair<std::string, std::string>> ActorDic;
    bool IsUnknown = false;
    const char* KindName() const override { return "TriDialogNode"; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override { return Status::Resting; }
};

class CookNode : public ETNode {
public:
    const char* KindName() const override { return "CookNode"; }

protected:
    Status OnExecute() override { return Status::Running; }
};

// --- Kinds with one condition per out-connection ------------------------------------------------------

// Shared part: the per-connection list, the entry check and the fallback padding.
class ConditionedNode : public ETNode {
public:
    // Entry i belongs to out-connection i. Reordering or erasing entries without doing the same to
    // the connections changes which branch a condition selects.
    ConditionList conditions;
    // Points at the member itself, so the caller sees later changes, does not own the list and
    // must not keep the pointer longer than the node.
    const ConditionList* OutConditions() const override { return &conditions; }
    // Kept apart from conditions.size(), because padding can make the list longer than what was
    // stored.
    int StoredOutConditionCount() const override { return storedConditions_; }
    void OnConnectionsLoaded() override;
    void ReadConditions(FieldReader& r);

protected:
    // No out-connection: Error; an empty or passing entry: Success; none: the graph stops with failure.
    Status EntryCheck(const char* noConnectionText);
    // The first entry (below the out count) that is empty or passes NormalCheck, or -1.
    int FirstPassing() const;
    // The first entry that accepts the boxed result, or 0.
    int FirstAccepting(const std::any& data) const;
    // The entry the editor adds for connection i.
    virtual std::shared_ptr<ConditionTask> MakeEntry(int) const { return nullptr; }

private:
    int storedConditions_ = 0;
};

// Base for kinds that have up to two branches. It leaves HasOwnContinue and ContinueStep alone, so
// subclasses that add nothing there use the ETNode behaviour.
class EndConditionNode : public ConditionedNode {
public:
    const char* KindName() const override { return "EndConditionNode"; }
    int maxOutConnections() const override { return 2; }
    void Read(FieldReader& r) override { ReadConditions(r); }
    int OnEventOver(int index);

protected:
    Status OnExecute() override { return EntryCheck("There are no connections on the End Condition Node"); }
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

class DiceNode : public EndConditionNode {
public:
    const char* KindName() const override { return "DiceNode"; }
    bool RecordsAsDice() const override { return true; }
    bool ReenterAfterReplay() const override { return true; }
    // Static, so a roll can be judged without a node. Both parameters are plain ints, so the
    // compiler will not notice if aim and real are swapped.
    static bool JudgeResult(int aim, int real);

protected:
    Status OnExecute() override;
};

class ProcessNode : public EndConditionNode {
public:
    ProcessType CurType = ProcessType::Fight;
    const char* KindName() const override { return "ProcessNode"; }
    bool ReenterAfterReplay() const override { return true; }
    // Replaces the inherited Read instead of adding to it, so the conditions are loaded only if
    // the body does that too.
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

class HitDragonNode : public EndConditionNode {
public:
    const char* KindName() const override { return "HitDragonNode"; }
};
class PharmacyNode : public EndConditionNode {
public:
    const char* KindName() const override { return "PharmacyNode"; }
};
class WorkshopNode : public EndConditionNode {
public:
    int NeedItemId = 0;
    const char* KindName() const override { return "WorkshopNode"; }
    void Read(FieldReader& r) override;
};

// Fights: the branch is the first end condition that holds for the fight's result.
class FightNode : public ConditionedNode {
public:
    int EnemyId = 0;
    bool IsProcessShow = false;
    // Takes the first holding branch; with none, the Lose branch (1). Returns the branch.
    int Continue();
    const char* KindName() const override { return "FightNode"; }
    int maxOutConnections() const override { return 3; }
    void Read(FieldReader& r) override;
    // The index passed in is ignored, because Continue works out the branch from the end
    // conditions. ContinueStep(0) and ContinueStep(2) therefore take the same path.
    int ContinueStep(int) override { return Continue(); }
    bool HasOwnContinue() const override { return true; }

protected:
    Status OnExecute() override;
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

// Keeps the FightNode branching, including its three-connection limit and the Lose fallback, and
// adds two enemy lists beside the inherited EnemyId.
class MulFightNode : public FightNode {
public:
    std::vector<int> MainEnemies;
    std::vector<int> ExtraEnemies;
    const char* KindName() const override { return "MulFightNode"; }
    void Read(FieldReader& r) override;
};

class ApprenticeNode : public ConditionedNode {
public:
    int PartnerId = 0;
    // The first holding branch; with none, the failure branch (1).
    int Continue();
    const char* KindName() const override { return "ApprenticeNode"; }
    int maxOutConnections() const override { return 2; }
    void Read(FieldReader& r) override;
    // As with fights, the index is dropped and the conditions alone decide the branch.
    int ContinueStep(int) override { return Continue(); }
    bool HasOwnContinue() const override { return true; }

protected:
    Status OnExecute() override;
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

// Challenges whose panels hand back an end state; no match falls back to branch 0.
template <class E>
class EndStateNode : public ConditionedNode {
public:
    int maxOutConnections() const override { return 2; }
    int OverWith(int index)
    {
        // The index is boxed as E, not as int, and std::any unboxes only to the exact stored type,
        // so the conditions must ask for E. The cast does no range check. For example, if index 1
        // is accepted by conditions[1] and not by conditions[0], the branch is 1.
        const int branch = FirstAccepting(std::any(static_cast<E>(index)));
        // Without a tree there is nothing to advance, yet the branch is still worked out and
        // returned.
        if (EveTree() != nullptr) {
            // The qualified call bypasses virtual dispatch. A plain ContinueStep(branch) would
            // land in the override below, which calls OverWith again, and the recursion would
            // never end. It would also treat the branch as a fresh end state.
            ETNode::ContinueStep(branch);
        }
        return branch;
    }
    bool HasOwnContinue() const override { return true; }
    int ContinueStep(int index) override { return OverWith(index); }

protected:
    Status OnExecute() override { return EntryCheck("There are no connections on the Event Node"); }
};

class AstrologyNode : public EndStateNode<AstEndType> {
public:
    int Id = 0;
    int OnEventOver(int index) { return OverWith(index); }
    const char* KindName() const override { return "AstrologyNode"; }
    void Read(FieldReader& r) override;

protected:
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

class BottleNode : public EndStateNode<BottleEndState> {
public:
    int OnBottleOver(int index) { return OverWith(index); }
    const char* KindName() const override { return "BottleNode"; }
    void Read(FieldReader& r) override { ReadConditions(r); }

protected:
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

class SpellNode : public EndStateNode<SpellEndState> {
public:
    std::string Icon;
    std::string SucDesc;
    std::string FailDesc;
    std::string TitleDesc;
    int OnSpellOver(int index) { return OverWith(index); }
    const char* KindName() const override { return "SpellNode"; }
    void Read(FieldReader& r) override;

protected:
    std::shared_ptr<ConditionTask> MakeEntry(int i) const override;
};

// Mini-games continued with their result index directly.
class CatapultNode : public EndConditionNode {
public:
    const char* KindName() const override { return "CatapultNode"; }

protected:
    // The check is the same as in EndConditionNode; only the text for a node without connections
    // differs.
    Status OnExecute() override { return EntryCheck("There are no connections on the Catapult Node"); }
};
class FootlogNode : public EndConditionNode {
public:
    const char* KindName() const override { return "FootlogNode"; }

protected:
    Status OnExecute() override { return EntryCheck("There are no connections on the Footlog Node"); }
};

// Continued with a value that is taken as the branch when there is one, else 0.
class ClampedNode : public ConditionedNode {
public:
    Statement statement{"This is a event text"};
    bool HasActor = false;
    BBParameter<int> Actor;
    int maxOutConnections() const override { return 2; }
    int Continue(int value);
    // The value goes to Continue, which may choose a different branch from the number given, so
    // callers should not assume that index and branch are equal.
    int ContinueStep(int index) override { return Continue(index); }
    bool HasOwnContinue() const override { return true; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override { return EntryCheck("There are no connections on the Event Node"); }
};
class RollStoneNode : public ClampedNode {
public:
    const char* KindName() const override { return "RollStoneNode"; }
};
class CookMulNode : public ClampedNode {
public:
    const char* KindName() const override { return "CookMulNode"; }
};
class CookEndMulNode : public ClampedNode {
public:
    const char* KindName() const override { return "CookEndMulNode"; }
};

// --- Self-driven kinds ---------------------------------------------------------------------------------

class ConditionNode : public ETNode {
public:
    std::shared_ptr<ConditionTask> _condition;
    std::shared_ptr<ConditionTask> condition() const { return _condition; }
    std::shared_ptr<ConditionTask> task() const { return _condition; }
    DicePara dicePara;
    // Empty until something assigns it, so test it before use.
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

class MultipleConditionNode : public ConditionedNode {
public:
    const char* KindName() const override { return "MultipleConditionNode"; }
    int maxOutConnections() const override { return -1; }
    bool SelfDriven() const override { return true; }
    void Read(FieldReader& r) override { ReadConditions(r); }

protected:
    Status OnExecute() override;
};

class ActionNode : public ETNode {
public:
    std::shared_ptr<EventActionTask> _action;
    std::shared_ptr<EventActionTask> action() const { return _action; }
    std::shared_ptr<EventActionTask> task() const { return _action; }
    const char* KindName() const override { return "ActionNode"; }
    // A node without an action drives itself, and the null test also keeps the call after it from
    // touching an empty pointer. With an action, the node drives itself unless the action says it
    // continues on its own.
    bool SelfDriven() const override { return !_action || !_action->ContinuesItself(); }
    bool IsUpdatable() const override { return status == Status::Running; }
    // RunAction can be entered repeatedly while the node stays Running, so work in it that must
    // happen once needs its own guard.
    void OnUpdate() override { RunAction(); }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;

private:
    void RunAction();
};

class ProbabilitySelector : public ETNode {
public:
    struct Option {
        // An option whose weight is never set counts as 1, so untouched options are equally
        // weighted.
        BBParameter<float> weight{1.f, {}};
        std::shared_ptr<ConditionTask> condition;
    };
    std::vector<Option> childOptions;
    // Lives in the node and not in a local, so entries from an earlier run remain until something
    // clears them.
    std::vector<int> successIndeces;
    const char* KindName() const override { return "ProbabilitySelector"; }
    int maxOutConnections() const override { return -1; }
    bool SelfDriven() const override { return true; }
    void Read(FieldReader& r) override;
    void OnConnectionsLoaded() override;

protected:
    Status OnExecute() override;
};

class Jumper : public ETNode {
public:
    // Non-owning. The jumper never deletes the target, which must stay alive as long as it may be
    // jumped to. Null until SetJumpTarget is called.
    ETNode* _targetNode = nullptr;
    ETNode* target() const { return _targetNode; }
    std::string targetId; // as stored, resolved by the loader
    const char* KindName() const override { return "Jumper"; }
    // No out-connections are allowed, since the way on is the target pointer.
    int maxOutConnections() const override { return 0; }
    bool requireActorSelection() const override { return false; }
    bool SelfDriven() const override { return true; }
    ETNode* JumpTarget() const override { return _targetNode; }
    void SetJumpTarget(ETNode* node) override { _targetNode = node; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

class FinishNode : public ETNode {
public:
    // Success unless something else is read or assigned, so a node left at its defaults finishes
    // the graph as a success.
    StatusKind finishState = StatusKind::Success;
    const char* KindName() const override { return "FinishNode"; }
    int maxOutConnections() const override { return 0; }
    bool requireActorSelection() const override { return false; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

// A new node of the named kind, or null for an unknown name.
std::unique_ptr<ETNode> CreateNode(std::string_view kindName);
// Returned by value, so the caller may sort or change the list freely.
std::vector<std::string> NodeKindNames();

} // namespace Halvek::Event
