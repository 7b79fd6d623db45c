#pragma once

#include "data/logic/UIChannel.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace Halvek {

// The real UI channel: messages go to the framework's UI message bus, panels named by class open and
// close through the form manager (mode Cover). A panel is known here by name once its screen is built;
// a name this build has no panel for is logged once and not opened, as a missing template would be.
class GameUIChannel final : public Logic::UIChannel {
public:
    GameUIChannel();

    void Send(const std::string& key, std::any payload) override;
    void OpenForm(const std::string& formClass, std::any para) override;
    void CloseForm(const std::string& formClass) override;

    bool Knows(const std::string& formClass) const { return panels_.count(formClass) != 0; }

private:
    struct Panel {
        std::function<void(const std::any&)> open;
        std::function<void()> close;
    };
    template <class T>
    void Know(const std::string& formClass);
    void Unknown(const std::string& formClass);

    std::map<std::string, Panel> panels_;
    std::set<std::string> reportedUnknown_;
};

} // namespace Halvek
