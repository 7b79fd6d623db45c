#include "hub/HubPlaceholderPanel.h"

#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/ui/Button.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

void HubPlaceholderPanel::InstallField()
{
    m_BtnContinueButton = BindField<Engine::Button>("Rim/BtnContinue");
}

void HubPlaceholderPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_BtnContinueButton) m_BtnContinueButton->OnClick().AddListener([this] { OnContinueBtnClick(); });
}

void HubPlaceholderPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    continuing_ = false;
    SetActive(m_BtnContinueButton, CanContinue());
}

bool HubPlaceholderPanel::CanContinue()
{
    const auto& save = Mgr::ProfileMgr::Get().PlayerSave();
    return save != nullptr && !save->IsDead() && save->initOver;
}

void HubPlaceholderPanel::OnContinueBtnClick()
{
    // A second tap while the cover comes down would enter the life twice.
    if (continuing_ || !CanContinue()) return;
    auto* ui = CoreHotFix::UI();
    if (!ui) return;
    continuing_ = true;
    UI::PlayClick(LibSounds::SoundClickNormal);
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetDuration(kTransitionDura).SetMidAc([] {
        if (auto* forms = CoreHotFix::UI()) forms->Close<HubPlaceholderPanel>();
        Mgr::GameMgr::Instance().Init(false);
    }));
}

} // namespace Halvek
