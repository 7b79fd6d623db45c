/*
 * Answers questions about character records once they are read: level titles, story conditions,
 * attribute values, name matches and unlock texts. The queries are const and work on the record's
 * own fields; CheckCondition also takes the live partner to judge, and GetDesc fetches item names
 * from ConfigDataMgr. GetUnlockDesc builds on GetDesc, which fills its texts through FormatOne.
 * The lists at the end tie the records to their fields.
 */
#include "data/config/CharacterRecords.h"

#include "data/config/ConfigReader.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"

#include <algorithm>
#include <string>

namespace Halvek::Config {

namespace {

// The record texts use .NET's "{0}" placeholder; only {0} occurs in them.
std::string FormatOne(std::string_view text, const std::string& value)
{
    std::string result(text);
    // Only the first placeholder is replaced, and 3 is the length of "{0}". A text without one
    // comes back unchanged; calling replace at npos would throw.
    const auto at = result.find("{0}");
    if (at != std::string::npos) {
        result.replace(at, 3, value);
    }
    return result;
}

} // namespace

// Keeps the name of the last entry whose MinLv does not exceed lv. With entries at 1, 10 and 20,
// lv 12 passes 1 and 10, stops at 20 and gives the title of 10; a level below the first entry
// gives an empty string.
std::string PartnerLvInfoData::GetLvName(int lv) const
{
    std::string name;
    for (const auto& entry : NameDatas) {
        // Stopping here is right only while NameDatas ascends; an entry out of order would hide
        // the ones after it.
        if (entry.MinLv > lv) {
            break;
        }
        name = entry.Name;
    }
    return name;
}

bool PartnerHisData::CheckCondition(const Logic::PartnerLogic* p) const
{
    if (p == nullptr) {
        return false;
    }
    switch (ConditionType) {
    case HistoryConditionType::Fight: return p->TeamKill >= KillCount;
    // The total is converted to float to match Distance, and reaching it exactly counts.
    case HistoryConditionType::Distance: return Distance <= static_cast<float>(p->TotalDistance);
    case HistoryConditionType::FightAttr: {
        const Logic::CharacterLogic* character = p;
        // An empty requirement list passes, because all_of is true for an empty range.
        return std::all_of(AttrNeedDatas.begin(), AttrNeedDatas.end(),
                           [&](const Config::AttrNeedData& need) { return need.JudgeValue(character); });
    }
    }
    return false;
}

int PartnerData::GetFightAttr(Logic::FightAttrType type) const
{
    // An authored entry wins, even one of 0. Without an entry the attribute is 0, except
    // AtkAimCount, which is 1.
    if (const int* value = FightAttr.Find(type)) {
        return *value;
    }
    return type == Logic::FightAttrType::AtkAimCount ? 1 : 0;
}

bool PartnerData::JudgeIsOriName(const std::string& n) const
{
    // Grade and name are joined with no separator, so n must be written the same way.
    return n == OriGrade + OriName;
}

bool PartnerData::JudgeIsOriBaseName(const std::string& n) const
{
    return n == OriName;
}

bool PartnerData::JudgeIsOriGrade(const std::string& n) const
{
    return n == OriGrade;
}

std::string CharacterUnlockConditionItemData::GetDesc() const
{
    switch (ConditionType) {
    case CharacterUnlockConditionType::WinTime: return FormatOne("通关{0}次", std::to_string(ConditionValue));
    case CharacterUnlockConditionType::PlayTime: return FormatOne("游玩{0}次", std::to_string(ConditionValue));
    case CharacterUnlockConditionType::KillEnemy: return FormatOne("击杀{0}个敌人", std::to_string(ConditionValue));
    case CharacterUnlockConditionType::GetAimItem: {
        const auto* item = Mgr::ConfigDataMgr::Instance().GetBaseItemData(AimItem.Type, AimItem.Id);
        // When the item lookup gives null, the text is empty and no placeholder is shown.
        return item != nullptr ? FormatOne("获得{0}", item->Name) : std::string();
    }
    default: return "";
    }
}

bool CharacterUnlockConditionItemData::JudgeShowConditionValue() const
{
    // These are the kinds whose GetDesc text contains ConditionValue; GetAimItem shows an item
    // name instead.
    return ConditionType == CharacterUnlockConditionType::WinTime || ConditionType == CharacterUnlockConditionType::PlayTime ||
        ConditionType == CharacterUnlockConditionType::KillEnemy;
}

int CharacterTempData::GetAttrValue(Logic::AttrType type) const
{
    const int* value = BaseAttr.Find(type);
    return value != nullptr ? *value : 0;
}

float CharacterTempData::GetFightAttrValue(Logic::FightAttrType type) const
{
    const int* value = BaseFightAttr.Find(type);
    return value != nullptr ? static_cast<float>(*value) : 0.0f;
}

std::string CharacterTempData::GetUnlockDesc() const
{
    std::string desc;
    for (const auto& condition : UnlockConditions) {
        // Texts are joined without a separator, and conditions of kind None or Achieve add
        // nothing.
        desc += condition.GetDesc();
    }
    return desc;
}

// Field lists.

HALVEK_RECORD_FIELDS(CharacterData, Id, Name, CharacterType, Desc, Icon, Stand, Bust, Head, BodyRate)
HALVEK_RECORD_FIELDS(LvNameData, MinLv, Name)
HALVEK_RECORD_FIELDS(PartnerLvInfoData, Type, NameDatas)
HALVEK_RECORD_FIELDS(PartnerHisData, Id, Name, Description, ConditionType, KillCount, AttrNeedDatas, Distance)
HALVEK_RECORD_FIELDS(PartnerEffectData, Name, Desc, SpecialEffect, Value, IsPer)
HALVEK_RECORD_FIELDS(PartnerMendicityGroup, Id, Rate, MendicityResult)
HALVEK_RECORD_FIELDS(TravelWordsPara, PartnerId, FinishEveCount, Words)
HALVEK_DERIVED_RECORD_FIELDS(PartnerData, CharacterData, FightAttr, Relationship, MendicityGroups, BegRate, MonsterType,
                             CanBePartner, OriGrade, OriName, SpecialName, StoryDatas, TravelWords, TravelWordsParas)
HALVEK_RECORD_FIELDS(NpcNeedData, Id, PartnerIds, ItemNeedData, AttrNeeds)
HALVEK_RECORD_FIELDS(FightEffectData, ExtraFightAttr, Value)
HALVEK_RECORD_FIELDS(ReinData, CharacterId, ReinRate)
HALVEK_DERIVED_RECORD_FIELDS(GodData, CharacterData, AppearRound, NpcNeedDatas, FightEffects, ReinDatas)
HALVEK_DERIVED_RECORD_FIELDS(NpcData, CharacterData)
HALVEK_RECORD_FIELDS(CharacterUnlockConditionItemData, ConditionType, ConditionValue, AimItem)
HALVEK_RECORD_FIELDS(CharacterTempData, Id, Name, Desc, UnlockConditions, BaseAttr, BaseFightAttr, InitialPartners, EveAssets,
                     EndEveAsset)

} // namespace Halvek::Config
