#pragma once

#include "data/config/ConfigEnums.h"

#include <string>
#include <vector>

namespace Halvek::Config {
struct TrainSkillData;
}

namespace Halvek::Logic {

// The few partner selection rules the run state draws from, over the current configuration. They belong
// with the configuration access's selection rules; until those are on main they live here, each with the
// random source the rules name.
class PartnerPicks {
public:
    // Uniform over the grade words (shared source); "悟" when there are none.
    static std::string GetRandPartnerGrade();
    static std::string GetLvName(Config::MonsterType type, int lv);
    // The partner's own pool (limited skills of characterId not yet held), else the common pool.
    static const Config::TrainSkillData* GetRandSkillData(int characterId, const std::vector<int>& finished);
    static const Config::TrainSkillData* GetRandSkillData(const std::vector<int>& finished);
};

} // namespace Halvek::Logic
