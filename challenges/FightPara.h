#pragma once

#include "data/logic/CharacterLogic.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Halvek {

// The fight screen's open bag: our side and up to three enemy waves. A later wave left unset or empty is
// none; the end and close actions are optional. The screen appends the shadows it makes to our
// side's list itself.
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

    FightPara& SetLeft(Side left)
    {
        leftCharacter = std::move(left);
        return *this;
    }
    FightPara& SetRight(Wave wave)
    {
        rightCharacters = std::move(wave);
        return *this;
    }
    FightPara& SetSecondRoundEnemies(Wave wave)
    {
        SecondEnemies = std::move(wave);
        return *this;
    }
    FightPara& SetThirdRoundEnemies(Wave wave)
    {
        ThirdEnemies = std::move(wave);
        return *this;
    }
    FightPara& SetEndAction(std::function<void(FightEndState)> ac)
    {
        endAction = std::move(ac);
        return *this;
    }
    FightPara& SetCloseAction(std::function<void()> ac)
    {
        CloseAction = std::move(ac);
        return *this;
    }

    Side& LeftCharacter() { return leftCharacter; }
    const Side& LeftCharacter() const { return leftCharacter; }
    const std::optional<Wave>& RightCharacters() const { return rightCharacters; }
    const std::function<void(FightEndState)>& EndAction() const { return endAction; }
};

} // namespace Halvek
