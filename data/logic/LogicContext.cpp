#include "data/logic/LogicContext.h"

#include "data/logic/LogicBridge.h"
#include "data/logic/PlayerLogic.h"

namespace Halvek::Logic {

namespace {

LogicServices neutralServices;
LogicServices* currentServices = &neutralServices;
std::shared_ptr<PlayerLogic> currentPlayer;
LogicBridge bridge;

} // namespace

PlayerLogic* LogicContext::Player()
{
    return currentPlayer.get();
}

std::shared_ptr<PlayerLogic> LogicContext::PlayerPtr()
{
    return currentPlayer;
}

void LogicContext::SetPlayer(std::shared_ptr<PlayerLogic> player)
{
    currentPlayer = std::move(player);
    Config::RunStateBridge::Install(currentPlayer ? &bridge : nullptr);
}

LogicServices& LogicContext::Services()
{
    return *currentServices;
}

void LogicContext::InstallServices(LogicServices* services)
{
    currentServices = services != nullptr ? services : &neutralServices;
}

void LogicContext::ShowTip(const std::string& text)
{
    currentServices->Send("TipPanelShowTip", text);
}

void LogicContext::Send(const std::string& key, std::any payload)
{
    currentServices->Send(key, std::move(payload));
}

} // namespace Halvek::Logic
