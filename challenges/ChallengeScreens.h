#pragma once

#include "data/logic/CombatScreens.h"

namespace Halvek {

// The fight and dice screens as the run state reaches them: the field of the open fight screen and the
// open dice panel. With neither open the answers are those of a closed screen, and nothing is logged:
// items and skills ask outside fights too.
class ChallengeScreens final : public Logic::CombatScreens {
public:
    bool IsFightPanelOpen() const override;
    int FightEnemyCount() const override;
    std::vector<Logic::CharacterLogic*> FightAimEnemies(Logic::CharacterLogic* c) const override;
    void SetCurChoosePartnerFightAttr(Logic::FightAttrType type, float addValue) override;
    void PauseRandCountEnemyAction(int count, float pauseTime) override;
    void FightTakeEffectByType(Config::BabelEffectType type, int valueX, float valueY) override;
    void SetBabelItemEffect(Config::BabelEffectType type, std::shared_ptr<Logic::BabelEffectLogic> effect) override;
    void DiceOnBackground() override;
};

} // namespace Halvek
