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
    const auto at = result.find("{0}");
    if (at != std::string::npos) {
        result.replace(at, 3, value);
    }
    return result;
}

} // namespace

std::string PartnerLvInfoData::GetLvName(int lv) const
{
    std::string name;
    for (const auto& entry : NameDatas) {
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
    case HistoryConditionType::Distance: return Distance <= static_cast<float>(p->TotalDistance);
    case HistoryConditionType::FightAttr: {
        const Logic::CharacterLogic* character = p;
        return std::all_of(AttrNeedDatas.begin(), AttrNeedDatas.end(),
                           [&](const Config::AttrNeedData& need) { return need.JudgeValue(character); });
    }
    }
    return false;
}

int PartnerData::GetFightAttr(Logic::FightAttrType type) const
{
    if (const int* value = FightAttr.Find(type)) {
        return *value;
    }
    return type == Logic::FightAttrType::AtkAimCount ? 1 : 0;
}

bool PartnerData::JudgeIsOriName(const std::string& n) const
{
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
        return item != nullptr ? FormatOne("获得{0}", item->Name) : std::string();
    }
    default: return "";
    }
}

bool CharacterUnlockConditionItemData::JudgeShowConditionValue() const
{
    return ConditionType == CharacterUnlockConditionType::WinTime ||
           ConditionType == CharacterUnlockConditionType::PlayTime ||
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
        desc += condition.GetDesc();
    }
    return desc;
}

// Field lists.

void CharacterData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, CharacterType, Desc, Icon, Stand, Bust, Head, BodyRate);
}

void LvNameData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, MinLv, Name);
}

void PartnerLvInfoData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Type, NameDatas);
}

void PartnerHisData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, Description, ConditionType, KillCount, AttrNeedDatas, Distance);
}

void PartnerEffectData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Name, Desc, SpecialEffect, Value, IsPer);
}

void PartnerMendicityGroup::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Rate, MendicityResult);
}

void TravelWordsPara::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, PartnerId, FinishEveCount, Words);
}

void PartnerData::Read(ConfigReader& r)
{
    CharacterData::Read(r);
    HALVEK_FIELDS(r, FightAttr, Relationship, MendicityGroups, BegRate, MonsterType, CanBePartner, OriGrade,
                  OriName, SpecialName, StoryDatas, TravelWords, TravelWordsParas);
}

void NpcNeedData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, PartnerIds, ItemNeedData, AttrNeeds);
}

void FightEffectData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, ExtraFightAttr, Value);
}

void ReinData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, CharacterId, ReinRate);
}

void GodData::Read(ConfigReader& r)
{
    CharacterData::Read(r);
    HALVEK_FIELDS(r, AppearRound, NpcNeedDatas, FightEffects, ReinDatas);
}

void NpcData::Read(ConfigReader& r)
{
    CharacterData::Read(r);
}

void CharacterUnlockConditionItemData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, ConditionType, ConditionValue, AimItem);
}

void CharacterTempData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Name, Desc, UnlockConditions, BaseAttr, BaseFightAttr, InitialPartners, EveAssets,
                  EndEveAsset);
}

} // namespace Halvek::Config
