/*
 * Connects one developer button to a jump from the main panel to the reasoning panel. Bind() finds
 * the button on the given group and attaches ShowReasoningPanel(), which opens a transition and
 * swaps the two panels in its mid action.
 */
#include "services/DebugOperationWindow.h"

#include "data/logic/UIChannel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

namespace Halvek::Debugger {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

bool DebugOperationWindow::Bind(Engine::GameObject* window)
{
    m_ShowReasoningButton = window != nullptr ? Engine::Bind<Engine::Button>(window, kButtonPath) : nullptr;
    if (m_ShowReasoningButton == nullptr) return false;
    m_ShowReasoningButton->OnClick().AddListener([] { ShowReasoningPanel(); });
    return true;
}

void DebugOperationWindow::ShowReasoningPanel()
{
    // Without the UI component nothing happens, since the swap runs only from the transition.
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([] {
        Logic::UIChannel::Current().OpenForm("ReasoningPanel", {});
        Logic::UIChannel::Current().CloseForm("MainPanel");
    }));
}

} // namespace Halvek::Debugger
