#include "data/logic/UIChannel.h"

#include "data/logic/StandIn.h"

namespace Halvek::Logic {

namespace {
UIChannel neutralChannel;
UIChannel* currentChannel = &neutralChannel;
} // namespace

UIChannel& UIChannel::Current()
{
    return *currentChannel;
}

void UIChannel::Install(UIChannel* channel)
{
    currentChannel = channel != nullptr ? channel : &neutralChannel;
}

void UIChannel::Send(const std::string&, std::any) { StandIn::Reached("UIChannel::Send"); }
void UIChannel::OpenForm(const std::string&, std::any) { StandIn::Reached("UIChannel::OpenForm"); }
void UIChannel::CloseForm(const std::string&) { StandIn::Reached("UIChannel::CloseForm"); }

} // namespace Halvek::Logic
