#pragma once

#include <functional>
#include <string_view>

namespace Halvek {

// What the settings page and the contact page take from the platform, handed over by the composition
// root before the first frame: the clipboard, and whether the online service was given a host (then the
// settings' mail entry leads to the mail list). The holder owns nothing; Install({}) forgets it all.
class SettingServices {
public:
    struct Set {
        // Puts the text on the system clipboard; true only when it is there.
        std::function<bool(std::string_view)> copyText;
        bool onlineConfigured = false;
    };

    static void Install(Set services);
    static const Set& Held();
};

} // namespace Halvek
