// Field lists of the configuration records, in declaration order (the order content is authored in).

#include "data/config/ConfigAssets.h"

namespace Halvek::Config {

// Here and in the readers below, a Field call pairs a content key with the member it fills. The
// member's static type decides how Field treats it, so changing a type in the header changes the
// reading without any change in this file.
void ItemTypeData::Read(ConfigReader& r)
{
    r.Field("Type", Type);
    // Id is meaningful together with Type: the need checks of WorkshopData and FormulaData compare
    // both, so item 7 of one type does not satisfy a need for item 7 of another.
    r.Field("Id", Id);
}

void ItemTypeQuaData::Read(ConfigReader& r)
{
    // The qualified name is required. A bare Read(r) would find this struct's own method and
    // recurse without end; the same holds for the base calls further down.
    ItemTypeData::Read(r);
    r.Field("Quality", Quality);
}

void ItemNeedData::Read(ConfigReader& r)
{
    r.Field("ItemTypeData", ItemTypeData);
    r.Field("Count", Count);
}

// Stores the two bounds as authored. Nothing here orders or clamps them, so a pair of 9 and 3
// stays 9 and 3 for whoever uses the range.
void RangeValue::Read(ConfigReader& r)
{
    r.Field("MinValue", MinValue);
    r.Field("MaxValue", MaxValue);
}

void LevelValue::Read(ConfigReader& r)
{
    r.Field("Level", Level);
    r.Field("Value", Value);
}

void AttrNeedData::Read(ConfigReader& r)
{
    r.Field("AttrType", AttrType);
    r.Field("Value", Value);
}

// Common part of CaughtEffectData, EmotionEffectData, RePartnerEffectData and ConditionEffectData,
// which call it before reading their own keys. A field added here is therefore read for those four
// as well.
void EffectData::Read(ConfigReader& r)
{
    r.Field("IsPosTrigger", IsPosTrigger);
    r.Field("TriggerPerc", TriggerPerc);
    r.Field("EffectType", EffectType);
    r.Field("AverageAttrTypes", AverageAttrTypes);
    r.Field("PartnerIds", PartnerIds);
    r.Field("AttrType", AttrType);
    r.Field("FightAttrType", FightAttrType);
    r.Field("IsInfByLevelValue", IsInfByLevelValue);
    r.Field("EventType", EventType);
    r.Field("Value", Value);
    r.Field("Value_X", Value_X);
    // ValueY and Value_Y are two separate keys that differ by the underscore alone. Keep each
    // literal paired with the member of the same spelling; a mix-up is easy to miss.
    r.Field("ValueY", ValueY);
    r.Field("Value_Y", Value_Y);
    r.Field("Value_Z", Value_Z);
    r.Field("Value_ZF", Value_ZF);
    r.Field("Value_W", Value_W);
    r.Field("IsPercent", IsPercent);
    r.Field("IsAdd", IsAdd);
    r.Field("InfEnemy", InfEnemy);
    r.Field("UsedInFight", UsedInFight);
}

void CaughtEffectData::Read(ConfigReader& r)
{
    EffectData::Read(r);
    r.Field("CaughtCount", CaughtCount);
    r.Field("IsPlayerCaught", IsPlayerCaught);
    r.Field("IsRescued", IsRescued);
}

// EmoValue and IsAddEmo stand beside the base's Value and IsAdd, which the base call still reads.
// Neither pair replaces the other.
void EmotionEffectData::Read(ConfigReader& r)
{
    EffectData::Read(r);
    r.Field("EmotionType", EmotionType);
    r.Field("EmoValue", EmoValue);
    r.Field("IsAddEmo", IsAddEmo);
}

// Shares the EmotionType key with EmotionEffectData but reads no EmoValue or IsAddEmo, so the
// record names an emotion without an amount.
void RePartnerEffectData::Read(ConfigReader& r)
{
    EffectData::Read(r);
    r.Field("EmotionType", EmotionType);
}

// Reads exactly the EffectData keys. RouletteEquipData::Effects is a list of this type, so its
// elements are read as plain effects.
void ConditionEffectData::Read(ConfigReader& r)
{
    EffectData::Read(r);
}

// The record is flat: attribute, partner, win-count and weather parameters are read whatever
// ConditionType holds. Interpreting them is left to the code that evaluates the condition.
void ConditionData::Read(ConfigReader& r)
{
    r.Field("ConditionType", ConditionType);
    r.Field("AttrType", AttrType);
    r.Field("Value", Value);
    r.Field("CompareType", CompareType);
    r.Field("PartnerId", PartnerId);
    r.Field("PartnerCount", PartnerCount);
    r.Field("PartnerFight", PartnerFight);
    r.Field("Rate", Rate);
    r.Field("WinCount", WinCount);
    r.Field("WeatherType", WeatherType);
}

// The base condition carries no data, hence the unnamed parameter. Being virtual, it is the
// default for a derived condition that has nothing to read.
void EvePreCondition::Read(ConfigReader&)
{
}

void PartnerCondition::Read(ConfigReader& r)
{
    // The base call reads nothing at present, but it keeps a field later added to EvePreCondition
    // from being missed here. This override is reached by virtual dispatch when the condition is
    // held through a base pointer.
    EvePreCondition::Read(r);
    r.Field("PartnerConType", PartnerConType);
    r.Field("NeedCount", NeedCount);
    r.Field("CompareType", CompareType);
    r.Field("NeedPartners", NeedPartners);
}

void BaseEveTreeData::Read(ConfigReader& r)
{
    r.Field("Guid", Guid);
    r.Field("Asset", Asset);
    r.Field("Note", Note);
}

// Hides the base Read instead of overriding it, since neither is virtual: a call through a
// BaseEveTreeData reference reads Guid, Asset and Note and leaves the three fields below
// untouched.
void EventTreeData::Read(ConfigReader& r)
{
    BaseEveTreeData::Read(r);
    r.Field("ClockTimeTypes", ClockTimeTypes);
    r.Field("NeedUnlock", NeedUnlock);
    // The elements are shared pointers to a polymorphic base, and PolyFamily's Create makes the
    // concrete object from a type name. A new condition type must be known there as well as
    // overriding Read. List order matters, because JudgeConditions stops at the first failure.
    r.Field("Conditions", Conditions);
}

// Common part of PartnerData, GodData and NpcData. CharacterTempData does not call it and reads
// its own Id, Name and Desc, so a field added here does not reach that record.
void CharacterData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("CharacterType", CharacterType);
    r.Field("Desc", Desc);
    r.Field("Icon", Icon);
    r.Field("Stand", Stand);
    r.Field("Bust", Bust);
    r.Field("Head", Head);
    r.Field("BodyRate", BodyRate);
}

