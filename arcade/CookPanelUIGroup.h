#pragma once

#include "arcade/CookPot.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIGroupOf.h"
#include "journey/MainPanel.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Slider;
class TextGraphic;
} // namespace Engine

namespace Halvek {

// A speech-bubble button: shown, it grows and moves out to its aim; hidden, it shrinks back to its
// parent's centre. Its text stays upright however its parent turns.
class Bubble final : public Engine::ComponentOf<Bubble> {
public:
    static constexpr float kScaleDura = 0.5f;
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kMoveDura = 0.2f;
    static constexpr float kHiddenScale = 0.5f;

    void Init(const std::string& text);
    void RefreshClickAction(std::function<void()> ac, float x, float y, float z);
    void ChangeState(bool isShow);

    std::string TypeName() const override { return "Bubble"; }

protected:
    void LateUpdate(float dt) override;

private:
    std::function<void()> clickAc;
    Engine::TextGraphic* txtInfo = nullptr;
    Engine::Vector2 aimPos{1.f, 1.f};
    Engine::RectTransform* parent = nullptr;
    Engine::Button* button_ = nullptr;
};

// The relays on the animated pot and catch objects of the cooking sub-panel: their clips' events name
// these handlers, which move the sub-panel on through the bus.
class Pot final : public Engine::ComponentOf<Pot>, public Engine::AnimationEventReceiver {
public:
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
    std::string TypeName() const override { return "Pot"; }
};

class Catch final : public Engine::ComponentOf<Catch>, public Engine::AnimationEventReceiver {
public:
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
    std::string TypeName() const override { return "Catch"; }
};

// The cooking event as a sub-panel of the journey screen: a catching scene with a choice between flight
// and a cry for help, then a pot whose animation heats the water in eight steps while the pilgrim may
// struggle to cool it. The choice and the end go to the journey screen as boxed ints (0 flight or out,
// 1 help or cooked); once hidden it has the ground changed and closes itself. The game itself plays
// cooking events in the pot escape form: nothing creates this sub-panel but a host that wants it.
class CookPanelUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<MainPanel> {
public:
    static constexpr float kShowDura = 0.2f;
    static constexpr const char* kContinueKey = "MainPanelContinueEvent";
    static constexpr const char* kShowPot = "CookPanelShowPot";
    static constexpr const char* kShowCatchBubble = "CookPanelShowCatchBubble";
    static constexpr const char* kAutoChangeTemperature = "CookPanelAutoChangeTemperature";
    static constexpr const char* kShowAni = "CookPanelShowAni";
    static constexpr const char* kShowPotBubble = "CookPanelShowPotBubble";
    static constexpr const char* kChangeToPotAni = "CookPanelChangeToPotAni";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;

    const CookPot& Game() const { return pot_; }
    float BarValue() const;
    Bubble* FleeBubble() const { return m_CatchEscape; }
    Bubble* HelpBubble() const { return m_CatchHelp; }
    Bubble* GiveUpBubble() const { return m_LeftBubble; }
    Bubble* StruggleBubble() const { return m_RightBubble; }

private:
    void ShowAni(bool isShow);
    void ShowPot();
    // The bar follows the water over the change's duration; an end the change brought is reported.
    void ApplyChange(CookPot::Change change);
    void Receive(const char* key, std::function<void(const std::any&)> handler);
    void PotOver(CookPot::End end);
    void Choose(int index);
    void ShowPotBubbles(bool isShow);
    void Play(Engine::Animator* animator, const char* state);

    // --- bound children
    Engine::CanvasGroup* _group = nullptr;
    Engine::GameObject* _catch = nullptr;
    Engine::Animator* _catchAni = nullptr;
    Bubble* m_CatchEscape = nullptr;
    Bubble* m_CatchHelp = nullptr;
    Engine::GameObject* _pot = nullptr;
    Engine::Animator* _potAni = nullptr;
    Engine::Slider* _temperature = nullptr;
    Engine::Image* _person = nullptr;
    Bubble* m_LeftBubble = nullptr;
    Bubble* m_RightBubble = nullptr;
    Engine::Animator* _stone = nullptr;

    // --- state
    CookPot pot_;
    Engine::Tween bar_;
};

} // namespace Halvek
