/*
 * Gives typed, read-only access to the loaded configuration tables and the records in them. A
 * lookup goes through up to three stages: the table for a ConfigType is fetched from the resource
 * manager, cast to its concrete class, and its list is scanned for the first record with the
 * wanted key. Null from one stage passes through the next, so a missing table and an unknown id
 * look the same to the caller. Record pointers point straight into a table's own vector, so they
 * hold only while that table lives and its list is not changed.
 */
#include "data/mgr/ConfigDataMgr.h"

namespace Halvek::Mgr {

using namespace Halvek::Config;

namespace {

// Linear search shared by the record getters. The caller supplies keyOf because record types name
// their key field differently, and K is deduced so that ids and enum-like keys both work. The
// first match wins: for ids 3, 7, 7 and key 7 the result is the record at index 1, and the one at
// index 2 can't be reached this way. Key 5 compares all three and gives null.
template <class T, class K, class Key>
const T* FirstMatch(const std::vector<T>& list, const K& key, Key keyOf)
{
    // Must bind by reference: the address of the element is returned, and a by-value loop variable
    // would leave the caller with a pointer to a dead local.
    for (const auto& record : list) {
        if (keyOf(record) == key) {
            return &record;
        }
    }
    // Also the result for an empty list, where the loop body never runs.
    return nullptr;
}

} // namespace

namespace {
// Manager that Instance() hands out instead of its own default. Null means no override. The
// pointer is not owned, and nothing here deletes it.
ConfigDataMgr* instanceOverride = nullptr;
}

// The override is tested on every call, so a change made through SetInstance shows at the next
// call. A reference obtained earlier keeps naming the manager it was taken from, so code that
// holds on to one does not follow a later switch.
ConfigDataMgr& ConfigDataMgr::Instance()
{
    if (instanceOverride != nullptr) {
        return *instanceOverride;
    }
    // Built on the first call that finds no override, and then kept until the program ends. If an
    // override is in place from the start, this object is not constructed until the override is
    // removed.
    static ConfigDataMgr instance;
    return instance;
}

// Passing null goes back to the default manager. Because only the pointer is kept, the object must
// outlive its time as override; clear it here before destroying the object, or Instance() would
// return a dangling reference.
void ConfigDataMgr::SetInstance(ConfigDataMgr* mgr)
{
    instanceOverride = mgr;
}

// No table is fetched or checked at construction. Each lookup asks resMgr_ at the time of the
// call.
ConfigDataMgr::ConfigDataMgr(const ResMgr& resMgr) : resMgr_(resMgr) {}

// The single point where this class reaches the resource manager; the typed getters all go through
// it. The pointer it returns is not const, although the method is, while the typed getters add
// const to what they hand out.
ConfigObject* ConfigDataMgr::GetConfigObj(ConfigType configType) const
{
    return resMgr_.GetConfigObj(configType);
}

// Pattern for the table getters that follow. dynamic_cast turns a null input into null, and also
// gives null if the object stored under this ConfigType is of another class. A wrong pairing of
// enum value and class therefore compiles, and shows at run time only as a table that seems to be
// absent.
const PartnerConfig* ConfigDataMgr::GetPartnerConfig() const
{
    return dynamic_cast<const PartnerConfig*>(GetConfigObj(ConfigType::PartnerConfig));
}

const TalentConfig* ConfigDataMgr::GetTalentConfig() const
{
    return dynamic_cast<const TalentConfig*>(GetConfigObj(ConfigType::TalentConfig));
}

const EquipConfig* ConfigDataMgr::GetEquipConfig() const
{
    return dynamic_cast<const EquipConfig*>(GetConfigObj(ConfigType::EquipConfig));
}

const SpellConfig* ConfigDataMgr::GetSpellConfig() const
{
    return dynamic_cast<const SpellConfig*>(GetConfigObj(ConfigType::SpellConfig));
}

const PrayConfig* ConfigDataMgr::GetPrayConfig() const
{
    return dynamic_cast<const PrayConfig*>(GetConfigObj(ConfigType::PrayConfig));
}

// Hands out the whole table; no record getter below searches it. The same holds for the bottle
// info, pharmacy, beg, eve level, Buddha and partner dialog tables.
const ChatConfig* ConfigDataMgr::GetChatConfig() const
{
    return dynamic_cast<const ChatConfig*>(GetConfigObj(ConfigType::ChatConfig));
}

const RestDropConfig* ConfigDataMgr::GetRestDropConfig() const
{
    return dynamic_cast<const RestDropConfig*>(GetConfigObj(ConfigType::RestDropConfig));
}

const FormulaConfig* ConfigDataMgr::GetFormulaConfig() const
{
    return dynamic_cast<const FormulaConfig*>(GetConfigObj(ConfigType::FormulaConfig));
}

const FoodConfig* ConfigDataMgr::GetFoodConfig() const
{
    return dynamic_cast<const FoodConfig*>(GetConfigObj(ConfigType::FoodConfig));
}

const MendicityConfig* ConfigDataMgr::GetMendicityConfig() const
{
    return dynamic_cast<const MendicityConfig*>(GetConfigObj(ConfigType::MendicityConfig));
}

const ReasoningNpcConfig* ConfigDataMgr::GetReasoningNpcConfig() const
{
    return dynamic_cast<const ReasoningNpcConfig*>(GetConfigObj(ConfigType::ReasoningNpcConfig));
}

const GodConfig* ConfigDataMgr::GetGodConfig() const
{
    return dynamic_cast<const GodConfig*>(GetConfigObj(ConfigType::GodConfig));
}

// The class and the enum value have different names here: TrainSkillConfig is stored under
// ConfigType::PrimarySkillConfig. Keep the pair as it is when editing by pattern.
const TrainSkillConfig* ConfigDataMgr::GetTrainSkillConfig() const
{
    return dynamic_cast<const TrainSkillConfig*>(GetConfigObj(ConfigType::PrimarySkillConfig));
}

const BottleInfoConfig* ConfigDataMgr::GetBottleInfoConfig() const
{
    return dynamic_cast<const BottleInfoConfig*>(GetConfigObj(ConfigType::BottleInfoConfig));
}

const RouletteConfig* ConfigDataMgr::GetRouletteConfig() const
{
    return dynamic_cast<const RouletteConfig*>(GetConfigObj(ConfigType::RouletteConfig));
}

const CharacterTempConfig* ConfigDataMgr::GetCharacterTempConfig() const
{
    return dynamic_cast<const CharacterTempConfig*>(GetConfigObj(ConfigType::CharacterTempConfig));
}

const MedicinalMatConfig* ConfigDataMgr::GetMedicinalMatConfig() const
{
    return dynamic_cast<const MedicinalMatConfig*>(GetConfigObj(ConfigType::MedicinalMatConfig));
}

const WorkshopConfig* ConfigDataMgr::GetWorkshopConfig() const
{
    return dynamic_cast<const WorkshopConfig*>(GetConfigObj(ConfigType::WorkshopConfig));
}

const AstrologyConfig* ConfigDataMgr::GetAstrologyConfig() const
{
    return dynamic_cast<const AstrologyConfig*>(GetConfigObj(ConfigType::AstrologyConfig));
}

const ContinentConfig* ConfigDataMgr::GetContinentConfig() const
{
    return dynamic_cast<const ContinentConfig*>(GetConfigObj(ConfigType::ContinentConfig));
}

const EveBuildingConfig* ConfigDataMgr::GetEveBuildingConfig() const
{
    return dynamic_cast<const EveBuildingConfig*>(GetConfigObj(ConfigType::EveBuildingConfig));
}

const MissionConfig* ConfigDataMgr::GetMissionConfig() const
{
    return dynamic_cast<const MissionConfig*>(GetConfigObj(ConfigType::MissionConfig));
}

const DailyEveConfig* ConfigDataMgr::GetDailyEveConfig() const
{
    return dynamic_cast<const DailyEveConfig*>(GetConfigObj(ConfigType::DailyEveConfig));
}

// Same class as GetMissionConfig, under another ConfigType. The cast can't tell the two tables
// apart, so mixing up the enum values would return records from the wrong table rather than null.
const MissionConfig* ConfigDataMgr::GetMainMissionConfig() const
{
    return dynamic_cast<const MissionConfig*>(GetConfigObj(ConfigType::MainMissionConfig));
}

const BlueprintConfig* ConfigDataMgr::GetBlueprintConfig() const
{
    return dynamic_cast<const BlueprintConfig*>(GetConfigObj(ConfigType::BlueprintConfig));
}

const ShopConfig* ConfigDataMgr::GetShopConfig() const
{
    return dynamic_cast<const ShopConfig*>(GetConfigObj(ConfigType::ShopConfig));
}

const HitDragonConfig* ConfigDataMgr::GetHitDragonConfig() const
{
    return dynamic_cast<const HitDragonConfig*>(GetConfigObj(ConfigType::HitDragonConfig));
}

const PharmacyConfig* ConfigDataMgr::GetPharmacyConfig() const
{
    return dynamic_cast<const PharmacyConfig*>(GetConfigObj(ConfigType::PharmacyConfig));
}

const SutraConfig* ConfigDataMgr::GetSutraConfig() const
{
    return dynamic_cast<const SutraConfig*>(GetConfigObj(ConfigType::SutraConfig));
}

const MisItemConfig* ConfigDataMgr::GetMisItemConfig() const
{
    return dynamic_cast<const MisItemConfig*>(GetConfigObj(ConfigType::MisItemConfig));
}

const BabelConfig* ConfigDataMgr::GetBabelConfig() const
{
    return dynamic_cast<const BabelConfig*>(GetConfigObj(ConfigType::BabelConfig));
}

const BegConfig* ConfigDataMgr::GetBegConfig() const
{
    return dynamic_cast<const BegConfig*>(GetConfigObj(ConfigType::BegConfig));
}

const TravelConfig* ConfigDataMgr::GetTravelConfig() const
{
    return dynamic_cast<const TravelConfig*>(GetConfigObj(ConfigType::TravelConfig));
}

const EveLvConfig* ConfigDataMgr::GetEveLvConfig() const
{
    return dynamic_cast<const EveLvConfig*>(GetConfigObj(ConfigType::EveLvConfig));
}

const AchieveConfig* ConfigDataMgr::GetAchieveConfig() const
{
    return dynamic_cast<const AchieveConfig*>(GetConfigObj(ConfigType::AchieveConfig));
}

const ManualRewardConfig* ConfigDataMgr::GetManualRewardConfig() const
{
    return dynamic_cast<const ManualRewardConfig*>(GetConfigObj(ConfigType::ManualRewardConfig));
}

const BuddhaConfig* ConfigDataMgr::GetBuddhaConfig() const
{
    return dynamic_cast<const BuddhaConfig*>(GetConfigObj(ConfigType::BuddhaConfig));
}

const PartnerDialogConfig* ConfigDataMgr::GetPartnerDialogConfig() const
{
    return dynamic_cast<const PartnerDialogConfig*>(GetConfigObj(ConfigType::PartnerDialogConfig));
}

const TitleConfig* ConfigDataMgr::GetTitleConfig() const
{
    return dynamic_cast<const TitleConfig*>(GetConfigObj(ConfigType::TitleConfig));
}

// Pattern for the getters by id: fetch the table, then search its BaseItemList. Null means either
// that the table is unavailable or that no record has this id; a caller who must tell these apart
// can call the table getter first.
const PartnerData* ConfigDataMgr::GetPartnerDataById(int id) const
{
    const auto* config = GetPartnerConfig();
    // The null test has to come first, since FirstMatch takes the list by reference and reaching
    // BaseItemList through a null config would be undefined behaviour.
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const GodData* ConfigDataMgr::GetGodDataById(int id) const
{
    const auto* config = GetGodConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const TalentData* ConfigDataMgr::GetTalentById(int id) const
{
    const auto* config = GetTalentConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

// The key field is spelled ID here and Id in records such as PartnerData. All the record types
// that GetBaseItemData returns use ID, so check the spelling when copying one of these getters for
// a new table.
const EquipData* ConfigDataMgr::GetEquipDataById(int id) const
{
    const auto* config = GetEquipConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const SpellData* ConfigDataMgr::GetSpellDataById(int id) const
{
    const auto* config = GetSpellConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const PrayItem* ConfigDataMgr::GetPrayItemById(int id) const
{
    const auto* config = GetPrayConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const RestDropItem* ConfigDataMgr::GetRestDropItemById(int id) const
{
    const auto* config = GetRestDropConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const FormulaItemData* ConfigDataMgr::GetFormulaItemById(int id) const
{
    const auto* config = GetFormulaConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const FoodData* ConfigDataMgr::GetFoodDataById(int id) const
{
    const auto* config = GetFoodConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const MendicityGroup* ConfigDataMgr::GetMendicityGroupById(int id) const
{
    const auto* config = GetMendicityConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const ReasoningNpcData* ConfigDataMgr::GetReasoningNpcDataById(int id) const
{
    const auto* config = GetReasoningNpcConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const TrainSkillData* ConfigDataMgr::GetTrainSkillData(int id) const
{
    const auto* config = GetTrainSkillConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const RouletteEquipData* ConfigDataMgr::GetAimRouletteEquipDataById(int id) const
{
    const auto* config = GetRouletteConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const CharacterTempData* ConfigDataMgr::GetCharTempDataById(int id) const
{
    const auto* config = GetCharacterTempConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const MedicinalMatData* ConfigDataMgr::GetMedicinalMatDataById(int id) const
{
    const auto* config = GetMedicinalMatConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const WorkshopData* ConfigDataMgr::GetWorkShopDataById(int id) const
{
    const auto* config = GetWorkshopConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const BlueprintData* ConfigDataMgr::GetBlueprintDataById(int id) const
{
    const auto* config = GetBlueprintConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

// Searches only the BaseItemList of the astrology table. Main and auxiliary stars sit in separate
// lists of the same table and have their own getters below.
const AstEveData* ConfigDataMgr::GetAstEveDataById(int id) const
{
    const auto* config = GetAstrologyConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

// Also the first step of the terrain and event group lookups, so a continent not found here makes
// those return null too.
const ContinentData* ConfigDataMgr::GetContinentDataById(int id) const
{
    const auto* config = GetContinentConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const BuildingData* ConfigDataMgr::GetBuildingDataById(int id) const
{
    const auto* config = GetEveBuildingConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const DailyEveData* ConfigDataMgr::GetDailyEveData(int id) const
{
    const auto* config = GetDailyEveConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

// Reads the MisItemConfig table, not the mission tables; GetMissionDataById is the lookup for
// those.
const MisItemData* ConfigDataMgr::GetMisItemDataById(int id) const
{
    const auto* config = GetMisItemConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

// Shop records are found through this getter and not through GetBaseItemData, whose switch has no
// case for the shop table.
const ShopItemData* ConfigDataMgr::GetAimShopItemDataById(int id) const
{
    const auto* config = GetShopConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const SutraData* ConfigDataMgr::GetSutraDataById(int id) const
{
    const auto* config = GetSutraConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const BabelItemData* ConfigDataMgr::GetAimBabelItemById(int id) const
{
    const auto* config = GetBabelConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const HitDraItemData* ConfigDataMgr::GetAimHitDraItemDataById(int id) const
{
    const auto* config = GetHitDragonConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const TravelEveData* ConfigDataMgr::GetTravelEveData(int id) const
{
    const auto* config = GetTravelConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const AchieveItemData* ConfigDataMgr::GetAimAchieveItemDataById(int id) const
{
    const auto* config = GetAchieveConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const ManualRewardItemData* ConfigDataMgr::GetAimManualRewardDataById(int id) const
{
    const auto* config = GetManualRewardConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.ID; }) : nullptr;
}

const TitleItemData* ConfigDataMgr::GetAimTitleItemDataById(int id) const
{
    const auto* config = GetTitleConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

// Searches LvDatas, a second list in the workshop table beside the BaseItemList used by
// GetWorkShopDataById. Only an exact level matches: a level with no entry gives null, not the
// nearest lower one.
const WorkshopLvData* ConfigDataMgr::GetWorkshopLvDataByLv(WorkshopLv lv) const
{
    const auto* config = GetWorkshopConfig();
    return config != nullptr ? FirstMatch(config->LvDatas, lv, [](const auto& r) { return r.WorkshopLv; }) : nullptr;
}

// The id is looked up in MainStarDatas alone. The same number passed to GetAuxStarDataById or
// GetAstEveDataById is matched against a different list, so an id means nothing without knowing
// which list it belongs to.
const MainStarData* ConfigDataMgr::GetMainStarById(int id) const
{
    const auto* config = GetAstrologyConfig();
    return config != nullptr ? FirstMatch(config->MainStarDatas, id, [](const auto& r) { return r.Id; }) : nullptr;
}

const AuxStarData* ConfigDataMgr::GetAuxStarDataById(int id) const
{
    const auto* config = GetAstrologyConfig();
    return config != nullptr ? FirstMatch(config->AuxStarDatas, id, [](const auto& r) { return r.Id; }) : nullptr;
}

// Same list as GetBuildingDataById, searched by type. If several buildings share a type, the one
// earliest in the list is returned, and the others can be reached only by id.
const BuildingData* ConfigDataMgr::GetBuildingData(EveBuildingType type) const
{
    const auto* config = GetEveBuildingConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, type, [](const auto& r) { return r.BuildingType; }) : nullptr;
}

// isMain picks the one table to search, with no fallback to the other. For id 12 and isMain true,
// a record 12 that exists only in the ordinary mission table is not found and the result is null.
const MissionData* ConfigDataMgr::GetMissionDataById(int id, bool isMain) const
{
    const auto* config = isMain ? GetMainMissionConfig() : GetMissionConfig();
    return config != nullptr ? FirstMatch(config->BaseItemList, id, [](const auto& r) { return r.Id; }) : nullptr;
}

// Terrain ids are matched only inside the chosen continent, so they need to be unique there and
// not across continents. For conId 2 and terId 1, continent 2 is found first and then its
// TerrainDatas is scanned for 1; a terrain 1 under continent 3 is never looked at.
const TerrainData* ConfigDataMgr::GetTerrainDataById(int conId, int terId) const
{
    const auto* continent = GetContinentDataById(conId);
    return continent != nullptr ? FirstMatch(continent->TerrainDatas, terId, [](const auto& r) { return r.Id; }) : nullptr;
}

// Adds a third level to the terrain lookup, so one call scans continents, then that continent's
// terrains, then that terrain's event groups. The arguments (2, 1, 5) mean group 5 of terrain 1 of
// continent 2. Null doesn't reveal which of the three ids failed to match.
const EventGroup* ConfigDataMgr::GetEventGroup(int conId, int terId, int groupId) const
{
    const auto* terrain = GetTerrainDataById(conId, terId);
    return terrain != nullptr ? FirstMatch(terrain->EventGroups, groupId, [](const auto& r) { return r.Id; }) : nullptr;
}

// Finds an item when its table is known only at run time. The type is needed because each table is
// searched by its own ids, and one number may occur in several. The result is a base pointer, so a
// caller who needs the fields of the concrete record has to keep the type and cast down
// accordingly.
const BaseItemData* ConfigDataMgr::GetBaseItemData(ItemType type, int id) const
{
    // Each case converts a concrete record pointer to BaseItemData, and a null stays null through
    // that conversion. A new item type needs a case here, and its record class must derive from
    // BaseItemData for the return to compile.
    switch (type) {
    case ItemType::RestDrop: return GetRestDropItemById(id);
    case ItemType::Pray: return GetPrayItemById(id);
    case ItemType::Equip: return GetEquipDataById(id);
    case ItemType::Formula: return GetFormulaItemById(id);
    case ItemType::Food: return GetFoodDataById(id);
    case ItemType::MedicinalMat: return GetMedicinalMatDataById(id);
    case ItemType::Workshop: return GetWorkShopDataById(id);
    case ItemType::Blueprint: return GetBlueprintDataById(id);
    case ItemType::Sutra: return GetSutraDataById(id);
    case ItemType::HitDra: return GetAimHitDraItemDataById(id);
    // Mission items come from MisItemConfig; MissionData records are not reachable through this
    // switch.
    case ItemType::Mission: return GetMisItemDataById(id);
    case ItemType::Babel: return GetAimBabelItemById(id);
    case ItemType::RouletteEquip: return GetAimRouletteEquipDataById(id);
    }
    // Reached when the value matches no case, including an integer cast to ItemType that names no
    // enumerator. Such a type gives the same null as an unknown id.
    return nullptr;
}

} // namespace Halvek::Mgr
