#pragma once

#include "data/logic/StandIn.h"

#include <string>

namespace Halvek::Mgr {

// What the game manager asks of the device: the network clock's state, the preference store and
// quitting. The game installs the real services (app/), tests install fakes; the neutral stand-in
// reports the network as up at hour 0, answers every preference with its default and never quits.
class PlatformServices : public Logic::Seam<PlatformServices> {
public:
    virtual ~PlatformServices() = default;

    // Network clock: state filled by its background query; RefreshTime starts a new query.
    virtual bool HasInternet() const;
    virtual void RefreshTime();
    // The local hour (0-23) of the clock's current time.
    virtual int GetCurrentHour() const;

    virtual int GetPreferenceInt(const std::string& key, int defaultValue) const;
    // Ends the app (the frame loop stops after this frame).
    virtual void Quit();
};

} // namespace Halvek::Mgr
