/*
 * Neutral defaults for the device services: each method reports its own name to StandIn, then does
 * nothing more or returns a fixed or caller-supplied answer.
 */
#include "data/mgr/PlatformServices.h"

#include "data/logic/StandIn.h"

namespace Halvek::Mgr {

using Logic::StandIn;

bool PlatformServices::HasInternet() const
{
    StandIn::Reached("PlatformServices::HasInternet");
    return true;
}

void PlatformServices::RefreshTime()
{
    StandIn::Reached("PlatformServices::RefreshTime");
}

int PlatformServices::GetCurrentHour() const
{
    StandIn::Reached("PlatformServices::GetCurrentHour");
    return 0;
}

int PlatformServices::GetPreferenceInt(const std::string&, int defaultValue) const
{
    StandIn::Reached("PlatformServices::GetPreferenceInt");
    // Echoing the focus handler's default of 0 keeps its play-window check from applying.
    return defaultValue;
}

void PlatformServices::Quit()
{
    StandIn::Reached("PlatformServices::Quit");
}

} // namespace Halvek::Mgr
