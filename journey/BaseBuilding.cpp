#include "journey/BaseBuilding.h"

#include "data/logic/UIChannel.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTemplate.h"

#include <map>

namespace Halvek {

// --- one building -------------------------------------------------------------------------------------

void EveBuilding::SetStopForm(std::string formClass)
{
    stopForm_ = std::move(formClass);
    if (stopForm_.empty()) return;
    auto* button = GetGameObject()->GetComponent<Engine::Button>();
    if (button == nullptr) return;
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { Logic::UIChannel::Current().OpenForm(stopForm_, {}); });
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

void BaseBuilding::BindBuildings()
{
    if (!m_Buildings.empty() || m_Animator != nullptr) return;
    Engine::GameObject* root = GetGameObject();
    for (const std::string& path : BuildingPaths()) {
        Engine::GameObject* child = Engine::BindObject(root, path);
        if (child == nullptr) continue;
        EveBuilding* building = child->GetComponent<EveBuilding>();
        if (building == nullptr) building = child->AddComponent<EveBuilding>();
        building->SetStopForm(StopFormOf(path));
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

std::string CityBuilding::StopFormOf(const std::string& path) const
{
    static const std::map<std::string, std::string> kStops = {{"Inn", "InnPanel"},
                                                              {"Shop", "ShopPanel"},
                                                              {"FolkHouse", "FolkHousePanel"},
                                                              {"PickUpMat", "DealPanel"},
                                                              {"BabelTree", "BabelTreePanel"}};
    const auto it = kStops.find(path);
    return it != kStops.end() ? it->second : std::string();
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
