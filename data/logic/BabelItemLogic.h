#pragma once

#include "data/logic/BabelEffectLogic.h"
#include "data/logic/BaseItemLogic.h"

#include <memory>
#include <vector>

namespace Halvek::Logic {

// A tower item: bought with a currency, kept apart from the inventory, applied to the running fight.
class BabelItemLogic : public BaseItemLogic {
public:
    using BaseItemLogic::Init;
    void Init(const Config::BabelItemData& data);
    // Applies every effect once; c and the count are left alone.
    void TakeEffect(int c) override;
    void TakeEffectByType(Config::BabelEffectType type);
    int GetPrice() const override { return _price; }

    Logic::ConsumablesType ConsumablesType() const { return _consumablesType; }
    Config::BabelItemType BabelItemType() const { return _babelItemType; }

    // Saved fields after the base ones, in declaration order.
    Logic::ConsumablesType _consumablesType = Logic::ConsumablesType::Money;
    int _price = 0;
    Config::ItemQuality _itemQuality = Config::ItemQuality::White;
    Config::BabelItemType _babelItemType = Config::BabelItemType::Help;
    std::vector<std::shared_ptr<BabelEffectLogic>> _effectLogics;
    bool itemIsUsed = false;
};

} // namespace Halvek::Logic