void LvNameData::Read(ConfigReader& r)
{
    r.Field("MinLv", MinLv);
    r.Field("Name", Name);
}

void PartnerLvInfoData::Read(ConfigReader& r)
{
    r.Field("Type", Type);
    r.Field("NameDatas", NameDatas);
}

// Kill count, attribute needs and distance are read side by side, independent of the value in
// ConditionType.
void PartnerHisData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("Description", Description);
    r.Field("ConditionType", ConditionType);
    r.Field("KillCount", KillCount);
    r.Field("AttrNeedDatas", AttrNeedDatas);
    r.Field("Distance", Distance);
}

void PartnerEffectData::Read(ConfigReader& r)
{
    r.Field("Name", Name);
    r.Field("Desc", Desc);
    r.Field("SpecialEffect", SpecialEffect);
    r.Field("Value", Value);
    r.Field("IsPer", IsPer);
}

// Not interchangeable with MendicityGroup: this record has a Rate and a MendicityResult where that
// one has a Note and a Datas list.
void PartnerMendicityGroup::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Rate", Rate);
    r.Field("MendicityResult", MendicityResult);
}

void TravelWordsPara::Read(ConfigReader& r)
{
    r.Field("PartnerId", PartnerId);
    r.Field("FinishEveCount", FinishEveCount);
    r.Field("Words", Words);
}

// Three names end up in one partner: Name arrives with the CharacterData part, OriName and
// SpecialName are read here. TravelWords and TravelWordsParas are likewise two separate keys.
void PartnerData::Read(ConfigReader& r)
{
    CharacterData::Read(r);
    r.Field("FightAttr", FightAttr);
    r.Field("Relationship", Relationship);
    r.Field("MendicityGroups", MendicityGroups);
    r.Field("BegRate", BegRate);
    r.Field("MonsterType", MonsterType);
    r.Field("CanBePartner", CanBePartner);
    r.Field("OriGrade", OriGrade);
    r.Field("OriName", OriName);
    r.Field("SpecialName", SpecialName);
    r.Field("StoryDatas", StoryDatas);
    r.Field("TravelWords", TravelWords);
    r.Field("TravelWordsParas", TravelWordsParas);
}

void NpcNeedData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("PartnerIds", PartnerIds);
    r.Field("ItemNeedData", ItemNeedData);
    r.Field("AttrNeeds", AttrNeeds);
}

