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

// --- the town ------------------------------------------------------------------------------------------

std::vector<std::string> CityBuilding::BuildingPaths() const
{
    return {"Inn", "Shop", "Fight", "Theater", "FolkHouse", "PickUpMat", "BabelTree"};
}

void CityBuilding::InitComponent()
{
    BaseBuilding::InitComponent();
    BindBuildings();
}

void CityBuilding::RefreshBuilding(const std::vector<int>&)
{
    CurType = Config::TerrainType::City;
}

void CityBuilding::RestartBuildingAni()
{
    PlayRestart();
}

// --- the village ---------------------------------------------------------------------------------------

std::vector<std::string> VillageBuilding::BuildingPaths() const
{
    return {"Inn", "Shop", "Field", "Tree", "River", "Animal"};
}

void VillageBuilding::InitComponent()
{
    BaseBuilding::InitComponent();
    BindBuildings();
}

void VillageBuilding::RefreshBuilding(const std::vector<int>&)
{
    CurType = Config::TerrainType::Village;
}

void VillageBuilding::RestartBuildingAni()
{
    PlayRestart();
}

// --- the forest ----------------------------------------------------------------------------------------

std::vector<std::string> ForestBuilding::BuildingPaths() const
{
    return {"Falls", "BlackCloth", "RightFrontTree/Fruiter", "Field", "Manufacture", "LeftFrontTree/Animal",
            "PurpleCloth", "RightFrontTree/TreeHole"};
}

void ForestBuilding::InitComponent()
{
    BaseBuilding::InitComponent();
    BindBuildings();
    CurType = Config::TerrainType::Forest;
}

void ForestBuilding::RefreshBuilding(const std::vector<int>&)
{
    CurType = Config::TerrainType::Forest;
}

void ForestBuilding::RestartBuildingAni()
{
    PlayRestart();
}

} // namespace Halvek
