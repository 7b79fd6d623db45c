/*
 * Offers two buttons, one that continues the saved life and one that plays a rewarded video.
 * OnInit wires them once, and OnOpen decides each time whether the first is shown. A continue tap
 * passes the continuing_ guard, opens the transition, and at its middle closes this page and
 * initialises the game from the save.
 */
#include "hub/HubPlaceholderPanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/TapAnalytics.h"
#include "engine/ui/Button.h"
#include "events/ui/DialogPanel.h"
#include "events/ui/PanelFades.h"
#include "events/ui/TipPanel.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "services/ADMgr.h"
#include "services/CorvaleMultiAdRuntime.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

void HubPlaceholderPanel::InstallField()
{
    m_BtnContinueButton = BindField<Engine::Button>("Rim/BtnContinue");
    m_BtnWatchAdButton = BindField<Engine::Button>("Rim/BtnWatchAd");
}

void HubPlaceholderPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (auto* ui = CoreHotFix::UI()) {
        ui->Open<TipPanel>(OpenMode::Cover, {});
        ui->Open<DialogPanel>(OpenMode::Cover, {});
    }
    if (m_BtnContinueButton) m_BtnContinueButton->OnClick().AddListener([this] { OnContinueBtnClick(); });
    if (m_BtnWatchAdButton) m_BtnWatchAdButton->OnClick().AddListener([this] { OnWatchAdBtnClick(); });

    if (Mgr::ADMgr* ads = Mgr::ADMgr::Instance()) ads->InitAds();
    const std::string userId = CorvaleMultiAdRuntime::UserID();
    if (!userId.empty()) {
        if (CorvaleMultiAdRuntime* runtime = CorvaleMultiAdRuntime::Instance())
            TapAnalytics::InitAnalytics(runtime->ClientId, userId, "Publisher");
    }
}

void HubPlaceholderPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    continuing_ = false;
    // Asked at every opening, so a life that has ended since the last one no longer offers the
    // button.
    SetActive(m_BtnContinueButton, CanContinue());
}

bool HubPlaceholderPanel::CanContinue()
{
    // Judges the loaded save itself, not GameMgr's player, so it can answer before Init has run.
    const auto& save = Mgr::ProfileMgr::Get().PlayerSave();
    return save != nullptr && !save->IsDead() && save->initOver;
}

void HubPlaceholderPanel::OnWatchAdBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    Mgr::ADMgr::WatchRewardedAd({}, [] { Logic::LogicContext::ShowTip(kAdWatchedTip); });
}

void HubPlaceholderPanel::OnContinueBtnClick()
{
    // A second tap while the cover comes down would enter the life twice.
    if (continuing_ || !CanContinue()) return;
    // The UI is checked before continuing_ is set; otherwise a tap without a UI would lock the
    // button until the next opening.
    auto* ui = CoreHotFix::UI();
    if (!ui) return;
    continuing_ = true;
    UI::PlayClick(LibSounds::SoundClickNormal);
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetDuration(kTransitionDura).SetMidAc([] {
        // The page is closed by type and the UI fetched afresh, so this callback captures no
        // pointer to a panel that may already be gone.
        if (auto* forms = CoreHotFix::UI()) forms->Close<HubPlaceholderPanel>();
        Mgr::GameMgr::Instance().Init(false);
    }));
}

} // namespace Halvek
