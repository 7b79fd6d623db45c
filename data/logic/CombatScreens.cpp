/*
 * Supplies the answers used while no screen has put its own implementation in place. Every method
 * first reports its own name to StandIn::Reached and then gives the neutral result: false, zero,
 * an empty list, or a plain return. Parameters stay unnamed because no result depends on them.
 */
#include "data/logic/CombatScreens.h"

#include "data/logic/StandIn.h"

namespace Halvek::Logic {

bool CombatScreens::IsFightPanelOpen() const
{
    StandIn::Reached("CombatScreens::IsFightPanelOpen");
    return false;
}

int CombatScreens::FightEnemyCount() const
{
    StandIn::Reached("CombatScreens::FightEnemyCount");
    return 0;
}

std::vector<CharacterLogic*> CombatScreens::FightAimEnemies(CharacterLogic*) const
{
    // The empty list lets a caller loop over the targets without a special case for a closed
    // panel.
    StandIn::Reached("CombatScreens::FightAimEnemies");
    return {};
}

void CombatScreens::SetCurChoosePartnerFightAttr(FightAttrType, float)
{
    StandIn::Reached("CombatScreens::SetCurChoosePartnerFightAttr");
}

void CombatScreens::PauseRandCountEnemyAction(int, float)
{
    StandIn::Reached("CombatScreens::PauseRandCountEnemyAction");
}

void CombatScreens::FightTakeEffectByType(Config::BabelEffectType, int, float)
{
    StandIn::Reached("CombatScreens::FightTakeEffectByType");
}

void CombatScreens::SetBabelItemEffect(Config::BabelEffectType, std::shared_ptr<BabelEffectLogic>)
{
    StandIn::Reached("CombatScreens::SetBabelItemEffect");
}

void CombatScreens::DiceOnBackground()
{
    StandIn::Reached("CombatScreens::DiceOnBackground");
}

} // namespace Halvek::Logic
