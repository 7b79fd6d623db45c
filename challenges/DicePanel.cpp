/*
 * Runs a dice check from the opener's request to the answer it gets back. OnOpen reads the
 * DicePara and StartRoll settles the result at once; what follows only reveals it.
 * AddExtraValueAni counts from the die up to the total, then ShowOverTip gives the verdict and
 * brings the buttons back. Confirm leads to RollOver, which closes the panel and calls the opener,
 * while a reroll spends Wish and repeats the steps, or offers an ad when Wish is short. _isRollAni
 * marks a roll still waiting for its verdict, and the steps ignore messages that come without one.
 */
#include "challenges/DicePanel.h"

#include "data/config/EnumTraits.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "data/ui/ConfirmPara.h"
#include "data/ui/TipParas.h"
#include "engine/anim/Animator.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/nodes/NodeParas.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "services/ADMgr.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Logic::AttrType;

// A source of its own over an engine random, seeded from the run's seed (or the clock).
class OwnRandomSource final : public Mgr::RandomSource {
public:
    int Range(int minInclusive, int maxExclusive) override { return random_.Range(minInclusive, maxExclusive); }
    float Range(float minInclusive, float maxInclusive) override { return random_.Range(minInclusive, maxInclusive); }

private:
    Engine::Random random_;
};

} // namespace

// The developer's test rolls draw from this source, while real rolls use GameRandom, so a test
// does not disturb the run's own sequence.
DicePanel::DicePanel() : testRandom_(std::make_unique<OwnRandomSource>()) {}

DicePanel::~DicePanel() = default;

void DicePanel::InstallField()
{
    _diceInfoText = BindField<Engine::Text>("Dice/Info");
    _confirmBtn = BindField<Engine::Button>("Confirm");
    _reRollBtn = BindField<Engine::Button>("ReRoll");
    _reRollNeedText = BindField<Engine::TextGraphic>("ReRoll/ReRollNeed");
    _needArrow = BindField<Engine::RectTransform>("ProcessBkg/NeedArrow");
    _processImg = BindField<Engine::Image>("ProcessBkg/Process");
    _extraProcessImg = BindField<Engine::Image>("ProcessBkg/ExtraProcess");
    _curArrow = BindField<Engine::RectTransform>("ProcessBkg/CurArrow");
    _curValueText = BindField<Engine::Text>("ProcessBkg/CurArrow/CurValue");
    _maxText = BindField<Engine::Text>("ProcessBkg/Process/Max");
    // The same node is bound twice: as text for the verdict's words and colour, and below as a
    // rect for its scale.
    _resultText = BindField<Engine::Text>("ResultInfo");
    _resultRect = BindField<Engine::RectTransform>("ResultInfo");
    _attrInfoText = BindField<Engine::Text>("ExtraAttrRim/AttrInfo");
    _attrIcon = BindField<Engine::Image>("ExtraAttrRim/AttrIcon");
    _needValueText = BindField<Engine::Text>("WheelUp/InfoRim/NeedValue");
    if (Engine::GameObject* root = SceneObject()) _animator = root->GetComponent<Engine::Animator>();
    if (_animator == nullptr) Engine::Log::Error("DicePanel: the template has no Animator on its root");
}

void DicePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver("DicePanelRollOver", &DicePanel::OnRollOverMsg);
    RegisterUIMessageReceiver("DicePanelShowOverTip", &DicePanel::OnShowOverTipMsg);
    RegisterUIMessageReceiver("DicePanelAddExtraValueAni", &DicePanel::OnAddExtraValueAniMsg);
    if (_confirmBtn) _confirmBtn->OnClick().AddListener([this] { OnConfirmClick(); });
    if (_reRollBtn) _reRollBtn->OnClick().AddListener([this] { OnReRollClick(); });
}

void DicePanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    // A developer aid only: it must never be reachable in a shipped game.
    if (!Engine::Build::IsDeveloper()) return;
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    if (events != nullptr && events->GetKeyDown(Engine::KeyCode::P)) TestDiceValue();
}

void DicePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    isOpen_ = true;
    const auto* para = std::any_cast<Event::DicePara>(&userData);
    // The bag must hold an Event::DicePara by value. With anything else the panel counts as open,
    // but nothing is reset or rolled.
    if (para == nullptr) return;
    ++openSerial_;
    _canClick = true;
    // This counts the ad grants still left in this open, not the rerolls made, which are in
    // _curRollCount.
    _reRollCount = kAdGrantsPerOpen;
    _extraWinRate = 0.f;
    // Also ends tweens left from an earlier open, before the new values are set.
    ResetPara();
    _finishAc = nullptr;
    _finishValueAc = nullptr;
    OnBackGround = para->BackGroundAc;
    _curRollCount = 0;

    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // The opener's own need wins; otherwise the aim comes from the player's Willpower, or is 0
    // without a player.
    _judgeAim = para->HasNeedValue ? para->NeedValue : (player != nullptr ? player->GetDiceAimValue(AttrType::Willpower) : 0);
    // Two aims are kept. The clamped one feeds the arrow, the text and the roll, while the verdict
    // and the answer compare with _judgeAim as it was given.
    AimValue = DiceRules::ClampAim(_judgeAim);

    ExtraAttrType = para->ExtraAttrType;
    RefreshExtraAttrIcon();

    MaxValue = DiceRules::kMaxValue;
    SetText(_maxText, MaxValue);
    SetText(_needValueText, AimValue);
    if (_needArrow) {
        // Positions are measured from the middle of the bar. An aim at a quarter of MaxValue gives
        // 0.25 - 0.5 of the width, a quarter of the bar left of the centre.
        const float x = static_cast<float>(AimValue) / static_cast<float>(MaxValue) * kBarWidth - kBarWidth / 2.f;
        _needArrow->SetAnchoredPosition({x, kNeedArrowY});
    }

    _finishAc = para->FinishAc;
    _finishValueAc = para->FinishValueAc;
    // ResetPara has set the bonus to 0, so it is worked out again here, after ExtraAttrType is
    // known and before the roll is revealed.
    RefreshExtraInfo();
    StartRoll();
}

void DicePanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    OnBackGround = nullptr;
    // A later open without a bag must not answer this open's opener.
    _finishAc = nullptr;
    _finishValueAc = nullptr;
    isOpen_ = false;
    // Animation messages that arrive after closing find no roll to finish.
    _isRollAni = false;
}

void DicePanel::RunBackgroundAction()
{
    auto* ui = CoreHotFix::UI();
    DicePanel* panel = ui != nullptr ? ui->Get<DicePanel>() : nullptr;
    if (panel == nullptr || !panel->OnBackGround) return;
    // A copy is called, because the action may close the panel, and OnClose clears the member
    // while it would still be running.
    const std::function<void(int)> ac = panel->OnBackGround;
    ac(panel->Total());
}

// --- bus keys ---------------------------------------------------------------------------------------

void DicePanel::OnRollOverMsg(const std::any&)
{
    RollOver();
}

void DicePanel::OnShowOverTipMsg(const std::any&)
{
    ShowOverTip();
}

void DicePanel::OnAddExtraValueAniMsg(const std::any&)
{
    AddExtraValueAni();
}

// --- buttons ----------------------------------------------------------------------------------------

void DicePanel::OnConfirmClick()
{
    if (!_canClick) return;
    // Only an open with a bag sets this back, so further clicks on Confirm are ignored.
    _canClick = false;
    RollOver();
}

void DicePanel::OnReRollClick()
{
    // A roll must have its verdict before the next one can be bought.
    if (_isRollAni) return;
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr) return;
    if (player->GetAttr(AttrType::Wish) >= kReRollCost) {
        // The reset has to come first, as it clears the bonus that the next call fills in.
        ResetPara();
        // A Wish check counts the bonus from the Wish held before paying for the roll.
        RefreshExtraInfo();
        player->SetAttr(AttrType::Wish, -kReRollCost, true);
        StartRoll();
        return;
    }
    // Wish is short here. An ad is offered while a grant is left; after that the player only gets
    // a tip.
    if (_reRollCount <= 0) {
        Logic::LogicContext::ShowTip(kNoWishTip);
        return;
    }
    AskForAd();
}

