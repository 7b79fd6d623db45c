/*
 * Copies a talent record and applies its effects at once, skipping null entries; a second Init
 * would apply them again.
 */
#include "data/logic/TalentLogic.h"

#include "data/logic/EffectLogic.h"

namespace Halvek::Logic {

void TalentLogic::Init(const Config::TalentData& data)
{
    id = data.Id;
    name = data.Name;
    description = data.Description;
    quality = data.ItemQuality;
    for (const auto& effect : data.EffectData) {
        if (effect) {
            EffectLogic::TakeEffectByData(*effect, 1, nullptr);
        }
    }
}

} // namespace Halvek::Logic
