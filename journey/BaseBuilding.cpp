#include "journey/BaseBuilding.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTemplate.h"

namespace Halvek {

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

void BaseBuilding::BindBuildings()
{
    if (!m_Buildings.empty() || m_Animator != nullptr) return;
    Engine::GameObject* root = GetGameObject();
    for (const std::string& path : BuildingPaths()) {
        Engine::GameObject* child = Engine::BindObject(root, path);
        if (child == nullptr) continue;
        EveBuilding* building = child->GetComponent<EveBuilding>();
        m_Buildings.push_back(building != nullptr ? building : child->AddComponent<EveBuilding>());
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