void FightEffectData::Read(ConfigReader& r)
{
    r.Field("ExtraFightAttr", ExtraFightAttr);
    r.Field("Value", Value);
}

void ReinData::Read(ConfigReader& r)
{
    r.Field("CharacterId", CharacterId);
    r.Field("ReinRate", ReinRate);
}

void GodData::Read(ConfigReader& r)
{
    CharacterData::Read(r);
    r.Field("AppearRound", AppearRound);
    r.Field("NpcNeedDatas", NpcNeedDatas);
    r.Field("FightEffects", FightEffects);
    r.Field("ReinDatas", ReinDatas);
}

// Reads exactly the CharacterData keys. A field added to NpcData needs its own line after the base
// call, or it keeps its initial value.
void NpcData::Read(ConfigReader& r)
{
    CharacterData::Read(r);
}

void CharacterUnlockConditionItemData::Read(ConfigReader& r)
{
    r.Field("ConditionType", ConditionType);
    r.Field("ConditionValue", ConditionValue);
    r.Field("AimItem", AimItem);
}

void CharacterTempData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("Desc", Desc);
    r.Field("UnlockConditions", UnlockConditions);
    r.Field("BaseAttr", BaseAttr);
    r.Field("BaseFightAttr", BaseFightAttr);
    r.Field("InitialPartners", InitialPartners);
    r.Field("EveAssets", EveAssets);
    r.Field("EndEveAsset", EndEveAsset);
}

// Supplies the Id of the seven skill records that follow, from FightSkillData to
// FightLimitSkillData without LimitCondition and FightAttrEffectData. Those seven call it first
// and then read their own parameters.
void MonsterTrainData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
}

void FightSkillData::Read(ConfigReader& r)
{
    MonsterTrainData::Read(r);
    r.Field("FightAttrType", FightAttrType);
    r.Field("Value", Value);
    r.Field("EffectNormal", EffectNormal);
}

void ExpSkillData::Read(ConfigReader& r)
{
    MonsterTrainData::Read(r);
    r.Field("ExpSkillType", ExpSkillType);
    r.Field("Value", Value);
}

void GetAttrSkillData::Read(ConfigReader& r)
{
    MonsterTrainData::Read(r);
    r.Field("Distance", Distance);
    r.Field("AttrType", AttrType);
    r.Field("Value", Value);
}

void MonsTypeSkillData::Read(ConfigReader& r)
{
    MonsterTrainData::Read(r);
    r.Field("NeedSameType", NeedSameType);
    r.Field("ExtraRateByType", ExtraRateByType);
    // This key is lower case, unlike the Type key of records such as ItemTypeData. The literal has
    // to keep the case used in the content.
    r.Field("type", type);
    r.Field("FightAttrType", FightAttrType);
    r.Field("Value", Value);
    r.Field("EffectNormal", EffectNormal);
}

void TravelSkillData::Read(ConfigReader& r)
{
    MonsterTrainData::Read(r);
    r.Field("TravelAttrType", TravelAttrType);
    r.Field("Value", Value);
}

void EscapeSkillData::Read(ConfigReader& r)
{
    MonsterTrainData::Read(r);
    r.Field("Value", Value);
}

// A flat record again: partner, attribute, rate, round and damage parameters are read together,
// with no branch on ConditionType.
void LimitCondition::Read(ConfigReader& r)
{
    r.Field("ConditionType", ConditionType);
    r.Field("AimPartnerId", AimPartnerId);
    r.Field("CompareType", CompareType);
    r.Field("Value", Value);
    r.Field("FightAttrType", FightAttrType);
    r.Field("Rate", Rate);
    r.Field("Round", Round);
    r.Field("Damage", Damage);
}

void FightAttrEffectData::Read(ConfigReader& r)
{
    r.Field("AttrType", AttrType);
    r.Field("Value", Value);
    r.Field("HasExtraRate", HasExtraRate);
    r.Field("IsPartnerExtra", IsPartnerExtra);
}

void FightLimitSkillData::Read(ConfigReader& r)
{
    MonsterTrainData::Read(r);
    r.Field("Conditions", Conditions);
    r.Field("EffectRole", EffectRole);
    // Separate from LimitCondition::AimPartnerId: this value belongs to the skill, the other to a
    // single condition. ActPartnerId below is a third partner id with its own key.
    r.Field("AimPartnerId", AimPartnerId);
    r.Field("IsSpecialEffect", IsSpecialEffect);
    r.Field("FightAttrDatas", FightAttrDatas);
    r.Field("SpecialFightAttr", SpecialFightAttr);
    r.Field("ActPartnerId", ActPartnerId);
    r.Field("GetDefValue", GetDefValue);
}

