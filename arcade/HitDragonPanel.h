#pragma once

#include "arcade/HitDragonGame.h"
#include "arcade/SmallGameFrame.h"
#include "data/logic/HitDraItemLogic.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIRoot.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

// A marker with a shown and a spent look; the dragon game only ever hides it.
class HitTip final : public Engine::ComponentOf<HitTip, UI::UIRoot> {
public:
    void InitComponent() override;
    void HideTip();
    void ChangeState(bool isShow);
    std::string TypeName() const override { return "HitTip"; }

private:
    Engine::GameObject* _show = nullptr;
    Engine::GameObject* _over = nullptr;
};

// One hole of the board: it shows what its hole in the game holds (the head's picture, height, shake
// and the marker of a head to hit).
class DragonArea final : public Engine::ComponentOf<DragonArea> {
public:
    void Init();
    void ShowSprite(DragonAreaType type);
    void Draw(const DragonHole& hole);
    void HideTip();
    Engine::Vector2 Position() const;
    std::string TypeName() const override { return "DragonArea"; }

private:
    Engine::Image* _imgIcon = nullptr;
    Engine::RectTransform* _iconTrans = nullptr;
    Engine::GameObject* _hitTip = nullptr;
    HitTip* _redTip = nullptr;
};

// The hammer: a tap swings it 110 right and 50 above the tap point; its "Hit" clip strikes at the
// frame of its "Check" event, which hands the hammer's place to the panel, and the hammer fades out.
// A tap during a swing is dropped.
class Hammer final : public Engine::ComponentOf<Hammer>, public Engine::AnimationEventReceiver {
public:
    static constexpr Engine::Vector2 kOffset{110.f, 50.f};
    static constexpr float kFadeDura = 0.1f;

    void Init();
    void Show(Engine::Vector2 pos);
    void Check();
    void Hide();
    void ResetPara();
    void SetChargeFXState(bool state) { _hasChargeFX = state; }
    bool IsHit() const { return _isHit; }
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
    std::string TypeName() const override { return "Hammer"; }

protected:
    void Update(float dt) override;

private:
    Engine::Image* _curImg = nullptr;
    Engine::Animator* _curAnimator = nullptr;
    Engine::GameObject* _chargeFX = nullptr;
    bool _isHit = false;
    bool _struck = false;
    bool _hasChargeFX = false;
};

// A bonus item dropped on the board: it grows in, can be tapped for 2 s, then fades out and asks the
// panel to take it away.
class HitDraItemUi final : public Engine::ComponentOf<HitDraItemUi, UI::UIRoot> {
public:
    static constexpr float kShowDura = 0.3f;
    static constexpr float kLifeTime = 2.f;
    static constexpr float kHideDura = 0.2f;

    void Init(const Config::HitDraItemData& data);
    void InitComponent() override;
    void SetExtraAc(std::function<void()> ac) { _extraAc = std::move(ac); }
    void Click();
    void HideAni();
    bool CanClick() const { return _canClick; }
    std::string TypeName() const override { return "HitDraItemUi"; }

private:
    void RefreshInfo();
    void ShowAni();

    std::shared_ptr<Logic::HitDraItemLogic> _itemLogic;
    Engine::Animator* _animator = nullptr;
    Engine::Image* _icon = nullptr;
    bool _canClick = false;
    bool _hiding = false;
    std::function<void()> _extraAc;
};

// The board's tap area: a press anywhere on it swings the hammer, through the message relay.
class HitDragonTapArea final : public Engine::ComponentOf<HitDragonTapArea>, public Engine::IPointerDownHandler {
public:
    void OnPointerDown(Engine::PointerEventData& data) override;
    std::string TypeName() const override { return "HitDragonTapArea"; }
};

// The dragon whack (template "HitDragonPanel"): five holes where heads, broken heads and jellyfish come
// up, a hammer swung by taps, a dragon of 20 hit points, 5 morale and 25 seconds, a recharge bar whose
// fill starts a short fever, and bonus items to tap. Opened by the dragon node with a boxed EveGame it
// hands the journey 0 when the dragon was beaten and 1 otherwise; a won BuildingGame pays money instead.
class HitDragonPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kHitMonster = "HitDragonPanelHitMonster";
    static constexpr const char* kShowHammerAni = "HitDragonShowHammerAni";
    static constexpr const char* kHammerAni = "HitDragonHammerAni";
    static constexpr const char* kCheckHit = "HitDragonCheckHit";
    static constexpr const char* kRemoveItem = "HitDragonRemoveItem";
    static constexpr const char* kSetCloseAction = "HitDragonSetCloseAction";
    static constexpr const char* kShowWarningTip = "HitDragonShowWarningTip";
    static constexpr float kBarDura = 0.3f;
    static constexpr float kMoraleUnit = 43.f;
    static constexpr float kWarningDura = 0.3f;
    static constexpr float kEndFade = 0.2f;
    static constexpr float kEndButtonWait = 1.f;
    static constexpr const char* kWon = "击退成功";
    static constexpr const char* kLost = "击退失败";

    ~HitDragonPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate() override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    const HitDragonGame& Game() const { return game_; }
    HitDragonGame& Game() { return game_; }
    const SmallGameFrame& Frame() const { return frame_; }
    bool IsStarted() const { return started_; }
    // The dropped items on the board.
    const std::vector<Engine::Ref<Engine::GameObject>>& Items() const { return _hitDraItemUis; }
    // Where hole `i` stands in the tap area's space.
    Engine::Vector2 HolePosition(int i) const;

private:
    // --- bus keys
    void OnHitMonsterMsg(const std::any& payload);
    void OnShowHammerAniMsg(const std::any& payload);
    void OnHammerAniMsg(const std::any& payload);
    void OnCheckHitMsg(const std::any& payload);
    void OnRemoveItemMsg(const std::any& payload);
    void OnSetCloseActionMsg(const std::any& payload);
    void OnShowWarningTipMsg(const std::any& payload);

    void WireGame();
    void StartGame();
    void CreateItem();
    void RemoveItem(HitDraItemUi* ui);
    void ClearItem();
    void ResetTip();
    void ShowWarningTip();
    void ShowEndInfo(bool isWin);
    void OnOverTipClick();
    void RefreshInfo(bool needAni);
    void RefreshMoraleInfo(bool needAni);
    void RefreshRechargeInfo(bool needAni);
    void RefreshTime();
    void TweenFill(Engine::Image* image, float to, float dura);

    // --- bound children
    Engine::Image* _hpProcess = nullptr;
    Engine::Text* _hpInfo = nullptr;
    std::array<DragonArea*, HitDragonGame::kHoleCount> _areas{};
    Engine::RectTransform* _morale = nullptr;
    Hammer* _hammer = nullptr;
    Engine::Text* _time = nullptr;
    Engine::RectTransform* _areaPart = nullptr;
    Engine::GameObject* _dropArea = nullptr;
    Engine::Text* _rechargeInfo = nullptr;
    Engine::Image* _recProcess = nullptr;
    Engine::GameObject* _feverTip = nullptr;
    Engine::Image* _warningFX = nullptr;
    Engine::Button* _overTip = nullptr;
    Engine::CanvasGroup* _overTipGroup = nullptr;
    Engine::Text* _endInfo = nullptr;

    // --- state
    HitDragonGame game_;
    SmallGameFrame frame_;
    std::vector<Engine::Ref<Engine::GameObject>> _hitDraItemUis;
    bool started_ = false;
};

} // namespace Halvek
