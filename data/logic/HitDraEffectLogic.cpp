/*
 * Holds a working copy of one configured effect, whose value reads as 0 for another effect type
 * and whose remaining time is counted down by the checks.
 */
#include "data/logic/HitDraEffectLogic.h"

namespace Halvek::Logic {

void HitDraEffectLogic::Init(const Config::HitDraEffectData& data)
{
    _effectType = data.EffectType;
    _value = data.Value;
    _holdTimeType = data.HoldTimeType;
    _duration = data.Duration;
}

float HitDraEffectLogic::GetValue(Config::HitDraEffectType type) const
{
    return type == _effectType ? _value : 0.0f;
}

bool HitDraEffectLogic::CheckHoldTimeByType(Config::HitDraEffectType type, float dura)
{
    if (type != _effectType) {
        return true;
    }
    switch (_holdTimeType) {
    case Config::HoldTimeType::Once: return false;
    case Config::HoldTimeType::Forever: return true;
    case Config::HoldTimeType::Duration: _duration -= dura; return _duration <= 0;
    }
    return false;
}

// Each call uses up time: a duration of 3 with steps of 1 returns true on the third call.
bool HitDraEffectLogic::CheckDuration(float dura)
{
    if (_holdTimeType != Config::HoldTimeType::Duration) {
        return true;
    }
    _duration -= dura;
    return _duration <= 0;
}

} // namespace Halvek::Logic
