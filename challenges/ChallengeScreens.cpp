/*
 * Hands requests from the run state on to the fight and dice screens and keeps no state of its
 * own. The fight calls look up FightField::Current each time, so they follow whichever fight is
 * open; with none, questions answer false, 0 or an empty list and orders do nothing. The dice call
 * goes to DicePanel, which does its own check for an open panel.
 */
#include "challenges/ChallengeScreens.h"

#include "challenges/DicePanel.h"
#include "challenges/FightRules.h"

namespace Halvek {

using Fight::FightField;

bool ChallengeScreens::IsFightPanelOpen() const
{
    return FightField::Current() != nullptr;
}

int ChallengeScreens::FightEnemyCount() const
{
    const FightField* field = FightField::Current();
    return field != nullptr ? field->GetEnemyCount() : 0;
}

std::vector<Logic::CharacterLogic*> ChallengeScreens::FightAimEnemies(Logic::CharacterLogic* c) const
{
    const FightField* field = FightField::Current();
    return field != nullptr ? field->GetAimEmemies(c) : std::vector<Logic::CharacterLogic*>{};
}

void ChallengeScreens::SetCurChoosePartnerFightAttr(Logic::FightAttrType type, float addValue)
{
    if (FightField* field = FightField::Current()) field->SetCurChoosePartnerFightAttr(type, addValue);
}

void ChallengeScreens::PauseRandCountEnemyAction(int count, float pauseTime)
{
    if (FightField* field = FightField::Current()) field->PauseRandCountEnemyAction(count, pauseTime);
}

void ChallengeScreens::FightTakeEffectByType(Config::BabelEffectType type, int valueX, float valueY)
{
    if (FightField* field = FightField::Current()) field->TakeEffectByType(type, valueX, valueY);
}

void ChallengeScreens::SetBabelItemEffect(Config::BabelEffectType type, std::shared_ptr<Logic::BabelEffectLogic> effect)
{
    // This needs no current field: the effect goes into a map reached through the class, and a
    // second effect of the same type replaces the first.
    FightField::BabelItemEffects()[type] = std::move(effect);
}

void ChallengeScreens::DiceOnBackground()
{
    DicePanel::RunBackgroundAction();
}

} // namespace Halvek
