/*
 * Declares the asset classes that configuration content is read into, on top of three shared
 * layers. ConfigObject fixes the interface, NormalBaseConfig adds the list of records, and
 * ItemConfig marks the lists of item records. A concrete class states its name through
 * HALVEK_CONFIG_CLASS and declares Read when it has fields of its own. CreateConfigObject turns a
 * kind into an empty object, and the virtual Read then fills it from a ConfigReader.
 */
#pragma once

#include "data/config/CharacterRecords.h"
#include "data/config/ConfigReader.h"
#include "data/config/ItemRecords.h"
#include "data/config/MetaRecords.h"
#include "data/config/TrainSkillRecords.h"
#include "data/config/TravelRecords.h"
#include "data/mgr/ConfigType.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Halvek::Config {

// A configuration asset: one file of content/Config/, read whole at start-up and never changed after.
class ConfigObject {
public:
    // Virtual because CreateConfigObject hands out base pointers, and deleting a concrete asset
    // through one needs it.
    virtual ~ConfigObject() = default;
    // The class name content may state in "$class".
    virtual std::string_view ClassName() const = 0;
    // Handles "$class" only; a derived class adds its fields in an override.
    virtual void Read(ConfigReader& r);
};

// The asset of one record type; records in authored order.
template <class T>
class NormalBaseConfig : public ConfigObject {
public:
    using Record = T;
    std::vector<T> BaseItemList;

    // Inherited as it stands by assets with no more than the list, such as FoodConfig. ClassName
    // stays pure here, so the template itself cannot be created as an object.
    void Read(ConfigReader& r) override
    {
        // Called explicitly because the override replaces the base version; without it "$class"
        // would go unchecked.
        ConfigObject::Read(r);
        // The key is literal text, so renaming the member does not rename the content field.
        r.Field("BaseItemList", BaseItemList);
    }
};

// The asset of one item record type.
template <class T>
class ItemConfig : public NormalBaseConfig<T> {
};

// #NAME turns the argument into text, so it must be the class's own name:
// HALVEK_CONFIG_CLASS(FoodConfig) makes ClassName() return "FoodConfig", which ConfigObject::Read
// compares with the content. The macro is undefined again after the last class.
#define HALVEK_CONFIG_CLASS(NAME)                                                                                                \
    std::string_view ClassName() const override                                                                                  \
    {                                                                                                                            \
        return #NAME;                                                                                                            \
    }

// Adds partner tables beside the partner records; the field list in the source file has to name
// each of them as well as the base class.
class PartnerConfig : public NormalBaseConfig<PartnerData> {
public:
    HALVEK_CONFIG_CLASS(PartnerConfig)
    std::vector<std::string> PartnerNames;
    std::vector<std::string> GradeNames;
    std::vector<PartnerLvInfoData> LvInfoDatas;
    std::vector<int> HasAniPartners;
    void Read(ConfigReader& r) override;
};

class TalentConfig : public NormalBaseConfig<TalentData> {
public:
    HALVEK_CONFIG_CLASS(TalentConfig)
    std::vector<QualityWeight> QualityWeights;
    void Read(ConfigReader& r) override;
};

// Has no fields of its own, so Read comes from NormalBaseConfig through ItemConfig.
class EquipConfig : public ItemConfig<EquipData> {
public:
    HALVEK_CONFIG_CLASS(EquipConfig)
};

class SpellConfig : public NormalBaseConfig<SpellData> {
public:
    HALVEK_CONFIG_CLASS(SpellConfig)
    float ChangeSpeed = 20;
    void Read(ConfigReader& r) override;
};

class PrayConfig : public ItemConfig<PrayItem> {
public:
    HALVEK_CONFIG_CLASS(PrayConfig)
    std::vector<PrayGroup> PrayGroups;
    void Read(ConfigReader& r) override;
};

class ChatConfig : public NormalBaseConfig<ChatGroup> {
public:
    HALVEK_CONFIG_CLASS(ChatConfig)
};

class RestDropConfig : public ItemConfig<RestDropItem> {
public:
    HALVEK_CONFIG_CLASS(RestDropConfig)
    float DropRate = 1;
    std::vector<RestDropWeight> Weights;
    void Read(ConfigReader& r) override;
};

