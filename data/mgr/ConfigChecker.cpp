/*
 * Checks the game's config for faults that parsing alone does not show: duplicate ids, references
 * to records that do not exist, negative weights and lists of the wrong order or shape.
 * CheckContent loads the config from a content folder, drops the plain syntax faults and then
 * hands the result to CheckLoaded, which can also be called on config already in memory.
 * CheckLoaded runs a Checker, whose passes walk the configs and append to one error list. A fault
 * never stops the walk, so one run reports everything it can find.
 */
#include "data/mgr/ConfigChecker.h"

#include "data/mgr/ConfigDataMgr.h"

#include <algorithm>
#include <set>
#include <string>

namespace Halvek::Mgr {

using namespace Halvek::Config;

namespace {

// The path is built from the enumerator's name, so renaming a ConfigType value also changes the
// file that errors point to.
std::string FileOf(ConfigType type)
{
    return "Config/" + std::string(EnumName(type)) + ".json";
}

// Calls nest to build a path into the JSON, with indices counted from zero: At(At("/BaseItemList",
// 2) + "/Datas", 0) gives "/BaseItemList/2/Datas/0".
std::string At(const std::string& base, std::size_t index)
{
    return base + "/" + std::to_string(index);
}

// Holds the lookups and the error list for one check. Each pass guards its config pointer, so a
// config that is absent is skipped, while references into it from other configs are still looked
// up and reported when nothing is found.
class Checker {
public:
    explicit Checker(const ResMgr& res) : mgr_(res) {}

    std::vector<Engine::DataError> Run()
    {
        UniqueIds();
        Characters();
        Items();
        Travel();
        Meta();
        // A member is not moved from implicitly on return, so the move is spelled out. It gives
        // the list away, which makes a Checker good for a single Run.
        return std::move(errors_);
    }

private:
    void Error(ConfigType type, std::string pointer, std::string message)
    {
        errors_.push_back({FileOf(type), std::move(pointer), std::move(message)});
    }

    // Reports every record whose key was already seen earlier in the list. Keys 4, 7, 4 give one
    // error, at index 2, and a third 4 would give a second one. keyOf reads the key and keyName
    // ends the error's path, so the two must name the same field.
    template <class Config, class Key>
    void Unique(ConfigType type, const Config* config, Key keyOf, const char* keyName)
    {
        if (config == nullptr) {
            return;
        }
        std::set<int> seen;
        for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
            if (!seen.insert(keyOf(config->BaseItemList[i])).second) {
                Error(type, At("/BaseItemList", i) + "/" + keyName,
                      "duplicate id " + std::to_string(keyOf(config->BaseItemList[i])) + " (the first one wins)");
            }
        }
    }

