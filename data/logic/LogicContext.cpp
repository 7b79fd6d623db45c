/*
 * Holds the one current player in a file-local shared pointer, so that all readers see the same
 * life, and passes UI messages to whatever channel UIChannel::Current() returns at that moment.
 */
#include "data/logic/LogicContext.h"

#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"

namespace Halvek::Logic {

namespace {

std::shared_ptr<PlayerLogic> currentPlayer;

} // namespace

PlayerLogic* LogicContext::Player()
{
    return currentPlayer.get();
}

std::shared_ptr<PlayerLogic> LogicContext::PlayerPtr()
{
    return currentPlayer;
}

// Passing null ends the current life: Player() then returns null and Party() an empty list.
void LogicContext::SetPlayer(std::shared_ptr<PlayerLogic> player)
{
    currentPlayer = std::move(player);
}

std::vector<PartnerLogic*> LogicContext::Party()
{
    std::vector<PartnerLogic*> party;
    if (currentPlayer) {
        for (const auto& p : currentPlayer->partners) party.push_back(p.get());
    }
    return party;
}

void LogicContext::ShowTip(const std::string& text)
{
    UIChannel::Current().Send("TipPanelShowTip", text);
}

void LogicContext::Send(const std::string& key, std::any payload)
{
    UIChannel::Current().Send(key, std::move(payload));
}

} // namespace Halvek::Logic
