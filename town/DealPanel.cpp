/*
 * Runs the trade panel's two buttons and binds the widgets of the delivery panel. InstallField
 * finds the widgets, OnInit hooks them, and OnOpen restarts the fade in. Confirm leads to Deal,
 * which leaves the rules to FolkRules::Trade, and cancel leads to Leave, which fades out and then
 * closes.
 */
#include "town/DealPanel.h"

#include "town/FolkRules.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

void DealPanel::InstallField()
{
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
    m_CancelButton = BindField<Engine::Button>("Rim/Cancel");
    m_DealPanelCanvasGroup = OwnCanvasGroup();
}

void DealPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ConfirmButton != nullptr)
        m_ConfirmButton->OnClick().AddListener([this, life = LifeToken()] {
            // The token is tested before anything touches this, because the listener holds a bare
            // pointer to the panel.
            if (life.expired()) return;
            UI::PlayClick(LibSounds::SoundClickNormal);
            Deal();
        });
    if (m_CancelButton != nullptr)
        m_CancelButton->OnClick().AddListener([this, life = LifeToken()] {
            if (life.expired()) return;
            UI::PlayClick(LibSounds::SoundClickClose);
            Leave();
        });
}

void DealPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Starts from transparent whatever alpha the last showing left, so the fade in is visible and
    // IsSettled gives false until it ends.
    if (m_DealPanelCanvasGroup != nullptr) m_DealPanelCanvasGroup->SetAlpha(0.f);
    ShowAni();
}

void DealPanel::ShowAni()
{
    UI::FadeGroup(m_DealPanelCanvasGroup, 1.f, kFadeDura, Lifetime());
}

bool DealPanel::IsSettled() const
{
    // The exact comparison relies on the fade landing on 1. A panel without a canvas group has
    // nothing to fade and counts as settled.
    return m_DealPanelCanvasGroup == nullptr || m_DealPanelCanvasGroup->Alpha() == 1.f;
}

void DealPanel::Deal()
{
    // Without a player the tap does nothing beyond its click sound.
    if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player()) FolkRules::Trade(*player);
}

void DealPanel::Leave()
{
    Logic::LogicContext::ShowTip(FolkRules::kLeaveTip);
    // Closing waits for the end of the fade, as an earlier Close would cut it off. The callback
    // captures nothing and finds the panel by its type.
    UI::FadeGroup(m_DealPanelCanvasGroup, 0.f, kFadeDura, Lifetime(), [] {
        if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<DealPanel>();
    });
}

// The path strings are the sole tie to the scene nodes, so a renamed node needs its string changed
// here too.
void DeliveryPanel::InstallField()
{
    m_RewardRimScrollRect = BindField<Engine::ScrollRect>("Rim/RewardRim");
    m_DescText = BindField<Engine::Text>("Rim/DescRim/Desc");
    m_TipInfoText = BindField<Engine::Text>("Rim/TipRim/TipInfo");
    m_MisIconImage = BindField<Engine::Image>("Rim/IconRim/MisIcon");
    m_CountInfoText = BindField<Engine::Text>("Rim/IconRim/CountInfo");
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
}

} // namespace Halvek