class FormulaConfig : public ItemConfig<FormulaItemData> {
public:
    HALVEK_CONFIG_CLASS(FormulaConfig)
    std::vector<FormulaData> Datas;
    void Read(ConfigReader& r) override;
};

class FoodConfig : public ItemConfig<FoodData> {
public:
    HALVEK_CONFIG_CLASS(FoodConfig)
};

class MendicityConfig : public NormalBaseConfig<MendicityGroup> {
public:
    HALVEK_CONFIG_CLASS(MendicityConfig)
};

class ReasoningNpcConfig : public NormalBaseConfig<ReasoningNpcData> {
public:
    HALVEK_CONFIG_CLASS(ReasoningNpcConfig)
    std::vector<UnUsefulWordData> UnUsefulWords;
    void Read(ConfigReader& r) override;
};

class GodConfig : public NormalBaseConfig<GodData> {
public:
    HALVEK_CONFIG_CLASS(GodConfig)
};

class NpcConfig : public NormalBaseConfig<NpcData> {
public:
    HALVEK_CONFIG_CLASS(NpcConfig)
};

// Serves the kind called PrimarySkillConfig; the class name is what "$class" is compared with.
class TrainSkillConfig : public NormalBaseConfig<TrainSkillData> {
public:
    HALVEK_CONFIG_CLASS(TrainSkillConfig)
};

// Derives from ConfigObject directly: it is made of text lists alone, so it has no BaseItemList.
class BottleInfoConfig : public ConfigObject {
public:
    HALVEK_CONFIG_CLASS(BottleInfoConfig)
    std::vector<std::string> BottleAtkInfo;
    std::vector<std::string> FirstStageInfo;
    std::vector<std::string> SecondStageInfo;
    std::vector<std::string> ThirdStageInfo;
    std::vector<std::string> FourthStageInfo;
    std::vector<std::string> FirstStageTip;
    std::vector<std::string> SecondStageTip;
    std::vector<std::string> ThirdStageTip;
    std::vector<std::string> FourthStageTip;
    std::vector<std::string> PlayerAtkInfo;
    std::vector<std::string> UnusefulInfo;
    void Read(ConfigReader& r) override;
};

class RouletteConfig : public NormalBaseConfig<RouletteEquipData> {
public:
    HALVEK_CONFIG_CLASS(RouletteConfig)
};

class CharacterTempConfig : public NormalBaseConfig<CharacterTempData> {
public:
    HALVEK_CONFIG_CLASS(CharacterTempConfig)
};

class MedicinalMatConfig : public ItemConfig<MedicinalMatData> {
public:
    HALVEK_CONFIG_CLASS(MedicinalMatConfig)
};

class WorkshopConfig : public NormalBaseConfig<WorkshopData> {
public:
    HALVEK_CONFIG_CLASS(WorkshopConfig)
    std::vector<WorkshopLvData> LvDatas;
    void Read(ConfigReader& r) override;
};

// The constructor is needed to size LabledMatrix, which would otherwise be empty until it is read.
class AstrologyConfig : public NormalBaseConfig<AstEveData> {
public:
    HALVEK_CONFIG_CLASS(AstrologyConfig)
    AstrologyConfig();
    std::vector<MainStarData> MainStarDatas;
    std::vector<AuxStarData> AuxStarDatas;
    // Read [right][left].
    std::vector<std::vector<AuxStarType>> LabledMatrix;
    void Read(ConfigReader& r) override;
};

class ContinentConfig : public NormalBaseConfig<ContinentData> {
public:
    HALVEK_CONFIG_CLASS(ContinentConfig)
};

class EveBuildingConfig : public NormalBaseConfig<BuildingData> {
public:
    HALVEK_CONFIG_CLASS(EveBuildingConfig)
};

// Used for two kinds, MissionConfig and MainMissionConfig, which get separate objects with
// separate lists.
class MissionConfig : public NormalBaseConfig<MissionData> {
public:
    HALVEK_CONFIG_CLASS(MissionConfig)
};

class DailyEveConfig : public NormalBaseConfig<DailyEveData> {
public:
    HALVEK_CONFIG_CLASS(DailyEveConfig)
};

class BlueprintConfig : public ItemConfig<BlueprintData> {
public:
    HALVEK_CONFIG_CLASS(BlueprintConfig)
};

