#pragma once

#include "data/config/ConfigEnums.h"
#include "framework/ui/UIRoot.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
}

namespace Halvek {

// One building of a set: a marker the set binds; it has no behaviour of its own.
class EveBuilding final : public Engine::ComponentOf<EveBuilding, UI::UIRoot> {
public:
    std::string TypeName() const override { return "EveBuilding"; }
};

// The buildings of an area of one terrain type, instantiated from the set's template under the scene's
// "BuildingArea". The set binds its buildings and its animator when it is initialised; its animation
// brings the buildings in (played from the start when the pilgrim walks on).
class BaseBuilding : public UI::UIRoot {
public:
    void InitComponent() override;
    void DestroySelf() override;
    // The base does nothing; a set takes its type (the ids do not change what it shows).
    virtual void RefreshBuilding(const std::vector<int>& buildingIds);
    // The base does nothing; a set plays its entrance from the start.
    virtual void RestartBuildingAni();

    // The template the set is made from, its buildings' child paths, the entrance clip, and how long
    // after it arrives the area's story may begin.
    virtual const char* TemplateName() const = 0;
    virtual std::vector<std::string> BuildingPaths() const = 0;
    virtual const char* RestartClip() const = 0;
    virtual float ArriveWait() const = 0;

    // The buildings bound, in the order of BuildingPaths (a missing child is logged and left out).
    const std::vector<EveBuilding*>& Buildings() const { return m_Buildings; }
    Engine::Animator* SetAnimator() const { return m_Animator; }

    std::vector<EveBuilding*> CurBuilding;
    Config::TerrainType CurType = Config::TerrainType::City;

protected:
    // Binds the buildings and the animator once.
    void BindBuildings();
    void PlayRestart();

    std::vector<EveBuilding*> m_Buildings;
    Engine::Animator* m_Animator = nullptr;
};

// A town: inn, shop, arena, theatre, folk house, gathering spot and the great tree.
class CityBuilding final : public Engine::ComponentOf<CityBuilding, BaseBuilding> {
public:
    static constexpr const char* kTemplate = "CityBuilding";
    static constexpr const char* kRestartClip = "Restart";
    static constexpr float kArriveWait = 1.2f;

    void InitComponent() override;
    void RefreshBuilding(const std::vector<int>& buildingIds) override;
    void RestartBuildingAni() override;
    // Kept empty: the buildings need nothing more than their binding.
    void InitBuilding() {}

    const char* TemplateName() const override { return kTemplate; }
    std::vector<std::string> BuildingPaths() const override;
    const char* RestartClip() const override { return kRestartClip; }
    float ArriveWait() const override { return kArriveWait; }
    std::string TypeName() const override { return "CityBuilding"; }
};

// A village: inn, shop, field, tree, river and livestock.
class VillageBuilding final : public Engine::ComponentOf<VillageBuilding, BaseBuilding> {
public:
    static constexpr const char* kTemplate = "VillageBuilding";
    static constexpr const char* kRestartClip = "ShowVillage";
    static constexpr float kArriveWait = 2.f;

    void InitComponent() override;
    void RefreshBuilding(const std::vector<int>& buildingIds) override;
    void RestartBuildingAni() override;
    void InitBuilding() {}

    const char* TemplateName() const override { return kTemplate; }
    std::vector<std::string> BuildingPaths() const override;
    const char* RestartClip() const override { return kRestartClip; }
    float ArriveWait() const override { return kArriveWait; }
    std::string TypeName() const override { return "VillageBuilding"; }
};

// A forest clearing: falls, cloth banners, fruit tree, field, workshop, animal and tree hollow.
class ForestBuilding final : public Engine::ComponentOf<ForestBuilding, BaseBuilding> {
public:
    static constexpr const char* kTemplate = "ForestBuilding";
    static constexpr const char* kRestartClip = "RestartForest";
    static constexpr float kArriveWait = 2.f;

    void InitComponent() override;
    void RefreshBuilding(const std::vector<int>& buildingIds) override;
    void RestartBuildingAni() override;
    void InitBuilding() {}

    const char* TemplateName() const override { return kTemplate; }
    std::vector<std::string> BuildingPaths() const override;
    const char* RestartClip() const override { return kRestartClip; }
    float ArriveWait() const override { return kArriveWait; }
    std::string TypeName() const override { return "ForestBuilding"; }
};

} // namespace Halvek
