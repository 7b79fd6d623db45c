#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Halvek::UI {

// Lets a template's animation events send a bus message: the key written in the animation, without an
// argument.
class SendMsgHelp final : public Engine::ComponentOf<SendMsgHelp> {
public:
    // Nothing when the form manager is not up yet or nobody listens to the key.
    void SendMessageHelp(const std::string& msg);
    std::string TypeName() const override { return "SendMsgHelp"; }
};

} // namespace Halvek::UI
