#include "data/mgr/GameMgrServices.h"

#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"

namespace Halvek::Mgr {

void GameMgrServices::OpenForm(const std::string&, std::any) {}

std::shared_ptr<Logic::PlayerLogic> GameMgrServices::PlayerSave()
{
    return nullptr;
}

void GameMgrServices::Save() {}

void GameMgrServices::TouchGeneralInfo() {}

bool GameMgrServices::HasInternet() const
{
    return true;
}

void GameMgrServices::RefreshTime() {}

int GameMgrServices::GetCurrentHour() const
{
    return 0;
}

bool GameMgrServices::IsInGuide() const
{
    // The guide panel sits above the data layer; it installs its flag as the profile manager's hook.
    const std::function<bool()>& hook = ProfileMgr::Hooks().IsInGuide;
    return hook && hook();
}

int GameMgrServices::GetPreferenceInt(const std::string&, int defaultValue) const
{
    return defaultValue;
}

void GameMgrServices::DiceOnBackground() {}

void GameMgrServices::Quit() {}

} // namespace Halvek::Mgr
