/*
 * Builds the objects that configuration content is read into and names the fields they take.
 * CreateConfigObject picks the asset class for a kind, and ConfigObject::Read checks that the
 * content was meant for that class. The PolyFamily Create functions do a similar job for records
 * with several forms, choosing the concrete type from its name in text. Both sorts of factory
 * return null when nothing matches. The field lists at the end cover the assets that have fields
 * of their own.
 */
#include "data/config/ConfigAssets.h"

namespace Halvek::Config {

void ConfigObject::Read(ConfigReader& r)
{
    std::string className;
    r.Field("$class", className);
    // An empty name is accepted, so stating the class is optional; a stated one must match
    // ClassName() exactly. For example, "FoodConfig" read into an EquipConfig is reported as an
    // error.
    if (!className.empty() && className != ClassName()) {
        r.Error("the asset is read as " + std::string(ClassName()) + ", not " + className);
    }
}

void UnreadConfig::Read(ConfigReader& r)
{
    // ConfigObject::Read is not called here, so "$class" is not compared with ClassName().
    r.IgnoreRemainingFields();
}

// Fills a 6 by 6 table with VeryGood, so every index pair from 0 to 5 is valid before Read runs.
AstrologyConfig::AstrologyConfig() : LabledMatrix(6, std::vector<AuxStarType>(6, AuxStarType::VeryGood)) {}

// Makes an asset holding its default values; the caller owns it and fills it through Read. The
// result is a ConfigObject pointer, so code that wants the concrete class must follow the pairing
// written here.
std::unique_ptr<ConfigObject> CreateConfigObject(Mgr::ConfigType type)
{
    using Mgr::ConfigType;
    // There is no default label, so a compiler that checks enum switches can point out a kind with
    // no case.
    switch (type) {
    case ConfigType::PartnerConfig: return std::make_unique<PartnerConfig>();
    case ConfigType::TalentConfig: return std::make_unique<TalentConfig>();
    case ConfigType::EquipConfig: return std::make_unique<EquipConfig>();
    case ConfigType::SpellConfig: return std::make_unique<SpellConfig>();
    case ConfigType::PrayConfig: return std::make_unique<PrayConfig>();
    case ConfigType::ChatConfig: return std::make_unique<ChatConfig>();
    case ConfigType::RestDropConfig: return std::make_unique<RestDropConfig>();
    case ConfigType::FormulaConfig: return std::make_unique<FormulaConfig>();
    case ConfigType::FoodConfig: return std::make_unique<FoodConfig>();
    case ConfigType::MendicityConfig: return std::make_unique<MendicityConfig>();
    case ConfigType::ReasoningNpcConfig: return std::make_unique<ReasoningNpcConfig>();
    case ConfigType::GodConfig: return std::make_unique<GodConfig>();
    // Kind and class differ in name here: if the content states a class, it must be
    // "TrainSkillConfig", not "PrimarySkillConfig".
    case ConfigType::PrimarySkillConfig: return std::make_unique<TrainSkillConfig>();
    case ConfigType::BottleInfoConfig: return std::make_unique<BottleInfoConfig>();
    case ConfigType::RouletteConfig: return std::make_unique<RouletteConfig>();
    case ConfigType::CharacterTempConfig: return std::make_unique<CharacterTempConfig>();
    case ConfigType::MedicinalMatConfig: return std::make_unique<MedicinalMatConfig>();
    case ConfigType::WorkshopConfig: return std::make_unique<WorkshopConfig>();
    case ConfigType::AstrologyConfig: return std::make_unique<AstrologyConfig>();
    case ConfigType::ContinentConfig: return std::make_unique<ContinentConfig>();
    case ConfigType::EveBuildingConfig: return std::make_unique<EveBuildingConfig>();
    case ConfigType::MissionConfig: return std::make_unique<MissionConfig>();
    case ConfigType::DailyEveConfig: return std::make_unique<DailyEveConfig>();
    // Main missions use the same class as the MissionConfig kind, so "$class" cannot tell the two
    // assets apart.
    case ConfigType::MainMissionConfig: return std::make_unique<MissionConfig>();
    case ConfigType::BlueprintConfig: return std::make_unique<BlueprintConfig>();
    case ConfigType::ShopConfig: return std::make_unique<ShopConfig>();
    case ConfigType::HitDragonConfig: return std::make_unique<HitDragonConfig>();
    case ConfigType::PharmacyConfig: return std::make_unique<PharmacyConfig>();
    case ConfigType::SutraConfig: return std::make_unique<SutraConfig>();
    case ConfigType::MisItemConfig: return std::make_unique<MisItemConfig>();
    case ConfigType::BabelConfig: return std::make_unique<BabelConfig>();
    case ConfigType::BegConfig: return std::make_unique<BegConfig>();
    case ConfigType::TravelConfig: return std::make_unique<TravelConfig>();
    case ConfigType::EveLvConfig: return std::make_unique<EveLvConfig>();
    case ConfigType::AchieveConfig: return std::make_unique<AchieveConfig>();
    case ConfigType::ManualRewardConfig: return std::make_unique<ManualRewardConfig>();
    case ConfigType::BuddhaConfig: return std::make_unique<BuddhaConfig>();
    case ConfigType::PartnerDialogConfig: return std::make_unique<PartnerDialogConfig>();
    case ConfigType::TitleConfig: return std::make_unique<TitleConfig>();
    // This kind is given the class that ignores its content, so it still yields an object and not
    // null.
    case ConfigType::LimitBuddhaConfig: return std::make_unique<UnreadConfig>();
    }
    // Reached by a value without a case, so callers have to test for null.
    return nullptr;
}

// Chooses the concrete effect by exact, case-sensitive name. The object is returned through the
// base type, and the shared_ptr still destroys it as the type it was made as.
std::shared_ptr<EffectData> PolyFamily<EffectData>::Create(std::string_view typeName)
{
    // Content that names no type gets the plain base record.
    if (typeName.empty() || typeName == "EffectData") {
        return std::make_shared<EffectData>();
    }
    if (typeName == "CaughtEffectData") {
        return std::make_shared<CaughtEffectData>();
    }
    if (typeName == "EmotionEffectData") {
        return std::make_shared<EmotionEffectData>();
    }
    if (typeName == "RePartnerEffectData") {
        return std::make_shared<RePartnerEffectData>();
    }
    if (typeName == "ConditionEffectData") {
        return std::make_shared<ConditionEffectData>();
    }
    // An unrecognised name yields null, not a base record, so a misspelt type is not taken for a
    // plain effect.
    return nullptr;
}

// Follows the same scheme as the effect family, with one derived form. A new condition needs a
// branch here before content can name it.
std::shared_ptr<EvePreCondition> PolyFamily<EvePreCondition>::Create(std::string_view typeName)
{
    if (typeName.empty() || typeName == "EvePreCondition") {
        return std::make_shared<EvePreCondition>();
    }
    if (typeName == "PartnerCondition") {
        return std::make_shared<PartnerCondition>();
    }
    return nullptr;
}

// Training data has seven derived forms besides the base. Each branch must keep the name used in
// content, as that text is what selects the C++ type.
std::shared_ptr<MonsterTrainData> PolyFamily<MonsterTrainData>::Create(std::string_view typeName)
{
    if (typeName.empty() || typeName == "MonsterTrainData") {
        return std::make_shared<MonsterTrainData>();
    }
    if (typeName == "FightSkillData") {
        return std::make_shared<FightSkillData>();
    }
    if (typeName == "ExpSkillData") {
        return std::make_shared<ExpSkillData>();
    }
    if (typeName == "GetAttrSkillData") {
        return std::make_shared<GetAttrSkillData>();
    }
    if (typeName == "MonsTypeSkillData") {
        return std::make_shared<MonsTypeSkillData>();
    }
    if (typeName == "TravelSkillData") {
        return std::make_shared<TravelSkillData>();
    }
    if (typeName == "EscapeSkillData") {
        return std::make_shared<EscapeSkillData>();
    }
    if (typeName == "FightLimitSkillData") {
        return std::make_shared<FightLimitSkillData>();
    }
    return nullptr;
}

// "TalkCondition", for example, fails the base and CollectCondition tests, matches the third and
// comes back as a TalkCondition held as MisConditionData.
std::shared_ptr<MisConditionData> PolyFamily<MisConditionData>::Create(std::string_view typeName)
{
    if (typeName.empty() || typeName == "MisConditionData") {
        return std::make_shared<MisConditionData>();
    }
    if (typeName == "CollectCondition") {
        return std::make_shared<CollectCondition>();
    }
    if (typeName == "TalkCondition") {
        return std::make_shared<TalkCondition>();
    }
    if (typeName == "FightCondition") {
        return std::make_shared<FightCondition>();
    }
    if (typeName == "BuildingCondition") {
        return std::make_shared<BuildingCondition>();
    }
    return nullptr;
}

// Field lists.

HALVEK_DERIVED_RECORD_FIELDS(PartnerConfig, NormalBaseConfig<PartnerData>, PartnerNames, GradeNames, LvInfoDatas, HasAniPartners)
HALVEK_DERIVED_RECORD_FIELDS(TalentConfig, NormalBaseConfig<TalentData>, QualityWeights)
HALVEK_DERIVED_RECORD_FIELDS(SpellConfig, NormalBaseConfig<SpellData>, ChangeSpeed)
HALVEK_DERIVED_RECORD_FIELDS(PrayConfig, ItemConfig<PrayItem>, PrayGroups)
HALVEK_DERIVED_RECORD_FIELDS(RestDropConfig, ItemConfig<RestDropItem>, DropRate, Weights)
HALVEK_DERIVED_RECORD_FIELDS(FormulaConfig, ItemConfig<FormulaItemData>, Datas)
HALVEK_DERIVED_RECORD_FIELDS(ReasoningNpcConfig, NormalBaseConfig<ReasoningNpcData>, UnUsefulWords)
HALVEK_DERIVED_RECORD_FIELDS(BottleInfoConfig, ConfigObject, BottleAtkInfo, FirstStageInfo, SecondStageInfo, ThirdStageInfo,
                             FourthStageInfo, FirstStageTip, SecondStageTip, ThirdStageTip, FourthStageTip, PlayerAtkInfo,
                             UnusefulInfo)
HALVEK_DERIVED_RECORD_FIELDS(WorkshopConfig, NormalBaseConfig<WorkshopData>, LvDatas)
HALVEK_DERIVED_RECORD_FIELDS(AstrologyConfig, NormalBaseConfig<AstEveData>, MainStarDatas, AuxStarDatas, LabledMatrix)
HALVEK_DERIVED_RECORD_FIELDS(ShopConfig, NormalBaseConfig<ShopItemData>, ItemLv)
HALVEK_DERIVED_RECORD_FIELDS(HitDragonConfig, NormalBaseConfig<HitDraItemData>, BaseReward, RechargeReward, RechargeCount,
                             IntensifyAtkReward, GetItemReward, DropItems, DropItemCount)
HALVEK_DERIVED_RECORD_FIELDS(PharmacyConfig, ConfigObject, BaseCoin, ExtraCoin, AimExitCoin)
HALVEK_DERIVED_RECORD_FIELDS(BabelConfig, NormalBaseConfig<BabelItemData>, UpgradeBabelItemDatas)
HALVEK_DERIVED_RECORD_FIELDS(BegConfig, ConfigObject, ItemTypeDatas)
HALVEK_DERIVED_RECORD_FIELDS(TravelConfig, NormalBaseConfig<TravelEveData>, ItemTypeWeights, WeatherWeights)
HALVEK_DERIVED_RECORD_FIELDS(EveLvConfig, ConfigObject, FirstLvEvents, SecondLvEvents, ThirdLvEvents)

} // namespace Halvek::Config
