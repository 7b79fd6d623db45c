#include "engine/anim/AnimationEvents.h"

#include "engine/core/Log.h"

namespace Engine::AnimationEvents {

namespace {
MessageSender& Sender()
{
    static MessageSender sender;
    return sender;
}
} // namespace

void SetMessageSender(MessageSender sender)
{
    Sender() = std::move(sender);
}

void SendMessage(const std::string& key)
{
    // A copy: the receiver may install another sender.
    MessageSender sender = Sender();
    if (!sender) {
        Log::Warning("animation message \"" + key + "\" has no receiver yet");
        return;
    }
    sender(key);
}

} // namespace Engine::AnimationEvents
