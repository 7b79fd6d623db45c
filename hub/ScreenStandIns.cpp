/*
 * Fills a shared title and notice template and turns its back button into a close followed by an
 * optional message; each concrete panel supplies the title, the message and its own type to close.
 */
#include "hub/ScreenStandIns.h"

#include "data/logic/LogicContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

// Closing is selected by static type, which the shared base cannot name, so each concrete panel
// calls this with itself.
template <class Panel>
void Close()
{
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<Panel>();
}

} // namespace

void ScreenStandInPanel::InstallField()
{
    m_TitleText = BindField<Engine::Text>("Rim/Title");
    m_NoticeText = BindField<Engine::Text>("Rim/Notice");
    m_BackButton = BindField<Engine::Button>("Rim/Back");
}

void ScreenStandInPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_BackButton) m_BackButton->OnClick().AddListener([this] { OnBackClick(); });
}

void ScreenStandInPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    SetText(m_TitleText, Title() + "（占位）");
    SetText(m_NoticeText, Title() + kNotice);
}

void ScreenStandInPanel::OnBackClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    // The message is copied to a local before closing, so sending it afterwards does not touch the
    // panel. An empty one, as for the manual panel, sends nothing.
    const std::string message = BackMessage();
    CloseSelf();
    if (!message.empty()) Logic::LogicContext::Send(message);
}

void AchieveStandInPanel::CloseSelf()
{
    Close<AchieveStandInPanel>();
}

void ManualStandInPanel::CloseSelf()
{
    Close<ManualStandInPanel>();
}

} // namespace Halvek
