#pragma once

#include <functional>
#include <string>

namespace Engine::AnimationEvents {

// Where message events of clips go: the UI message bus installs its sender here. Until one is set,
// messages are logged as warnings and dropped.
using MessageSender = std::function<void(const std::string& key)>;
void SetMessageSender(MessageSender sender);
void SendMessage(const std::string& key);

} // namespace Engine::AnimationEvents
