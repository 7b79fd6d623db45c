/*
 * Plays the pot escape as a chain of bus messages, where a clip event or message starts a step and
 * the end of its fade or clip leads to the next. An opening with an action leads to the choice,
 * one with a story shows the text, and one with neither goes straight to the drop. The drop runs
 * through DropToPot, kBeginFire and kBeginCook; from then on OnUpdate and the struggle button work
 * on the same pot_ until one of them brings the end. OnOpen has to undo what the last opening left
 * in the widgets and flags.
 */
#include "arcade/EscapePanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/ui/TipParas.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "journey/JourneyParas.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

// Where the pilgrim waits at each opening, lying bound, before he is dropped into the pot.
constexpr Engine::Vector2 kPlayerStart{125.f, -308.f};
constexpr float kPlayerStartTurn = 90.f;

// Animator state names, which have to match the controllers exactly. PlayPlayer takes the first
// four; the pot's animator takes kPotBreak and the kProcess entries.
constexpr const char* kToCave = "ToCave";
constexpr const char* kInPot = "InPot";
constexpr const char* kDead = "Dead";
constexpr const char* kOutPot = "OutPot";
constexpr const char* kPotBreak = "ShuiGangPoHuai01";
constexpr const char* kProcess[] = {"Process0", "Process1", "Process2"};
// Overlay heights for stages 1 and 2 only. Stage 3 has a clip in kProcess but no entry here, so
// ApplyStage checks the stage before it indexes.
constexpr float kStageRange[] = {0.3f, 0.6f};

void SetScale(Engine::RectTransform* rect, float s)
{
    if (rect != nullptr) rect->SetLocalScale({s, s});
}

} // namespace

// --- story text box ----------------------------------------------------------------------------------

void EscapeInfo::InitComponent()
{
    // The form's OnInit calls this, and Clear calls it again at every opening. A second pass
    // beyond this check would add another click listener, and one tap would then hide the box
    // twice.
    if (_isInited) return;
    BaseInfoUI::InitComponent();
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    _clickTip = go->Find("ClickTip");
    if (_clickTip == nullptr) Engine::Log::Error("EscapeInfo: missing child ClickTip");
    _button = go->GetComponent<Engine::Button>();
    if (_button != nullptr) {
        _button->OnClick().AddListener([this] {
            if (_canClick) HideAni();
        });
    }
}

// Taps are refused until the fade-in completes, so a tap meant for the screen before cannot
// dismiss a text nobody has read. The tip and _canClick change together, which keeps the tip
// honest about when a tap counts.
void EscapeInfo::ShowAni()
{
    _canClick = false;
    if (_clickTip != nullptr) _clickTip->SetActive(false);
    UI::FadeGroup(_canvasGroup, 1.f, kShowFade, GetGameObject(), [this] {
        if (_clickTip != nullptr) _clickTip->SetActive(true);
        _canClick = true;
    });
}

void EscapeInfo::HideAni()
{
    // Cleared before the fade starts, so a second tap during the fade-out cannot start another one
    // and run the finish action again.
    _canClick = false;
    UI::FadeGroup(_canvasGroup, 0.f, kHideFade, GetGameObject(), [this] {
        Finish();
        if (Engine::GameObject* go = GetGameObject()) go->SetActive(false);
    });
}

// Clear drops the finish action without running it, unlike HideAni, which reaches Finish once its
// fade is done.
void EscapeInfo::Clear()
{
    InitComponent();
    if (_canvasGroup != nullptr) {
        // A fade still running from the last opening would go on writing the alpha that is set to
        // 0 here, so it is stopped first.
        Engine::Tween::Kill(_canvasGroup);
        _canvasGroup->SetAlpha(0.f);
    }
    _canClick = false;
    _finishAction = nullptr;
    if (Engine::GameObject* go = GetGameObject()) go->SetActive(false);
}

// --- animation relay ---------------------------------------------------------------------------------

