#pragma once

#include <string>

namespace Engine {
class Analytics;
}

namespace Halvek {

// The game's analytics, over the publisher platform's analytics service: the hub starts it with the
// player's user id, and every rewarded ad that paid out is reported as "#show_ads". The composition root
// installs the service; nothing is checked or reported here, events sent before the start go out as
// they are.
class TapAnalytics {
public:
    static inline const std::string ShowAdKey = "#show_ads";
    static inline const std::string BeginGameKey = "#game_begin";
    static inline const std::string PartnerCountKey = "#partner_count";

    // The service the calls go to; null: none (in the shipped game a wiring fault, logged once).
    static void SetService(Engine::Analytics* service);

    // Starts the analytics with the client id and the channel (no game version, the mainland region)
    // and sets its user.
    static void InitAnalytics(const std::string& clientId, const std::string& userId, const std::string& channel);
    // Tracks eventName with the one text property key = value.
    static void UploadEvent(const std::string& eventName, const std::string& key, const std::string& value);
};

} // namespace Halvek
