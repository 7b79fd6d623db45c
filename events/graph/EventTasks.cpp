/*
 * Evaluates a condition: a disabled one fails even when inverted, and a null blackboard keeps the
 * earlier one.
 */
#include "events/graph/EventTasks.h"

namespace Halvek::Event {

bool ConditionTask::CheckOnce(IEventActor* agentValue, const Blackboard* bb)
{
    if (!isUserEnabled) {
        return false;
    }
    agent = agentValue;
    if (bb != nullptr) {
        blackboard = bb;
    }
    return invert != OnCheck();
}

} // namespace Halvek::Event
