#include "data/logic/JourneyScreen.h"

#include "data/logic/StandIn.h"

namespace Halvek::Logic {

namespace {
JourneyScreen neutralScreen;
JourneyScreen* currentScreen = &neutralScreen;
} // namespace

JourneyScreen& JourneyScreen::Current()
{
    return *currentScreen;
}

void JourneyScreen::Install(JourneyScreen* screen)
{
    currentScreen = screen != nullptr ? screen : &neutralScreen;
}

void JourneyScreen::OccurEvent(const Config::EventTreeData&, std::function<void()> finish)
{
    StandIn::Reached("JourneyScreen::OccurEvent");
    if (finish) finish();
}

} // namespace Halvek::Logic
