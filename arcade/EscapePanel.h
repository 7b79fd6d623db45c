#pragma once

#include "arcade/EscapePot.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "events/ui/BaseInfoUI.h"
#include "framework/ui/UIFormRoot.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
} // namespace Engine

namespace Halvek {

// The story text box of the pot escape: it fades in, then waits for a tap (its "ClickTip" shows when it
// takes one), fades out and runs its finish action. Unlike the base text box it never hides by itself.
class EscapeInfo final : public Engine::ComponentOf<EscapeInfo, UI::BaseInfoUI> {
public:
    static constexpr float kShowFade = 0.2f;
    static constexpr float kHideFade = 0.3f;

    void InitComponent() override;
    void ShowAni() override;
    void HideAni() override;
    // Hidden, with no text and no finish action: how each opening of the form starts.
    void Clear();

    bool CanClick() const { return _canClick; }
    std::string TypeName() const override { return "EscapeInfo"; }

private:
    Engine::GameObject* _clickTip = nullptr;
    Engine::Button* _button = nullptr;
    bool _canClick = false;
};

// The relay on the animated objects of the pot escape: the animation events of their clips name these
// handlers, which move the form on through the bus.
class AniCallBack final : public Engine::ComponentOf<AniCallBack>, public Engine::AnimationEventReceiver {
public:
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

    void OnEscapeBkgItemAniOver();
    void OnCookDropAniOver();
    void OnPlayerDropAniOver();
    void OnAutoChangeTemp() {}
    void OnPotOver();

    std::string TypeName() const override { return "AniCallBack"; }
};

// What the form is opened with when the story text reaches it closed (a life resumed on that text): the
// text alone, with no choice offered.
struct EscapeStoryPara {
    UI::BaseTipPara tip;
};

// The pot escape (template "EscapePanel"): a cooking event played over several of its steps. The
// pot-escape node opens it with the action that moves the graph past that node, run as the flee and help
// buttons appear; the choice goes back as a ContinueEvePara. The story text after the choice shows in its
// text box and waits for a tap. The cooking action drops the pilgrim into the pot, where presses of the
// struggle button race the heating water; the end goes back as a boxed 1 (boiled) or 0 (climbed out).
// The form stays until the end's animation or the cooking action closes it.
class EscapePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kAudioButton = 13;
    static constexpr float kChooseFade = 0.5f;
    static constexpr float kPlayerFade = 0.2f;
    static constexpr float kFireFade = 0.5f;
    static constexpr float kThermometerFade = 0.3f;
    static constexpr float kFillPop = 0.1f;
    static constexpr float kFillPulse = 0.1f;
    static constexpr float kFillPulseSize = 0.1f;
    static constexpr float kRangeOff = -1.f;
    static constexpr const char* kContinueKey = "MainPanelContinueEvent";
    static constexpr const char* kShowChooseItem = "EscapePanelShowChooseItem";
    static constexpr const char* kDropPlayerToHole = "EscapePanelDropPlayerToHole";
    static constexpr const char* kDropPlayerToPotAni = "EscapePanelDropPlayerToPotAni";
    static constexpr const char* kBeginFire = "EscapePanelBeginFire";
    static constexpr const char* kBeginCook = "EscapePanelBeginCook";
    static constexpr const char* kShowEscapeInfo = "EscapePanelShowEscapeInfo";

    ~EscapePanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnUpdate() override;
    void OnOpen(const std::any& userData) override;

    const EscapePot& Pot() const { return pot_; }
    bool CanClick() const { return _canClick; }
    // The pot picture's "_Range": -1 when the pot effect is off.
    float PotRange() const { return _range; }

private:
    // --- bus keys
    void OnShowChooseItemMsg(const std::any& payload);
    void OnDropPlayerToHoleMsg(const std::any& payload);
    void OnDropPlayerToPotAniMsg(const std::any& payload);
    void OnBeginFireMsg(const std::any& payload);
    void OnBeginCookMsg(const std::any& payload);
    void OnShowEscapeInfoMsg(const std::any& payload);

    void ShowStory(const UI::BaseTipPara& tip);
    void DropToPot();
    void Choose(int index);
    void Struggle();
    void PotOver(EscapePot::End end);
    void ApplyStage();
    void RefreshFill();
    void StopFill();
    void PlayPlayer(const std::string& state);
    void SetRange(float value);

    // --- bound children
    Engine::CanvasGroup* _timeTip = nullptr;
    Engine::CanvasGroup* _chooseItems = nullptr;
    Engine::Button* _escape = nullptr;
    Engine::Button* _help = nullptr;
    Engine::CanvasGroup* _playerGroup = nullptr;
    Engine::Animator* _playerAni = nullptr;
    Engine::RectTransform* _player = nullptr;
    Engine::CanvasGroup* _fireItems = nullptr;
    Engine::CanvasGroup* _thermometer = nullptr;
    Engine::Image* _thermometerFill = nullptr;
    EscapeInfo* _info = nullptr;
    Engine::Button* _struggle = nullptr;
    Engine::RectTransform* _fillStruggle = nullptr;
    Engine::Animator* _potFx = nullptr;
    Engine::Image* _pot = nullptr;

    // --- state
    EscapePot pot_;
    bool _canClick = false;
    std::function<void()> _overOpenAc;
    Engine::Tween fillPop_;
    Engine::Tween fillPulse_;
    float _range = kRangeOff;
    bool dropping_ = false;
};

} // namespace Halvek
