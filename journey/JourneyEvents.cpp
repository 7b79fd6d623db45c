/*
 * Packs an event and its finish callback into one parameter bag and sends both as a keyed message.
 */
#include "journey/JourneyEvents.h"

#include "data/logic/LogicContext.h"
#include "events/graph/OccurEvePara.h"

namespace Halvek {

void JourneyEvents::OccurEvent(const Config::EventTreeData& event, std::function<void()> finish)
{
    Logic::LogicContext::Send("MainPanelOccurEvent", UI::OccurEveDataPara().SetData(event).SetFinish(std::move(finish)));
}

} // namespace Halvek
