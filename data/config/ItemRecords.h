/*
 * Data records for items, recipes, drops and shop goods, filled from configuration through their
 * Read methods. Item kinds form a virtual hierarchy under BaseItemData, so a Read through a base
 * reference reaches the derived field list; the smaller helper records are plain structs with a
 * non-virtual Read. Member initializers give the values that hold until Read assigns them.
 * WorkshopData and FormulaData also test ItemEntryView lists against their FormulaNeed lists.
 */
#pragma once

#include "data/config/CommonRecords.h"
#include "data/config/ConfigMap.h"
#include "data/config/EffectRecords.h"

#include <string>
#include <vector>

namespace Halvek::Config {

// Base of every item record; items are keyed by ID within their kind.
struct BaseItemData {
    std::string Icon;
    int ID = 0;
    std::string Name;
    std::string Description;
    std::string CurIcon;
    ItemQuality Quality{};

    // Lets an item of a derived kind be destroyed through a BaseItemData pointer.
    virtual ~BaseItemData() = default;
    virtual void Read(ConfigReader& r);
};

// Base of the ordinary usable items.
struct ItemData : BaseItemData {
    bool IsUseInFight = false;
    EffectList Effects;
    int Price = 1;
    Logic::ConsumablesType ConsumablesType{};

    void Read(ConfigReader& r) override;
};

// This and the five structs below add no members and inherit ItemData::Read, yet they stay
// distinct types, so a config template instantiated for PrayItem is separate from one for
// RestDropItem.
struct RestDropItem : ItemData {};
struct PrayItem : ItemData {};
struct FormulaItemData : ItemData {};
struct FoodData : ItemData {};
struct MedicinalMatData : ItemData {};
struct SutraData : ItemData {};

struct BlueprintData : ItemData {
    int FormulaId = 0;

    void Read(ConfigReader& r) override;
};

// A magic treasure.
struct EquipData : ItemData {
    // The Config:: prefix is needed because the member takes the name of its type: inside the
    // struct, the bare name would change meaning once the member is declared.
    Config::EquipType EquipType{};
    Config::EquipHelpType EquipHelpType{};
    bool CanUse = false;
    bool IsHidden = false;
    Config::UnlockCondition UnlockCondition{};
    int MonsterId = 0;
    std::string EventTree;
    float UnlockRate = 0;

    void Read(ConfigReader& r) override;
};

// One requirement: an item, named by type and id together, and a Count that WorkshopData compares
// with a single entry's UsedCount and FormulaData with the number of matching entries.
struct FormulaNeed {
    Config::ItemTypeData ItemTypeData;
    int Count = 1;

    void Read(ConfigReader& r);
};

// What a recipe or workshop check needs of an inventory entry. The item run state provides it.
struct ItemEntryView {
    int Id = 0;
    ItemType Type{};
    int UsedCount = 0;
};

// A workshop product.
struct WorkshopData : BaseItemData {
    std::vector<ItemQuality> ItemQualities;
    std::vector<FormulaNeed> NeedDatas;
    int Price = 1;

    bool JudgeSuitNeed(const std::vector<ItemEntryView>& items) const;
    void Read(ConfigReader& r) override;
};

struct HitDraEffectData {
    HitDraEffectType EffectType{};
    float Value = 0;
    Config::HoldTimeType HoldTimeType{};
    float Duration = 0;

    void Read(ConfigReader& r);
};

struct HitDraItemData : BaseItemData {
    std::vector<HitDraEffectData> EffectDatas;

    void Read(ConfigReader& r) override;
};

struct MisItemData : BaseItemData {};

struct KillEnemyPara {
    float KillRate = 0;
    Config::MonsterType MonsterType{};
    int Count = 0;

    void Read(ConfigReader& r);
};

struct BabelEffectData {
    BabelEffectType EffectType{};
    std::vector<KillEnemyPara> KillEnemyParas;
    EffectList FightEffetDatas;
    ConfigMap<Logic::FightAttrType, int> FightAttr;
    float ItemEffectValueX = 0;
    float ItemEffectValueY = 0;
    std::string ItemEffectDesc;

    void Read(ConfigReader& r);
};

// A tower item.
struct BabelItemData : BaseItemData {
    int Price = 1;
    Logic::ConsumablesType ConsumablesType{};
    Config::BabelItemType BabelItemType{};
    std::vector<Config::TerrainType> TerrainType;
    std::vector<int> ContinentIds;
    std::vector<BabelEffectData> EffectDatas;

    void Read(ConfigReader& r) override;
};

// A refining recipe.
struct FormulaData {
    int Id = 0;
    int ResultItem = 0;
    std::vector<FormulaNeed> NeedDatas;

    // Entries are counted, not their pieces: the caller passes one entry per prepared piece.
    bool JudgeSuitCondition(const std::vector<ItemEntryView>& logic) const;
    void Read(ConfigReader& r);
};

struct ItemQuaWeight {
    Config::ItemQuality ItemQuality{};
    float Weight = 1;

    void Read(ConfigReader& r);
};

struct WorkshopLvData {
    Config::WorkshopLv WorkshopLv{};
    int SlotCount = 0;
    std::vector<ItemQuaWeight> ItemQuaWeights;

    void Read(ConfigReader& r);
};

// The weight belongs to the group; the item ids inside carry none of their own.
struct PrayGroup {
    float Weight = 1;
    std::vector<int> Items;

    void Read(ConfigReader& r);
};

struct ItemWeight {
    int Id = 0;
    float Weight = 0;

    void Read(ConfigReader& r);
};

// Inherits the non-virtual Read, so it is read with the same two fields as ItemWeight.
struct RestDropWeight : ItemWeight {};

// Shop goods.
struct ShopItemData {
    int Id = 0;
    std::string Note;
    Config::ItemTypeData ItemTypeData;
    int Price = 1;
    int ItemLv = 1;
    float Weight = 0;
    std::vector<EveBuildingType> BuildingType;

    void Read(ConfigReader& r);
};

// Relates a list of item ids to one UpgradeId, with a single rate for the whole list.
struct UpgradeBabelItemData {
    std::vector<int> ItemId;
    int UpgradeId = 0;
    float UpgradeRate = 0;

    void Read(ConfigReader& r);
};

struct ItemRewardData {
    Config::ItemTypeData ItemTypeData;
    float Rate = 1;

    void Read(ConfigReader& r);
};

// A begging or food-finding outcome, drawn uniformly from its group.
struct MendicityData {
    ItemType Type{};
    std::vector<int> Ids;

    void Read(ConfigReader& r);
};

struct MendicityGroup {
    int Id = 0;
    std::string Note;
    std::vector<MendicityData> Datas;

    void Read(ConfigReader& r);
};

struct BegData {};

} // namespace Halvek::Config
