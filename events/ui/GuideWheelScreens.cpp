/*
 * Keeps the one registered set of hub screens as a bare pointer in a function-local static, which
 * Install overwrites and Current reads. The default ConfirmDialogButton asks the UI component for
 * the confirm dialog instead of the hub.
 */
#include "events/ui/GuideWheelScreens.h"

#include "events/ui/ConfirmPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek::UI {

namespace {
GuideWheelScreens*& Slot()
{
    static GuideWheelScreens* screens = nullptr;
    return screens;
}
} // namespace

GuideWheelScreens* GuideWheelScreens::Current()
{
    return Slot();
}

void GuideWheelScreens::Install(GuideWheelScreens* screens)
{
    Slot() = screens;
}

Engine::Button* GuideWheelScreens::ConfirmDialogButton()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    ConfirmPanel* dialog = ui ? ui->Get<ConfirmPanel>() : nullptr;
    return dialog ? dialog->ConfirmButton() : nullptr;
}

} // namespace Halvek::UI