// --- the check --------------------------------------------------------------------------------------

void DicePanel::ResetPara()
{
    // The tweens stop before the values are reset. A count-up still running would write over the
    // zeros, and a fade reaching its end would show the buttons in the middle of the new roll.
    countUp_.Kill();
    verdictScale_.Kill();
    verdictFade_.Kill();
    SetAlpha(_resultText, 0.f);
    SetActive(_confirmBtn, false);
    SetActive(_reRollBtn, false);
    if (_processImg) _processImg->SetFillAmount(0.f);
    if (_extraProcessImg) _extraProcessImg->SetFillAmount(0.f);
    _diceValue = 0;
    _extraValue = 0;
    // The left end of the bar, the same place ShowCurValue gives for a value of 0.
    if (_curArrow) _curArrow->SetAnchoredPosition({-kBarWidth / 2.f, kCurArrowY});
    SetText(_curValueText, "0");
    if (_resultRect) _resultRect->SetLocalScale({kVerdictStartScale, kVerdictStartScale});
}

void DicePanel::RefreshExtraAttrIcon()
{
    if (_attrIcon == nullptr) return;
    // The callback gets the image alone and not the panel, since the sprite may arrive later.
    Engine::Image* icon = _attrIcon;
    // A missing sprite leaves the icon as it was.
    Mgr::ResMgr::Instance()
        .SetSpriteHelp(icon, "icon_" + std::string(Config::EnumName(ExtraAttrType)), [icon] { icon->SetNativeSize(); })
        .Forget();
}

void DicePanel::RefreshExtraInfo()
{
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    const int a = player != nullptr ? player->GetAttr(ExtraAttrType) : 0;
    const int n = player != nullptr ? player->GetFinishedEveCount() : 0;
    _extraValue = DiceRules::ExtraValue(a, n);
    SetText(_attrInfoText, Engine::Format(kExtraFormat, _extraValue));
}

DiceRules::RollInput DicePanel::RollInputFor(int rollIndex) const
{
    DiceRules::RollInput input;
    input.aimValue = AimValue;
    input.rollIndex = rollIndex;
    input.reRollCount = _reRollCount;
    // Without a player the talent and event fields keep the defaults of RollInput.
    if (const Logic::PlayerLogic* player = Logic::LogicContext::Player()) {
        input.talentExtraWinRate = player->talentExtraWinRate;
        input.finishedEveCount = player->GetFinishedEveCount();
        input.diceOutChance = std::get<0>(player->diceOutMoreThanPara);
        input.diceOutAtLeast = std::get<1>(player->diceOutMoreThanPara);
    }
    return input;
}

void DicePanel::StartRoll()
{
    UI::PlayClick(kRollSound);
    _isRollAni = true;
    // The index counts from 0 within one open: the first roll passes 0, the first reroll 1.
    const int k = _curRollCount;
    _curRollCount = k + 1;
    // The outcome is fixed here; the animation has no influence on it.
    const DiceRules::RollResult roll = DiceRules::Roll(RollInputFor(k), Mgr::GameRandom::Engine());
    _extraWinRate = static_cast<float>(roll.pity);
    _diceValue = roll.landed;
    PlayRollAni();
    SetText(_diceInfoText, _diceValue);
    // The dice-out talent raises the die after it has landed: the count-up starts from the raised value.
    _diceValue = roll.dice;
}

