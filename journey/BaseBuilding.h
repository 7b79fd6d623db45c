#pragma once

#include "data/config/ConfigEnums.h"
#include "framework/ui/UIRoot.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
}

namespace Halvek {

// One building of a set: a marker the set binds. A town stop's building also opens its stop's panel,
// by class name, when tapped.
class EveBuilding final : public Engine::ComponentOf<EveBuilding, UI::UIRoot> {
public:
    // Hooks the button on the building's own object to open the stop named; empty leaves it inert. A
    // stop that runs a close action given as its open argument holds the walking pilgrim until it closes
    // and writes the life then; one that takes none lets the leg go on behind it.
    void SetStopForm(std::string formClass, bool takesCloseAction);
    const std::string& StopForm() const { return stopForm_; }
    std::string TypeName() const override { return "EveBuilding"; }

private:
    void OpenStop();

    std::string stopForm_;
    bool takesCloseAction_ = false;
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
    // The panel a tap on the building at that child path opens; empty for a building that is scenery.
    virtual std::string StopFormOf(const std::string& path) const;
    // Whether that stop runs a close action given when it opens.
    virtual bool StopTakesCloseAction(const std::string& path) const;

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

// A set of one terrain type: bound when initialised (the forest also takes its type then), its type
// taken on a refresh, its entrance played from the start on a restart.
template <class Self, Config::TerrainType Type, bool TypeWhenBound = false>
class BuildingSet : public Engine::ComponentOf<Self, BaseBuilding> {
public:
    void InitComponent() override
    {
        BaseBuilding::InitComponent();
        this->BindBuildings();
        if (TypeWhenBound) this->CurType = Type;
    }
    void RefreshBuilding(const std::vector<int>&) override { this->CurType = Type; }
    void RestartBuildingAni() override { this->PlayRestart(); }
    // Kept empty: the buildings need nothing more than their binding.
    void InitBuilding() {}

    const char* TemplateName() const override { return Self::kTemplate; }
    const char* RestartClip() const override { return Self::kRestartClip; }
    float ArriveWait() const override { return Self::kArriveWait; }
    std::string TypeName() const override { return Self::kTemplate; }
};

// A town: inn, shop, arena, theatre, folk house, gathering spot and the great tree. The inn, the shop,
// the folk house, the cart (the trade stop) and the great tree (the babel shop) are its stops.
class CityBuilding final : public BuildingSet<CityBuilding, Config::TerrainType::City> {
public:
    static constexpr const char* kTemplate = "CityBuilding";
    static constexpr const char* kRestartClip = "Restart";
    static constexpr float kArriveWait = 1.2f;
    std::vector<std::string> BuildingPaths() const override;
    std::string StopFormOf(const std::string& path) const override;
    bool StopTakesCloseAction(const std::string& path) const override;
};

// A village: inn, shop, field, tree, river and livestock.
class VillageBuilding final : public BuildingSet<VillageBuilding, Config::TerrainType::Village> {
public:
    static constexpr const char* kTemplate = "VillageBuilding";
    static constexpr const char* kRestartClip = "ShowVillage";
    static constexpr float kArriveWait = 2.f;
    std::vector<std::string> BuildingPaths() const override;
};

// A forest clearing: falls, cloth banners, fruit tree, field, workshop, animal and tree hollow.
class ForestBuilding final : public BuildingSet<ForestBuilding, Config::TerrainType::Forest, true> {
public:
    static constexpr const char* kTemplate = "ForestBuilding";
    static constexpr const char* kRestartClip = "RestartForest";
    static constexpr float kArriveWait = 2.f;
    std::vector<std::string> BuildingPaths() const override;
};

} // namespace Halvek
