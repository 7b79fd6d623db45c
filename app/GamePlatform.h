#pragma once

#include "data/mgr/PlatformServices.h"

namespace Engine {
class Preferences;
class QuitRequest;
} // namespace Engine

namespace Halvek {

// The real platform services: the preference store of the framework, the engine's quit request (the
// frame loop stops on it) and the process-wide network clock, which answers whether the device is
// online and gives the hour of the minors' window.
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
