#include "events/ui/GuideWheelScreens.h"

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
    // The confirm dialog is not part of this build yet; its ConfirmButton() is looked up here once it is.
    return nullptr;
}

} // namespace Halvek::UI
