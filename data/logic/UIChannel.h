#pragma once

#include "data/logic/StandIn.h"

#include <any>
#include <string>

namespace Halvek::Logic {

// The UI message bus and the form manager as the data and event layers reach them: the panels they
// talk to belong to screens above them, so they name a panel by its class name and a message by its
// key. The game installs the real channel (app/), tests install fakes; the neutral stand-in drops
// everything.
class UIChannel : public Seam<UIChannel> {
public:
    virtual ~UIChannel() = default;

    // Synchronous; without a receiver nothing happens.
    virtual void Send(const std::string& key, std::any payload);
    // Opens the panel of that class (mode Cover) with its argument bag.
    virtual void OpenForm(const std::string& formClass, std::any para);
    virtual void CloseForm(const std::string& formClass);
};

} // namespace Halvek::Logic
