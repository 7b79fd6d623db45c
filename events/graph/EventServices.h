#pragma once

#include <string>

namespace Halvek::Event {

// What the event actions reach beyond the run state's services: the wheel's soul score (meta state) and
// closing a panel. The game installs one implementation; the defaults do nothing.
class EventServices {
public:
    virtual ~EventServices() = default;
    // RouletteInfo.AddSoulScore.
    virtual void AddSoulScore(int value);
    // Closes the panel of that class.
    virtual void CloseForm(const std::string& formClass);

    static EventServices& Current();
    // nullptr restores the do-nothing services. The caller keeps ownership.
    static void Install(EventServices* services);
};

} // namespace Halvek::Event
