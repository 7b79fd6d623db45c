/*
 * Forwards platform calls: clock and network questions go to the process-wide NetworkTime,
 * preference reads and quitting to two objects held by reference, which must outlive this one.
 */
#include "app/GamePlatform.h"

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/platform/QuitRequest.h"
#include "hub/NetworkTime.h"

namespace Halvek {

GamePlatform::GamePlatform(Engine::Preferences& preferences, Engine::QuitRequest& quit) : preferences_(preferences), quit_(quit)
{
}

bool GamePlatform::HasInternet() const
{
    return NetworkTime::GetInstance().HasInternet();
}

void GamePlatform::RefreshTime()
{
    NetworkTime::GetInstance().RefreshTime();
}

int GamePlatform::GetCurrentHour() const
{
    return NetworkTime::GetInstance().GetCurrentHour();
}

int GamePlatform::GetPreferenceInt(const std::string& key, int defaultValue) const
{
    return preferences_.GetInt(key, defaultValue);
}

void GamePlatform::Quit()
{
    Engine::Log::Info("Quit");
    // Only raises a request: the call returns, and the frame loop tests it before its next frame.
    quit_.Request();
}

} // namespace Halvek
