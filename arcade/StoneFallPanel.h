#pragma once

#include "arcade/SmallGameFrame.h"
#include "arcade/StoneFallGame.h"
#include "engine/anim/FramePicture.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/input/EventHandlers.h"
#include "engine/physics/PhysicsListener.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class SkeletonFigure;
class Text;
} // namespace Engine

namespace Halvek {

// The stones and the figure answer only to each other: they share a physics layer that touches no
// other, so that the colliders of the journey screen below (its own figure, the road's pickups) neither
// catch the stones nor see the figure.
inline constexpr int kStoneFallLayer = 9;

// One falling stone (template "StoneUI"): a body that gravity pulls through the stone area, a circle and
// one of four pictures.
class StoneUI final : public Engine::ComponentOf<StoneUI>, public Engine::PhysicsListener {
public:
    static constexpr const char* kTemplate = "StoneUI";
    static constexpr const char* kPlayerTag = "Player";

    // Picks the stone's picture and lets it fall.
    void Init();
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    std::string TypeName() const override { return "StoneUI"; }

    float jumpforce = 5.f;
    bool isHit = false;
    bool isWaitDestroy = false;

protected:
    void FixedUpdate(float dt) override;

private:
    Engine::Task<> ShowLook(std::string sprite);
};

// The pilgrim's figure at the bottom of the panel: dragged left and right within its limits, it counts
// a hit for each stone that touches it while it may be dragged.
class StoneFallPlayer final : public Engine::ComponentOf<StoneFallPlayer, UI::UIRoot>,
                              public Engine::IBeginDragHandler,
                              public Engine::IDragHandler,
                              public Engine::IEndDragHandler,
                              public Engine::PhysicsListener {
public:
    static constexpr const char* kStoneTag = "Stone";
    static constexpr const char* kHitShow = "Show";

    // Binds "HitTip", its animator and the figure's skeletal graphic.
    void InitComponent() override;
    // The current role's skeleton "Player_" + id, idling; a failed load keeps the template's picture.
    void SetIcon();

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    std::string TypeName() const override { return "StoneFallPlayer"; }

    bool canDrag = false;
    Engine::Vector2 offset;
    std::function<void()> HitAction;

protected:
    void Update(float dt) override;

private:
    // The pointer in the figure's parent's frame; nothing without a parent.
    bool PointerInParent(const Engine::PointerEventData& data, Engine::Vector2& point) const;

    Engine::GameObject* _hitTip = nullptr;
    Engine::Animator* _hitTipAni = nullptr;
    Engine::SkeletonFigure* _skeletonAni = nullptr;
    Engine::Image* _skeletonImage = nullptr;
    Engine::FramePicture frames_;
    int loadSerial_ = 0;
};

// The falling stones (template "StoneFallPanel"), opened over the journey screen by the roll-stone node
// with nothing: after a five-second start tip the player drags the figure out of the way of stone pairs
// falling faster and faster for fifteen seconds and one more; two hits end it early. It fades itself out
// and hands the journey 0 when the figure lasted, 1 when it was knocked out.
class StoneFallPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kOverTipDura = 0.5f;
    static constexpr const char* kRemoveStone = "RollStonePanelRemoveStone";
    static constexpr const char* kOverStone = "RollStoneOverStone";

    ~StoneFallPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    const StoneFallGame& Game() const { return game_; }
    const SmallGameFrame& Frame() const { return frame_; }
    // The stones alive, in the order they fell.
    const std::vector<Engine::Ref<Engine::GameObject>>& Stones() const { return stoneGos; }
    // Whether the stones have begun to fall (the start tip is over).
    bool IsPlaying() const { return playing_; }

private:
    // --- bus keys
    void OnRemoveStoneMsg(const std::any& payload);
    void OnOverStoneMsg(const std::any& payload);

    Engine::Task<> ShowTip(int generation);
    Engine::Task<> AutoRefreshTime(int generation);
    Engine::Task<> AutoSpawnStone(int generation);
    Engine::Task<> SpawnStone(int count, int generation);
    void HitPlayer();
    void RefreshHpInfo();
    void OverStone(bool isHit);
    void RemoveStone(StoneUI* stone);
    void ClearStone();

    // --- bound children
    Engine::GameObject* _firstHp = nullptr;
    Engine::GameObject* _secondHp = nullptr;
    Engine::Text* _timeInfo = nullptr;
    Engine::RectTransform* _dropArea = nullptr;
    Engine::GameObject* _tip = nullptr;
    Engine::CanvasGroup* _tipGroup = nullptr;
    Engine::Text* _tipDuration = nullptr;
    StoneFallPlayer* m_PlayerStoneFallPlayer = nullptr;
    Engine::GameObject* _overTip = nullptr;
    Engine::CanvasGroup* _overTipGroup = nullptr;
    Engine::CanvasGroup* _panelGroup = nullptr;

    // --- state
    StoneFallGame game_;
    SmallGameFrame frame_;
    SurvivalClock clock_;
    std::vector<Engine::Ref<Engine::GameObject>> stoneGos;
    bool playing_ = false;
};

} // namespace Halvek
