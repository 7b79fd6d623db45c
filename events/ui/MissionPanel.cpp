/*
 * Binds the scroll view and the Return button, which must be bound before OnInit, as a null button
 * gets no listener. A tap closes the panel by its type through the UI component, or does nothing
 * without one.
 */
#include "events/ui/MissionPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

void MissionPanel::InstallField()
{
    m_ScrollViewScrollRect = BindField<Engine::ScrollRect>("Rim/ScrollView");
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
}

void MissionPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ReturnButton) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
}

void MissionPanel::OnReturnClick()
{
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<MissionPanel>();
}

} // namespace Halvek
