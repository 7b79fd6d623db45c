#pragma once

#include <any>
#include <memory>
#include <string>

namespace Halvek::Logic {

class PlayerLogic;

// The current life (the game manager's `player`). Setting a player installs the run-state bridge
// through which the configuration rules reach it; clearing it restores the neutral bridge.
class LogicContext {
public:
    static PlayerLogic* Player();
    static std::shared_ptr<PlayerLogic> PlayerPtr();
    static void SetPlayer(std::shared_ptr<PlayerLogic> player);

    // Shorthands for the UI channel: the plain tip key and any message.
    static void ShowTip(const std::string& text);
    static void Send(const std::string& key, std::any payload = {});
};

} // namespace Halvek::Logic
