#pragma once

#include "challenges/FightPara.h"

#include <memory>
#include <utility>
#include <vector>

namespace Halvek {

namespace Logic {
class CharacterLogic;
} // namespace Logic
namespace Event {
class FightNode;
class MulFightNode;
} // namespace Event

// What a fight of the journey is set up with, apart from any screen: our side, the enemy waves with the
// beginner and level rules, and the strength estimates of a party against enemies. It reads the current
// player of the game; without one our side is empty and the estimates are worth nothing.
class FightSetup {
public:
    FightSetup() = delete;

    // --- the open bags of the fights
    // A fight node: the party (the player alone without one) against one enemy with its record's values.
    static FightPara MakeFightPara(const Event::FightNode& node);
    // A multi-wave fight node: drawn extras up to the enemy count, then the main enemies, in waves of three.
    static FightPara MakeMulFightPara(const Event::MulFightNode& node);
    // The developer's test fight: the player's partners (none makes the pilgrim fight) against the waves
    // 5; 41 and 9; 5 and 9 with trained skills.
    static FightPara DeveloperFightPara();
    // New enemies from their records, weakened for a beginner or strengthened on the hardest level.
    static std::vector<std::shared_ptr<Logic::CharacterLogic>> GetEnemyHelp(const std::vector<int>& ids);
    // The ids cut into waves of three in order; the last wave may be shorter.
    static std::vector<std::vector<int>> GetEnemyGroup(const std::vector<int>& total);

    // --- fight-strength estimates; `reduce` lists fractions each taken off the life part of a value
    static float GetPartnerFightValue(int enemyCount, const std::vector<float>& reduce);
    static float GetEnemyFightValue(int id, const std::vector<float>& reduce, int count);
    static float GetEnemyFightValue(const std::vector<int>& ids, const std::vector<float>& reduce, int count);
    static float GetFightValueHelp(const Logic::CharacterLogic& c, int enemyCount, const std::vector<float>& reduce);
    // Whether the party outweighs the enemies, and then the enemies' share of the party's value.
    static std::pair<bool, float> JudgeEnemyFightHelp(const std::vector<int>& enemies, const std::vector<float>& reduce,
                                                      int count, const std::vector<float>& rightReduce);
    static bool JudgeFightResult(const std::vector<std::vector<Logic::CharacterLogic*>>& left,
                                 const std::vector<std::vector<int>>& right);
};

} // namespace Halvek
