/*
 * Answers which fields of an effect matter for its type, supplies display names for attributes,
 * and defines how the effect and condition records are read. The Check methods compare the number
 * behind EffectType with fixed lists and ranges, so reordering that enumeration's members would
 * change their answers without a compile error. The field lists at the end drive loading through
 * ConfigReader: a derived effect runs EffectData::Read first and then takes its own members from
 * the same JSON object.
 */
#include "data/config/EffectRecords.h"

#include <algorithm>
#include <initializer_list>

namespace Halvek::Config {

namespace {

bool TypeIn(Config::EffectType type, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), static_cast<int>(type)) != values.end();
}

// Both ends are included, so 6 to 12 accepts 6 and 12 themselves.
bool TypeBetween(Config::EffectType type, int first, int last)
{
    const int value = static_cast<int>(type);
    return value >= first && value <= last;
}

} // namespace

bool EffectData::CheckCurDataHasEventType() const
{
    return TypeIn(EffectType, {34, 35});
}
bool EffectData::CheckCurDataHasPartnerIdConfig() const
{
    // Type 10 is also in both attribute lists below, so it uses partner ids together with either
    // kind of attribute.
    return TypeIn(EffectType, {1, 10, 30});
}
bool EffectData::CheckCurDataHasAttrTypeConfig() const
{
    return TypeIn(EffectType, {6, 7, 8, 10, 15});
}
bool EffectData::CheckCurDataHasFightAttrTypeConfig() const
{
    // The same list as for AttrType but without 15, which therefore takes an AttrType only.
    return TypeIn(EffectType, {6, 7, 8, 10});
}
bool EffectData::CheckCurDataHasValue() const
{
    // Type 9 passes through the range 6 to 12, while 18 falls between the ranges and has no Value
    // although it has a ValueY.
    return TypeIn(EffectType, {0, 15, 17, 34}) || TypeBetween(EffectType, 6, 12) || TypeBetween(EffectType, 19, 22) ||
        TypeBetween(EffectType, 24, 32) || TypeBetween(EffectType, 36, 39);
}
bool EffectData::CheckCurDataHasValueY() const
{
    return TypeIn(EffectType, {12, 18, 20, 31, 33});
}
bool EffectData::CheckCurDataHasValueZ() const
{
    return TypeIn(EffectType, {12, 18, 19, 22, 23, 27, 34, 37});
}
bool EffectData::CheckCurDataHasValueZF() const
{
    // Shares no number with the Value_Z list, so a type uses at most one of the two attribute
    // fields.
    return TypeIn(EffectType, {25, 26, 33, 35, 38});
}
bool EffectData::CheckCurDataHasValueW() const
{
    // Both types are also in the Value_ZF list, so Value_W comes with a fight attribute.
    return TypeIn(EffectType, {25, 26});
}
bool EffectData::CheckIsTitleEffectType() const
{
    // The whole range also has a Value; within it, 37 adds Value_Z and 38 adds Value_ZF.
    return TypeBetween(EffectType, 36, 39);
}

std::string EffectData::GetAttrName() const
{
    return AttrTypeName(AttrType);
}

std::string EffectData::GetFightAttrName() const
{
    return FightAttrTypeName(FightAttrType);
}

std::string AttrTypeName(Logic::AttrType type)
{
    using Logic::AttrType;
    switch (type) {
    case AttrType::Wish: return "愿";
    case AttrType::Luck: return "缘";
    case AttrType::Fatigue: return "体";
    case AttrType::Willpower: return "毅";
    case AttrType::FatigueLimit: return "体力上限";
    // A value without a case gives an empty string, which callers must be ready to show.
    default: return "";
    }
}

std::string FightAttrTypeName(Logic::FightAttrType type)
{
    using Logic::FightAttrType;
    switch (type) {
    case FightAttrType::Hp: return "生命值";
    case FightAttrType::HpLimit: return "生命值上限";
    case FightAttrType::Atk: return "攻击力";
    case FightAttrType::Defence: return "护盾值";
    case FightAttrType::AtkAimCount: return "攻击目标";
    case FightAttrType::AtkSpeed: return "攻击速度";
    case FightAttrType::Crit: return "暴击率";
    case FightAttrType::CritDamage: return "暴击伤害";
    case FightAttrType::OriAtkProcess: return "起始攻击条进度";
    case FightAttrType::DefRate: return "减伤率";
    default: return "";
    }
}

// Field lists.

HALVEK_RECORD_FIELDS(EffectData, IsPosTrigger, TriggerPerc, EffectType, AverageAttrTypes, PartnerIds, AttrType, FightAttrType,
                     IsInfByLevelValue, EventType, Value, Value_X, ValueY, Value_Y, Value_Z, Value_ZF, Value_W, IsPercent, IsAdd,
                     InfEnemy, UsedInFight)
HALVEK_DERIVED_RECORD_FIELDS(CaughtEffectData, EffectData, CaughtCount, IsPlayerCaught, IsRescued)
HALVEK_DERIVED_RECORD_FIELDS(EmotionEffectData, EffectData, EmotionType, EmoValue, IsAddEmo)
HALVEK_DERIVED_RECORD_FIELDS(RePartnerEffectData, EffectData, EmotionType)
HALVEK_DERIVED_RECORD_FIELDS(ConditionEffectData, EffectData)
HALVEK_RECORD_FIELDS(ConditionData, ConditionType, AttrType, Value, CompareType, PartnerId, PartnerCount, PartnerFight, Rate,
                     WinCount, WeatherType)

} // namespace Halvek::Config
