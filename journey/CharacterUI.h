#pragma once

#include "framework/ui/UIRoot.h"

#include "engine/anim/FramePicture.h"

#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Animator;
class Button;
class Canvas;
class GameObject;
class Image;
class LayoutElement;
class ParticleSystem;
class SkeletonFigure;
class Text;
} // namespace Engine

namespace Halvek {

namespace Logic {
class CharacterLogic;
} // namespace Logic

// A partner's figure in the party row of the journey screen (also used by the end-of-life summary and
// the chatter): its skeletal figure, a words bubble and a level-up tip above it, and a tap that opens
// the partner's sheet.
class CharacterUI final : public Engine::ComponentOf<CharacterUI, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "Character";
    static constexpr float kBaseRate = 0.9f;
    static constexpr float kWidthPerBody = 275.f;
    static constexpr float kTipRate = 1.2f;
    static constexpr float kWordsRate = 1.8f;
    static constexpr float kWordsDura = 0.2f;
    static constexpr float kWordsStay = 1.5f;
    static constexpr float kUpgradeFxStay = 4.f;
    static constexpr const char* kGuideWords = "点击角色可查看详细信息";
    static constexpr const char* kEmptyWords = "叽哩哇啦叽哩哇啦";
    static constexpr const char* kFallbackSkeleton = "Player_2";

    // The skeleton data that shows a character on the road: "Player_<id>" for the player, "Partner_<id>"
    // for an animated partner, else "Player_2".
    static std::string SkeletonKey(const Logic::CharacterLogic& c);

    // Binds the children; the figure's tap opens the partner's sheet.
    void Init();
    // Shows `logic`: body size, width, then its skeleton (loaded); `ac` runs once it is shown.
    void RefreshAni(Logic::CharacterLogic* logic, std::function<void()> ac, bool showTip);
    // Plays `ani` on track 0 (looping for the idles, the walk and "Sad"); a name the figure's skeleton
    // does not have is logged and ignored, and the figure keeps playing what it played. False then.
    bool ChangePartnerAni(const std::string& ani);
    void CatchAni(std::function<void()> ac = {});
    void ChangeAniSpeed(float rate);
    void ShowUpgradeTip();
    void DisableBtn();
    void ShowWords(const std::string& info, bool autoHide);
    void ShowRandWords();
    void HideWords(float delay = 0.f);
    void SetDialogSortOrder(int order);
    void SetBodyRate(float rate);
    void SetExtraRate(float rate);
    void SetWidth(float width);
    // The layout width times the current horizontal scale.
    float GetWidth() const;
    float GetBodyRate() const { return _bodyRate; }
    float GetExtraRate() const { return _extraRate; }
    // The figure's scale: body size times the row's shrink factor times 0.9.
    float GetRealRate() const { return _bodyRate * _extraRate * kBaseRate; }
    void RefreshName() {}

    // The character shown; null once a shared character it showed has been freed.
    Logic::CharacterLogic* CurLogic() const;
    void SetCurLogic(Logic::CharacterLogic* logic);
    bool IsShowWords() const { return _isShowWords; }
    Engine::SkeletonFigure* Skeleton() const { return _skeletonAni; }
    // The frame picture shown now.
    const std::string& ShownFrame() const { return frames_.Shown(); }
    const std::string& WordsText() const;
    std::string TypeName() const override { return "CharacterUI"; }
    void DestroySelf() override;

protected:
    void Update(float dt) override;

private:
    void ApplyScale();

    Logic::CharacterLogic* curLogic = nullptr;
    // Set when the character shown is shared: a figure not yet reassigned never reads a freed one.
    std::weak_ptr<Logic::CharacterLogic> curLogicLife_;
    bool curLogicShared_ = false;
    Engine::SkeletonFigure* _skeletonAni = nullptr;
    Engine::Image* _skeletonImage = nullptr;
    Engine::Canvas* _skeletonCanvas = nullptr;
    Engine::Button* _btnClick = nullptr;
    Engine::GameObject* _dialogRim = nullptr;
    Engine::Canvas* _dialogCanvas = nullptr;
    Engine::Text* _txtInfo = nullptr;
    Engine::GameObject* _upgradeTip = nullptr;
    Engine::GameObject* _upgradeFX = nullptr;
    Engine::ParticleSystem* _upgradeParticles = nullptr;
    Engine::Canvas* _upgradeTipCanvas = nullptr;
    Engine::LayoutElement* _layout = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::Tween _wordsAni;
    bool _isShowWords = false;
    float _bodyRate = 1.f;
    float _extraRate = 1.f;
    Engine::FramePicture frames_;
    int loadSerial_ = 0;
};

} // namespace Halvek
