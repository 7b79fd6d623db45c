#pragma once

#include "events/graph/Blackboard.h"
#include "events/graph/EventTasks.h"
#include "events/graph/Statement.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace Halvek::Event {

class ETNode;
class EventTree;
class FieldReader;

// What the steps of the node kinds share; for the node files only.
namespace NodeSupport {

inline constexpr const char* kNoConditionConnections = "There are no connections on the Event Condition Node";

// Logs a node error; the graph stops on the Error returned.
Status Fail(const char* text);
// Tells the journey screen that the current node changed.
void RefreshCurEvent(EventTree* tree);
// The end of a roll or of a panel: `record` stores what the node decided before the graph continues with
// `branch` (so that what the next nodes record comes after it), and all files are saved once, with what
// those nodes changed.
void FinishStep(EventTree* tree, int branch, const std::function<void()>& record);
// Shows the text of a node and waits; the journey screen continues the graph with the tapped index.
Status RequestText(ETNode& node, const Statement& statement);

// True until the saved event has been replayed.
bool IsReplaying();
// During a replay, a node that decided by itself finds its branch as the next marked entry and continues.
bool TakeReplayedBranch(ETNode& node);

void ReadTextFields(FieldReader& r, Statement& statement, bool& hasActor, BBParameter<int>& actor);
// Reads each object of the list `key` through a reader of its own (nothing when the field is no list).
void ReadEach(FieldReader& r, const char* key, const std::function<void(FieldReader&)>& read);

// The entry the editor adds for connection i: a condition of type C whose end-state field (a member of C
// or of its base) is i, capped at the enumeration's last value.
template <class C, class Owner, class E>
std::shared_ptr<ConditionTask> EndStateEntry(int i, E Owner::*field, int last)
{
    auto c = std::make_shared<C>();
    (*c).*field = static_cast<E>(std::min(i, last));
    return c;
}

} // namespace NodeSupport
} // namespace Halvek::Event
