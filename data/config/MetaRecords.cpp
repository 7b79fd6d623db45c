#include "data/config/MetaRecords.h"

#include "data/config/RunStateBridge.h"
#include "data/mgr/GameMgr.h"

namespace Halvek::Config {

bool BuddhaCondition::JudgeValue(float v) const
{
    return Mgr::GameMgr::JudgeValue(v, Value, CompareType);
}

std::pair<bool, BuddhaLevel> BuddhaData::GetLevel(Logic::CharacterLogic* c) const
{
    auto& bridge = RunStateBridge::Current();
    const auto* partner = bridge.AsPartner(c);
    const auto* player = bridge.AsPlayer(c);
    float x = 0;
    switch (ConditionType) {
    case BuddhaConditionType::KillCount:
        x = partner != nullptr ? static_cast<float>(bridge.KillCount(*partner)) : 0.0f;
        break;
    case BuddhaConditionType::Distance:
        if (partner != nullptr) {
            x = bridge.TotalDistance(*partner);
        } else if (player != nullptr) {
            x = bridge.GetOverDistance();
        }
        break;
    case BuddhaConditionType::Attr: x = c != nullptr ? static_cast<float>(bridge.GetAttr(*c, AttrType)) : 0.0f; break;
    case BuddhaConditionType::FightScore:
        x = c != nullptr ? static_cast<float>(bridge.GetFightAttr(*c, Logic::FightAttrType::Atk)) : 0.0f;
        break;
    case BuddhaConditionType::DefeatAimEnemy: {
        // Only the player has defeated enemies; anyone else measures 0.
        bool all = player != nullptr && !AimEnemyId.empty();
        for (int id : AimEnemyId) {
            all = all && bridge.HasDefeatedEnemy(id);
        }
        x = all ? 1.0f : 0.0f;
        break;
    }
    }
    bool met = false;
    BuddhaLevel level = BuddhaLevel::Low;
    for (const auto& condition : Conditions) {
        if (condition.JudgeValue(x)) {
            met = true;
            if (static_cast<int>(condition.BuddhaLevel) > static_cast<int>(level)) {
                level = condition.BuddhaLevel;
            }
        }
    }
    return {met, level};
}

std::string BuddhaData::GetRandName(BuddhaLevel lv) const
{
    for (const auto& condition : Conditions) {
        if (condition.BuddhaLevel == lv) {
            return Mgr::GameMgr::GetRandData(condition.Names);
        }
    }
    return "";
}

AuxStarType AstEveData::GetAuxStarType() const
{
    switch (AstEveType) {
    case AstEveType::Small: return ResultType == AstEveResultType::Good ? AuxStarType::LittleGood : AuxStarType::Normal;
    case AstEveType::Middle:
        if (ResultType == AstEveResultType::Good) {
            return AuxStarType::MiddleGood;
        }
        return ResultType == AstEveResultType::Bad ? AuxStarType::Bad : AuxStarType::Normal;
    case AstEveType::Large:
        if (ResultType == AstEveResultType::Good) {
            return AuxStarType::VeryGood;
        }
        return ResultType == AstEveResultType::Bad ? AuxStarType::VeryBad : AuxStarType::Normal;
    }
    return AuxStarType::Normal;
}

} // namespace Halvek::Config
