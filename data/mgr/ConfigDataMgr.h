#pragma once

#include "data/config/ConfigAssets.h"
#include "data/mgr/ConfigType.h"
#include "data/mgr/ResMgr.h"

#include <vector>

namespace Halvek::Mgr {

// The only query layer over the configuration: typed asset getters and lookups by id. Every answer is
// computed afresh; a missing asset, an asset of another class, a missing record or an empty list gives
// null (or the neutral answer of the method) and never fails. Lookups answer the first match in stored order.
class ConfigDataMgr {
public:
    static ConfigDataMgr& Instance();
    // Lets tests and tools answer from their own assets; nullptr restores the process-wide one. The
    // caller keeps ownership.
    static void SetInstance(ConfigDataMgr* mgr);

    // Reads the assets of resMgr (the process-wide one by default).
    explicit ConfigDataMgr(const ResMgr& resMgr = ResMgr::Instance());

    Config::ConfigObject* GetConfigObj(ConfigType configType) const;

    // Asset getters
    const Config::PartnerConfig* GetPartnerConfig() const;
    const Config::TalentConfig* GetTalentConfig() const;
    const Config::EquipConfig* GetEquipConfig() const;
    const Config::SpellConfig* GetSpellConfig() const;
    const Config::PrayConfig* GetPrayConfig() const;
    const Config::ChatConfig* GetChatConfig() const;
    const Config::RestDropConfig* GetRestDropConfig() const;
    const Config::FormulaConfig* GetFormulaConfig() const;
    const Config::FoodConfig* GetFoodConfig() const;
    const Config::MendicityConfig* GetMendicityConfig() const;
    const Config::ReasoningNpcConfig* GetReasoningNpcConfig() const;
    const Config::GodConfig* GetGodConfig() const;
    const Config::TrainSkillConfig* GetTrainSkillConfig() const;
    const Config::BottleInfoConfig* GetBottleInfoConfig() const;
    const Config::RouletteConfig* GetRouletteConfig() const;
    const Config::CharacterTempConfig* GetCharacterTempConfig() const;
    const Config::MedicinalMatConfig* GetMedicinalMatConfig() const;
    const Config::WorkshopConfig* GetWorkshopConfig() const;
    const Config::AstrologyConfig* GetAstrologyConfig() const;
    const Config::ContinentConfig* GetContinentConfig() const;
    const Config::EveBuildingConfig* GetEveBuildingConfig() const;
    const Config::MissionConfig* GetMissionConfig() const;
    const Config::DailyEveConfig* GetDailyEveConfig() const;
    const Config::MissionConfig* GetMainMissionConfig() const;
    const Config::BlueprintConfig* GetBlueprintConfig() const;
    const Config::ShopConfig* GetShopConfig() const;
    const Config::HitDragonConfig* GetHitDragonConfig() const;
    const Config::PharmacyConfig* GetPharmacyConfig() const;
    const Config::SutraConfig* GetSutraConfig() const;
    const Config::MisItemConfig* GetMisItemConfig() const;
    const Config::BabelConfig* GetBabelConfig() const;
    const Config::BegConfig* GetBegConfig() const;
    const Config::TravelConfig* GetTravelConfig() const;
    const Config::EveLvConfig* GetEveLvConfig() const;
    const Config::AchieveConfig* GetAchieveConfig() const;
    const Config::ManualRewardConfig* GetManualRewardConfig() const;
    const Config::BuddhaConfig* GetBuddhaConfig() const;
    const Config::PartnerDialogConfig* GetPartnerDialogConfig() const;
    const Config::TitleConfig* GetTitleConfig() const;

    // Lookups by id
    const Config::PartnerData* GetPartnerDataById(int id) const;
    const Config::GodData* GetGodDataById(int id) const;
    const Config::TalentData* GetTalentById(int id) const;
    const Config::EquipData* GetEquipDataById(int id) const;
    const Config::SpellData* GetSpellDataById(int id) const;
    const Config::PrayItem* GetPrayItemById(int id) const;
    const Config::RestDropItem* GetRestDropItemById(int id) const;
    const Config::FormulaItemData* GetFormulaItemById(int id) const;
    const Config::FoodData* GetFoodDataById(int id) const;
    const Config::MendicityGroup* GetMendicityGroupById(int id) const;
    const Config::ReasoningNpcData* GetReasoningNpcDataById(int id) const;
    const Config::TrainSkillData* GetTrainSkillData(int id) const;
    const Config::RouletteEquipData* GetAimRouletteEquipDataById(int id) const;
    const Config::CharacterTempData* GetCharTempDataById(int id) const;
    const Config::MedicinalMatData* GetMedicinalMatDataById(int id) const;
    const Config::WorkshopData* GetWorkShopDataById(int id) const;
    const Config::BlueprintData* GetBlueprintDataById(int id) const;
    const Config::AstEveData* GetAstEveDataById(int id) const;
    const Config::ContinentData* GetContinentDataById(int id) const;
    const Config::BuildingData* GetBuildingDataById(int id) const;
    const Config::DailyEveData* GetDailyEveData(int id) const;
    const Config::MisItemData* GetMisItemDataById(int id) const;
    const Config::ShopItemData* GetAimShopItemDataById(int id) const;
    const Config::SutraData* GetSutraDataById(int id) const;
    const Config::BabelItemData* GetAimBabelItemById(int id) const;
    const Config::HitDraItemData* GetAimHitDraItemDataById(int id) const;
    const Config::TravelEveData* GetTravelEveData(int id) const;
    const Config::AchieveItemData* GetAimAchieveItemDataById(int id) const;
    const Config::ManualRewardItemData* GetAimManualRewardDataById(int id) const;
    const Config::TitleItemData* GetAimTitleItemDataById(int id) const;
    const Config::WorkshopLvData* GetWorkshopLvDataByLv(Config::WorkshopLv lv) const;
    const Config::MainStarData* GetMainStarById(int id) const;
    const Config::AuxStarData* GetAuxStarDataById(int id) const;
    const Config::BuildingData* GetBuildingData(Config::EveBuildingType type) const;
    const Config::MissionData* GetMissionDataById(int id, bool isMain) const;
    const Config::TerrainData* GetTerrainDataById(int conId, int terId) const;
    const Config::EventGroup* GetEventGroup(int conId, int terId, int groupId) const;

    // The item record that an (item type, ID) pair names, for every kind an inventory can hold.
    const Config::BaseItemData* GetBaseItemData(Config::ItemType type, int id) const;

private:
    const ResMgr& resMgr_;
};

} // namespace Halvek::Mgr
