/*
 * Runs the fight screen as a thin layer between the form framework, the message bus and the fight
 * rules. OnInit builds the presenter and then the field on top of it; OnOpen hands the field a
 * fight bag, OnUpdate drives it each frame, and OnClose shuts it down and restores speed and
 * music. Buttons and bus messages end in calls on the field, which reports through the presenter.
 * The flag hasFight_ ties these together: it is raised only by an open with a valid bag, and both
 * the message handlers and the closing work depend on it.
 */
#include "challenges/FightPanel.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/AudioComponent.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::AudioComponent;
using Corvale::Framework::Runtime::CorvaleFrameworkComponent;
using Corvale::Framework::Runtime::SettingComponent;
using Corvale::Framework::Runtime::HotFix::CoreHotFix;

void SetEngineSpeed(float s)
{
    if (auto* setting = CorvaleFrameworkComponent::GetFrameworkComponent<SettingComponent>()) setting->SetGameSpeed(s);
}

void PlayMusic(int id)
{
    if (auto* audio = CorvaleFrameworkComponent::GetFrameworkComponent<AudioComponent>())
        audio->PlayMusic(id, FightPanel::kMusicFade, FightPanel::kMusicFade, 0.f);
}

// A character named by a message: the plain pointer, or a partner's or the player's.
Logic::CharacterLogic* CharacterOf(const std::any& payload)
{
    // any_cast matches the stored type exactly and knows nothing of base classes, so a
    // PartnerLogic* is not found as a CharacterLogic* and each pointer type needs its own try. A
    // stored null pointer also comes back as null, and callers then report it as a wrong payload.
    if (const auto* c = std::any_cast<Logic::CharacterLogic*>(&payload)) return *c;
    if (const auto* p = std::any_cast<Logic::PartnerLogic*>(&payload)) return *p;
    if (const auto* p = std::any_cast<Logic::PlayerLogic*>(&payload)) return *p;
    return nullptr;
}

void WrongPayload(const char* key, const std::any& payload)
{
    Engine::Log::Warning(std::string(key) + ": unexpected payload (" + payload.type().name() + "), ignored");
}

} // namespace

FightPanel::FightPanel() = default;
FightPanel::~FightPanel() = default;

void FightPanel::InstallField()
{
    // These bindings have to be in place before OnInit, which copies several of them into the
    // presenter's widgets and hooks the buttons. OnInit checks the buttons and containers for
    // null, so a template without one of them loses that function but does not stop the setup.
    m_StartButton = BindField<Engine::Button>("Rim/ChoosePanel/StartFight");
    m_ChoosePanelImage = BindField<Engine::Image>("Rim/ChoosePanel");
    m_Rim = BindField<Engine::RectTransform>("Rim");
    m_HeadIcon = BindField<Engine::Image>("Rim/ChoosePanel/HeadBkg/HeadMask/HeadIcon");
    m_HeadButton = BindField<Engine::Button>("Rim/ChoosePanel/HeadBkg");
    m_ElixirButton = BindField<Engine::Button>("Rim/ChoosePanel/Elixir");
    m_EquipButton = BindField<Engine::Button>("Rim/ChoosePanel/Equip");
    m_EndTipGroup = BindField<Engine::CanvasGroup>("EndTipPart");
    m_EndTipButton = BindField<Engine::Button>("EndTipPart");
    m_EndTipRim = BindField<Engine::Image>("EndTipPart/EndTipRim");
    m_EndTipInfo = BindField<Engine::RichLabel>("EndTipPart/EndTipRim/EndTipInfo");
    m_JumpFightButton = BindField<Engine::Button>("Rim/ChoosePanel/JumpFight");
    m_LeftCharacter = BindField<Engine::RectTransform>("Rim/LeftCharacter");
    m_TimeScaleButton = BindField<Engine::Button>("Rim/TimeScale");
    m_TimeScaleInfo = BindField<Engine::RichLabel>("Rim/TimeScale/TimeScaleInfo");
}

void FightPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // The speed is a static shared by all users of the class, so it is put back to a known value
    // here; OnOpen later replaces it with the saved one.
    CurTimeScale = kNormalScale;

    FightScreenPresenter::Widgets widgets;
    widgets.ours = m_LeftCharacter != nullptr ? m_LeftCharacter->GetGameObject() : nullptr;
    widgets.enemies = m_Rim != nullptr ? m_Rim->GetGameObject() : nullptr;
    widgets.tip = m_EndTipGroup;
    widgets.tipButton = m_EndTipButton;
    widgets.tipFrame = m_EndTipRim;
    widgets.tipInfo = m_EndTipInfo;
    widgets.lifetime = Lifetime();
    presenter_ = std::make_unique<FightScreenPresenter>(widgets);
    // The field is constructed from the presenter, so the presenter has to exist first. The member
    // order in the class matches this: field_ is declared after presenter_ and is therefore
    // destroyed before it.
    field_ = std::make_unique<Fight::FightField>(*presenter_);

    if (m_StartButton) m_StartButton->OnClick().AddListener([this] { OnStartClick(); });
    if (m_JumpFightButton) m_JumpFightButton->OnClick().AddListener([this] { OnJumpFightClick(); });
    if (m_ElixirButton) m_ElixirButton->OnClick().AddListener([this] { OnElixirClick(); });
    if (m_EquipButton) m_EquipButton->OnClick().AddListener([this] { OnEquipClick(); });
    if (m_TimeScaleButton) m_TimeScaleButton->OnClick().AddListener([this] { OnTimeScaleClick(); });
    if (m_EndTipButton) m_EndTipButton->OnClick().AddListener([this] { OnEndTipClick(); });

    // The receivers are registered at init and not per fight, so a message can arrive while no
    // fight is open. That is why the handlers that touch the field go through Running first.
    RegisterUIMessageReceiver("FightPanelFightOver", &FightPanel::OnFightOver);
    RegisterUIMessageReceiver("FightPanelRoundOver", &FightPanel::OnRoundOver);
    RegisterUIMessageReceiver("FightPanelCheckFightIsOver", &FightPanel::OnCheckFightIsOver);
    RegisterUIMessageReceiver("FightPanelShowChoosePanel", &FightPanel::OnShowChoosePanel);
    RegisterUIMessageReceiver("FightPanelSetCloseAction", &FightPanel::OnSetCloseAction);
    RegisterUIMessageReceiver("FightPanelRecoverBaseSkeleton", &FightPanel::OnRecoverBaseSkeleton);
    RegisterUIMessageReceiver("FightPanelShowSkillInfo", &FightPanel::OnShowSkillInfo);
    RegisterUIMessageReceiver("FightPanelPartnerSkillTakeEffect", &FightPanel::OnPartnerSkillTakeEffect);
    RegisterUIMessageReceiver("FightPanelRefreshCharacterHpInfo", &FightPanel::OnRefreshCharacterHpInfo);
    RegisterUIMessageReceiver("FightPanelHurtAni", &FightPanel::OnHurtAni);

    field_->ResetSpeedFill();
    presenter_->ResetTip();
}

void FightPanel::OnOpen(const std::any& userData)
{
    // A wrong bag is refused before anything happens: no fight counter, music or speed, and no
    // continue message carrying an earlier fight's result.
    const auto* para = std::any_cast<FightPara>(&userData);
    if (para == nullptr) {
        Engine::Log::Error(std::string("FightPanel: opened without a fight (") + userData.type().name() + "); closed");
        // With the flag down, the OnClose that follows stops right after its base call and leaves
        // music, speed and the journey alone.
        hasFight_ = false;
        CloseSelf();
        return;
    }
    UIFormRoot::OnOpen(userData);
    hasFight_ = true;
    presenter_->Reset();
    PlayMusic(kFightMusic);
    float saved = Logic::GeneralInfo::HasInstance() ? Logic::GeneralInfo::Instance().curFightTimeScale : kNormalScale;
    // Comparing floats exactly is fine here, because 1.5 and 2 both have exact binary forms. Any
    // other saved value, such as 1, falls back to 1.5 for this fight; the general info itself is
    // not rewritten until the player clicks the speed button.
    if (saved != kNormalScale && saved != kFastScale) {
        Engine::Log::Warning("FightPanel: saved fight speed " + std::to_string(saved) + " is neither 1.5 nor 2; 1.5 used");
        saved = kNormalScale;
    }
    SetGameSpeed(saved);
    SetCloseAction(para->CloseAction);
    field_->Open(*para);
    CanUseBabelItem = true;
    // Cleared with each open, so that an attack still marked from an earlier fight cannot count as
    // ending in the first frame of this one.
    wasAttacking_ = false;
    presenter_->ResetTip();
    SetActive(m_JumpFightButton, false);
}

void FightPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    if (hasFight_ && field_->IsOpen()) {
        field_->Update(Engine::Time::deltaTime());
        // Catches the frame in which an attack ends: if the last frame stored true and _isAtk is
        // now false, the player may use an item again. A fight that has already ended grants
        // nothing. The comparison has to come before wasAttacking_ is overwritten below, or the
        // change would never be seen.
        if (wasAttacking_ && !field_->_isAtk && !field_->Ended()) CanUseBabelItem = true;
        wasAttacking_ = field_->_isAtk;
    }
    presenter_->KeepNamesApart();
}

void FightPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // A refused open, or a second close of the same fight, ends here, so the continue message goes
    // out at most once per fight.
    if (!hasFight_) return;
    // Lowered before the field is closed, so from here on Running turns away fight messages that
    // arrive during the cleanup.
    hasFight_ = false;
    CanUseBabelItem = false;
    field_->Close();
    presenter_->Reset();
    presenter_->ResetTip();
    // However the screen closes, the game goes back to its own speed.
    SetEngineSpeed(1.f);
    // The weather's enum value doubles as the music id. Without a player the normal weather's
    // music is played.
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    PlayMusic(static_cast<int>(player != nullptr ? player->CurWeatherType : WeatherType::Normal));
    // Last, and on the next frame: the journey may open this screen again for a following fight node,
    // which the form manager only allows once this closing has finished.
    [](std::weak_ptr<const void> life) -> Engine::Task<> {
        // The life token is a parameter and not a capture on purpose: parameters are copied into
        // the coroutine frame, while captures would stay in the temporary lambda, which is gone by
        // the time the coroutine resumes. If the token has expired after the wait, the screen no
        // longer exists and nothing is sent.
        auto nextFrame = Engine::DelayFrame(1);
        co_await nextFrame;
        if (life.expired()) co_return;
        Logic::LogicContext::Send(kContinueKey);
    }(LifeToken())
                                              .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
                                              .Forget();
}

// --- the speed -----------------------------------------------------------------------------------------

const char* FightPanel::SpeedLabel(float s)
{
    return s == kNormalScale ? "x1" : "x2";
}

void FightPanel::SetGameSpeed(float s)
{
    // Keeps the static, the label and the engine in step, so speed changes during a fight should
    // come through here. It does not save anything; only the click handler below does.
    CurTimeScale = s;
    if (m_TimeScaleInfo != nullptr) m_TimeScaleInfo->SetText(SpeedLabel(s));
    SetEngineSpeed(s);
}

void FightPanel::OnTimeScaleClick()
{
    UI::PlayClick(kClickSound);
    // Toggles between the two speeds: 1.5 becomes 2, and anything else becomes 1.5. The choice is
    // stored and saved at once, so the next OnOpen starts with it.
    const float s = CurTimeScale == kNormalScale ? kFastScale : kNormalScale;
    SetGameSpeed(s);
    if (Logic::GeneralInfo::HasInstance()) Logic::GeneralInfo::Instance().curFightTimeScale = s;
    Mgr::ProfileMgr::Get().SaveGeneralInfo();
}

// --- message keys --------------------------------------------------------------------------------------

bool FightPanel::Running(const char* key) const
{
    // The field is tested for null before it is asked, since it does not exist until OnInit has
    // built it.
    if (hasFight_ && field_ && field_->IsOpen()) return true;
    Engine::Log::Warning(std::string(key) + ": no fight is running, ignored");
    return false;
}

void FightPanel::OnFightOver(const std::any& payload)
{
    const auto* state = std::any_cast<FightEndState>(&payload);
    // The payload is checked before the running state, so a malformed message is reported as such
    // even when no fight is open. The handlers below that read a payload follow the same order.
    if (state == nullptr) return WrongPayload("FightPanelFightOver", payload);
    if (Running("FightPanelFightOver")) field_->FightOver(*state);
}

