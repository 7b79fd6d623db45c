/*
 * Hands the whole change of life to the transition panel as one callback, so without a UI manager
 * neither the reset nor the hub follows.
 */
#include "journey/NextLife.h"

#include "data/logic/UIChannel.h"
#include "data/mgr/ProfileMgr.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

void OpenHubForNextLife()
{
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([] {
        // Fetched again when the callback runs; if it is gone, the save is still deleted.
        if (auto* manager = CoreHotFix::UI()) {
            manager->CloseAll();
            manager->ReleaseAll();
        }
        Mgr::ProfileMgr::Get().DeleteSave();
        Logic::UIChannel::Current().OpenForm("BeginSecondPage", {});
    }));
}

} // namespace Halvek
