#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/StandIn.h"

#include <memory>
#include <vector>

namespace Halvek::Logic {

class BabelEffectLogic;
class CharacterLogic;

// The statics of the fight panel and of the dice challenge that the run state reads and changes. Those
// screens are built above the data layer; they install one implementation while they exist. The neutral
// stand-in answers "no fight is open" and changes nothing.
class CombatScreens : public Seam<CombatScreens> {
public:
    virtual ~CombatScreens() = default;

    // --- the fight panel
    virtual bool IsFightPanelOpen() const;
    // FightPanel.GetEnemyCount: enemies over all waves of the running fight.
    virtual int FightEnemyCount() const;
    // FightPanel.GetAimEmemies.
    virtual std::vector<CharacterLogic*> FightAimEnemies(CharacterLogic* c) const;
    virtual void SetCurChoosePartnerFightAttr(FightAttrType type, float addValue);
    virtual void PauseRandCountEnemyAction(int count, float pauseTime);
    virtual void FightTakeEffectByType(Config::BabelEffectType type, int valueX, float valueY);
    // FightPanel.BabelItemEffects[type] = effect.
    virtual void SetBabelItemEffect(Config::BabelEffectType type, std::shared_ptr<BabelEffectLogic> effect);

    // --- the dice challenge: when it is open with a background action, runs it with the panel's total.
    virtual void DiceOnBackground();
};

} // namespace Halvek::Logic
