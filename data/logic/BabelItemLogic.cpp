/*
 * Builds a tower item from its config record and passes its use on to the effects it holds, in the
 * order the record lists them. TakeEffect ignores its argument, so a count passed in does not
 * repeat the effects.
 */
#include "data/logic/BabelItemLogic.h"

namespace Halvek::Logic {

void BabelItemLogic::Init(const Config::BabelItemData& data)
{
    BaseItemLogic::Init(data);
    _consumablesType = data.ConsumablesType;
    _price = data.Price;
    _itemQuality = data.Quality;
    _babelItemType = data.BabelItemType;
    for (const auto& effectData : data.EffectDatas) {
        auto effect = std::make_shared<BabelEffectLogic>();
        effect->Init(effectData);
        _effectLogics.push_back(std::move(effect));
    }
}

void BabelItemLogic::TakeEffect(int)
{
    for (const auto& effect : _effectLogics) {
        effect->TakeEffect();
    }
}

void BabelItemLogic::TakeEffectByType(Config::BabelEffectType type)
{
    for (const auto& effect : _effectLogics) {
        effect->TakeEffectByType(type);
    }
}

} // namespace Halvek::Logic