void AniCallBack::OnAnimationEvent(const Engine::AnimationEvent& event)
{
    // The strings are the function names stored in the clips' events. A name not listed here is
    // ignored without a log entry. OnAutoChangeTemp is accepted but does nothing, since this form
    // heats the water by frame time in OnUpdate.
    if (event.name == "OnEscapeBkgItemAniOver") OnEscapeBkgItemAniOver();
    else if (event.name == "OnCookDropAniOver") OnCookDropAniOver();
    else if (event.name == "OnPlayerDropAniOver") OnPlayerDropAniOver();
    else if (event.name == "OnAutoChangeTemp") OnAutoChangeTemp();
    else if (event.name == "OnPotOver") OnPotOver();
}

void AniCallBack::OnEscapeBkgItemAniOver()
{
    Logic::LogicContext::Send(EscapePanel::kDropPlayerToHole);
}

void AniCallBack::OnCookDropAniOver()
{
    Logic::LogicContext::Send(EscapePanel::kBeginFire);
}

void AniCallBack::OnPlayerDropAniOver()
{
    Logic::LogicContext::Send(EscapePanel::kBeginCook);
}

// The other relays send a message, while this one closes the form itself, so the end's clip can
// play out before the form goes.
void AniCallBack::OnPotOver()
{
    if (auto* ui = CoreHotFix::UI()) ui->Close<EscapePanel>();
}

// --- panel -------------------------------------------------------------------------------------------

EscapePanel::~EscapePanel() = default;

// Three fields come from the one Player object: its group for fading, its animator for the clips
// and its transform for the start pose. OnInit hooks up buttons and relays through these pointers,
// so they have to be bound before it runs.
void EscapePanel::InstallField()
{
    _timeTip = BindField<Engine::CanvasGroup>("Rim/TimeTip");
    _chooseItems = BindField<Engine::CanvasGroup>("Rim/ChooseItems");
    _escape = BindField<Engine::Button>("Rim/ChooseItems/Escape");
    _help = BindField<Engine::Button>("Rim/ChooseItems/Help");
    _playerGroup = BindField<Engine::CanvasGroup>("Rim/Mask/Player");
    _playerAni = BindField<Engine::Animator>("Rim/Mask/Player");
    _player = BindField<Engine::RectTransform>("Rim/Mask/Player");
    _fireItems = BindField<Engine::CanvasGroup>("Rim/Mask/FireItems");
    _thermometer = BindField<Engine::CanvasGroup>("Rim/Thermometer");
    _thermometerFill = BindField<Engine::Image>("Rim/Thermometer/ThermometerFill");
    _info = GetOrAddComponect<EscapeInfo>(BindChild("Rim/InfoRim"));
    _struggle = BindField<Engine::Button>("Rim/Struggle");
    _fillStruggle = BindField<Engine::RectTransform>("Rim/Struggle/FillStruggle");
    _potFx = BindField<Engine::Animator>("Rim/Mask/PotFX");
    _pot = BindField<Engine::Image>("Rim/Mask/PotFX/Pot");
}

void EscapePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver(kShowChooseItem, &EscapePanel::OnShowChooseItemMsg);
    RegisterUIMessageReceiver(kDropPlayerToHole, &EscapePanel::OnDropPlayerToHoleMsg);
    RegisterUIMessageReceiver(kDropPlayerToPotAni, &EscapePanel::OnDropPlayerToPotAniMsg);
    RegisterUIMessageReceiver(kBeginFire, &EscapePanel::OnBeginFireMsg);
    RegisterUIMessageReceiver(kBeginCook, &EscapePanel::OnBeginCookMsg);
    RegisterUIMessageReceiver(kShowEscapeInfo, &EscapePanel::OnShowEscapeInfoMsg);
    if (_escape != nullptr) _escape->OnClick().AddListener([this] { Choose(0); });
    if (_help != nullptr) _help->OnClick().AddListener([this] { Choose(1); });
    if (_struggle != nullptr) _struggle->OnClick().AddListener([this] { Struggle(); });
    if (_info != nullptr) _info->InitComponent();
    // The template's animations reach the form through the relay on each animated object.
    if (Engine::GameObject* root = SceneObject()) {
        // An object without an animator gets no relay, and one that already has a relay keeps it,
        // so a clip event is not passed on twice.
        for (Engine::Animator* animator : {root->GetComponent<Engine::Animator>(), _playerAni, _potFx}) {
            if (animator != nullptr) GetOrAddComponect<AniCallBack>(animator->GetGameObject());
        }
        if (Engine::GameObject* rim = root->Find("Rim")) {
            if (rim->GetComponent<Engine::Animator>() != nullptr) GetOrAddComponect<AniCallBack>(rim);
        }
    }
}

void EscapePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The pointer form of any_cast gives null for another type or an empty value instead of
    // throwing. At most one of action and story is therefore set, and both are null when the form
    // is opened for the pot.
    const auto* action = std::any_cast<std::function<void()>>(&userData);
    _overOpenAc = action != nullptr ? *action : nullptr;
    const auto* story = std::any_cast<EscapeStoryPara>(&userData);
    // A story opening offers no choice: with this false, OnShowChooseItemMsg leaves the buttons
    // hidden and Choose ignores them.
    _canClick = story == nullptr;

    if (_timeTip != nullptr) _timeTip->SetAlpha(0.f);
    if (_chooseItems != nullptr) {
        _chooseItems->SetAlpha(0.f);
        // Unseen, the buttons take no tap: a choice before the graph has moved past the pot-escape node
        // would be taken by that node.
        _chooseItems->SetBlocksRaycasts(false);
        // OnBeginCookMsg switches this object off, so a form opened again has to switch it back on
        // before its alpha can matter.
        SetActive(_chooseItems, true);
    }
    if (_playerGroup != nullptr) _playerGroup->SetAlpha(0.f);
    if (_playerAni != nullptr) _playerAni->SetEnabled(false);
    if (_fireItems != nullptr) _fireItems->SetAlpha(0.f);
    if (_thermometer != nullptr) _thermometer->SetAlpha(0.f);

    if (_player != nullptr) {
        _player->SetAnchoredPosition(kPlayerStart);
        _player->SetLocalRotation(kPlayerStartTurn);
    }
    if (_thermometerFill != nullptr) Engine::Tween::Kill(_thermometerFill);

    // A text left from the last opening would run its action on a graph that has moved on.
    if (_info != nullptr) _info->Clear();

    StopFill();
    SetActive(_struggle, false);
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // With no player data the count is 0 and 40 presses are needed; with 5 finished events it is
    // 40 + 2 * 5 = 50.
    pot_.NewGame(player != nullptr ? player->GetFinishedEveCount() : 0);
    // NewGame has put the stage back to 0, so this turns off the pot effect and overlay left by
    // the last game.
    ApplyStage();
    // Has to stand before the DropToPot call below, which sets the flag again; reset after it, the
    // request that follows would start a second drop.
    dropping_ = false;
    if (story != nullptr) {
        ShowStory(story->tip);
    } else if (action == nullptr) {
        // Opened without the node's action, the form is there for the pot: the cooking action opens it
        // and asks for the drop at once, and on the first opening of a run that request goes out before
        // the form has loaded. The drop starts here; the request that follows finds it started.
        DropToPot();
    }
}

void EscapePanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    if (!pot_.IsChangeTemp()) return;
    // The stage is read before the tick so that ApplyStage runs only on a change. Called every
    // frame, it would keep asking the animator to play the same state.
    const int stage = pot_.FireStage();
    const EscapePot::End end = pot_.Tick(Engine::Time::deltaTime());
    if (pot_.FireStage() != stage) ApplyStage();
    // Drawn before the end is handled, so the water that boils shows a full bar: at 45 degrees the
    // fill is 0.45, at 100 it is 1.
    if (_thermometerFill != nullptr) _thermometerFill->SetFillAmount(pot_.TempValue() / EscapePot::kTempLimit);
    if (end != EscapePot::End::None) PotOver(end);
}

