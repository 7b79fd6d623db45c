/*
 * Handles one wheel equipment: its level, its unlock check and the effects it gives the current
 * player. The static values come from the config record found by the item's id, while the level
 * and the slot live in the object. The unlock check compares a lifetime counter in GeneralInfo
 * with the record's threshold. The level chooses the amounts that TakeEffect writes into the
 * player's r_ fields.
 */
#include "data/logic/RouletteEquip.h"

#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"

#include <algorithm>

namespace Halvek::Logic {

namespace {

// A missing key counts as not reached, even when the required value is 0.
template <class K>
bool Reaches(const NetDictionary<K, int>& dic, K key, int value)
{
    const int* v = dic.Find(key);
    return v && *v >= value;
}

// The amount of a level table at a level index, kept inside the table.
int LevelAmount(const std::vector<Config::LevelValue>& table, int index, int fallback)
{
    if (table.empty()) return fallback;
    // A table of 3 entries asked for index 4 gives its last entry, index 2.
    const int i = std::clamp(index, 0, static_cast<int>(table.size()) - 1);
    return table[static_cast<std::size_t>(i)].Value;
}

} // namespace

// Puts the equipment back to level 0 and off the wheel. Slot -1 means no slot, because 0 is a real
// one. The isUnlocked flag is left as it was.
void RouletteEquip::Init(const Config::BaseItemData& data)
{
    ItemLogic::Init(data);
    _equipLv = Other::LimitValue(0, 5);
    isEquiped = false;
    curWheelSlotId = -1;
}

bool RouletteEquip::Upgrade()
{
    if (!_equipLv.JudgeUnderLimit()) return false;
    _equipLv.SetValue(_equipLv.Value() + 1);
    return true;
}

const Config::RouletteEquipData* RouletteEquip::GetConfigData() const
{
    return Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(id);
}

bool RouletteEquip::CheckUnlockCondition() const
{
    const Config::RouletteEquipData* data = GetConfigData();
    if (!data) return false;
    // A new roll is made on each call, so the same counters can give different answers. With an
    // UnlockRate of 30, a roll of 30 still passes and 31 fails.
    const int r = Mgr::GameRandom::Engine().Range(0, 100);
    if (data->UnlockRate < static_cast<float>(r)) return false;
    GeneralInfo& g = GeneralInfo::Instance();
    using T = Config::RUnlockConditionType;
    // Value_X is the amount to reach; the other Value fields pick which counter is compared,
    // except Value_Q, which is a character id looked up in the defeated list.
    const int x = data->Value_X;
    switch (data->RUnlockCondition) {
    case T::Fight: return g.r_FightCount >= x;
    case T::GetTotalAtt: return Reaches(g.r_GetTotalAimTypeAttrValue, data->Value_Z, x);
    case T::KillAimTypeEnemy: return Reaches(g.r_KillAimTypeEnemyCount, data->Value_W, x);
    case T::GetAimTypePartner: return Reaches(g.r_GetAimTypePartnerCount, data->Value_W, x);
    case T::DieSomeTime: return Reaches(g.achieveProcessDic, Config::AchieveActionType::CharacterType_Dead, x);
    case T::CharacterAttrReach: return Reaches(g.r_GetMaxAttrs, data->Value_Z, x);
    case T::DefeatAimEnemy:
        return std::find(g.defeatAimCharacterId.begin(), g.defeatAimCharacterId.end(), data->Value_Q) !=
            g.defeatAimCharacterId.end();
    case T::AimTypePartnerFight: return Reaches(g.r_AimTypePartnerFightCounts, data->Value_W, x);
    case T::PlaySpellGame: return g.r_PlaySpellGameCount >= x;
    case T::FinishEvent: return false;
    case T::UseItem: return Reaches(g.r_UseItemCount, data->Value_T, x);
    case T::PassWeather: return Reaches(g.r_PassWeatherCount, data->Value_P, x);
    case T::CharacterFightAttrReach: return Reaches(g.r_GetMaxFightAttrs, data->Value_ZF, x);
    case T::PlayCount: return g.totalPlayTime >= x;
    default: return false;
    }
}

// Writes into the player's accumulators, so the call order and count matter. Plain sums grow again
// on a second call, entries guarded by ContainsKey keep their first value, and the food and enemy
// speed fields are overwritten by the latest effect.
void RouletteEquip::TakeEffect() const
{
    const Config::RouletteEquipData* data = GetConfigData();
    if (!data) return;
    PlayerLogic* p = LogicContext::Player();
    for (const Config::ConditionEffectData& e : data->Effects) {
        int a = e.Value;
        int b = e.ValueY;
        if (e.IsInfByLevelValue) {
            // Levels start at 1 and table indexes at 0: level 1 reads entry 0 and level 5 reads
            // entry 4. Level 0 also reads entry 0. An empty table leaves the plain Value or ValueY
            // in use.
            const int i = std::clamp(_equipLv.Value() - 1, 0, 4);
            a = LevelAmount(e.Value_X, i, a);
            b = LevelAmount(e.Value_Y, i, b);
        }
        if (!p) continue;
        using E = Config::EffectType;
        switch (e.EffectType) {
        case E::Attribute: p->r_AttrInf[e.AttrType] += a; break;
        case E::FightAttribute: p->r_FAttrInf[e.FightAttrType] += a; break;
        case E::GetAttrAfterUseFood: p->r_AttrIncByFood = {e.TriggerPerc, a}; break;
        case E::AtkIncAfterFightWin:
            if (!p->r_AddIncByFightWinCounts.ContainsKey(id)) p->r_AddIncByFightWinCounts.Set(id, {a, b, a});
            break;
        case E::ConsumeStrengDecInSandstorm:
            if (!p->r_CostFatigueDistance.ContainsKey(id)) p->r_CostFatigueDistance.Set(id, a);
            break;
        case E::GetExtraAttr:
            if (!p->r_GetExtraAttrList.ContainsKey(id)) p->r_GetExtraAttrList.Set(id, {e.Value_Z, a, e.TriggerPerc});
            break;
        case E::BlockAttrDec:
            // Keyed by attribute, not by equipment id, so when two equipments block the same
            // attribute the first one applied decides the chance.
            if (!p->r_CanBlockAttrDec.ContainsKey(e.Value_Z)) p->r_CanBlockAttrDec.Set(e.Value_Z, e.TriggerPerc);
            break;
        // The amount is stored negated: an effect of 5 is kept as -5.
        case E::DecEnemySpeed: p->r_DecRandEnemiesSpeed = {1, -a}; break;
        case E::AddAllPartnerAttr:
            // The bonus is recorded under the equipment's id and also given at once to matching
            // partners already in the party.
            p->r_AllPartnerAddFAttrs[id].emplace_back(e.Value_W, e.Value_ZF, a);
            for (const auto& partner : p->partners) {
                if (partner && partner->MonsterType() == e.Value_W) partner->SetFightAttr(e.Value_ZF, a, true, false);
            }
            break;
        case E::AddRandPartnerAttr: p->r_RandPartnerAddFAttrs[id].emplace_back(e.Value_W, e.Value_ZF, a); break;
        case E::GetFewAttrWhileAttrEmpty:
            if (!p->r_AddFewAttrs.ContainsKey(e.Value_Z)) p->r_AddFewAttrs.Set(e.Value_Z, a);
            break;
        case E::GetWishAttrAfterMiniGame: p->r_RewardYuanAfterSpell += a; break;
        case E::IncPartnerEventOccurRate: p->r_PartnerEveRate += a; break;
        case E::IncAimPartnerEventOccurRate: {
            // The accessor fills the table before the lookup, so the standard keys are there to be
            // raised. A partner id without an entry is skipped, not added.
            auto& rates = p->RIncAimPartnerEveRate();
            for (int pid : e.PartnerIds) {
                if (int* rate = rates.Find(pid)) *rate += a;
            }
            break;
        }
        default: break;
        }
    }
}

} // namespace Halvek::Logic