// Reads its Id directly and has no base call, unlike the skill records above that take theirs from
// MonsterTrainData.
void TrainSkillData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("SkillName", SkillName);
    r.Field("SkillDesc", SkillDesc);
    r.Field("IsLimit", IsLimit);
    r.Field("CharacterId", CharacterId);
    r.Field("TrainDatas", TrainDatas);
}

// First step for the item kinds that read further fields: ItemData, WorkshopData, HitDraItemData,
// BabelItemData, RouletteEquipData and ManualRewardItemData. MisItemData adds nothing and uses it
// as it is.
void BaseItemData::Read(ConfigReader& r)
{
    r.Field("Icon", Icon);
    // The key is ID in capitals, as in TravelEveData; the other records in this file that have
    // such a key spell it Id.
    r.Field("ID", ID);
    r.Field("Name", Name);
    r.Field("Description", Description);
    r.Field("CurIcon", CurIcon);
    r.Field("Quality", Quality);
}

// Item structs without members, such as FoodData and PrayItem, do not override Read, so a virtual
// call on them lands here.
void ItemData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    r.Field("IsUseInFight", IsUseInFight);
    r.Field("Effects", Effects);
    r.Field("Price", Price);
    r.Field("ConsumablesType", ConsumablesType);
}

// The calls chain through two bases: six keys from BaseItemData, four from ItemData, then
// FormulaId, which makes eleven.
void BlueprintData::Read(ConfigReader& r)
{
    ItemData::Read(r);
    r.Field("FormulaId", FormulaId);
}

// Goes through ItemData, so price and effects are read before the eight equipment keys: 6 + 4 + 8
// = 18 in total.
void EquipData::Read(ConfigReader& r)
{
    ItemData::Read(r);
    r.Field("EquipType", EquipType);
    r.Field("EquipHelpType", EquipHelpType);
    r.Field("CanUse", CanUse);
    r.Field("IsHidden", IsHidden);
    r.Field("UnlockCondition", UnlockCondition);
    r.Field("MonsterId", MonsterId);
    // Kept as a string; nothing is looked up or loaded while the record is read.
    r.Field("EventTree", EventTree);
    r.Field("UnlockRate", UnlockRate);
}

void FormulaNeed::Read(ConfigReader& r)
{
    r.Field("ItemTypeData", ItemTypeData);
    // No limit is applied to the authored number, and the two need checks treat 0 differently: a
    // recipe passes without a matching entry, while a workshop product still wants one.
    r.Field("Count", Count);
}

// Builds on BaseItemData, not ItemData, so Price is read here and the IsUseInFight, Effects and
// ConsumablesType keys are not part of a workshop product.
void WorkshopData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    r.Field("ItemQualities", ItemQualities);
    r.Field("NeedDatas", NeedDatas);
    r.Field("Price", Price);
}

void HitDraEffectData::Read(ConfigReader& r)
{
    r.Field("EffectType", EffectType);
    r.Field("Value", Value);
    r.Field("HoldTimeType", HoldTimeType);
    r.Field("Duration", Duration);
}

void HitDraItemData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    r.Field("EffectDatas", EffectDatas);
}

void KillEnemyPara::Read(ConfigReader& r)
{
    r.Field("KillRate", KillRate);
    r.Field("MonsterType", MonsterType);
    r.Field("Count", Count);
}

void BabelEffectData::Read(ConfigReader& r)
{
    r.Field("EffectType", EffectType);
    r.Field("KillEnemyParas", KillEnemyParas);
    // The literal matches the member's spelling letter for letter. Renaming the member is a code
    // change, but altering the literal changes which key is asked of the content.
    r.Field("FightEffetDatas", FightEffetDatas);
    r.Field("FightAttr", FightAttr);
    r.Field("ItemEffectValueX", ItemEffectValueX);
    r.Field("ItemEffectValueY", ItemEffectValueY);
    r.Field("ItemEffectDesc", ItemEffectDesc);
}

// Price and ConsumablesType are this struct's own members, read here because ItemData is not among
// its bases.
void BabelItemData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    r.Field("Price", Price);
    r.Field("ConsumablesType", ConsumablesType);
    r.Field("BabelItemType", BabelItemType);
    r.Field("TerrainType", TerrainType);
    r.Field("ContinentIds", ContinentIds);
    r.Field("EffectDatas", EffectDatas);
}

