#pragma once

#include "data/config/ConfigAssets.h"
#include "data/mgr/ConfigType.h"
#include "data/mgr/ResMgr.h"

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Halvek::Logic {
class CharacterLogic;
}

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

    // Event, area and travel selection. The rules read the current life through LogicContext; without a
    // player nothing counts as finished and no partner-area rate applies.
    // null for a difficulty outside Normal..Hardest; tags/ignore null means "not given".
    const Config::EveLvData* GetRandEveLvData(Config::EveLvType type, const std::vector<Config::EveTag>* tags,
                                              const std::vector<Config::EveTag>* ignore) const;
    // Any record of the level whose conditions hold, areas already reached in this life included; null
    // when the level has none.
    const Config::EveLvData* GetRandEveLvDataAnyReached(Config::EveLvType type) const;
    const Config::EveLvData* GetRandEveLvDataHelp(const std::vector<Config::EveLvData>& datas,
                                                  const std::vector<Config::EveTag>* tags,
                                                  const std::vector<Config::EveTag>* ignore) const;
    static const Config::EveLvData* GetEveDataHelp(const std::vector<const Config::EveLvData*>& datas, int contientId, int terId);
    const Config::ContinentData* GetRandContinentData() const;
    static bool JudgeGroupHasEve(const Config::EventGroup& group, const std::string& guid);
    const Config::DailyEveData* GetRandDailyEveData() const;
    // occuredEve null: the player's travelled events.
    const Config::TravelEveData* GetRandTravelEveData(const std::vector<Config::TravelItemType>* ignore,
                                                      const std::vector<std::string>* occuredEve) const;
    // The same draw with the weights a record would have after finishCount finished main events.
    const Config::TravelEveData* GetRandTravelEveData(const std::vector<Config::TravelItemType>* ignore, int finishCount,
                                                      const std::vector<std::string>* occuredEve) const;
    const Config::TravelEveData* GetTravelEveDataByType(Config::TravelItemType type) const;
    // Food when no weights are configured.
    Config::ItemType GetRandTravelItemType() const;
    // Developer statistics: 100000 draws of GetRandTravelItemType, counted per type into one log line.
    void TestCalculateTravelItem() const;
    const Config::WeatherWeight* GetRandWeatherWeight() const;

    // Partner names, dialogues, chats and trained skills
    bool JudgeHasAni(int id) const;
    int GetCanBePartnerCount() const;
    bool CheckAimPartnerIsGod(int id) const;
    // OriName first, then up to count - 1 distinct unused special names; empty without a record.
    std::vector<std::string> GetPartnerNames(const std::vector<std::string>* used, int count, int id) const;
    // "悟" when no grade words are configured.
    std::string GetRandPartnerGrade() const;
    std::string GetLvName(Config::MonsterType type, int lv) const;
    std::vector<std::string> GetLvName(Config::MonsterType type) const;
    const Config::PartnerDialogData* GetRandPartnerDialog() const;
    const Config::ChatGroup* GetRandChatGroup(const std::vector<int>* ids) const;
    static bool JudgeListIntersectHelp(const std::vector<int>* more, const std::vector<int>* less);
    // The partner's own pool first, then the common pool; finished null excludes nothing.
    const Config::TrainSkillData* GetRandSkillData(int characterId, const std::vector<int>* finished) const;
    const Config::TrainSkillData* GetRandSkillData(const std::vector<int>* finished) const;

    // Item, formula, workshop, shop and drop selection
    const Config::PrayItem* GetRandPrayItem() const;
    const Config::RestDropItem* GetRandRestDropItem() const;
    const Config::FoodData* GetRandFoodData() const;
    const Config::FormulaData* GetAimFormulaData(const std::vector<Config::ItemEntryView>& prepare) const;
    const Config::FormulaItemData* GetFormulaItemData(const Config::FormulaData& data) const;
    // The refined item of the first formula whose needs the chosen units meet (an entry's used count
    // is how many units of it were chosen), else the refined item with ID 0.
    const Config::FormulaItemData* GetAimFormulaItem(const std::vector<Config::ItemEntryView>& prepare) const;
    std::vector<const Config::FormulaData*> GetNormalFormulaDatas() const;
    const Config::FormulaData* GetRandNormalFormulaData() const;
    const Config::FormulaData* GetRandFormulaData() const;
    // White without a level record or weights.
    Config::ItemQuality GetRandWorkshopQuality(Config::WorkshopLv lv) const;
    const Config::WorkshopData* GetWorkshopData(const std::vector<Config::ItemEntryView>& logics, Config::WorkshopLv lv) const;
    const Config::WorkshopData* GetRandWorkShopData() const;
    const Config::ShopItemData* GetRandShopItemData(int lv, Config::EveBuildingType type) const;
    std::vector<const Config::BabelItemData*> GetRandBabelItem(int count, Config::BabelItemType type) const;
    const Config::ItemTypeQuaData* GetRandBegItemType() const;
    const Config::BaseItemData* GetRandBegItem() const;
    const Config::BaseItemData* GetItemByQuality(Config::ItemQuality q) const;
    const Config::MendicityData* GetRandMendicityData(int id) const;
    const Config::ManualRewardItemData* GetManualRewards(UI::ManualItemType type, int curCount) const;
    static std::string GetConfigPathByType(Config::ItemType type);

    // Talent, achievement, role and wheel-treasure selection. Unlocked talents are the meta state's; it
    // answers through this query (nothing is unlocked until one is installed).
    using TalentUnlockedQuery = std::function<bool(int talentId)>;
    void SetTalentUnlockedQuery(TalentUnlockedQuery query) { talentUnlocked_ = std::move(query); }
    std::vector<const Config::TalentData*> GetRandTalentByCount(int count, const std::vector<int>* excludeTalentIds) const;
    const Config::TalentData* GetRandAimQualityTalent(Config::ItemQuality tmpQuality) const;
    std::vector<const Config::TalentData*> GetAllAdTalents() const;
    std::vector<const Config::TalentData*> GetRoleLimitTalentDatas(int roleId) const;
    bool CheckAimTalentIsRoleLimit(int id) const;
    bool CheckAimTalentIsAimRoleLimit(int aimRoleId, int talentId) const;
    std::vector<const Config::TalentData*> GetUnlockTalentsByConditionType(Config::UnlockConditionType type) const;
    std::vector<const Config::AchieveItemData*> GetAimAchieveItemDataByType(Config::AchieveActionType type) const;
    const Config::CharacterTempData* GetRandCharTempData() const;
    const Config::RouletteEquipData* GetRandRouletteEquipData() const;

    // Mini-game and challenge configuration
    std::vector<const Config::SpellData*> GetSpellDataByCount(int count) const;
    float GetSpellChangeSpeed() const;
    const Config::AstEveData* GetRandAstEveData() const;
    const Config::MainStarData* GetMainStarByType(Config::MainStarType type) const;
    // count clamped to the number of stars; repeats allowed.
    std::vector<const Config::AuxStarData*> GetRandAuxStars(int count) const;
    // The table read at [right][left]; Normal outside the table.
    Config::AuxStarType GetAuxStarType(Config::AuxStarType left, Config::AuxStarType right) const;
    // Word duel lines: nullopt plays the part of "no text" (a stage outside 0..3 or an empty list); the
    // empty text for a missing list.
    std::optional<std::string> GetRandBottleAtkInfo() const;
    std::optional<std::string> GetBottleStageInfo(int stage) const;
    std::optional<std::string> GetBottleTip(int stage) const;
    std::vector<std::string> GetPlayerAtkInfo(int count) const;
    std::vector<std::string> GetUnusefulInfo(int count) const;
    std::vector<const Config::ReasoningNpcData*> GetReasoningNpcData(int count) const;
    std::string GetRandUnUsefulWord() const;
    const Config::HitDraItemData* GetRandHitDraItemData() const;

    // The Buddha title of a finished life: (name with its suffix, reason, score).
    std::tuple<std::string, std::string, int> GetBuddhaName(Logic::CharacterLogic* c) const;

private:
    const ResMgr& resMgr_;
    TalentUnlockedQuery talentUnlocked_;
};

} // namespace Halvek::Mgr
