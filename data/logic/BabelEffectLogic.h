#pragma once

#include "data/config/ItemRecords.h"
#include "data/logic/NetDictionary.h"

#include <vector>

namespace Halvek::Logic {

// One effect of a tower item, acting on the running fight through the fight screen.
class BabelEffectLogic {
public:
    void Init(const Config::BabelEffectData& data);
    void AddFightAttr(FightAttrType type, int value);
    void TakeEffect();
    void TakeEffectByType(Config::BabelEffectType type);

    float ValueX() const { return _valueX; }
    void SetValueX(float v) { _valueX = v; }
    float ValueY() const { return _valueY; }

    // Saved fields, in declaration order.
    Config::BabelEffectType _effectType = Config::BabelEffectType::KillEnemy;
    std::vector<Config::KillEnemyPara> _killEnemyParas;
    NetDictionary<FightAttrType, int> _fightAttr;
    float _valueX = 0;
    float _valueY = 0;
};

} // namespace Halvek::Logic
