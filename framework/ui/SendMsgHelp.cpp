/*
 * Passes the key on to the form manager's message bus, or does nothing while there is no manager.
 */
#include "framework/ui/SendMsgHelp.h"

#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek::UI {

void SendMsgHelp::SendMessageHelp(const std::string& msg)
{
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->SendUIMessage(msg, {});
}

} // namespace Halvek::UI
