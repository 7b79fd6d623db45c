#pragma once

#include "data/logic/ItemLogic.h"
#include "data/logic/LimitValue.h"

namespace Halvek::Logic {

// A wheel treasure as the life holds it (gained this life). Only its saved shape is here: the wheel
// state adds its level rules, unlock test and effects.
class RouletteEquip : public ItemLogic {
public:
    Other::LimitValue _equipLv{0, 5};
    bool isEquiped = false;
    bool isUnlocked = false;
    int curWheelSlotId = 0;
};

} // namespace Halvek::Logic
