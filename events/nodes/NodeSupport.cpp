/*
 * Holds the steps that several node kinds share: failing, finishing a step, asking for text,
 * taking a branch from the replay log and reading common fields. Callbacks that may come late
 * check the tree's life token before they use the tree or the node.
 */
#include "events/nodes/NodeSupport.h"

#include "data/logic/LogicContext.h"
#include "engine/core/Log.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"

namespace Halvek::Event::NodeSupport {

Status Fail(const char* text)
{
    Engine::Log::Error(text);
    return Status::Error;
}

void RefreshCurEvent(EventTree* tree)
{
    Logic::LogicContext::Send("MainPanelRefreshCurEvent", tree);
}

void FinishStep(EventTree* tree, int branch, const std::function<void()>& record)
{
    EventReplay::Instance().RunStep([&] {
        // Recorded before the tree moves on, so this branch is logged ahead of whatever the next
        // nodes record.
        record();
        tree->Continue(branch);
        RefreshCurEvent(tree);
    });
}

Status RequestText(ETNode& node, const Statement& statement)
{
    EventTree* tree = node.EveTree();
    SubtitlesRequestInfo info;
    info.actor = node.finalActor();
    info.statement = statement.BlackboardReplace(tree != nullptr ? &tree->blackboard : nullptr);
    // Without a tree the token is empty and counts as expired, so the callback below does nothing.
    std::weak_ptr<const void> life = tree != nullptr ? tree->LifeToken() : std::weak_ptr<const void>();
    info.Continue = [&node, tree, life] {
        // The second test drops an answer that comes after the graph has left this node.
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

bool TakeReplayedBranch(ETNode& node)
{
    auto entry = EventReplay::Instance().TakeMarked(EventReplay::kAutoMark);
    // Without a marked entry the node is left untouched, and the caller decides how to go on.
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

void ReadEach(FieldReader& r, const char* key, const std::function<void(FieldReader&)>& read)
{
    auto it = r.Object().find(key);
    // A missing key or a value that is not an array reads as an empty list, without an error.
    if (it == r.Object().end() || !it->is_array()) {
        return;
    }
    const std::string base = Engine::JsonReader::Child(r.Pointer(), key);
    for (std::size_t i = 0; i < it->size(); ++i) {
        FieldReader sub(r.Json(), (*it)[i], Engine::JsonReader::Child(base, i), r.Tree());
        read(sub);
    }
}

} // namespace Halvek::Event::NodeSupport