// --- buttons -----------------------------------------------------------------------------------------

void EscapePanel::Choose(int index)
{
    if (!_canClick) return;
    // Both buttons share this flag. It falls at the tap, not when the fade ends, so a second tap
    // on either button during the half second cannot send another choice.
    _canClick = false;
    UI::PlayClick(kAudioButton);
    UI::FadeGroup(_chooseItems, 0.f, kChooseFade, Lifetime(),
                  [index] { Logic::LogicContext::Send(kContinueKey, ContinueEvePara{}.SetIndex(index).SetClickState(false)); });
}

void EscapePanel::Struggle()
{
    UI::PlayClick(kAudioButton);
    // The click still sounds after the end, but the fill and the stage stay as they are.
    if (pot_.IsOver()) return;
    const int stage = pot_.FireStage();
    const EscapePot::End end = pot_.Press();
    RefreshFill();
    if (end != EscapePot::End::None) PotOver(end);
    // The last press raises the stage to 3 and stops the heating, after which OnUpdate returns
    // early. The top stage's clip would never play if it were not started here.
    if (pot_.FireStage() != stage) ApplyStage();
}

// --- the pot -----------------------------------------------------------------------------------------

void EscapePanel::PotOver(EscapePot::End end)
{
    const bool dead = end == EscapePot::End::Dead;
    PlayPlayer(dead ? kDead : kOutPot);
    Logic::LogicContext::Send(kContinueKey, dead ? 1 : 0);
}

void EscapePanel::ApplyStage()
{
    const int stage = pot_.FireStage();
    // Stages count from 1 and the arrays from 0, so stage 1 plays Process0 with range 0.3 and
    // stage 2 plays Process1 with 0.6. Stage 3 plays Process2 and keeps the range already set.
    if (stage == 0) {
        SetActive(_potFx, false);
        SetRange(kRangeOff);
        return;
    }
    if (_potFx != nullptr) _potFx->Play(kProcess[stage - 1]);
    if (stage <= 2) SetRange(kStageRange[stage - 1]);
}

void EscapePanel::SetRange(float value)
{
    // The raw value is kept, so PotRange still gives -1 for off, although the picture itself gets
    // a fill held to [0, 1].
    _range = value;
    // The pot's overlay shows as far up as "_Range" reaches; off below 0.
    if (_pot != nullptr) {
        _pot->SetFillAmount(std::clamp(value, 0.f, 1.f));
        _pot->SetEnabled(value >= 0.f);
    }
}

void EscapePanel::RefreshFill()
{
    if (_fillStruggle == nullptr) return;
    const float scale = pot_.FillScale();
    // Pop and pulse both write the same scale. Without this, the pulse from the previous press
    // would pull against the new pop.
    StopFill();
    fillPop_ = Engine::Tween::Create(_fillStruggle);
    fillPop_
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{scale, scale}, kFillPop)
        .SetEase(Engine::Ease::OutBack)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([this, scale] {
            // A full fill stays still. Below that it swings by 0.1 around the new scale: 20 of 40
            // presses pop to 0.5, then move between 0.6 and 0.4. The lower end is held at 0, as 1
            // of 40 gives 0.025 and would otherwise turn negative.
            if (scale >= 1.f || _fillStruggle == nullptr) return;
            const float low = std::max(0.f, scale - kFillPulseSize);
            fillPulse_ = Engine::Tween::Create(_fillStruggle);
            fillPulse_
                .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale,
                    Engine::Vector2{scale + kFillPulseSize, scale + kFillPulseSize}, kFillPulse)
                .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{low, low},
                    kFillPulse)
                .SetLoops(0)
                .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
        });
}

void EscapePanel::StopFill()
{
    fillPop_.Kill();
    fillPulse_.Kill();
}