void DicePanel::PlayRollAni()
{
    // All three are needed: an animator, its controller and the state itself. If one is absent,
    // the fallback below reveals the result.
    if (_animator != nullptr && _animator->Controller() != nullptr && _animator->Controller()->FindState(kRollState) != nullptr) {
        _animator->Play(kRollState);
        return;
    }
    // Without its animation nothing would count the bonus up or show the verdict, and the check could
    // never be confirmed: both steps run at once instead.
    Engine::Log::Error("DicePanel: no \"Roll\" state to play; the result is shown at once");
    const Engine::Ref<Engine::Object> life(Lifetime());
    Engine::Tween::Create()
        .Callback([this, life] {
            if (life.Get() == nullptr) return;
            AddExtraValueAni();
            ShowOverTip();
        })
        .BindTo(life);
}

void DicePanel::AddExtraValueAni()
{
    if (!isOpen_ || !_isRollAni || _diceInfoText == nullptr) return;
    // A count-up still running would write to the same text and bar as the new one.
    countUp_.Kill();
    // The bar follows the count: the die's part first, the bonus growing beyond it.
    if (_processImg) _processImg->SetFillAmount(static_cast<float>(_diceValue) / static_cast<float>(MaxValue));
    ShowCurValue(static_cast<float>(_diceValue));
    Engine::Text* text = _diceInfoText;
    countUp_ = Engine::Tween::Create(text);
    countUp_
        .FromTo(
            [this](const float& v) {
        SetText(_diceInfoText, Engine::FormatNumber(v, "0"));
        ShowCurValue(v);
            },
            static_cast<float>(_diceValue), static_cast<float>(Total()), kCountUpDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
}

void DicePanel::ShowCurValue(float value)
{
    // The total may go past MaxValue. With a maximum of 20, a value of 23 fills the bar and puts
    // the arrow at its right end, while the text still says 23.
    const float rate = std::clamp(value / static_cast<float>(MaxValue), 0.f, 1.f);
    if (_extraProcessImg) _extraProcessImg->SetFillAmount(rate);
    if (_curArrow) _curArrow->SetAnchoredPosition({rate * kBarWidth - kBarWidth / 2.f, kCurArrowY});
    SetText(_curValueText, Engine::FormatNumber(value, "0"));
}

void DicePanel::ShowOverTip()
{
    // An event of a roll already judged (or of a closed panel) would count its achievements twice.
    if (!isOpen_ || !_isRollAni) return;
    // Cleared at once, so a second message for the same roll stops at the test above.
    _isRollAni = false;
    // Reaching the aim exactly is a success. RollOver makes the same comparison, so the opener
    // hears what the player saw.
    const bool success = Total() >= _judgeAim;
    if (_resultText) {
        // The colour comes without its alpha: the verdict fades in from transparent.
        if (const std::optional<Engine::Color> colour = Engine::ParseHtmlColor(success ? kSuccessColor : kFailureColor)) {
            Engine::Color shown = *colour;
            shown.a = _resultText->GetColor().a;
            _resultText->SetColor(shown);
        }
    }
    SetText(_resultText, success ? kSuccessText : kFailureText);
    const Engine::Ref<Engine::Object> life(Lifetime());
    if (_resultRect) {
        verdictScale_ = Engine::Tween::Create(_resultRect);
        verdictScale_
            .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{1.f, 1.f},
                kVerdictDura)
            .BindTo(life);
    }
    // The buttons come back only when the verdict has fully faded in.
    verdictFade_ = UI::FadeGraphic(_resultText, 1.f, kVerdictDura, Lifetime(), [this] {
        SetActive(_confirmBtn, true);
        SetActive(_reRollBtn, true);
    });
    // With no valid fade there is no ending to wait for, so the buttons are shown now; otherwise
    // the player could neither confirm nor reroll.
    if (!verdictFade_.IsValid()) {
        SetActive(_confirmBtn, true);
        SetActive(_reRollBtn, true);
    }
    // This happens for each judged roll, so a success counts even if the player rerolls it
    // afterwards.
    JudgeDiceRelativeAchieve();
}

