#pragma once

#include "data/logic/CharacterLogic.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Halvek {

// The fight screen's open bag: our side and up to three enemy waves. A wave left unset is none; the end
// and close actions are optional.
class FightPara {
public:
    using Side = std::vector<Logic::CharacterLogic*>;
    using Wave = std::vector<std::shared_ptr<Logic::CharacterLogic>>;

    Side leftCharacter;
    std::optional<Wave> rightCharacters;
    std::optional<Wave> SecondEnemies;
    std::optional<Wave> ThirdEnemies;
    std::function<void(FightEndState)> endAction;
    std::function<void()> CloseAction;

    FightPara& SetLeft(Side left) { leftCharacter = std::move(left); return *this; }
    FightPara& SetRight(Wave wave) { rightCharacters = std::move(wave); return *this; }
    FightPara& SetSecondRoundEnemies(Wave wave) { SecondEnemies = std::move(wave); return *this; }
    FightPara& SetThirdRoundEnemies(Wave wave) { ThirdEnemies = std::move(wave); return *this; }
    FightPara& SetEndAction(std::function<void(FightEndState)> ac) { endAction = std::move(ac); return *this; }
    FightPara& SetCloseAction(std::function<void()> ac) { CloseAction = std::move(ac); return *this; }
};

} // namespace Halvek