    void UniqueIds()
    {
        // Records spell their key either Id or ID, hence two readers. Each call below has to pair
        // the reader with the matching spelling: a wrong reader does not compile, but a wrong
        // string would just send the error to a field that is not there.
        auto id = [](const auto& r) { return r.Id; };
        auto ID = [](const auto& r) { return r.ID; };
        Unique(ConfigType::PartnerConfig, mgr_.GetPartnerConfig(), id, "Id");
        Unique(ConfigType::TalentConfig, mgr_.GetTalentConfig(), id, "Id");
        Unique(ConfigType::EquipConfig, mgr_.GetEquipConfig(), ID, "ID");
        Unique(ConfigType::SpellConfig, mgr_.GetSpellConfig(), id, "Id");
        Unique(ConfigType::PrayConfig, mgr_.GetPrayConfig(), ID, "ID");
        Unique(ConfigType::RestDropConfig, mgr_.GetRestDropConfig(), ID, "ID");
        Unique(ConfigType::FormulaConfig, mgr_.GetFormulaConfig(), ID, "ID");
        Unique(ConfigType::FoodConfig, mgr_.GetFoodConfig(), ID, "ID");
        Unique(ConfigType::MendicityConfig, mgr_.GetMendicityConfig(), id, "Id");
        Unique(ConfigType::ReasoningNpcConfig, mgr_.GetReasoningNpcConfig(), id, "Id");
        Unique(ConfigType::GodConfig, mgr_.GetGodConfig(), id, "Id");
        // The config type is called PrimarySkillConfig although its getter says TrainSkill; the
        // error path follows the type.
        Unique(ConfigType::PrimarySkillConfig, mgr_.GetTrainSkillConfig(), id, "Id");
        Unique(ConfigType::RouletteConfig, mgr_.GetRouletteConfig(), ID, "ID");
        Unique(ConfigType::CharacterTempConfig, mgr_.GetCharacterTempConfig(), id, "Id");
        Unique(ConfigType::MedicinalMatConfig, mgr_.GetMedicinalMatConfig(), ID, "ID");
        Unique(ConfigType::WorkshopConfig, mgr_.GetWorkshopConfig(), ID, "ID");
        Unique(ConfigType::AstrologyConfig, mgr_.GetAstrologyConfig(), id, "Id");
        Unique(ConfigType::ContinentConfig, mgr_.GetContinentConfig(), id, "Id");
        Unique(ConfigType::EveBuildingConfig, mgr_.GetEveBuildingConfig(), id, "Id");
        Unique(ConfigType::MissionConfig, mgr_.GetMissionConfig(), id, "Id");
        Unique(ConfigType::DailyEveConfig, mgr_.GetDailyEveConfig(), id, "Id");
        Unique(ConfigType::MainMissionConfig, mgr_.GetMainMissionConfig(), id, "Id");
        Unique(ConfigType::BlueprintConfig, mgr_.GetBlueprintConfig(), ID, "ID");
        Unique(ConfigType::ShopConfig, mgr_.GetShopConfig(), id, "Id");
        Unique(ConfigType::HitDragonConfig, mgr_.GetHitDragonConfig(), ID, "ID");
        Unique(ConfigType::SutraConfig, mgr_.GetSutraConfig(), ID, "ID");
        Unique(ConfigType::MisItemConfig, mgr_.GetMisItemConfig(), ID, "ID");
        Unique(ConfigType::BabelConfig, mgr_.GetBabelConfig(), ID, "ID");
        Unique(ConfigType::TravelConfig, mgr_.GetTravelConfig(), ID, "ID");
        Unique(ConfigType::AchieveConfig, mgr_.GetAchieveConfig(), id, "Id");
        Unique(ConfigType::ManualRewardConfig, mgr_.GetManualRewardConfig(), ID, "ID");
        Unique(ConfigType::BuddhaConfig, mgr_.GetBuddhaConfig(), id, "Id");
        Unique(ConfigType::PartnerDialogConfig, mgr_.GetPartnerDialogConfig(), id, "Id");
        Unique(ConfigType::TitleConfig, mgr_.GetTitleConfig(), id, "Id");
        // Chat records are keyed by GroupId, so neither shared reader fits.
        if (const auto* chat = mgr_.GetChatConfig()) {
            Unique(
                ConfigType::ChatConfig, chat, [](const auto& r) { return r.GroupId; }, "GroupId");
        }
    }

    // No id is exempt: 0 or a negative number is looked up like any other. Where an id matters
    // under a condition only, the caller has to test that condition first.
    void Partner(ConfigType type, const std::string& pointer, int id)
    {
        if (mgr_.GetPartnerDataById(id) == nullptr) {
            Error(type, pointer, "no partner has the id " + std::to_string(id));
        }
    }

    // Takes the path of the whole array and adds the index itself. With ids 3 and 9 and no partner
    // 9, the error lands on element 1.
    void Partners(ConfigType type, const std::string& pointer, const std::vector<int>& ids)
    {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            Partner(type, At(pointer, i), ids[i]);
        }
    }

