/*
 * Builds a pick-up from its record, giving it its own copy of each configured effect.
 */
#include "data/logic/HitDraItemLogic.h"

namespace Halvek::Logic {

void HitDraItemLogic::Init(const Config::HitDraItemData& data)
{
    BaseItemLogic::Init(data);
    for (const auto& effectData : data.EffectDatas) {
        HitDraEffectLogic effect;
        effect.Init(effectData);
        // Appends without clearing, so a second Init adds to the earlier effects.
        _effectLogics.push_back(effect);
    }
    itemType = Config::ItemType::HitDra;
}

void HitDraItemLogic::TakeEffect(int)
{
    for (auto& effect : _effectLogics) {
        effect.TakeEffect();
    }
}

} // namespace Halvek::Logic
