#include "data/config/MetaRecords.h"

#include "data/config/ConfigReader.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"

#include <algorithm>

namespace Halvek::Config {

bool BuddhaCondition::JudgeValue(float v) const
{
    return Mgr::GameMgr::JudgeValue(v, Value, CompareType);
}

std::pair<bool, BuddhaLevel> BuddhaData::GetLevel(Logic::CharacterLogic* c) const
{
    const auto* partner = dynamic_cast<Logic::PartnerLogic*>(c);
    const auto* player = dynamic_cast<Logic::PlayerLogic*>(c);
    float x = 0;
    switch (ConditionType) {
    case BuddhaConditionType::KillCount:
        x = partner != nullptr ? static_cast<float>(partner->KillCount) : 0.0f;
        break;
    case BuddhaConditionType::Distance:
        if (partner != nullptr) {
            x = static_cast<float>(partner->TotalDistance);
        } else if (player != nullptr) {
            x = static_cast<float>(player->GetOverDistance());
        }
        break;
    case BuddhaConditionType::Attr: x = c != nullptr ? static_cast<float>(c->GetAttr(AttrType)) : 0.0f; break;
    case BuddhaConditionType::FightScore:
        x = c != nullptr ? static_cast<float>(c->GetFightAttr(Logic::FightAttrType::Atk)) : 0.0f;
        break;
    case BuddhaConditionType::DefeatAimEnemy: {
        // Only the player has defeated enemies; anyone else measures 0.
        const auto* current = Logic::LogicContext::Player();
        bool all = player != nullptr && current != nullptr && !AimEnemyId.empty();
        for (int id : AimEnemyId) {
            const auto& defeated = current->defeatEnemy;
            all = all && std::find(defeated.begin(), defeated.end(), id) != defeated.end();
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

// Field lists.

void AchieveReward::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, RewardType, EquipId, Count, TitleId, CharacterId, UnlockWheelSlotId, RewardDesc);
}

void AchieveItemData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, ConditionDesc, CurMainType, ActionType, IsAimCharacter, IsAimApprentice, ActionCount,
                  CharacterId, Apprentice, EnemyId, ActionRewards);
}

void TalentUnlockConditionItemData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, ConditionType, UnlockValue);
}

void QualityWeight::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Quality, Weight);
}

void TalentData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, Description, EffectDes, NeedUnlock, UnlockConditions, IsRoleLimit, LimitCharacterId,
                  IsAdLimit, ItemQuality, EffectData);
}

void TitleItemData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Title, EffectDes, Effects);
}

void RouletteEquipData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    HALVEK_FIELDS(r, EquipType, RUnlockConditionDesc, RUnlockCondition, Value_X, Value_Y, Value_Z, Value_ZF,
                  Value_W, Value_T, Value_P, Value_Q, EventTree, UnlockRate, Effects);
}

void ManualRewardItemData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    HALVEK_FIELDS(r, ManualItemType, CollectCount, Rewards);
}

void BuddhaCondition::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Names, BuddhaLevel, CompareType, Value);
}

void BuddhaData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Note, Desc, IsPlayer, IsLimit, ConditionType, AttrType, AimEnemyId, Conditions);
}

void AstEveData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Note, AstEveType, ResultType, Desc, RangeValue, MainStarType);
}

void MainStarData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, MainStarType);
}

void AuxStarData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, AuxStarType);
}

void SpellData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, SpellInfos, ExtraValue);
}

void ReasoningDialogData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, DialogAsset, HasInfo);
}

void ReasoningNpcData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, Icon, NormalDialog, SuccessDialog, FailedDialog);
}

void UnUsefulWordData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Words);
}

} // namespace Halvek::Config