void DicePanel::JudgeDiceRelativeAchieve()
{
    using Config::AchieveActionType;
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    const int t = Total();
    if (t >= _judgeAim) info.AddAchieveCountByType(AchieveActionType::FinishEvent_Travel, 1);
    // The stored process is the highest total so far. A lower or equal total leaves it alone and
    // triggers no check.
    if (t > info.AchieveProcess(AchieveActionType::CharacterType_DiceOutGreater)) {
        info.achieveProcessDic.Set(AchieveActionType::CharacterType_DiceOutGreater, t);
        info.CheckAimTypeAchieve(AchieveActionType::CharacterType_DiceOutGreater);
    }
    const auto records =
        Mgr::ConfigDataMgr::Instance().GetAimAchieveItemDataByType(AchieveActionType::CharacterType_DiceOutSuccess);
    // Only the first record sets the bar, and it must be beaten: with an ActionCount of 18, a
    // total of 18 does not count and 19 does.
    if (!records.empty() && records.front() != nullptr && t > records.front()->ActionCount) {
        info.AddAchieveCountByType(AchieveActionType::CharacterType_DiceOutSuccess, 1);
    }
}

void DicePanel::RollOver()
{
    if (!isOpen_) return;
    // Total and verdict are worked out before closing, because an opener that starts another check
    // resets the dice.
    const int total = Total();
    const bool passed = total >= _judgeAim;
    // The callbacks are moved into locals because OnClose clears the members, and a new open may
    // fill them again. The members are then set to null, since a moved-from std::function has no
    // specified content.
    std::function<void(bool)> finishAc = std::move(_finishAc);
    std::function<void(int)> finishValueAc = std::move(_finishValueAc);
    _finishAc = nullptr;
    _finishValueAc = nullptr;
    // Closed before the opener hears the result: the opener's graph may go straight on to another
    // check, which opens this panel again.
    if (auto* ui = CoreHotFix::UI()) ui->Close<DicePanel>();
    if (finishAc) finishAc(passed);
    if (finishValueAc) finishValueAc(total);
}

void DicePanel::AskForAd()
{
    const Engine::Ref<Engine::Object> life(Lifetime());
    // The serial ties the offer to this open, so a reward that arrives after a reopen can be told
    // apart in GetAdReward.
    const int serial = openSerial_;
    ConfirmPanel::Show(
        UI::ConfirmPara().SetDesc(Logic::FormatText(kAdAsk, {_reRollCount})).SetConfirmAction([this, life, serial] {
            // The panel may go away while the question is up, and again while the ad plays, so its
            // life is tested at both points.
            if (life.Get() == nullptr) return;
            Mgr::ADMgr::WatchRewardedAd({Logic::AdType::Dice}, [this, life, serial] {
                if (life.Get() != nullptr) GetAdReward(serial);
            });
        }));
}

void DicePanel::GetAdReward(int openSerial)
{
    // One grant per open: a second reward (two offers taken at once) or one for an earlier open is
    // not paid.
    if (!isOpen_ || openSerial != openSerial_ || _reRollCount <= 0) return;
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr) return;
    // The ad pays in Wish and starts no roll. The player presses reroll again, which then takes
    // the normal paid path.
    _reRollCount -= 1;
    player->SetAttr(AttrType::Wish, kAdWish, true);
    Logic::LogicContext::Send("TipPanelShowGetAttrTip",
                              UI::GetAttrPara().SetInfo(kAdRewardInfo).SetAttrType(AttrType::Wish).SetIsAdd(true));
}

void DicePanel::TestDiceValue() const
{
    // Simulates first rolls, index 0, under the aim and talents that hold right now.
    const auto counts = DiceRules::Distribution(RollInputFor(0), *testRandom_, kTestRollCount);
    for (int key = 0; key < DiceRules::kMaxValue; ++key) {
        std::string line = Engine::Format(kTestLineFormat, key, counts[static_cast<std::size_t>(key)]);
        // Each line is its own log entry, so the line break at the end of the format is taken off.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        Engine::Log::Info(line);
    }
}

} // namespace Halvek
