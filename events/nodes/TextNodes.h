#pragma once

#include "events/graph/Blackboard.h"
#include "events/graph/ETNode.h"
#include "events/graph/EventTasks.h"
#include "events/graph/Statement.h"
#include "events/nodes/NamedKind.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Event {

// The text kinds: a card the journey screen shows, continued by the tapped index.

// A card of its statement alone, continued with index 0.
class TextNode : public ETNode {
public:
    Statement statement{"This is a event text"};
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

class StatementNode : public TextNode {
public:
    bool HasActor = false;
    BBParameter<int> Actor;

    const char* KindName() const override { return "StatementNode"; }
    void Read(FieldReader& r) override;
};

using EndInfoNode = NamedKind<StatementNode, "EndInfoNode">;

// The card of a death: its text becomes the running event's death text first.
class DieInfoNode : public StatementNode {
public:
    const char* KindName() const override { return "DieInfoNode"; }

protected:
    Status OnExecute() override;
};

// A card the graph jumps to, once, after a step in which its condition holds (when it is marked to be
// checked per step).
class StateConditionNode : public StatementNode {
public:
    std::shared_ptr<ConditionTask> Condition;
    const char* KindName() const override { return "StateConditionNode"; }
    void Read(FieldReader& r) override;
    bool PassesPerStepCheck() override { return Condition && Condition->NormalCheck(); }
};

class DelayNode : public TextNode {
public:
    std::shared_ptr<ConditionTask> _condition;
    std::shared_ptr<ConditionTask> condition() const { return _condition; }
    const char* KindName() const override { return "DelayNode"; }
    void Read(FieldReader& r) override;
};

class EntryConditionNode : public StatementNode {
public:
    std::vector<std::shared_ptr<ConditionTask>> condition;
    const char* KindName() const override { return "EntryConditionNode"; }
    int maxOutConnections() const override { return 2; }
    void Read(FieldReader& r) override;
};

using ReasoningNode = NamedKind<TextNode, "ReasoningNode">;

// The choices on a card: the ones whose conditions hold, continued with the chosen index.
class MultipleChoiceNode : public ETNode {
public:
    class Choice {
    public:
        Choice() = default;
        explicit Choice(Statement s);
        bool isUnfolded = true;
        Statement statement;
        std::shared_ptr<ConditionTask> condition;
        std::string _guid;
        const std::string& Guid();
    };

    Statement statement{""};
    bool HasActor = false;
    BBParameter<int> Actor;
    float availableTime = 0;
    bool saySelection = false;
    std::vector<Choice> availableChoices;
    std::vector<Choice>& AvailableChoices() { return availableChoices; }

    void OnOptionSelected(int index);
    const char* KindName() const override { return "MultipleChoiceNode"; }
    int maxOutConnections() const override { return static_cast<int>(availableChoices.size()); }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override;
};

// Names a dialogue tree and the pictures of its actors; it has no step of its own and stays Resting.
class TriDialogNode : public ETNode {
public:
    std::string AimDialogue;
    std::vector<std::pair<std::string, std::string>> ActorDic;
    bool IsUnknown = false;
    const char* KindName() const override { return "TriDialogNode"; }
    void Read(FieldReader& r) override;

protected:
    Status OnExecute() override { return Status::Resting; }
};

} // namespace Halvek::Event
