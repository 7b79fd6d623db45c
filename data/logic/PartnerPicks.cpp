/*
 * Draws a grade word, names a partner's level and picks a skill to train, reading the current
 * configuration on each call and keeping no state between calls. A skill draw for a given partner
 * tries the skills limited to it first and falls through to the ones open to everybody. The skill
 * pointers point into the configuration's own list, so callers must not delete them.
 */
#include "data/logic/PartnerPicks.h"

#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"

#include <algorithm>

namespace Halvek::Logic {

namespace {

bool Held(const std::vector<int>& finished, int id)
{
    return std::find(finished.begin(), finished.end(), id) != finished.end();
}

} // namespace

std::string PartnerPicks::GetRandPartnerGrade()
{
    const auto* config = Mgr::ConfigDataMgr::Instance().GetPartnerConfig();
    if (config == nullptr || config->GradeNames.empty()) {
        return "悟";
    }
    return Mgr::GameMgr::GetRandData(config->GradeNames);
}

std::string PartnerPicks::GetLvName(Config::MonsterType type, int lv)
{
    const auto* config = Mgr::ConfigDataMgr::Instance().GetPartnerConfig();
    if (config == nullptr) {
        return {};
    }
    // The first entry of the matching type answers; a type without an entry ends in an empty name.
    for (const auto& info : config->LvInfoDatas) {
        if (info.Type == type) {
            return info.GetLvName(lv);
        }
    }
    return {};
}

const Config::TrainSkillData* PartnerPicks::GetRandSkillData(int characterId, const std::vector<int>& finished)
{
    const auto* config = Mgr::ConfigDataMgr::Instance().GetTrainSkillConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const Config::TrainSkillData*> own;
    for (const auto& skill : config->BaseItemList) {
        if (skill.IsLimit && skill.CharacterId == characterId && !Held(finished, skill.Id)) {
            own.push_back(&skill);
        }
    }
    // If skills 7 and 9 are the limited ones of character 3 and both are held, nothing is left
    // here and the draw moves to the common pool.
    if (own.empty()) {
        return GetRandSkillData(finished);
    }
    return Mgr::GameMgr::GetRandData(own);
}

const Config::TrainSkillData* PartnerPicks::GetRandSkillData(const std::vector<int>& finished)
{
    const auto* config = Mgr::ConfigDataMgr::Instance().GetTrainSkillConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const Config::TrainSkillData*> common;
    for (const auto& skill : config->BaseItemList) {
        if (!skill.IsLimit && !Held(finished, skill.Id)) {
            common.push_back(&skill);
        }
    }
    return Mgr::GameMgr::GetRandData(common);
}

} // namespace Halvek::Logic
