#pragma once

#include "data/logic/BaseItemLogic.h"

namespace Halvek::Logic {

// An ordinary usable item: adds its base price. The small kinds below only fix the item type; they share
// this header because each is two lines.
class ItemLogic : public BaseItemLogic {
public:
    using BaseItemLogic::Init;
    virtual void Init(const Config::ItemData& data);
    int GetPrice() const override { return _basePrice; }

    int _basePrice = 0;

protected:
    void InitItem(const Config::ItemData& data, Config::ItemType type);
};

#define HALVEK_ITEM_KIND(NAME, TYPE)                                                                                             \
    class NAME : public ItemLogic {                                                                                              \
    public:                                                                                                                      \
        using ItemLogic::Init;                                                                                                   \
        void Init(const Config::ItemData& data) override { InitItem(data, Config::ItemType::TYPE); }                             \
    };

HALVEK_ITEM_KIND(DropItemLogic, RestDrop)
HALVEK_ITEM_KIND(PrayItemLogic, Pray)
HALVEK_ITEM_KIND(EquipLogic, Equip)
HALVEK_ITEM_KIND(FormulaItemLogic, Formula)
HALVEK_ITEM_KIND(FoodLogic, Food)
HALVEK_ITEM_KIND(BlueprintLogic, Blueprint)
HALVEK_ITEM_KIND(SutraLogic, Sutra)
#undef HALVEK_ITEM_KIND

// Keeps the item type it had: its creator sets MedicinalMat.
class MedicinalMatLogic : public ItemLogic {};

} // namespace Halvek::Logic
