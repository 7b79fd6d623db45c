#include "framework/core/CoreMain.h"

#include "framework/core/CorvaleFrameworkComponent.h"

// The services live in their own folders and arrive on their own schedule; each accessor is filled
// once its class exists in the build.
#if __has_include("framework/ads/AdsComponent.h")
#include "framework/ads/AdsComponent.h"
#define CORVALE_HAS_ADS 1
#endif
#if __has_include("framework/audio/AudioComponent.h")
#include "framework/audio/AudioComponent.h"
#define CORVALE_HAS_AUDIO 1
#endif
#if __has_include("framework/localization/LocalizationComponent.h")
#include "framework/localization/LocalizationComponent.h"
#define CORVALE_HAS_LOC 1
#endif
#if __has_include("framework/save/SaveComponent.h")
#include "framework/save/SaveComponent.h"
#define CORVALE_HAS_SAVE 1
#endif
#if __has_include("framework/setting/SettingComponent.h")
#include "framework/setting/SettingComponent.h"
#define CORVALE_HAS_SETTING 1
#elif __has_include("framework/settings/SettingComponent.h")
#include "framework/settings/SettingComponent.h"
#define CORVALE_HAS_SETTING 1
#endif
#if __has_include("framework/core/SplashComponent.h")
#include "framework/core/SplashComponent.h"
#define CORVALE_HAS_SPLASH 1
#endif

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
#ifdef CORVALE_HAS_ADS
    Ads = Lookup<AdsComponent>();
#endif
#ifdef CORVALE_HAS_AUDIO
    Audio = Lookup<AudioComponent>();
#endif
#ifdef CORVALE_HAS_SPLASH
    Splash = Lookup<SplashComponent>();
#endif
#ifdef CORVALE_HAS_LOC
    Loc = Lookup<LocalizationComponent>();
#endif
#ifdef CORVALE_HAS_SAVE
    Save = Lookup<SaveComponent>();
#endif
#ifdef CORVALE_HAS_SETTING
    Setting = Lookup<SettingComponent>();
#endif
}

void CoreMain::RegisterSendUIMessage(SendUIMessageCallback action)
{
    if (action) m_SendUIMessage.push_back(std::move(action));
}

void CoreMain::SendUIMessage(const std::string& messageKey, const std::any& userData)
{
    if (m_SendUIMessage.empty()) return;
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
