/*
 * Gives the channel its neutral behaviour: each call drops its arguments and reports its own name
 * to StandIn.
 */
#include "data/logic/UIChannel.h"

#include "data/logic/StandIn.h"

namespace Halvek::Logic {

void UIChannel::Send(const std::string&, std::any)
{
    StandIn::Reached("UIChannel::Send");
}
void UIChannel::OpenForm(const std::string&, std::any)
{
    StandIn::Reached("UIChannel::OpenForm");
}
void UIChannel::CloseForm(const std::string&)
{
    StandIn::Reached("UIChannel::CloseForm");
}

} // namespace Halvek::Logic
