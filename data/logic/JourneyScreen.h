#pragma once

#include <functional>

namespace Halvek::Config {
struct EventTreeData;
}

namespace Halvek::Logic {

// What the run state asks of the journey screen beyond its message keys: running a side event of a
// travel step on the screen's event controller. The journey screen installs one implementation; the
// neutral stand-in cannot hold the step, so it finishes it at once rather than never.
class JourneyScreen {
public:
    virtual ~JourneyScreen() = default;

    static JourneyScreen& Current();
    // nullptr restores the neutral stand-in. The caller keeps ownership.
    static void Install(JourneyScreen* screen);

    virtual void OccurEvent(const Config::EventTreeData& event, std::function<void()> finish);
};

} // namespace Halvek::Logic
