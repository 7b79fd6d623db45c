#pragma once

#include "data/mgr/PlatformServices.h"

namespace Engine {
class Preferences;
class QuitRequest;
} // namespace Engine

namespace Halvek {

// The real platform services: the preference store of the framework, the engine's quit request (the
// frame loop stops on it) and the clock. The network clock belongs to the title screens, which are not
// built yet; until then the device clock gives the hour and the network counts as up, so that the
// network notice never shows and the minors' window is checked against the device's own time.
class GamePlatform final : public Mgr::PlatformServices {
public:
    GamePlatform(Engine::Preferences& preferences, Engine::QuitRequest& quit);

    bool HasInternet() const override;
    void RefreshTime() override;
    int GetCurrentHour() const override;
    int GetPreferenceInt(const std::string& key, int defaultValue) const override;
    void Quit() override;

private:
    Engine::Preferences& preferences_;
    Engine::QuitRequest& quit_;
};

} // namespace Halvek
