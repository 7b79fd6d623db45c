#include "journey/MainPanel.h"

#include "challenges/FightPara.h"
#include "data/config/EffectRecords.h"

namespace Halvek {

// What the node dispatch builds for the fights: our side, the enemy waves and their level rules, and
// the fight-strength estimates.

FightPara MainPanel::MakeFightPara(const Event::FightNode&) const
{
    return {};
}

FightPara MainPanel::MakeMulFightPara(const Event::MulFightNode&) const
{
    return {};
}

std::vector<std::shared_ptr<Logic::CharacterLogic>> MainPanel::GetEnemyHelp(const std::vector<int>&) const
{
    return {};
}

std::vector<std::vector<int>> MainPanel::GetEnemyGroup(const std::vector<int>&)
{
    return {};
}

float MainPanel::GetPartnerFightValue(int, const std::vector<float>&) const
{
    return 0;
}

float MainPanel::GetEnemyFightValue(int, const std::vector<float>&, int) const
{
    return 0;
}

float MainPanel::GetEnemyFightValue(const std::vector<int>&, const std::vector<float>&, int) const
{
    return 0;
}

float MainPanel::GetFightValueHelp(const Logic::CharacterLogic&, int, const std::vector<float>&)
{
    return 0;
}

std::pair<bool, float> MainPanel::JudgeEnemyFightHelp(const std::vector<int>&, const std::vector<float>&, int,
                                                      const std::vector<float>&) const
{
    return {true, 0.f};
}

bool MainPanel::JudgeFightResult(const std::vector<std::vector<Logic::CharacterLogic*>>&,
                                 const std::vector<std::vector<int>>&) const
{
    return true;
}

void MainPanel::SimulateRollResult() {}

bool MainPanel::JudgeTriEventCondition(const std::vector<Config::ConditionData>&)
{
    return true;
}

} // namespace Halvek
