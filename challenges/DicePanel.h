#pragma once

#include "challenges/DiceRules.h"
#include "data/logic/LogicEnums.h"
#include "engine/tween/Tween.h"
#include "framework/audio/LibSounds.h"
#include "framework/ui/UIFormRoot.h"

#include <functional>
#include <memory>

namespace Engine {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
class TextGraphic;
} // namespace Engine

namespace Halvek {

namespace Mgr {
class RandomSource;
}

// The dice check (template "DicePanel", opened with an Event::DicePara): a hundred-sided die against an
// aim, plus a bonus from one attribute of the player. The first roll starts at open; the template's
// "Roll" animation counts the bonus up and then shows the verdict with Confirm and ReRoll. A re-roll
// costs 3 Wish; without them the player may watch one ad per open for 8 Wish. Confirm hands the verdict
// and the total to the opener and closes the panel.
//
// The verdict is judged against the opener's own aim, which may lie outside 1..100; the aim marker and
// label show it clamped to the die's faces.
class DicePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kRollSound = LibSounds::SoundDice2;
    static constexpr const char* kRollState = "Roll";
    static constexpr int kReRollCost = 3;
    static constexpr int kAdWish = 8;
    static constexpr int kAdGrantsPerOpen = 1;
    static constexpr float kCountUpDura = 0.5f;
    static constexpr float kVerdictDura = 0.3f;
    static constexpr float kVerdictStartScale = 1.3f;
    // The bar spans x = -300..300 about its centre; the aim marker sits below it, the current one above.
    static constexpr float kBarWidth = 600.f;
    static constexpr float kNeedArrowY = -60.f;
    static constexpr float kCurArrowY = 60.f;
    static constexpr const char* kSuccessText = "成功";
    static constexpr const char* kFailureText = "失败";
    static constexpr const char* kSuccessColor = "#EE6A51";
    static constexpr const char* kFailureColor = "#583a33";
    static constexpr const char* kExtraFormat = "+{0}";
    static constexpr const char* kNoWishTip = "<愿>不足，无法重投";
    static constexpr const char* kAdAsk = "<愿>不足，是否观看广告获得8点<愿>（还可获取{0}次）？";
    static constexpr const char* kAdRewardInfo = "获得8点愿";
    // The developer's P key: how often each face comes up in a million first rolls, one log line each.
    static constexpr int kTestRollCount = 1000000;
    static constexpr const char* kTestLineFormat = "数值：{0}的占比：{1}\n";

    DicePanel();
    ~DicePanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnUpdate() override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    // When the app loses focus: hands the open panel's current total to its OnBackGround, if any.
    static void RunBackgroundAction();

    int DiceValue() const { return _diceValue; }
    int ExtraValue() const { return _extraValue; }
    // The aim the verdict is judged against (the opener's, unclamped).
    int JudgeAim() const { return _judgeAim; }
    int CurRollCount() const { return _curRollCount; }
    int ReRollCount() const { return _reRollCount; }
    float ExtraWinRate() const { return _extraWinRate; }
    bool IsRollAni() const { return _isRollAni; }
    bool CanClick() const { return _canClick; }

    int AimValue = DiceRules::kMinAim;
    int MaxValue = DiceRules::kMaxValue;
    Logic::AttrType ExtraAttrType = Logic::AttrType::Wish;
    std::function<void(int)> OnBackGround;

private:
    // --- bus keys, sent by the "Roll" animation's events
    void OnRollOverMsg(const std::any&);
    void OnShowOverTipMsg(const std::any&);
    void OnAddExtraValueAniMsg(const std::any&);

    // --- buttons
    void OnConfirmClick();
    void OnReRollClick();

    // --- the check
    void ResetPara();
    void RefreshExtraAttrIcon();
    void RefreshExtraInfo();
    void StartRoll();
    void PlayRollAni();
    void AddExtraValueAni();
    // The bar's bonus fill and the current-value marker at `value`.
    void ShowCurValue(float value);
    void ShowOverTip();
    void JudgeDiceRelativeAchieve();
    void RollOver();
    void AskForAd();
    void GetAdReward(int openSerial);
    void TestDiceValue() const;

    DiceRules::RollInput RollInputFor(int rollIndex) const;
    int Total() const { return _diceValue + _extraValue; }

    // --- bound children
    Engine::Text* _diceInfoText = nullptr;
    Engine::Button* _confirmBtn = nullptr;
    Engine::Button* _reRollBtn = nullptr;
    Engine::TextGraphic* _reRollNeedText = nullptr;
    Engine::RectTransform* _needArrow = nullptr;
    Engine::Image* _processImg = nullptr;
    Engine::Image* _extraProcessImg = nullptr;
    Engine::RectTransform* _curArrow = nullptr;
    Engine::Text* _curValueText = nullptr;
    Engine::Text* _maxText = nullptr;
    Engine::Text* _resultText = nullptr;
    Engine::RectTransform* _resultRect = nullptr;
    Engine::Text* _attrInfoText = nullptr;
    Engine::Image* _attrIcon = nullptr;
    Engine::Text* _needValueText = nullptr;
    Engine::Animator* _animator = nullptr;

    // --- state
    std::function<void(bool)> _finishAc;
    std::function<void(int)> _finishValueAc;
    int _diceValue = 0;
    bool _isRollAni = false;
    int _curRollCount = 0;
    int _extraValue = 0;
    int _reRollCount = kAdGrantsPerOpen;
    float _extraWinRate = 0.f;
    bool _canClick = false;
    int _judgeAim = DiceRules::kMinAim;

    // Counts the opens with a bag: an ad reward that arrives for an earlier open is not paid into this one.
    int openSerial_ = 0;
    bool isOpen_ = false;
    Engine::Tween countUp_;
    Engine::Tween verdictScale_;
    Engine::Tween verdictFade_;
    // The P key's rolls draw from a source of their own, so that they never shift the game's sequence.
    std::unique_ptr<Mgr::RandomSource> testRandom_;
};

} // namespace Halvek
