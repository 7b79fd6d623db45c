#pragma once

#include "challenges/FightRules.h"
#include "engine/anim/FramePicture.h"
#include "engine/tween/Ease.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class RichLabel;
class SkeletonFigure;
class TrackEntry;
} // namespace Engine

namespace Halvek {

// A fighter's action bar (child "Character/ActionBar"): the fill image "ActionFill" shows the bar the
// rules keep, mirrored on the enemies' side.
class ActionBarAutoFill final : public Engine::ComponentOf<ActionBarAutoFill, UI::UIRoot> {
public:
    void InitComponent() override;
    // Bound to its figure's rules: the starting fill and the side.
    void Init(Fight::HitCharacter* figure);
    void ShowFill(float fill);
    void SetScale(bool isLeft);
    float Fill() const;
    Fight::HitCharacter* CurHitCharacter() const { return curHitCharacter; }
    std::string TypeName() const override { return "ActionBarAutoFill"; }

private:
    Fight::HitCharacter* curHitCharacter = nullptr;
    Engine::Image* fillImage = nullptr;
};

// The figure of one fighter on the fight screen (template "HitCharacter"): the animated body, name,
// HP and defence fills, the hurt number, the skill tip and the action bar, and the moves the rules
// ask for. Enemies are mirrored in x (body, HP part, action bar). Every move runs on tweens and clips
// bound to the figure, so a destroyed figure calls back nothing.
class HitCharacterFigure final : public Engine::ComponentOf<HitCharacterFigure, UI::UIRoot>, public Fight::HitCharacterView {
public:
    static constexpr const char* kTemplate = "HitCharacter";
    static constexpr float kAtkMoveDura = 0.3f;
    static constexpr float kBackMoveDura = 0.5f;
    static constexpr float kHurtPush = 70.f;
    static constexpr float kHurtPushDura = 0.2f;
    static constexpr float kHurtBackDura = 0.3f;
    static constexpr float kHpFillDura = 0.1f;
    // The hurt number stays a moment, then fades.
    static constexpr float kHurtTipStay = 0.5f;
    static constexpr float kHurtTipFade = 0.3f;
    static constexpr float kSkillTipIn = 0.2f;
    static constexpr float kSkillTipStay = 0.5f;
    static constexpr float kSkillTipOut = 0.3f;
    static constexpr int kHurtSound = 20;
    static constexpr const char* kCritFormat = "暴击-{0}";
    static constexpr const char* kHurtFormat = "-{0}";
    // Room left and right of a name's text when names are kept apart.
    static constexpr float kNamePad = 16.f;

    // Where the HP and defence fills go for hp, defence and limit; `defAtOnce` when the defence fill
    // is emptied at once instead of moved.
    struct HpFills {
        float hp = 0;
        float def = 0;
        bool defAtOnce = false;
    };
    static HpFills ComputeHpFills(int hp, int hpLimit, int defence);
    // The hurt number's text: "暴击-5" for a critical hit, "-5" otherwise (the shortest float form).
    static std::string HurtText(float damage, bool isCrit);
    // The skeleton data that shows a character: "Player_<id>" for the player, "Partner_<id>" (or the
    // borrowed ActPartnerId look) for the others when they have one; empty for none.
    static std::string SkeletonKey(const Logic::CharacterLogic& c);

    // Binds the children, then the action bar's.
    void InitComponent() override;
    // Side and first body scale.
    void Init(bool partner, float bodyRate);
    // Shows a character: its look (loaded), name, bars.
    void RefreshAni(Fight::HitCharacter& fighter);

    // --- Fight::HitCharacterView
    void SetPosition(Engine::Vector2 pos) override;
    void RefreshExtraRate(float rate) override;
    void MoveBy(float dx, float seconds, std::function<void()> done) override;
    void AtkAni(Engine::Vector2 pos, std::function<void(const std::string&)> onEvent, std::function<void()> onComplete) override;
    void MoveBack(Engine::Vector2 home, std::function<void()> done) override;
    void HurtAni(Engine::Vector2 from, Engine::Vector2 home, float shownDamage, bool isCrit) override;
    void Fall(bool playDie) override;
    void Idle() override;
    void RefreshHpInfo(int hp, int hpLimit, int defence) override;
    void RefreshBar(float fill) override;
    void ShowSkillInfo(const std::string& info) override;
    void RecoverSkeleton() override;

    void DestroySelf() override;

    // Raises the name above where the template puts it (0 puts it back), so names of fighters standing
    // close keep apart.
    void SetNameLift(float lift);
    float NameLift() const { return nameLift_; }
    // The canvas rectangle the name's text takes at its template place: as wide as the text, not the
    // whole box. Empty without a name.
    Engine::Rect NameBoxAtHome() const;

    // --- what the screen and tests read
    bool IsPartner() const { return isPartner; }
    float ExtraBodyRate() const { return _extraBodyRate; }
    Engine::RectTransform* Body() const { return body; }
    Engine::RectTransform* HpPart() const { return hpPart; }
    ActionBarAutoFill* CurBar() const { return curBar; }
    Engine::SkeletonFigure* Skeleton() const { return skeleton; }
    Engine::Image* HpFill() const { return hpFill; }
    Engine::Image* DefFill() const { return defFill; }
    Engine::RichLabel* HurtTip() const { return hurtTip; }
    Engine::RichLabel* SkillTip() const { return skillTip; }
    Engine::RichLabel* NameText() const { return nameText; }
    // The skeleton data the body shows now ("Partner_5"), empty for the template's own.
    const std::string& ShownSkeleton() const { return shownSkeleton_; }
    std::string TypeName() const override { return "HitCharacterFigure"; }

protected:
    void Update(float dt) override;

private:
    void LoadSkeleton(const std::string& key);
    void MoveTo(Engine::Vector2 to, float seconds, Engine::EaseFunction ease, std::function<void()> done);
    void ApplyBodyScale(float rate);
    void TweenFill(Engine::Image* image, float to);

    Fight::HitCharacter* fighter_ = nullptr;
    bool isPartner = false;
    float _extraBodyRate = 1.f;
    Engine::RectTransform* hpPart = nullptr;
    Engine::Image* defFill = nullptr;
    Engine::Image* hpFill = nullptr;
    Engine::RichLabel* nameText = nullptr;
    ActionBarAutoFill* curBar = nullptr;
    Engine::RectTransform* body = nullptr;
    Engine::SkeletonFigure* skeleton = nullptr;
    Engine::Image* bodyImage = nullptr;
    Engine::RichLabel* hurtTip = nullptr;
    Engine::RichLabel* skillTip = nullptr;
    Engine::FramePicture bodyFrames_;
    std::string shownSkeleton_;
    int loadSerial_ = 0;
    Engine::Vector2 nameHome_{};
    float nameLift_ = 0.f;
};

} // namespace Halvek
