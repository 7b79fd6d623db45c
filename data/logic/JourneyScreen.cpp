/*
 * Ends a side event at once by calling finish, which may be empty.
 */
#include "data/logic/JourneyScreen.h"

#include "data/logic/StandIn.h"

namespace Halvek::Logic {

void JourneyScreen::OccurEvent(const Config::EventTreeData&, std::function<void()> finish)
{
    StandIn::Reached("JourneyScreen::OccurEvent");
    if (finish) finish();
}

} // namespace Halvek::Logic
