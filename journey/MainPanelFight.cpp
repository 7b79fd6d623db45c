// The screen's fight and travel-event methods: the fights are set up by FightSetup and the travel events
// checked by TravelEventChecks, which hold the rules; the screen keeps the names its callers use.

#include "journey/MainPanel.h"

#include "journey/FightSetup.h"
#include "journey/TravelEventChecks.h"

#include <memory>
#include <utility>
#include <vector>

namespace Halvek {

// --- the open bags of the fights ----------------------------------------------------------------------

FightPara MainPanel::MakeFightPara(const Event::FightNode& node) const
{
    // The node passes through by reference and the bag comes back by value, so the screen keeps
    // nothing of the fight it asked for.
    return FightSetup::MakeFightPara(node);
}

FightPara MainPanel::MakeMulFightPara(const Event::MulFightNode& node) const
{
    return FightSetup::MakeMulFightPara(node);
}

FightPara MainPanel::DeveloperFightPara()
{
    return FightSetup::DeveloperFightPara();
}

// The enemies come back as shared pointers, so whoever holds the returned list keeps those
// characters alive; the panel stores no copy.
std::vector<std::shared_ptr<Logic::CharacterLogic>> MainPanel::GetEnemyHelp(const std::vector<int>& ids) const
{
    return FightSetup::GetEnemyHelp(ids);
}

std::vector<std::vector<int>> MainPanel::GetEnemyGroup(const std::vector<int>& total)
{
    return FightSetup::GetEnemyGroup(total);
}

// --- fight-strength estimates -------------------------------------------------------------------------

float MainPanel::GetPartnerFightValue(int enemyCount, const std::vector<float>& reduce) const
{
    return FightSetup::GetPartnerFightValue(enemyCount, reduce);
}

float MainPanel::GetEnemyFightValue(int id, const std::vector<float>& reduce, int count) const
{
    return FightSetup::GetEnemyFightValue(id, reduce, count);
}

// This overload takes a list where the one above takes a single id. A call with a braced single
// number such as {7} picks the int overload, because that needs no conversion to a vector; name
// the vector type to reach this one.
float MainPanel::GetEnemyFightValue(const std::vector<int>& ids, const std::vector<float>& reduce, int count) const
{
    return FightSetup::GetEnemyFightValue(ids, reduce, count);
}

// The character comes by reference, so a caller holding a pointer has to rule out null before the
// call.
float MainPanel::GetFightValueHelp(const Logic::CharacterLogic& c, int enemyCount, const std::vector<float>& reduce)
{
    return FightSetup::GetFightValueHelp(c, enemyCount, reduce);
}

// Both reduce lists have the same type and differ only by position: reduce comes before count,
// rightReduce after it. Swapping them still compiles.
std::pair<bool, float> MainPanel::JudgeEnemyFightHelp(const std::vector<int>& enemies, const std::vector<float>& reduce,
                                                      int count, const std::vector<float>& rightReduce) const
{
    return FightSetup::JudgeEnemyFightHelp(enemies, reduce, count, rightReduce);
}

// The two sides differ in kind: left holds non-owning pointers to existing characters, right holds
// plain numbers in the same nested shape.
bool MainPanel::JudgeFightResult(const std::vector<std::vector<Logic::CharacterLogic*>>& left,
                                 const std::vector<std::vector<int>>& right) const
{
    return FightSetup::JudgeFightResult(left, right);
}

// --- the travel events --------------------------------------------------------------------------------

bool MainPanel::JudgeTriEventCondition(const std::vector<Config::ConditionData>& conditions)
{
    return TravelEventChecks::JudgeTriEventCondition(conditions);
}

void MainPanel::SimulateRollResult()
{
    TravelEventChecks::SimulateRollResult();
}

} // namespace Halvek
