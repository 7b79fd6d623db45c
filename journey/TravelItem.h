#pragma once

#include "framework/ui/UIRoot.h"

#include "engine/physics/PhysicsListener.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Halvek {

namespace Config {
struct EventTreeData;
struct TravelEveData;
} // namespace Config

// Something on the road that comes towards the pilgrim: a road item or the area marker. It scrolls
// from right to left while the leg runs; when its trigger meets the pilgrim's figure (tag "Player") it
// takes effect once, stops, and no longer reacts to contacts.
class BaseTravelItem : public UI::UIRoot, public Engine::PhysicsListener {
public:
    static constexpr float kSpeed = 320.f;
    static constexpr const char* kPlayerTag = "Player";
    static constexpr float kGrowScale = 1.2f;
    static constexpr float kGrowDura = 0.2f;
    static constexpr float kShrinkDura = 0.3f;

    void InitComponent() override;
    // Grows to 1.2, shrinks to nothing, then destroys the widget.
    void DestroySelf() override;
    // Marks the item as triggered; the kinds add their effect.
    virtual void TakeEffect();
    // One frame of the road: the anchored x goes down by 320 times dt, unless triggered.
    void Move(float dt);

    bool IsTri() const { return _isTri; }
    // Removed from the road and shrinking away.
    bool IsShrinking() const { return destroyAni_.IsValid(); }
    // The leg the item was made for: an item of an earlier leg never acts on a later one.
    int Leg() const { return leg_; }
    void SetLeg(int leg) { leg_ = leg; }
    Engine::RectTransform* Frame() const { return _curTrans; }

    void OnTriggerEnter2D(const Engine::Trigger2D& other) override;

protected:
    bool _isTri = false;
    Engine::Image* _imgIcon = nullptr;
    Engine::RectTransform* _curTrans = nullptr;
    std::function<void()> _finishAc;
    Engine::Tween destroyAni_;
    int leg_ = 0;
};

// A road item made from a travel-step record: an item to pick up, a branch event, and the other kinds.
class TravelItem final : public Engine::ComponentOf<TravelItem, BaseTravelItem> {
public:
    static constexpr const char* kTemplate = "TravelItem";

    void Init(const Config::TravelEveData* data, std::function<void()> ac);
    // Loads the sprite and shows it as the icon; without one the icon keeps the template's state.
    void SetIconHelp(const std::string& sp);
    void TakeEffect() override;
    void RollEventIndex();
    const Config::EventTreeData* GetAimEve() const;

    const Config::TravelEveData* Data() const { return _curTravelEveData; }
    int RdItemIndex() const { return _rdItemIndex; }
    int RollEveIndex() const { return _rollEveIndex; }
    std::string TypeName() const override { return "TravelItem"; }

private:
    const Config::TravelEveData* _curTravelEveData = nullptr;
    int _rdItemIndex = -1;
    int _rollEveIndex = 0;
};

// The area marker at the end of a leg: its effect ends the leg.
class TravelArea final : public Engine::ComponentOf<TravelArea, BaseTravelItem> {
public:
    static constexpr const char* kTemplate = "TravelArea";

    void Init(std::function<void()> ac);
    void TakeEffect() override;
    std::string TypeName() const override { return "TravelArea"; }
};

// A road building; nothing makes one.
class TravelBuilding final : public Engine::ComponentOf<TravelBuilding, BaseTravelItem> {
public:
    std::string TypeName() const override { return "TravelBuilding"; }
};

} // namespace Halvek