void EscapePanel::PlayPlayer(const std::string& state)
{
    if (_playerAni != nullptr && _playerAni->Controller() != nullptr) _playerAni->Play(state);
}

// --- bus keys ----------------------------------------------------------------------------------------

void EscapePanel::OnShowChooseItemMsg(const std::any&)
{
    // Once the pilgrim is on his way to the pot the choice is over: the buttons stay hidden, so that no
    // tap can hand the pot's end a choice.
    if (_canClick && _chooseItems != nullptr) {
        _chooseItems->SetBlocksRaycasts(true);
        UI::FadeGroup(_chooseItems, 1.f, kChooseFade, Lifetime());
    }
    // Runs even when the buttons stay hidden, because the action moves the graph on and does not
    // depend on the choice being offered.
    RunOnce(_overOpenAc);
}

void EscapePanel::OnDropPlayerToHoleMsg(const std::any&)
{
    PlayPlayer(kToCave);
}

void EscapePanel::OnDropPlayerToPotAniMsg(const std::any&)
{
    // The flag stays set until the next opening, so repeated requests cannot restart the fade and
    // the pot's breaking clip in the middle of a drop.
    if (!dropping_) DropToPot();
}

void EscapePanel::DropToPot()
{
    dropping_ = true;
    _canClick = false;
    UI::FadeGroup(_playerGroup, 0.f, kPlayerFade, Lifetime(), [this] {
        // He is switched off before his alpha goes back to 1, so he does not flash up here and is
        // fully visible when OnBeginFireMsg switches him on.
        if (_player != nullptr) SetActive(_player->GetGameObject(), false);
        if (_playerGroup != nullptr) _playerGroup->SetAlpha(1.f);
        if (_potFx != nullptr) {
            SetActive(_potFx->GetGameObject(), true);
            if (_potFx->Controller() != nullptr) _potFx->Play(kPotBreak);
        }
    });
}

void EscapePanel::OnBeginFireMsg(const std::any&)
{
    UI::FadeGroup(_fireItems, 1.f, kFireFade, Lifetime(), [this] {
        if (_player != nullptr) SetActive(_player->GetGameObject(), true);
        // OnOpen turned this animator off, so his drop can only start once the fire has faded in.
        if (_playerAni != nullptr) _playerAni->SetEnabled(true);
    });
}

void EscapePanel::OnBeginCookMsg(const std::any&)
{
    SetActive(_struggle, true);
    PlayPlayer(kInPot);
    if (_thermometerFill != nullptr) _thermometerFill->SetFillAmount(0.f);
    UI::FadeGroup(_thermometer, 1.f, kThermometerFade, Lifetime());
    // From here on OnUpdate heats the water. The bar is emptied above and the struggle fill below,
    // so neither shows the last game's value.
    pot_.BeginCook();
    SetScale(_fillStruggle, 0.f);
    if (_chooseItems != nullptr) SetActive(_chooseItems->GetGameObject(), false);
}

void EscapePanel::OnShowEscapeInfoMsg(const std::any& payload)
{
    const auto* para = std::any_cast<UI::BaseTipPara>(&payload);
    if (para == nullptr) {
        Engine::Log::Error(std::string(kShowEscapeInfo) + ": the payload is not a tip");
        return;
    }
    auto* ui = CoreHotFix::UI();
    // The text is wrapped in EscapeStoryPara so that OnOpen can tell this opening from one for the
    // pot; OnOpen then calls ShowStory itself, hence the return.
    if (ui != nullptr && ui->Get<EscapePanel>() != this) {
        // Closed, the form would show the text to no one and the card under it, which takes no tap,
        // would wait for ever: it comes back with the text.
        ui->Open<EscapePanel>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, EscapeStoryPara{*para});
        return;
    }
    ShowStory(*para);
}

void EscapePanel::ShowStory(const UI::BaseTipPara& tip)
{
    if (_info != nullptr) _info->Show(tip);
}

} // namespace Halvek
