#pragma once

#include "data/logic/LogicServices.h"

#include <memory>
#include <string>

namespace Halvek::Logic {

class PlayerLogic;

// The current life (the game manager's `player`) and the services the run state talks to. Setting a
// player installs the run-state bridge through which the configuration rules reach it; clearing it
// restores the neutral bridge.
class LogicContext {
public:
    static PlayerLogic* Player();
    static std::shared_ptr<PlayerLogic> PlayerPtr();
    static void SetPlayer(std::shared_ptr<PlayerLogic> player);

    static LogicServices& Services();
    // nullptr restores the do-nothing services. The caller keeps ownership.
    static void InstallServices(LogicServices* services);

    // Shorthands for the two tip keys.
    static void ShowTip(const std::string& text);
    static void Send(const std::string& key, std::any payload = {});
};

} // namespace Halvek::Logic