    // An item is found by its type and ID together, so the message names both.
    void Item(ConfigType type, const std::string& pointer, const ItemTypeData& item)
    {
        if (mgr_.GetBaseItemData(item.Type, item.Id) == nullptr) {
            Error(type, pointer, "no " + std::string(EnumName(item.Type)) + " item has the ID " + std::to_string(item.Id));
        }
    }

    // Zero passes; only a value below it, such as -0.5, is reported. The sum of a group's weights
    // is not looked at.
    void Weight(ConfigType type, const std::string& pointer, float weight)
    {
        if (weight < 0) {
            Error(type, pointer, "a weight may not be negative");
        }
    }

    // Roles come from CharacterTempConfig and are looked up apart from partners. A field named
    // CharacterId may hold either kind: the god and skill configs use it for a partner, the
    // achievement rewards for a role. Check which one a new field means before choosing between
    // Role and Partner.
    void Role(ConfigType type, const std::string& pointer, int id)
    {
        if (mgr_.GetCharTempDataById(id) == nullptr) {
            Error(type, pointer, "no role has the id " + std::to_string(id));
        }
    }

    // Covers the configs about people: partners, gods, roles, trained skills, chats and partner
    // dialogues. Most of the work is following partner ids into the partner config.
    void Characters()
    {
        if (const auto* config = mgr_.GetPartnerConfig()) {
            const auto type = ConfigType::PartnerConfig;
            Partners(type, "/HasAniPartners", config->HasAniPartners);
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& partner = config->BaseItemList[i];
                const auto base = At("/BaseItemList", i);
                Partners(type, base + "/Relationship", partner.Relationship);
                for (std::size_t g = 0; g < partner.MendicityGroups.size(); ++g) {
                    const auto& group = partner.MendicityGroups[g];
                    // The group has to exist in the mendicity config; its Rate is held to the same
                    // rule as a weight.
                    if (mgr_.GetMendicityGroupById(group.Id) == nullptr) {
                        Error(type, At(base + "/MendicityGroups", g) + "/Id",
                              "no mendicity group has the id " + std::to_string(group.Id));
                    }
                    Weight(type, At(base + "/MendicityGroups", g) + "/Rate", group.Rate);
                }
            }
            for (std::size_t t = 0; t < config->LvInfoDatas.size(); ++t) {
                const auto& names = config->LvInfoDatas[t].NameDatas;
                // Starts at 1 to compare each title with the one before it, so lists of none or
                // one pass. Equal levels are accepted. For 1, 10, 5, 6 only the 5 is reported,
                // because the 6 is compared with the 5 and not with the 10.
                for (std::size_t n = 1; n < names.size(); ++n) {
                    if (names[n].MinLv < names[n - 1].MinLv) {
                        Error(type, At(At("/LvInfoDatas", t) + "/NameDatas", n) + "/MinLv",
                              "level titles must be in ascending MinLv");
                    }
                }
            }
        }
        if (const auto* config = mgr_.GetGodConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& god = config->BaseItemList[i];
                for (std::size_t r = 0; r < god.ReinDatas.size(); ++r) {
                    Partner(ConfigType::GodConfig, At(At("/BaseItemList", i) + "/ReinDatas", r) + "/CharacterId",
                            god.ReinDatas[r].CharacterId);
                }
                for (std::size_t n = 0; n < god.NpcNeedDatas.size(); ++n) {
                    const auto base = At(At("/BaseItemList", i) + "/NpcNeedDatas", n);
                    Partners(ConfigType::GodConfig, base + "/PartnerIds", god.NpcNeedDatas[n].PartnerIds);
                    const auto& items = god.NpcNeedDatas[n].ItemNeedData;
                    for (std::size_t k = 0; k < items.size(); ++k) {
                        Item(ConfigType::GodConfig, At(base + "/ItemNeedData", k) + "/ItemTypeData", items[k].ItemTypeData);
                    }
                }
            }
        }
        if (const auto* config = mgr_.GetCharacterTempConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& role = config->BaseItemList[i];
                const auto base = At("/BaseItemList", i);
                Partners(ConfigType::CharacterTempConfig, base + "/InitialPartners", role.InitialPartners);
                for (std::size_t c = 0; c < role.UnlockConditions.size(); ++c) {
                    // AimItem is checked for this condition type alone; under other types its
                    // content is ignored, so a default value there raises no error.
                    if (role.UnlockConditions[c].ConditionType == CharacterUnlockConditionType::GetAimItem) {
                        Item(ConfigType::CharacterTempConfig, At(base + "/UnlockConditions", c) + "/AimItem",
                             role.UnlockConditions[c].AimItem);
                    }
                }
            }
        }
        if (const auto* config = mgr_.GetTrainSkillConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& skill = config->BaseItemList[i];
                // Without IsLimit the CharacterId is not checked and may hold anything.
                if (skill.IsLimit) {
                    Partner(ConfigType::PrimarySkillConfig, At("/BaseItemList", i) + "/CharacterId", skill.CharacterId);
                }
            }
        }
        if (const auto* config = mgr_.GetChatConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& group = config->BaseItemList[i];
                const auto base = At("/BaseItemList", i);
                Partners(ConfigType::ChatConfig, base + "/PartnerIds", group.PartnerIds);
                for (std::size_t c = 0; c < group.ChatDatas.size(); ++c) {
                    Partner(ConfigType::ChatConfig, At(base + "/ChatDatas", c) + "/PartnerId", group.ChatDatas[c].PartnerId);
                }
            }
        }
        if (const auto* config = mgr_.GetPartnerDialogConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& dialog = config->BaseItemList[i];
                const auto base = At("/BaseItemList", i);
                // Only an empty name is caught here; whether the named asset exists is not tested.
                if (dialog.DialogTreeAsset.empty()) {
                    Error(ConfigType::PartnerDialogConfig, base + "/DialogTreeAsset", "no dialogue tree is named");
                }
                for (std::size_t p = 0; p < dialog.DialogParas.size(); ++p) {
                    Partner(ConfigType::PartnerDialogConfig, At(base + "/DialogParas", p) + "/PartnerId",
                            dialog.DialogParas[p].PartnerId);
                }
            }
        }
    }

    // Covers the configs that hand out or consume items: prayers, recipes, the workshop, the shop,
    // begging and mendicity.
    void Items()
    {
        if (const auto* config = mgr_.GetPrayConfig()) {
            for (std::size_t g = 0; g < config->PrayGroups.size(); ++g) {
                const auto base = At("/PrayGroups", g);
                Weight(ConfigType::PrayConfig, base + "/Weight", config->PrayGroups[g].Weight);
                for (std::size_t k = 0; k < config->PrayGroups[g].Items.size(); ++k) {
                    // The group lists bare IDs, so the type is supplied here to make a full item
                    // reference.
                    Item(ConfigType::PrayConfig, At(base + "/Items", k), {ItemType::Pray, config->PrayGroups[g].Items[k]});
                }
            }
        }
        if (const auto* config = mgr_.GetFormulaConfig()) {
            for (std::size_t f = 0; f < config->Datas.size(); ++f) {
                const auto& formula = config->Datas[f];
                const auto base = At("/Datas", f);
                // The recipe's own Id doubles as the ID of the item it yields, so that item must
                // exist among the formula items.
                if (mgr_.GetFormulaItemById(formula.Id) == nullptr) {
                    Error(ConfigType::FormulaConfig, base + "/Id",
                          "the recipe yields the formula item with ID " + std::to_string(formula.Id) + ", which does not exist");
                }
                // A recipe with Id 12 and ResultItem 15 yields item 12. The mismatch is reported
                // even when item 15 exists, since the data then says something other than what the
                // player gets.
                if (formula.ResultItem != formula.Id) {
                    Error(ConfigType::FormulaConfig, base + "/ResultItem",
                          "ResultItem differs from Id; the recipe yields the item whose ID equals its Id");
                }
                for (std::size_t n = 0; n < formula.NeedDatas.size(); ++n) {
                    Item(ConfigType::FormulaConfig, At(base + "/NeedDatas", n) + "/ItemTypeData",
                         formula.NeedDatas[n].ItemTypeData);
                }
            }
        }
        if (const auto* config = mgr_.GetWorkshopConfig()) {
            for (std::size_t l = 0; l < config->LvDatas.size(); ++l) {
                const auto& weights = config->LvDatas[l].ItemQuaWeights;
                for (std::size_t w = 0; w < weights.size(); ++w) {
                    Weight(ConfigType::WorkshopConfig, At(At("/LvDatas", l) + "/ItemQuaWeights", w) + "/Weight",
                           weights[w].Weight);
                }
            }
        }
        if (const auto* config = mgr_.GetShopConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto base = At("/BaseItemList", i);
                Item(ConfigType::ShopConfig, base + "/ItemTypeData", config->BaseItemList[i].ItemTypeData);
                Weight(ConfigType::ShopConfig, base + "/Weight", config->BaseItemList[i].Weight);
            }
        }
        if (const auto* config = mgr_.GetBegConfig()) {
            for (std::size_t i = 0; i < config->ItemTypeDatas.size(); ++i) {
                Item(ConfigType::BegConfig, At("/ItemTypeDatas", i), config->ItemTypeDatas[i]);
            }
        }
        if (const auto* config = mgr_.GetMendicityConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& datas = config->BaseItemList[i].Datas;
                for (std::size_t d = 0; d < datas.size(); ++d) {
                    for (std::size_t k = 0; k < datas[d].Ids.size(); ++k) {
                        // All the Ids of one entry share its single Type. The path needs three
                        // indices, for the record, the entry and the id, so that the error points
                        // at the exact number.
                        Item(ConfigType::MendicityConfig, At(At(At("/BaseItemList", i) + "/Datas", d) + "/Ids", k),
                             {datas[d].Type, datas[d].Ids[k]});
                    }
                }
            }
        }
    }

    // Covers travel, the continents with their terrains, and the three pools of levelled events.
    void Travel()
    {
        if (const auto* config = mgr_.GetTravelConfig()) {
            const auto type = ConfigType::TravelConfig;
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& travel = config->BaseItemList[i];
                const auto base = At("/BaseItemList", i);
                Weight(type, base + "/Weight", travel.Weight);
                for (std::size_t k = 0; k < travel.ItemsData.size(); ++k) {
                    Item(type, At(base + "/ItemsData", k), travel.ItemsData[k]);
                }
            }
            for (std::size_t w = 0; w < config->ItemTypeWeights.size(); ++w) {
                Weight(type, At("/ItemTypeWeights", w) + "/Weight", config->ItemTypeWeights[w].Weight);
            }
            for (std::size_t w = 0; w < config->WeatherWeights.size(); ++w) {
                Weight(type, At("/WeatherWeights", w) + "/Weight", config->WeatherWeights[w].Weight);
            }
        }
        if (const auto* config = mgr_.GetContinentConfig()) {
            for (std::size_t c = 0; c < config->BaseItemList.size(); ++c) {
                const auto& terrains = config->BaseItemList[c].TerrainDatas;
                // Declared inside the continent loop, so a terrain id has to be unique within its
                // continent only. Two continents may both have a terrain 1, because terrains are
                // looked up by continent and terrain id together.
                std::set<int> seen;
                for (std::size_t t = 0; t < terrains.size(); ++t) {
                    const auto base = At(At("/BaseItemList", c) + "/TerrainDatas", t);
                    if (!seen.insert(terrains[t].Id).second) {
                        Error(ConfigType::ContinentConfig, base + "/Id", "duplicate terrain id");
                    }
                    for (std::size_t b = 0; b < terrains[t].Buildings.size(); ++b) {
                        if (mgr_.GetBuildingDataById(terrains[t].Buildings[b]) == nullptr) {
                            Error(ConfigType::ContinentConfig, At(base + "/Buildings", b), "no such building");
                        }
                    }
                    for (std::size_t d = 0; d < terrains[t].DailyEve.size(); ++d) {
                        if (mgr_.GetDailyEveData(terrains[t].DailyEve[d]) == nullptr) {
                            Error(ConfigType::ContinentConfig, At(base + "/DailyEve", d), "no such daily event");
                        }
                    }
                }
            }
        }
        if (const auto* config = mgr_.GetEveLvConfig()) {
            // Pairs each pool with its JSON key so that one loop can check all three. The pools
            // are held by pointer, which avoids copying them.
            const std::pair<const char*, const std::vector<EveLvData>*> pools[] = {{"/FirstLvEvents", &config->FirstLvEvents},
                                                                                   {"/SecondLvEvents", &config->SecondLvEvents},
                                                                                   {"/ThirdLvEvents", &config->ThirdLvEvents}};
            for (const auto& [name, pool] : pools) {
                for (std::size_t i = 0; i < pool->size(); ++i) {
                    const auto& entry = (*pool)[i];
                    // The area is named by two fields together, so the error points at the whole
                    // entry and prints both, as in "2_5" for continent 2 and terrain 5.
                    if (mgr_.GetTerrainDataById(entry.ContinentId, entry.TerId) == nullptr) {
                        Error(ConfigType::EveLvConfig, At(name, i),
                              "no area " + std::to_string(entry.ContinentId) + "_" + std::to_string(entry.TerId));
                    }
                    for (std::size_t k = 0; k < entry.Conditions.size(); ++k) {
                        // Conditions are polymorphic, and the cast yields null for other kinds and
                        // for an empty pointer, so both are skipped. A new condition type that
                        // refers to other records needs its own branch here.
                        if (const auto* partner = dynamic_cast<const PartnerCondition*>(entry.Conditions[k].get())) {
                            Partners(ConfigType::EveLvConfig, At(At(name, i) + "/Conditions", k) + "/NeedPartners",
                                     partner->NeedPartners);
                        }
                    }
                }
            }
        }
    }

    // Covers talents, achievements, the wheel, the Buddha records and the star matrix.
    void Meta()
    {
        if (const auto* config = mgr_.GetTalentConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& talent = config->BaseItemList[i];
                // LimitCharacterId counts only when the talent is limited to a role.
                if (talent.IsRoleLimit) {
                    Role(ConfigType::TalentConfig, At("/BaseItemList", i) + "/LimitCharacterId", talent.LimitCharacterId);
                }
            }
            for (std::size_t w = 0; w < config->QualityWeights.size(); ++w) {
                Weight(ConfigType::TalentConfig, At("/QualityWeights", w) + "/Weight", config->QualityWeights[w].Weight);
            }
        }
        if (const auto* config = mgr_.GetAchieveConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                const auto& rewards = config->BaseItemList[i].ActionRewards;
                for (std::size_t r = 0; r < rewards.size(); ++r) {
                    const auto base = At(At("/BaseItemList", i) + "/ActionRewards", r);
                    const auto& reward = rewards[r];
                    // Each reward type uses its own id field, and only that field is checked. A
                    // reward that grants a title may leave EquipId unset without an error.
                    if (reward.RewardType == AchieveRewardType::SoulEquip &&
                        mgr_.GetAimRouletteEquipDataById(reward.EquipId) == nullptr) {
                        Error(ConfigType::AchieveConfig, base + "/EquipId", "no wheel treasure has this id");
                    }
                    if (reward.RewardType == AchieveRewardType::Title &&
                        mgr_.GetAimTitleItemDataById(reward.TitleId) == nullptr) {
                        Error(ConfigType::AchieveConfig, base + "/TitleId", "no title has this id");
                    }
                    if (reward.RewardType == AchieveRewardType::Character) {
                        Role(ConfigType::AchieveConfig, base + "/CharacterId", reward.CharacterId);
                    }
                }
            }
        }
        if (const auto* config = mgr_.GetRouletteConfig()) {
            // This treasure is required by its fixed ID, so the check runs once for the config and
            // the error points at the list, there being no record to point at.
            if (mgr_.GetAimRouletteEquipDataById(1) == nullptr) {
                Error(ConfigType::RouletteConfig, "/BaseItemList",
                      "the wheel treasure with ID 1 is missing (the food tip names it)");
            }
            (void)config;
        }
        if (const auto* config = mgr_.GetBuddhaConfig()) {
            for (std::size_t i = 0; i < config->BaseItemList.size(); ++i) {
                // Position and Id have to agree from zero on: the first record needs Id 0, the
                // fourth Id 3. Inserting a record in the middle therefore means renumbering those
                // after it. Ids 0, 1, 1 report the last record twice, here and as a duplicate.
                if (config->BaseItemList[i].Id != static_cast<int>(i)) {
                    Error(ConfigType::BuddhaConfig, At("/BaseItemList", i) + "/Id",
                          "a Buddha record's Id must equal its position");
                }
            }
        }
        if (const auto* config = mgr_.GetAstrologyConfig()) {
            const auto& matrix = config->LabledMatrix;
            // Starts from the row count, so an empty matrix fails although the loop never runs.
            // After that, a single row of another length is enough to clear the flag. The whole
            // matrix gets one error, without naming the row.
            bool square = matrix.size() == 6;
            for (const auto& row : matrix) {
                square = square && row.size() == 6;
            }
            if (!square) {
                Error(ConfigType::AstrologyConfig, "/LabledMatrix", "the star matrix must be 6 by 6");
            }
        }
    }

    // Built over the ResMgr given to the constructor, so the lookups go through this object and
    // not the shared Instance().
    ConfigDataMgr mgr_;
    std::vector<Engine::DataError> errors_;
};

} // namespace