// A recipe is not an item: it has no BaseItemData part, its Id belongs to the recipe, and
// ResultItem is a separate number.
void FormulaData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("ResultItem", ResultItem);
    r.Field("NeedDatas", NeedDatas);
}

void ItemQuaWeight::Read(ConfigReader& r)
{
    r.Field("ItemQuality", ItemQuality);
    r.Field("Weight", Weight);
}

void WorkshopLvData::Read(ConfigReader& r)
{
    r.Field("WorkshopLv", WorkshopLv);
    r.Field("SlotCount", SlotCount);
    r.Field("ItemQuaWeights", ItemQuaWeights);
}

void PrayGroup::Read(ConfigReader& r)
{
    r.Field("Weight", Weight);
    r.Field("Items", Items);
}

// Serves RestDropWeight too, which inherits this method without adding a field.
void ItemWeight::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Weight", Weight);
}

// Two ids are involved: Id belongs to the shop entry itself, while the item on sale is identified
// by the type and id inside ItemTypeData.
void ShopItemData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Note", Note);
    r.Field("ItemTypeData", ItemTypeData);
    r.Field("Price", Price);
    r.Field("ItemLv", ItemLv);
    r.Field("Weight", Weight);
    r.Field("BuildingType", BuildingType);
}

void UpgradeBabelItemData::Read(ConfigReader& r)
{
    // Fills a list although the key is singular; UpgradeId on the next line is a single number.
    r.Field("ItemId", ItemId);
    r.Field("UpgradeId", UpgradeId);
    r.Field("UpgradeRate", UpgradeRate);
}

void ItemRewardData::Read(ConfigReader& r)
{
    r.Field("ItemTypeData", ItemTypeData);
    r.Field("Rate", Rate);
}

void MendicityData::Read(ConfigReader& r)
{
    r.Field("Type", Type);
    r.Field("Ids", Ids);
}

void MendicityGroup::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Note", Note);
    r.Field("Datas", Datas);
}

void TravelEveData::Read(ConfigReader& r)
{
    r.Field("ID", ID);
    r.Field("Name", Name);
    r.Field("TravelItemType", TravelItemType);
    r.Field("CurIcon", CurIcon);
    // Weight and ExtraWeight are stored apart, so any combining of the two is up to the code that
    // uses them.
    r.Field("Weight", Weight);
    r.Field("ExtraWeight", ExtraWeight);
    r.Field("ItemsData", ItemsData);
    r.Field("Events", Events);
}

void ItemTypeWeight::Read(ConfigReader& r)
{
    r.Field("CurType", CurType);
    r.Field("Weight", Weight);
}

void WeatherWeight::Read(ConfigReader& r)
{
    r.Field("Type", Type);
    r.Field("Desc", Desc);
    r.Field("Weight", Weight);
}

void EventGroup::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("MainEventGroup", MainEventGroup);
    r.Field("NormalEvents", NormalEvents);
}

void TerrainData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("TerrainType", TerrainType);
    r.Field("EventGroups", EventGroups);
    r.Field("Buildings", Buildings);
    r.Field("DailyEve", DailyEve);
}

void ContinentData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("EveLimit", EveLimit);
    r.Field("TerrainDatas", TerrainDatas);
}

void DailyEveData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("EveData", EveData);
}

void EveLvData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Note", Note);
    r.Field("ContinentId", ContinentId);
    r.Field("TerId", TerId);
    r.Field("Tags", Tags);
    r.Field("Conditions", Conditions);
}

// Reads the item part and the consumable part alike, whichever RewardType is set.
// ManualRewardItemData holds a list of these records.
void RewardData::Read(ConfigReader& r)
{
    r.Field("RewardType", RewardType);
    r.Field("ItemReward", ItemReward);
    r.Field("ConsumablesType", ConsumablesType);
    r.Field("ConsumableValue", ConsumableValue);
}

void BuildingData::Read(ConfigReader& r)
{
    r.Field("Icon", Icon);
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("BuildingType", BuildingType);
    r.Field("ExistType", ExistType);
    r.Field("DurMinutes", DurMinutes);
    r.Field("BuildingEffect", BuildingEffect);
    r.Field("InteractionType", InteractionType);
    r.Field("DropItems", DropItems);
    r.Field("RewardDatas", RewardDatas);
    r.Field("EnemyIds", EnemyIds);
}

// Common part of CollectCondition, FightCondition and BuildingCondition, so the MissionCondition
// value is present whichever of the three is read.
void MisConditionData::Read(ConfigReader& r)
{
    r.Field("MissionCondition", MissionCondition);
}

