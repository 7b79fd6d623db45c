#pragma once

#include "data/logic/ItemLogic.h"
#include "data/logic/LimitValue.h"

namespace Halvek::Config {
struct RouletteEquipData;
}

namespace Halvek::Logic {

// A soul equipment of the reincarnation wheel: a level up to 5, whether it is worn and in which slot.
class RouletteEquip : public ItemLogic {
public:
    RouletteEquip() = default;
    explicit RouletteEquip(int tmpId) { id = tmpId; }

    using ItemLogic::Init;
    void Init(const Config::BaseItemData& data) override;

    // Level + 1 while under the limit.
    bool Upgrade();
    const Config::RouletteEquipData* GetConfigData() const;
    // The random step first, then the lifetime counter of the record's unlock condition.
    bool CheckUnlockCondition() const;
    // Adds the equipment's wheel effects to the current player (the item's own TakeEffect(int) stays).
    using ItemLogic::TakeEffect;
    void TakeEffect() const;

    const Other::LimitValue& EquipLv() const { return _equipLv; }
    bool IsEquiped() const { return isEquiped; }
    bool IsUnlocked() const { return isUnlocked; }
    int CurWheelSlotId() const { return curWheelSlotId; }

    Other::LimitValue _equipLv{0, 5};
    bool isEquiped = false;
    bool isUnlocked = false;
    int curWheelSlotId = 0;
};

} // namespace Halvek::Logic