std::vector<Engine::DataError> ConfigChecker::CheckContent(const Engine::ContentContext& context)
{
    Engine::Assets assets(context.contentDir, context.catalog);
    std::vector<Engine::DataError> syntaxFaults;
    // The loader has to be registered before LoadConfigNow asks for config files. It notes each
    // syntax fault in syntaxFaults but still passes the document on, so the load step can meet the
    // same fault and report it again. The list is captured by reference, which holds because the
    // assets are local to this function and load nothing after it returns.
    assets.RegisterLoader<ConfigSource>([&context, &syntaxFaults](const Engine::AssetFile& file) {
        std::shared_ptr<const Engine::JsonFile> document = context.Json(file.path);
        if (!document->Ok()) syntaxFaults.push_back(*document->error);
        return Engine::AssetLoad<ConfigSource>{
            std::make_shared<const ConfigSource>(ConfigSource{context.Name(file.path), std::move(document)}), {}};
    });
    ResMgr res;
    std::vector<Engine::DataError> errors;
    res.LoadConfigNow(assets, &errors);
    // Takes out the load errors that repeat a noted syntax fault, so the result holds none of
    // those. File, location and message must all match exactly; if the load step worded or placed
    // the fault differently, the error would stay in the list.
    std::erase_if(errors, [&syntaxFaults](const Engine::DataError& e) {
        return std::any_of(syntaxFaults.begin(), syntaxFaults.end(), [&e](const Engine::DataError& fault) {
            return e.file == fault.file && e.location == fault.location && e.message == fault.message;
        });
    });
    // The cross checks run even when loading gave errors. They come after the load errors in the
    // result, so a missing reference may be the consequence of a config listed further up.
    auto crossErrors = CheckLoaded(res);
    errors.insert(errors.end(), crossErrors.begin(), crossErrors.end());
    return errors;
}

// Expects the config to be loaded already. The Checker is a temporary, which fits its single use.
std::vector<Engine::DataError> ConfigChecker::CheckLoaded(const ResMgr& resMgr)
{
    return Checker(resMgr).Run();
}

} // namespace Halvek::Mgr