void CollectCondition::Read(ConfigReader& r)
{
    MisConditionData::Read(r);
    // The whole requirement sits under NeedData, whereas the fight and building conditions spell
    // out a target and a Count themselves.
    r.Field("NeedData", NeedData);
}

void FightCondition::Read(ConfigReader& r)
{
    MisConditionData::Read(r);
    r.Field("Id", Id);
    r.Field("Count", Count);
}

void BuildingCondition::Read(ConfigReader& r)
{
    MisConditionData::Read(r);
    r.Field("BuildingType", BuildingType);
    r.Field("Count", Count);
}

void DeliveryData::Read(ConfigReader& r)
{
    r.Field("DeliveryType", DeliveryType);
    r.Field("DeliveryNpc", DeliveryNpc);
    r.Field("BuildingType", BuildingType);
}

void MissionData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("MissionType", MissionType);
    r.Field("Desc", Desc);
    r.Field("Tip", Tip);
    r.Field("ConditionData", ConditionData);
    r.Field("DeliveryData", DeliveryData);
    r.Field("Rewards", Rewards);
    r.Field("UnlockEve", UnlockEve);
}

void ChatData::Read(ConfigReader& r)
{
    r.Field("PartnerId", PartnerId);
    r.Field("Info", Info);
    r.Field("EnablePartners", EnablePartners);
}

void ChatGroup::Read(ConfigReader& r)
{
    // The identifying key is GroupId here, not the Id that most records use.
    r.Field("GroupId", GroupId);
    r.Field("Note", Note);
    r.Field("NeedAimPartner", NeedAimPartner);
    r.Field("PartnerIds", PartnerIds);
    r.Field("ChatDatas", ChatDatas);
}

void PartnerDialogPara::Read(ConfigReader& r)
{
    r.Field("PartnerId", PartnerId);
    r.Field("ActorId", ActorId);
}

void DialogCondition::Read(ConfigReader& r)
{
    r.Field("ConditionType", ConditionType);
    r.Field("Value", Value);
    r.Field("PartnerId", PartnerId);
}

void PartnerDialogData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Note", Note);
    r.Field("Conditions", Conditions);
    r.Field("DialogTreeAsset", DialogTreeAsset);
    r.Field("DialogParas", DialogParas);
    // The flag does not gate the next line: PlayerActorId is read even when NeedPlayer is false.
    r.Field("NeedPlayer", NeedPlayer);
    r.Field("PlayerActorId", PlayerActorId);
}

// Reads the equipment, title, character and wheel-slot ids one after another without looking at
// RewardType. The struct starts them at 0, so an id that is not assigned stays 0.
void AchieveReward::Read(ConfigReader& r)
{
    r.Field("RewardType", RewardType);
    r.Field("EquipId", EquipId);
    r.Field("Count", Count);
    r.Field("TitleId", TitleId);
    r.Field("CharacterId", CharacterId);
    r.Field("UnlockWheelSlotId", UnlockWheelSlotId);
    r.Field("RewardDesc", RewardDesc);
}

void AchieveItemData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("ConditionDesc", ConditionDesc);
    r.Field("CurMainType", CurMainType);
    r.Field("ActionType", ActionType);
    r.Field("IsAimCharacter", IsAimCharacter);
    r.Field("IsAimApprentice", IsAimApprentice);
    r.Field("ActionCount", ActionCount);
    // CharacterId and Apprentice fill lists, EnemyId a single number. The same CharacterId key
    // inside AchieveReward is a single number as well.
    r.Field("CharacterId", CharacterId);
    r.Field("Apprentice", Apprentice);
    r.Field("EnemyId", EnemyId);
    r.Field("ActionRewards", ActionRewards);
}

void TalentUnlockConditionItemData::Read(ConfigReader& r)
{
    r.Field("ConditionType", ConditionType);
    // The threshold key is UnlockValue; CharacterUnlockConditionItemData calls its own
    // ConditionValue and has an AimItem besides, so the two condition records cannot share
    // content.
    r.Field("UnlockValue", UnlockValue);
}

void QualityWeight::Read(ConfigReader& r)
{
    // The key is Quality here but ItemQuality in ItemQuaWeight, although both records pair an item
    // quality with a weight.
    r.Field("Quality", Quality);
    r.Field("Weight", Weight);
}

