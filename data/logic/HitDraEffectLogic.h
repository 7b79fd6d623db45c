#pragma once

#include "data/config/ItemRecords.h"

namespace Halvek::Logic {

// A timed effect of a dragon-game pick-up; the mini-game applies it itself.
class HitDraEffectLogic {
public:
    void Init(const Config::HitDraEffectData& data);
    float GetValue(Config::HitDraEffectType type) const;
    bool CheckHoldTimeByType(Config::HitDraEffectType type, float dura);
    bool CheckDuration(float dura);
    void TakeEffect() {}

    Config::HitDraEffectType _effectType = Config::HitDraEffectType::Fever;
    float _value = 0;
    Config::HoldTimeType _holdTimeType = Config::HoldTimeType::Once;
    float _duration = 0;
};

} // namespace Halvek::Logic
