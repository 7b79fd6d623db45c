#pragma once

#include "journey/InfoUI.h"

#include "challenges/SpellRules.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class TextGraphic;
} // namespace Engine

namespace Halvek {

// A scripture challenge played on a card of the journey screen's story (template "SpellInfo") instead of
// in the scripture game form: a countdown on the card, then the card's own endurance bar rises in steps
// until the opponent loses control or the steps run out. The form's bubbles still come and go through
// its bus keys, and the end goes to the journey screen like the form's.
class SpellInfo final : public InfoUI {
public:
    static constexpr const char* kTemplate = "SpellInfo";
    static constexpr const char* kUnderControl = "情绪稳定";
    static constexpr const char* kLoseControl = "失去控制";
    static constexpr float kBarTime = 1.2f;
    static constexpr float kEndScaleTime = 0.7f;
    static constexpr float kEndFade = 0.2f;
    static constexpr float kVolleyGap = 0.3f;

    // A ready line of the scripture form as the volley takes it: its line and, when shown, its widget.
    struct ReadySpell {
        SpellPara para;
        Engine::GameObject* line = nullptr;
    };

    std::unique_ptr<Engine::Component> Clone() const override { return std::make_unique<SpellInfo>(*this); }
    void InitComponent() override;
    // The entry, then the countdown.
    void ShowAni(std::function<void()> extraAc) override;
    void Update(float dt) override;

    void ChangeEndurance(int value);
    void EndSpell(SpellRules::SpellEndState state);
    void ShowEndInfo(SpellRules::SpellEndState state);
    // Throws the ready lines at the opponent one after another, lowers the form's bar by their bonus and
    // asks for a new board; the list is emptied.
    void Hurt(std::vector<ReadySpell>& spells);
    static int GetExtraSpellValue(const std::vector<ReadySpell>& spells);

    int CurValue() const { return steps_.Value(); }
    const SpellRules::SpellCardSteps& Steps() const { return steps_; }
    Engine::Image* Endurance() const { return endurance; }
    Engine::TextGraphic* BeginTip() const { return beginTip; }
    Engine::TextGraphic* EndInfo() const { return endInfo; }

    std::string TypeName() const override { return "SpellInfo"; }

private:
    void Begin();
    void ShowCount(const std::string& text);
    // Tweens the bar's fill to the value when it moved since the last tween.
    void FollowValue();
    Engine::Task<> HurtCor(std::vector<ReadySpell> spells);

    Engine::GameObject* personTrans = nullptr;
    Engine::Image* endurance = nullptr;
    // The bar's value and its countdown and steps.
    SpellRules::SpellCardSteps steps_;
    Engine::Tween enduranceTween_;
    int barTarget_ = 0;
    Engine::TextGraphic* endInfo = nullptr;
    Engine::TextGraphic* beginTip = nullptr;
    Engine::Tween tipTween_;
    Engine::Tween endScaleTween_;
    Engine::Tween endFadeTween_;
};

} // namespace Halvek
