#include "data/config/ItemRecords.h"

#include "data/config/ConfigReader.h"

#include <algorithm>

namespace Halvek::Config {

bool WorkshopData::JudgeSuitNeed(const std::vector<ItemEntryView>& items) const
{
    for (const auto& need : NeedDatas) {
        const bool met = std::any_of(items.begin(), items.end(), [&](const ItemEntryView& item) {
            return item.Id == need.ItemTypeData.Id && item.Type == need.ItemTypeData.Type && item.UsedCount >= need.Count;
        });
        if (!met) {
            return false;
        }
    }
    return true;
}

// A recipe without needs is met by anything (content has such recipes; the needs list may be absent).
bool FormulaData::JudgeSuitCondition(const std::vector<ItemEntryView>& logic) const
{
    for (const auto& need : NeedDatas) {
        const auto entries = std::count_if(logic.begin(), logic.end(), [&](const ItemEntryView& item) {
            return item.Id == need.ItemTypeData.Id && item.Type == need.ItemTypeData.Type;
        });
        if (entries < need.Count) {
            return false;
        }
    }
    return true;
}

// Field lists.

void BaseItemData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Icon, ID, Name, Description, CurIcon, Quality);
}

void ItemData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    HALVEK_FIELDS(r, IsUseInFight, Effects, Price, ConsumablesType);
}

void BlueprintData::Read(ConfigReader& r)
{
    ItemData::Read(r);
    HALVEK_FIELDS(r, FormulaId);
}

void EquipData::Read(ConfigReader& r)
{
    ItemData::Read(r);
    HALVEK_FIELDS(r, EquipType, EquipHelpType, CanUse, IsHidden, UnlockCondition, MonsterId, EventTree, UnlockRate);
}

void FormulaNeed::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, ItemTypeData, Count);
}

void WorkshopData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    HALVEK_FIELDS(r, ItemQualities, NeedDatas, Price);
}

void HitDraEffectData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, EffectType, Value, HoldTimeType, Duration);
}

void HitDraItemData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    HALVEK_FIELDS(r, EffectDatas);
}

void KillEnemyPara::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, KillRate, MonsterType, Count);
}

void BabelEffectData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, EffectType, KillEnemyParas, FightEffetDatas, FightAttr, ItemEffectValueX, ItemEffectValueY,
                  ItemEffectDesc);
}

void BabelItemData::Read(ConfigReader& r)
{
    BaseItemData::Read(r);
    HALVEK_FIELDS(r, Price, ConsumablesType, BabelItemType, TerrainType, ContinentIds, EffectDatas);
}

void FormulaData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, ResultItem, NeedDatas);
}

void ItemQuaWeight::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, ItemQuality, Weight);
}

void WorkshopLvData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, WorkshopLv, SlotCount, ItemQuaWeights);
}

void PrayGroup::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Weight, Items);
}

void ItemWeight::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Weight);
}

void ShopItemData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Note, ItemTypeData, Price, ItemLv, Weight, BuildingType);
}

void UpgradeBabelItemData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, ItemId, UpgradeId, UpgradeRate);
}

void ItemRewardData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, ItemTypeData, Rate);
}

void MendicityData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Type, Ids);
}

void MendicityGroup::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Id, Note, Datas);
}

} // namespace Halvek::Config
