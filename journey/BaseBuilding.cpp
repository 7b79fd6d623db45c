#include "journey/BaseBuilding.h"

#include "journey/MainPanel.h"

#include "data/logic/UIChannel.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <functional>
#include <map>

namespace Halvek {

// --- one building -------------------------------------------------------------------------------------

void EveBuilding::SetStopForm(std::string formClass, bool takesCloseAction)
{
    stopForm_ = std::move(formClass);
    takesCloseAction_ = takesCloseAction;
    if (stopForm_.empty()) return;
    auto* button = GetGameObject()->GetComponent<Engine::Button>();
    if (button == nullptr) return;
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { OpenStop(); });
}

// A stop is entered from the road: were the leg to run on behind it, the chatter and the road's events
// would come up over the stop and the next area would begin before the pilgrim is back out. The town
// is in sight before the leg's banner has set it going, too: held then, it does not start behind the stop.
// What was bought, sold, slept or begged there is written once the stop closes, not left to the road's
// next save, which a quit before it would lose.
void EveBuilding::OpenStop()
{
    if (!takesCloseAction_) {
        Logic::UIChannel::Current().OpenForm(stopForm_, {});
        return;
    }
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    MainPanel* journey = ui != nullptr ? ui->Get<MainPanel>() : nullptr;
    // Only a walk this stop stops is taken up again: a leg held for something else stays held.
    const bool holds = journey != nullptr && !journey->IsPauseTravel();
    if (holds && journey->IsTravel()) journey->ChangeTravelPauseState(true);
    else if (holds) journey->SetIsPauseTravel(true);
    std::function<void()> closed = [holds, journey, life = holds ? journey->LifeToken() : std::weak_ptr<const void>()] {
        if (holds && !life.expired()) {
            // The party's figures walk again only on a leg that has begun.
            if (journey->IsTravel()) journey->ChangeTravelPauseState(false);
            else journey->SetIsPauseTravel(false);
        }
        Mgr::ProfileMgr::Get().Save();
    };
    Logic::UIChannel::Current().OpenForm(stopForm_, closed);
}

// --- the base ------------------------------------------------------------------------------------------

void BaseBuilding::InitComponent()
{
    UIRoot::InitComponent();
}

void BaseBuilding::DestroySelf()
{
    UIRoot::DestroySelf();
}

void BaseBuilding::RefreshBuilding(const std::vector<int>&) {}

void BaseBuilding::RestartBuildingAni() {}

std::string BaseBuilding::StopFormOf(const std::string&) const
{
    return {};
}

bool BaseBuilding::StopTakesCloseAction(const std::string&) const
{
    return false;
}

void BaseBuilding::BindBuildings()
{
    if (!m_Buildings.empty() || m_Animator != nullptr) return;
    Engine::GameObject* root = GetGameObject();
    for (const std::string& path : BuildingPaths()) {
        Engine::GameObject* child = Engine::BindObject(root, path);
        if (child == nullptr) continue;
        EveBuilding* building = child->GetComponent<EveBuilding>();
        if (building == nullptr) building = child->AddComponent<EveBuilding>();
        building->SetStopForm(StopFormOf(path), StopTakesCloseAction(path));
        m_Buildings.push_back(building);
    }
    m_Animator = Engine::Bind<Engine::Animator>(root, "");
}

void BaseBuilding::PlayRestart()
{
    if (m_Animator != nullptr) m_Animator->Play(RestartClip());
}

// --- the sets -----------------------------------------------------------------------------------------

std::vector<std::string> CityBuilding::BuildingPaths() const
{
    return {"Inn", "Shop", "Fight", "Theater", "FolkHouse", "PickUpMat", "BabelTree"};
}

namespace {

struct CityStop {
    const char* form;
    bool takesCloseAction;
};

// The trade stop takes no close action: nothing would tell a held leg to go on, nor write what was traded.
const std::map<std::string, CityStop>& CityStops()
{
    static const std::map<std::string, CityStop> kStops = {{"Inn", {"InnPanel", true}},
                                                           {"Shop", {"ShopPanel", true}},
                                                           {"FolkHouse", {"FolkHousePanel", true}},
                                                           {"PickUpMat", {"DealPanel", false}},
                                                           {"BabelTree", {"BabelTreePanel", true}}};
    return kStops;
}

} // namespace

std::string CityBuilding::StopFormOf(const std::string& path) const
{
    const auto it = CityStops().find(path);
    return it != CityStops().end() ? it->second.form : std::string();
}

bool CityBuilding::StopTakesCloseAction(const std::string& path) const
{
    const auto it = CityStops().find(path);
    return it != CityStops().end() && it->second.takesCloseAction;
}

std::vector<std::string> VillageBuilding::BuildingPaths() const
{
    return {"Inn", "Shop", "Field", "Tree", "River", "Animal"};
}

std::vector<std::string> ForestBuilding::BuildingPaths() const
{
    return {"Falls",
            "BlackCloth",
            "RightFrontTree/Fruiter",
            "Field",
            "Manufacture",
            "LeftFrontTree/Animal",
            "PurpleCloth",
            "RightFrontTree/TreeHole"};
}

} // namespace Halvek