void TalentData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("Description", Description);
    // EffectDes is a text and EffectData, the last field, is the effect list; the keys look alike
    // but fill different types.
    r.Field("EffectDes", EffectDes);
    r.Field("NeedUnlock", NeedUnlock);
    r.Field("UnlockConditions", UnlockConditions);
    r.Field("IsRoleLimit", IsRoleLimit);
    r.Field("LimitCharacterId", LimitCharacterId);
    r.Field("IsAdLimit", IsAdLimit);
    r.Field("ItemQuality", ItemQuality);
    r.Field("EffectData", EffectData);
}

void TitleItemData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Title", Title);
    r.Field("EffectDes", EffectDes);
    r.Field("Effects", Effects);
}

void RouletteEquipData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    r.Field("EquipType", EquipType);
    r.Field("RUnlockConditionDesc", RUnlockConditionDesc);
    r.Field("RUnlockCondition", RUnlockCondition);
    r.Field("Value_X", Value_X);
    r.Field("Value_Y", Value_Y);
    // Z takes a Logic::AttrType and ZF a Logic::FightAttrType. Crossing the two keys would have
    // values of one enum read as the other, so check the header before touching this group.
    r.Field("Value_Z", Value_Z);
    r.Field("Value_ZF", Value_ZF);
    r.Field("Value_W", Value_W);
    r.Field("Value_T", Value_T);
    r.Field("Value_P", Value_P);
    r.Field("Value_Q", Value_Q);
    r.Field("EventTree", EventTree);
    r.Field("UnlockRate", UnlockRate);
    r.Field("Effects", Effects);
}

void ManualRewardItemData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    r.Field("ManualItemType", ManualItemType);
    r.Field("CollectCount", CollectCount);
    r.Field("Rewards", Rewards);
}

void BuddhaCondition::Read(ConfigReader& r)
{
    r.Field("Names", Names);
    r.Field("BuddhaLevel", BuddhaLevel);
    r.Field("CompareType", CompareType);
    r.Field("Value", Value);
}

// AttrType and AimEnemyId are read for any ConditionType, but GetLevel uses the first just for
// Attr and the second just for DefeatAimEnemy.
void BuddhaData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Note", Note);
    r.Field("Desc", Desc);
    r.Field("IsPlayer", IsPlayer);
    r.Field("IsLimit", IsLimit);
    r.Field("ConditionType", ConditionType);
    r.Field("AttrType", AttrType);
    r.Field("AimEnemyId", AimEnemyId);
    // Keeping the authored order matters when two conditions share a level, because GetRandName
    // draws from the first of them.
    r.Field("Conditions", Conditions);
}

void AstEveData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Note", Note);
    r.Field("AstEveType", AstEveType);
    // Together with AstEveType this decides the result of GetAuxStarType. The auxiliary star is
    // not stored, so it has no key here.
    r.Field("ResultType", ResultType);
    r.Field("Desc", Desc);
    r.Field("RangeValue", RangeValue);
    r.Field("MainStarType", MainStarType);
}

void MainStarData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("MainStarType", MainStarType);
}

void AuxStarData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("AuxStarType", AuxStarType);
}

void SpellData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("SpellInfos", SpellInfos);
    r.Field("ExtraValue", ExtraValue);
}

void ReasoningDialogData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("DialogAsset", DialogAsset);
    r.Field("HasInfo", HasInfo);
}

void ReasoningNpcData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Name", Name);
    r.Field("Icon", Icon);
    // A list of ReasoningDialogData records, whereas the success and failure dialogs are single
    // strings.
    r.Field("NormalDialog", NormalDialog);
    r.Field("SuccessDialog", SuccessDialog);
    r.Field("FailedDialog", FailedDialog);
}

void UnUsefulWordData::Read(ConfigReader& r)
{
    r.Field("Id", Id);
    r.Field("Words", Words);
}

void UISortPara::Read(ConfigReader& r)
{
    r.Field("UIName", UIName);
    r.Field("Notes", Notes);
    r.Field("UISort", UISort);
}

// Config assets follow the record pattern: the base, here a template instance for PartnerData,
// reads its part first and the extra tables come after it.
void PartnerConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<PartnerData>::Read(r);
    r.Field("PartnerNames", PartnerNames);
    r.Field("GradeNames", GradeNames);
    r.Field("LvInfoDatas", LvInfoDatas);
    r.Field("HasAniPartners", HasAniPartners);
}

void TalentConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<TalentData>::Read(r);
    r.Field("QualityWeights", QualityWeights);
}

void SpellConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<SpellData>::Read(r);
    r.Field("ChangeSpeed", ChangeSpeed);
}