class ShopConfig : public NormalBaseConfig<ShopItemData> {
public:
    HALVEK_CONFIG_CLASS(ShopConfig)
    std::vector<int> ItemLv;
    void Read(ConfigReader& r) override;
};

// The four reward numbers and RechargeCount start from non-zero values, unlike DropItems and
// DropItemCount, which start empty and at 0.
class HitDragonConfig : public NormalBaseConfig<HitDraItemData> {
public:
    HALVEK_CONFIG_CLASS(HitDragonConfig)
    int BaseReward = 1000;
    int RechargeReward = 5;
    int RechargeCount = 10;
    int IntensifyAtkReward = 200;
    int GetItemReward = 20;
    std::vector<ItemRewardData> DropItems;
    int DropItemCount = 0;
    void Read(ConfigReader& r) override;
};

// Holds three single numbers and no record list, so it does not build on NormalBaseConfig.
class PharmacyConfig : public ConfigObject {
public:
    HALVEK_CONFIG_CLASS(PharmacyConfig)
    int BaseCoin = 0;
    int ExtraCoin = 0;
    int AimExitCoin = 0;
    void Read(ConfigReader& r) override;
};

class SutraConfig : public ItemConfig<SutraData> {
public:
    HALVEK_CONFIG_CLASS(SutraConfig)
};

class MisItemConfig : public NormalBaseConfig<MisItemData> {
public:
    HALVEK_CONFIG_CLASS(MisItemConfig)
};

class BabelConfig : public NormalBaseConfig<BabelItemData> {
public:
    HALVEK_CONFIG_CLASS(BabelConfig)
    std::vector<UpgradeBabelItemData> UpgradeBabelItemDatas;
    void Read(ConfigReader& r) override;
};

// Its one list holds item references with a quality, not full records, under the name
// ItemTypeDatas.
class BegConfig : public ConfigObject {
public:
    HALVEK_CONFIG_CLASS(BegConfig)
    std::vector<ItemTypeQuaData> ItemTypeDatas;
    void Read(ConfigReader& r) override;
};

// Two weight tables sit beside the events; adding another takes a member here and an entry in the
// field list in the source file.
class TravelConfig : public NormalBaseConfig<TravelEveData> {
public:
    HALVEK_CONFIG_CLASS(TravelConfig)
    std::vector<ItemTypeWeight> ItemTypeWeights;
    std::vector<WeatherWeight> WeatherWeights;
    void Read(ConfigReader& r) override;
};

// Keeps three separate lists in place of BaseItemList, so code written against NormalBaseConfig
// cannot take it.
class EveLvConfig : public ConfigObject {
public:
    HALVEK_CONFIG_CLASS(EveLvConfig)
    std::vector<EveLvData> FirstLvEvents;
    std::vector<EveLvData> SecondLvEvents;
    std::vector<EveLvData> ThirdLvEvents;
    void Read(ConfigReader& r) override;
};

// From here to TitleConfig the classes add nothing to their record lists and differ in record type
// and name.
class AchieveConfig : public NormalBaseConfig<AchieveItemData> {
public:
    HALVEK_CONFIG_CLASS(AchieveConfig)
};

class ManualRewardConfig : public NormalBaseConfig<ManualRewardItemData> {
public:
    HALVEK_CONFIG_CLASS(ManualRewardConfig)
};

class BuddhaConfig : public NormalBaseConfig<BuddhaData> {
public:
    HALVEK_CONFIG_CLASS(BuddhaConfig)
};

class PartnerDialogConfig : public NormalBaseConfig<PartnerDialogData> {
public:
    HALVEK_CONFIG_CLASS(PartnerDialogConfig)
};

class TitleConfig : public NormalBaseConfig<TitleItemData> {
public:
    HALVEK_CONFIG_CLASS(TitleConfig)
};

// An asset indexed under a kind that nothing reads: kept as it was authored.
class UnreadConfig : public ConfigObject {
public:
    // The name is needed to make the class concrete; its Read does not compare it with the
    // content.
    HALVEK_CONFIG_CLASS(UnreadConfig)
    void Read(ConfigReader& r) override;
};

#undef HALVEK_CONFIG_CLASS

// A new, empty asset of the class that the kind's asset is read as.
std::unique_ptr<ConfigObject> CreateConfigObject(Mgr::ConfigType type);

} // namespace Halvek::Config
