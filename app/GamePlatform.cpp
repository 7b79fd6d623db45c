#include "app/GamePlatform.h"

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/platform/QuitRequest.h"

#include <ctime>

namespace Halvek {

GamePlatform::GamePlatform(Engine::Preferences& preferences, Engine::QuitRequest& quit)
    : preferences_(preferences), quit_(quit)
{
    Engine::Log::Info("no network clock in this build: the device clock gives the hour and the network counts as up");
}

bool GamePlatform::HasInternet() const
{
    return true;
}

void GamePlatform::RefreshTime() {}

int GamePlatform::GetCurrentHour() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return local.tm_hour;
}

int GamePlatform::GetPreferenceInt(const std::string& key, int defaultValue) const
{
    return preferences_.GetInt(key, defaultValue);
}

void GamePlatform::Quit()
{
    Engine::Log::Info("Quit");
    quit_.Request();
}

} // namespace Halvek
