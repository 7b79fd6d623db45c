/*
 * Loads the journey screen's text cards from their graph fields and runs them. Read fills the
 * members, and OnExecute shows the text or offers the choices and then leaves the tree waiting. A
 * plain card is continued by the screen, while a choice comes back through OnOptionSelected. The
 * branch of a choice is its index in availableChoices, so the node's connections have to stand in
 * that same order.
 */
#include "events/nodes/TextNodes.h"

#include "data/mgr/EventMgr.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"
#include "events/nodes/NodeSupport.h"

namespace Halvek::Event {

using namespace NodeSupport;

void TextNode::Read(FieldReader& r)
{
    r.ReadStatement("statement", statement);
}

Status TextNode::OnExecute()
{
    return RequestText(*this, statement);
}

void StatementNode::Read(FieldReader& r)
{
    ReadTextFields(r, statement, HasActor, Actor);
}

Status DieInfoNode::OnExecute()
{
    // Stored before the card is requested, so the death text is already in place when the screen
    // shows it.
    Mgr::EventMgr::Instance().DieInfo = statement.text();
    return StatementNode::OnExecute();
}

void StateConditionNode::Read(FieldReader& r)
{
    StatementNode::Read(r);
    Condition = r.Condition("Condition");
}

void DelayNode::Read(FieldReader& r)
{
    TextNode::Read(r);
    _condition = r.Condition("condition");
}

void EntryConditionNode::Read(FieldReader& r)
{
    StatementNode::Read(r);
    condition = r.ConditionList("condition");
}

MultipleChoiceNode::Choice::Choice(Statement s) : statement(std::move(s))
{
    _guid = EventReplay::NewParaGuid();
}

// A default-constructed choice has no guid until the first call here creates one; later calls
// return that same guid.
const std::string& MultipleChoiceNode::Choice::Guid()
{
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
    ReadEach(r, "availableChoices", [this](FieldReader& sub) {
        Choice choice;
        sub.ReadStatement("statement", choice.statement);
        choice.condition = sub.Condition("condition");
        sub.String("guid", choice._guid);
        // Looks at _guid itself, since Guid() would quietly create one and hide that the content
        // lacks it. The choice is still added after the error.
        if (choice._guid.empty()) {
            sub.Error("guid", "a choice needs a stable guid");
        }
        availableChoices.push_back(std::move(choice));
    });
}

Status MultipleChoiceNode::OnExecute()
{
    if (OutCount() == 0) {
        return Fail("There are no connections to the Multiple Choice Node!");
    }
    EventTree* tree = EveTree();
    std::vector<std::pair<Statement, int>> options;
    for (std::size_t i = 0; i < availableChoices.size(); ++i) {
        Choice& c = availableChoices[i];
        // A choice without a condition is offered. The index kept is the one in the full list:
        // when only choices 0 and 2 pass, the options carry 0 and 2, not 0 and 1.
        if (!c.condition || c.condition->CheckOnce(finalActor(), &tree->blackboard)) {
            options.emplace_back(c.statement.BlackboardReplace(&tree->blackboard), static_cast<int>(i));
        }
    }
    // With nothing to tap the tree would wait forever, so it is stopped as failed.
    if (options.empty()) {
        tree->Stop(false);
        return Status::Failure;
    }
    MultipleChoiceRequestInfo info(finalActor(), std::move(options), availableTime,
                                   [this](int index) { OnOptionSelected(index); });
    const auto& in = inConnections();
    // The first incoming connection alone decides. Kinds derived from StatementNode count too,
    // while a plain TextNode does not.
    info.showLastStatement = !in.empty() && dynamic_cast<StatementNode*>(in.front()->sourceNode) != nullptr;
    EventTree::RequestMultipleChoices(info);
    return Status::Running;
}

void MultipleChoiceNode::OnOptionSelected(int index)
{
    EventTree* tree = EveTree();
    // A tap that arrives after the tree has moved on is dropped; otherwise the tree would be
    // continued twice.
    if (tree == nullptr || tree->currentNode != this) {
        return;
    }
    status = Status::Success;
    if (saySelection && index >= 0 && index < static_cast<int>(availableChoices.size())) {
        SubtitlesRequestInfo info;
        info.actor = finalActor();
        info.statement = availableChoices[static_cast<std::size_t>(index)].statement.BlackboardReplace(&tree->blackboard);
        info.Continue = [tree, index] { tree->Continue(index); };
        // Without a listener nobody would call info.Continue, so the tree goes on directly.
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
        // A value that is no string keeps its actor's name with an empty picture name.
        for (auto a = it->begin(); a != it->end(); ++a) {
            ActorDic.emplace_back(a.key(), a->is_string() ? a->get<std::string>() : std::string());
        }
    }
}

} // namespace Halvek::Event
