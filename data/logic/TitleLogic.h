#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/LogicEnums.h"

#include <string>

namespace Halvek::Logic {

// A worn title for the start of a life: its effects are added to the player once.
class TitleLogic {
public:
    void Init(int tmpId) { id = tmpId; }
    void TakeEffect() const;
    // Copies the meta state's worn title into the player and applies it.
    static void ApplyWornTitle();

    int id = 0;
};

// Display names used by the codex reward tip.
class MissionLogic {
public:
    static std::string GetConsumableName(ConsumablesType type);
    static std::string GetTitleName(Config::MissionType type);
};

class MisConditionLogic {};

} // namespace Halvek::Logic
