#pragma once

#include "framework/core/CoreObject.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Corvale::Framework::Runtime {

class AdsComponent;
class AudioComponent;
class LocalizationComponent;
class SaveComponent;
class SettingComponent;
class SplashComponent;

// The static accessors of the scene services, filled in the main start-up stage by looking each
// class up in the scene-service registry; a service that is not in the scene leaves its accessor null.
class CoreMain : public CoreObject {
public:
    static AdsComponent* Ads;
    static AudioComponent* Audio;
    static SplashComponent* Splash;
    static LocalizationComponent* Loc;
    static SaveComponent* Save;
    static SettingComponent* Setting;

    using SendUIMessageCallback = std::function<void(const std::string& messageKey, const std::any& userData)>;
    static std::vector<SendUIMessageCallback> m_SendUIMessage;

    void InitComponents() override;

    static void RegisterSendUIMessage(SendUIMessageCallback action);
    // Reaches the UI message bus through the bridge; nothing when no bridge is registered.
    static void SendUIMessage(const std::string& messageKey, const std::any& userData = {});
    // Back to the state before start-up (accessors null, no bridge); teardown and tests.
    static void Reset();
};

} // namespace Corvale::Framework::Runtime
