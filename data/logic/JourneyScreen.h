#pragma once

#include "data/logic/StandIn.h"

#include <functional>

namespace Halvek::Config {
struct EventTreeData;
}

namespace Halvek::Logic {

// What the run state asks of the journey screen beyond its message keys: running a side event of a
// travel step on the screen's event controller. The journey screen installs one implementation; the
// neutral stand-in cannot hold the step, so it finishes it at once rather than never.
class JourneyScreen : public Seam<JourneyScreen> {
public:
    virtual ~JourneyScreen() = default;

    virtual void OccurEvent(const Config::EventTreeData& event, std::function<void()> finish);
};

} // namespace Halvek::Logic