void FightPanel::OnRoundOver(const std::any&)
{
    if (Running("FightPanelRoundOver")) field_->RoundOver();
}

void FightPanel::OnCheckFightIsOver(const std::any&)
{
    if (Running("FightPanelCheckFightIsOver")) field_->CheckFightIsOver();
}

void FightPanel::OnShowChoosePanel(const std::any& payload)
{
    const auto* show = std::any_cast<bool>(&payload);
    if (show == nullptr) return WrongPayload("FightPanelShowChoosePanel", payload);
    // Only true has an effect, and it takes the same path as the start button. False is accepted
    // silently, without even the warning from Running.
    if (*show && Running("FightPanelShowChoosePanel")) field_->StartHit();
}

void FightPanel::OnSetCloseAction(const std::any& payload)
{
    // The sender must wrap exactly a std::function<void()>; a bare lambda put into the any has its
    // own type and is refused. No running fight is needed here, but the next OnOpen sets the
    // action again from its own bag.
    const auto* action = std::any_cast<std::function<void()>>(&payload);
    if (action == nullptr) return WrongPayload("FightPanelSetCloseAction", payload);
    SetCloseAction(*action);
}

void FightPanel::OnRecoverBaseSkeleton(const std::any& payload)
{
    Logic::CharacterLogic* c = CharacterOf(payload);
    if (c == nullptr) return WrongPayload("FightPanelRecoverBaseSkeleton", payload);
    if (Running("FightPanelRecoverBaseSkeleton")) field_->RecoverBaseSkeleton(c);
}

void FightPanel::OnShowSkillInfo(const std::any& payload)
{
    const auto* para = std::any_cast<Logic::SkillInfoPara>(&payload);
    if (para == nullptr) return WrongPayload("FightPanelShowSkillInfo", payload);
    if (Running("FightPanelShowSkillInfo")) field_->ShowSkillInfo(*para);
}

void FightPanel::OnPartnerSkillTakeEffect(const std::any& payload)
{
    // The payload is passed on untouched, so checking its type is left to the field.
    if (Running("FightPanelPartnerSkillTakeEffect")) field_->PartnerSkillTakeEffect(payload);
}

void FightPanel::OnRefreshCharacterHpInfo(const std::any& payload)
{
    Logic::CharacterLogic* c = CharacterOf(payload);
    if (c == nullptr) return WrongPayload("FightPanelRefreshCharacterHpInfo", payload);
    if (Running("FightPanelRefreshCharacterHpInfo")) field_->RefreshCharacterHpInfo(c);
}

void FightPanel::OnHurtAni(const std::any& payload)
{
    const auto* para = std::any_cast<Fight::HurtPara>(&payload);
    if (para == nullptr) return WrongPayload("FightPanelHurtAni", payload);
    if (Running("FightPanelHurtAni")) field_->HurtAni(*para);
}

// --- buttons -------------------------------------------------------------------------------------------

void FightPanel::OnStartClick()
{
    if (hasFight_) field_->StartHit();
}

void FightPanel::OnJumpFightClick()
{
    UI::PlayClick(kClickSound);
    SetActive(m_JumpFightButton, false);
    if (hasFight_) field_->ChangePauseState(false, false);
}

void FightPanel::OnElixirClick()
{
    UI::PlayClick(kClickSound);
    // The scope travels inside a std::any, so the bag has to read it back as a BagUseScope and not
    // as an int.
    Logic::UIChannel::Current().OpenForm("BagPanel", std::any(BagUseScope::InBattle));
}

void FightPanel::OnEquipClick()
{
    UI::PlayClick(kClickSound);
    Logic::LogicContext::ShowTip(kEquipTip);
}

void FightPanel::OnEndTipClick()
{
    UI::PlayClick(kClickSound);
    // Disabled before the close is requested, so a second tap on the tip cannot request it again.
    if (m_EndTipButton != nullptr) m_EndTipButton->SetInteractable(false);
    CloseSelf();
}

void FightPanel::CloseSelf()
{
    // Closing goes through the form manager by type. Without a UI component the call does nothing
    // and the screen stays as it is.
    if (auto* ui = CoreHotFix::UI()) ui->Close<FightPanel>();
}

} // namespace Halvek
