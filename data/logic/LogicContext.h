#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Logic {

class PartnerLogic;
class PlayerLogic;

// The current life (the game manager's `player`), which the run state, the configuration rules and the
// events read alike.
class LogicContext {
public:
    static PlayerLogic* Player();
    static std::shared_ptr<PlayerLogic> PlayerPtr();
    static void SetPlayer(std::shared_ptr<PlayerLogic> player);
    // The current player's partners in party order; empty without a player.
    static std::vector<PartnerLogic*> Party();

    // Shorthands for the UI channel: the plain tip key and any message.
    static void ShowTip(const std::string& text);
    static void Send(const std::string& key, std::any payload = {});
};

} // namespace Halvek::Logic
