/*
 * Fills the static service accessors from the scene-service registry and passes UI messages on to
 * the registered callbacks. The accessors are plain pointers taken once, so services must have
 * registered before InitComponents runs, and one registered later is not seen until it runs again.
 */
#include "framework/core/CoreMain.h"

#include "framework/ads/AdsComponent.h"
#include "framework/audio/AudioComponent.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/core/SplashComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/SettingComponent.h"

#include <utility>

namespace Corvale::Framework::Runtime {

AdsComponent* CoreMain::Ads = nullptr;
AudioComponent* CoreMain::Audio = nullptr;
SplashComponent* CoreMain::Splash = nullptr;
LocalizationComponent* CoreMain::Loc = nullptr;
SaveComponent* CoreMain::Save = nullptr;
SettingComponent* CoreMain::Setting = nullptr;
std::vector<CoreMain::SendUIMessageCallback> CoreMain::m_SendUIMessage;

namespace {
template <class T>
T* Lookup()
{
    return CorvaleFrameworkComponent::GetFrameworkComponent<T>();
}
} // namespace

void CoreMain::InitComponents()
{
    Ads = Lookup<AdsComponent>();
    Audio = Lookup<AudioComponent>();
    Splash = Lookup<SplashComponent>();
    Loc = Lookup<LocalizationComponent>();
    Save = Lookup<SaveComponent>();
    Setting = Lookup<SettingComponent>();
}

void CoreMain::RegisterSendUIMessage(SendUIMessageCallback action)
{
    // An empty callback is dropped here because calling an empty std::function in SendUIMessage
    // would throw.
    if (action) m_SendUIMessage.push_back(std::move(action));
}

void CoreMain::SendUIMessage(const std::string& messageKey, const std::any& userData)
{
    if (m_SendUIMessage.empty()) return;
    // The loop walks a copy, so a callback may register another one or call Reset without
    // invalidating the iteration. A callback added during a message first hears the next one.
    const auto callbacks = m_SendUIMessage;
    for (const auto& callback : callbacks) callback(messageKey, userData);
}

void CoreMain::Reset()
{
    Ads = nullptr;
    Audio = nullptr;
    Splash = nullptr;
    Loc = nullptr;
    Save = nullptr;
    Setting = nullptr;
    m_SendUIMessage.clear();
}

} // namespace Corvale::Framework::Runtime
