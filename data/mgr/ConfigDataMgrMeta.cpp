// Talent, achievement, role and wheel-treasure selection of the configuration access.
#include "data/mgr/ConfigDataMgr.h"

#include "data/mgr/GameMgr.h"

#include <algorithm>

namespace Halvek::Mgr {

using namespace Halvek::Config;

namespace {

template <class T>
bool Has(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// Runs count rounds of at most one pick each. Since available rejects earlier picks, no config
// entry appears twice, and the result is shorter than count when a round yields null. The pointers
// lead into the config's BaseItemList and hold only while that vector stays unchanged.
std::vector<const TalentData*> ConfigDataMgr::GetRandTalentByCount(int count, const std::vector<int>* excludeTalentIds) const
{
    std::vector<const TalentData*> picked;
    const auto* config = GetTalentConfig();
    if (config == nullptr) {
        return picked;
    }
    // A talent with NeedUnlock passes only if the talentUnlocked_ callback is set and confirms its
    // id. Because picked is captured by reference, each round sees the picks made before it.
    const auto available = [&](const TalentData& t) {
        return !Has(picked, &t) && (!t.NeedUnlock || (talentUnlocked_ && talentUnlocked_(t.Id)));
    };
    for (int i = 0; i < count; ++i) {
        std::vector<const TalentData*> candidates;
        if (!config->QualityWeights.empty()) {
            const ItemQuality q = GameMgr::GetRandTalentQua(config->QualityWeights);
            for (const auto& t : config->BaseItemList) {
                if (t.ItemQuality == q && available(t) && !t.IsAdLimit && !t.IsRoleLimit) {
                    candidates.push_back(&t);
                }
            }
        }
        // The fallback ignores quality and also admits talents with IsAdLimit, while role-bound
        // ones stay out. If the drawn quality has been used up by earlier rounds, this one chooses
        // among the available talents of the other qualities.
        if (candidates.empty()) {
            for (const auto& t : config->BaseItemList) {
                if (available(t) && !t.IsRoleLimit) {
                    candidates.push_back(&t);
                }
            }
        }
        if (excludeTalentIds != nullptr) {
            std::erase_if(candidates, [excludeTalentIds](const TalentData* t) { return Has(*excludeTalentIds, t->Id); });
        }
        if (const auto* pick = GameMgr::GetRandData(candidates)) {
            picked.push_back(pick);
        }
    }
    return picked;
}

// NeedUnlock is not tested here, unlike in GetRandTalentByCount, and no other quality is tried
// when none matches.
const TalentData* ConfigDataMgr::GetRandAimQualityTalent(ItemQuality tmpQuality) const
{
    const auto* config = GetTalentConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const TalentData*> candidates;
    for (const auto& t : config->BaseItemList) {
        if (t.ItemQuality == tmpQuality && !t.IsAdLimit && !t.IsRoleLimit) {
            candidates.push_back(&t);
        }
    }
    return GameMgr::GetRandData(candidates);
}

std::vector<const TalentData*> ConfigDataMgr::GetAllAdTalents() const
{
    std::vector<const TalentData*> result;
    if (const auto* config = GetTalentConfig()) {
        for (const auto& t : config->BaseItemList) {
            if (t.IsAdLimit) {
                result.push_back(&t);
            }
        }
    }
    return result;
}

std::vector<const TalentData*> ConfigDataMgr::GetRoleLimitTalentDatas(int roleId) const
{
    std::vector<const TalentData*> result;
    if (const auto* config = GetTalentConfig()) {
        for (const auto& t : config->BaseItemList) {
            if (t.IsRoleLimit && t.LimitCharacterId == roleId) {
                result.push_back(&t);
            }
        }
    }
    return result;
}

// An id without a talent gives false, just like a talent open to every role, so false does not
// prove that the talent exists.
bool ConfigDataMgr::CheckAimTalentIsRoleLimit(int id) const
{
    const auto* t = GetTalentById(id);
    return t != nullptr && t->IsRoleLimit;
}

bool ConfigDataMgr::CheckAimTalentIsAimRoleLimit(int aimRoleId, int talentId) const
{
    const auto* t = GetTalentById(talentId);
    return t != nullptr && t->IsRoleLimit && t->LimitCharacterId == aimRoleId;
}

// The first entry of UnlockConditions alone decides: a talent whose second condition has the
// wanted type is not listed. The empty test has to come before front(), which is undefined on an
// empty vector.
std::vector<const TalentData*> ConfigDataMgr::GetUnlockTalentsByConditionType(UnlockConditionType type) const
{
    std::vector<const TalentData*> result;
    if (const auto* config = GetTalentConfig()) {
        for (const auto& t : config->BaseItemList) {
            if (t.NeedUnlock && !t.UnlockConditions.empty() && t.UnlockConditions.front().ConditionType == type) {
                result.push_back(&t);
            }
        }
    }
    return result;
}

std::vector<const AchieveItemData*> ConfigDataMgr::GetAimAchieveItemDataByType(AchieveActionType type) const
{
    std::vector<const AchieveItemData*> result;
    if (const auto* config = GetAchieveConfig()) {
        for (const auto& a : config->BaseItemList) {
            if (a.ActionType == type) {
                result.push_back(&a);
            }
        }
    }
    return result;
}

// Range receives the list size as its upper bound, so the index fits only if that bound is
// exclusive: three entries allow 0 to 2. An empty list has no valid index and is answered with
// null first.
const CharacterTempData* ConfigDataMgr::GetRandCharTempData() const
{
    const auto* config = GetCharacterTempConfig();
    if (config == nullptr || config->BaseItemList.empty()) {
        return nullptr;
    }
    return &config->BaseItemList[static_cast<std::size_t>(
        GameRandom::Shared().Range(0, static_cast<int>(config->BaseItemList.size())))];
}

const RouletteEquipData* ConfigDataMgr::GetRandRouletteEquipData() const
{
    const auto* config = GetRouletteConfig();
    if (config == nullptr || config->BaseItemList.empty()) {
        return nullptr;
    }
    return &config->BaseItemList[static_cast<std::size_t>(
        GameRandom::Shared().Range(0, static_cast<int>(config->BaseItemList.size())))];
}

} // namespace Halvek::Mgr
