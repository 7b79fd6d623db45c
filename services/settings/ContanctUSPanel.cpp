/*
 * Binds the contact page's widgets, fades the page in on opening and, on return, fades it out
 * before closing it. The copy button gets no listener here because its own widget handles the tap.
 * That widget is registered during static initialization, and its registration ignores repeated
 * calls.
 */
#include "services/settings/ContanctUSPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "services/settings/CopyToClipBoard.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

namespace {

// The copy button's widget is part of this panel's template.
const bool kCopyWidgetRegistered = (UI::CopyToClipBoard::RegisterTemplateComponent(), true);

} // namespace

void ContanctUSPanel::InstallField()
{
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
    m_QQInfoText = BindField<Engine::Text>("Rim/ContentBkg/Content/QQ/QQInfo");
    m_CopyToClipBoardButton = BindField<Engine::Button>("Rim/ContentBkg/Content/QQ/QQInfo/CopyToClipBoard");
    m_ContanctUSPanelCanvasGroup = OwnCanvasGroup();
}

void ContanctUSPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ReturnButton != nullptr) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
}

void ContanctUSPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Set to transparent first, so the fade-in starts from nothing.
    if (m_ContanctUSPanelCanvasGroup != nullptr) m_ContanctUSPanelCanvasGroup->SetAlpha(0.f);
    ShowFadeAni(true, m_ContanctUSPanelCanvasGroup, kFadeDura);
}

void ContanctUSPanel::OnReturnClick()
{
    // Closing waits for the end of the fade; done at once, it would cut the animation off. The
    // callback captures nothing and finds the panel by its type.
    ShowFadeAni(false, m_ContanctUSPanelCanvasGroup, kFadeDura, [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<ContanctUSPanel>();
    });
}

} // namespace Halvek