// Built on ItemConfig, as are RestDropConfig and FormulaConfig, while the other configs that hold
// a main record type use NormalBaseConfig.
void PrayConfig::Read(ConfigReader& r)
{
    ItemConfig<PrayItem>::Read(r);
    r.Field("PrayGroups", PrayGroups);
}

void RestDropConfig::Read(ConfigReader& r)
{
    ItemConfig<RestDropItem>::Read(r);
    r.Field("DropRate", DropRate);
    r.Field("Weights", Weights);
}

void FormulaConfig::Read(ConfigReader& r)
{
    ItemConfig<FormulaItemData>::Read(r);
    // Read in addition to the FormulaItemData part handled by the base call, so this asset carries
    // two separate sets of data.
    r.Field("Datas", Datas);
}

void ReasoningNpcConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<ReasoningNpcData>::Read(r);
    r.Field("UnUsefulWords", UnUsefulWords);
}

// Starts from ConfigObject because there is no main record type to read; PharmacyConfig,
// BegConfig, EveLvConfig and UIFormSetting do the same.
void BottleInfoConfig::Read(ConfigReader& r)
{
    ConfigObject::Read(r);
    r.Field("BottleAtkInfo", BottleAtkInfo);
    // The four stage infos come before the four stage tips, so another stage needs a line in both
    // groups.
    r.Field("FirstStageInfo", FirstStageInfo);
    r.Field("SecondStageInfo", SecondStageInfo);
    r.Field("ThirdStageInfo", ThirdStageInfo);
    r.Field("FourthStageInfo", FourthStageInfo);
    r.Field("FirstStageTip", FirstStageTip);
    r.Field("SecondStageTip", SecondStageTip);
    r.Field("ThirdStageTip", ThirdStageTip);
    r.Field("FourthStageTip", FourthStageTip);
    r.Field("PlayerAtkInfo", PlayerAtkInfo);
    r.Field("UnusefulInfo", UnusefulInfo);
}

void WorkshopConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<WorkshopData>::Read(r);
    r.Field("LvDatas", LvDatas);
}

void AstrologyConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<AstEveData>::Read(r);
    r.Field("MainStarDatas", MainStarDatas);
    r.Field("AuxStarDatas", AuxStarDatas);
    // Like the other keys, this literal has to stay as it is spelled in the content, independent
    // of any renaming of the member.
    r.Field("LabledMatrix", LabledMatrix);
}

void ShopConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<ShopItemData>::Read(r);
    // A value of the config as a whole, separate from the ItemLv stored in an individual
    // ShopItemData.
    r.Field("ItemLv", ItemLv);
}

void HitDragonConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<HitDraItemData>::Read(r);
    r.Field("BaseReward", BaseReward);
    r.Field("RechargeReward", RechargeReward);
    r.Field("RechargeCount", RechargeCount);
    r.Field("IntensifyAtkReward", IntensifyAtkReward);
    r.Field("GetItemReward", GetItemReward);
    r.Field("DropItems", DropItems);
    r.Field("DropItemCount", DropItemCount);
}

void PharmacyConfig::Read(ConfigReader& r)
{
    ConfigObject::Read(r);
    r.Field("BaseCoin", BaseCoin);
    r.Field("ExtraCoin", ExtraCoin);
    r.Field("AimExitCoin", AimExitCoin);
}

void BabelConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<BabelItemData>::Read(r);
    r.Field("UpgradeBabelItemDatas", UpgradeBabelItemDatas);
}

void BegConfig::Read(ConfigReader& r)
{
    ConfigObject::Read(r);
    r.Field("ItemTypeDatas", ItemTypeDatas);
}

void TravelConfig::Read(ConfigReader& r)
{
    NormalBaseConfig<TravelEveData>::Read(r);
    // These two tables belong to the config; a TravelEveData entry additionally has its own Weight
    // and ExtraWeight.
    r.Field("ItemTypeWeights", ItemTypeWeights);
    r.Field("WeatherWeights", WeatherWeights);
}

// The levels are three fixed lists with a key apiece, not a list of lists, so a fourth level would
// need a new member and a new line here.
void EveLvConfig::Read(ConfigReader& r)
{
    ConfigObject::Read(r);
    r.Field("FirstLvEvents", FirstLvEvents);
    r.Field("SecondLvEvents", SecondLvEvents);
    r.Field("ThirdLvEvents", ThirdLvEvents);
}

void UIFormSetting::Read(ConfigReader& r)
{
    ConfigObject::Read(r);
    r.Field("UICanvasSorts", UICanvasSorts);
}

} // namespace Halvek::Config
