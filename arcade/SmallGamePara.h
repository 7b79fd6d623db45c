#pragma once

#include "arcade/SmallGameType.h"

#include <functional>
#include <utility>

namespace Halvek {

// The open parameter a mini-game panel may take in place of a bare game type: how it was opened and an
// action run once when the panel next closes.
struct SmallGamePara {
    SmallGameType smallGameType = SmallGameType::EveGame;
    std::function<void()> CloseAction;

    SmallGamePara& SetGameType(SmallGameType type)
    {
        smallGameType = type;
        return *this;
    }
    SmallGamePara& SetCloseAction(std::function<void()> ac)
    {
        CloseAction = std::move(ac);
        return *this;
    }
};

} // namespace Halvek
