#pragma once

#include "data/config/EffectRecords.h"

namespace Halvek::Logic {

class PartnerLogic;

// Applies one effect record of an item, talent or treasure to the current life and its apprentices.
class EffectLogic {
public:
    // rate multiplies the amounts where the type uses it; tmpAimPartner narrows the apprentice effects
    // 8 and 11 to that apprentice.
    static void TakeEffectByData(const Config::EffectData& data, int rate, PartnerLogic* tmpAimPartner);
};

} // namespace Halvek::Logic
