/*
 * Rates a character against configured thresholds and derives the auxiliary star of an astrology
 * event; the rest lists record fields. GetLevel reduces the character to one float, chosen by
 * ConditionType, and passes it to BuddhaCondition::JudgeValue for each condition. GetRandName
 * works from a level, such as the one GetLevel returns, and draws a name from the same condition
 * list.
 */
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
    // A failed cast gives null, as does a null c, so the kill and distance branches measure 0 for
    // a character they do not cover.
    const auto* partner = dynamic_cast<Logic::PartnerLogic*>(c);
    const auto* player = dynamic_cast<Logic::PlayerLogic*>(c);
    // A measure of 0 is still judged below, so a condition that accepts 0 can be met.
    float x = 0;
    switch (ConditionType) {
    case BuddhaConditionType::KillCount: x = partner != nullptr ? static_cast<float>(partner->KillCount) : 0.0f; break;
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
        // An empty AimEnemyId starts as false, so a record without target ids measures 0 instead
        // of passing because nothing was left to check.
        bool all = player != nullptr && current != nullptr && !AimEnemyId.empty();
        for (int id : AimEnemyId) {
            const auto& defeated = current->defeatEnemy;
            all = all && std::find(defeated.begin(), defeated.end(), id) != defeated.end();
        }
        // The measure is a flag, so thresholds for this type are compared with 0 or 1: two of
        // three targets defeated still gives 0.
        x = all ? 1.0f : 0.0f;
        break;
    }
    }
    bool met = false;
    // Low is also what comes back when nothing was met, so the bool alone tells a met Low from no
    // match.
    BuddhaLevel level = BuddhaLevel::Low;
    for (const auto& condition : Conditions) {
        if (condition.JudgeValue(x)) {
            met = true;
            // Takes the highest met level whatever the list order, relying on the numeric order of
            // the enum: met levels above Low with values 2, 5 and 3 leave 5.
            if (static_cast<int>(condition.BuddhaLevel) > static_cast<int>(level)) {
                level = condition.BuddhaLevel;
            }
        }
    }
    return {met, level};
}

// Uses the Names of the first condition with this level; a later one of the same level is not
// consulted. Without a match the result is an empty string.
std::string BuddhaData::GetRandName(BuddhaLevel lv) const
{
    for (const auto& condition : Conditions) {
        if (condition.BuddhaLevel == lv) {
            return Mgr::GameMgr::GetRandData(condition.Names);
        }
    }
    return "";
}

// Inside the struct the bare AstEveType is the member, while in AstEveType::Small the lookup
// before :: skips members that are not types and finds the enum.
AuxStarType AstEveData::GetAuxStarType() const
{
    switch (AstEveType) {
    // Small has no bad star: a Bad result becomes Normal, where Middle gives Bad and Large gives
    // VeryBad.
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

HALVEK_RECORD_FIELDS(AchieveReward, RewardType, EquipId, Count, TitleId, CharacterId, UnlockWheelSlotId, RewardDesc)
HALVEK_RECORD_FIELDS(AchieveItemData, Id, Name, ConditionDesc, CurMainType, ActionType, IsAimCharacter, IsAimApprentice,
                     ActionCount, CharacterId, Apprentice, EnemyId, ActionRewards)
HALVEK_RECORD_FIELDS(TalentUnlockConditionItemData, ConditionType, UnlockValue)
HALVEK_RECORD_FIELDS(QualityWeight, Quality, Weight)
HALVEK_RECORD_FIELDS(TalentData, Id, Name, Description, EffectDes, NeedUnlock, UnlockConditions, IsRoleLimit, LimitCharacterId,
                     IsAdLimit, ItemQuality, EffectData)
HALVEK_RECORD_FIELDS(TitleItemData, Id, Title, EffectDes, Effects)
HALVEK_DERIVED_RECORD_FIELDS(RouletteEquipData, BaseItemData, EquipType, RUnlockConditionDesc, RUnlockCondition, Value_X, Value_Y,
                             Value_Z, Value_ZF, Value_W, Value_T, Value_P, Value_Q, EventTree, UnlockRate, Effects)
HALVEK_DERIVED_RECORD_FIELDS(ManualRewardItemData, BaseItemData, ManualItemType, CollectCount, Rewards)
HALVEK_RECORD_FIELDS(BuddhaCondition, Names, BuddhaLevel, CompareType, Value)
HALVEK_RECORD_FIELDS(BuddhaData, Id, Note, Desc, IsPlayer, IsLimit, ConditionType, AttrType, AimEnemyId, Conditions)
HALVEK_RECORD_FIELDS(AstEveData, Id, Note, AstEveType, ResultType, Desc, RangeValue, MainStarType)
HALVEK_RECORD_FIELDS(MainStarData, Id, Name, MainStarType)
HALVEK_RECORD_FIELDS(AuxStarData, Id, Name, AuxStarType)
HALVEK_RECORD_FIELDS(SpellData, Id, Name, SpellInfos, ExtraValue)
HALVEK_RECORD_FIELDS(ReasoningDialogData, Id, DialogAsset, HasInfo)
HALVEK_RECORD_FIELDS(ReasoningNpcData, Id, Name, Icon, NormalDialog, SuccessDialog, FailedDialog)
HALVEK_RECORD_FIELDS(UnUsefulWordData, Id, Words)

} // namespace Halvek::Config
