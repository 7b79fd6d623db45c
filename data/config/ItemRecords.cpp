/*
 * Checks whether a set of inventory entries covers the needs of a workshop product or a recipe,
 * and lists the fields of the item records. Both checks walk NeedDatas, match entries on Id and
 * Type together, and stop at the first need that is not met. They differ in what Count measures:
 * the amount held by a single entry for the workshop, the number of matching entries for a recipe.
 */
#include "data/config/ItemRecords.h"

#include "data/config/ConfigReader.h"

#include <algorithm>

namespace Halvek::Config {

// An empty NeedDatas gives true. Needs are tested one by one and nothing is used up, so two needs
// for the same item can be met by the same entry.
bool WorkshopData::JudgeSuitNeed(const std::vector<ItemEntryView>& items) const
{
    for (const auto& need : NeedDatas) {
        const bool met = std::any_of(items.begin(), items.end(), [&](const ItemEntryView& item) {
            // The amount has to sit in one entry: with Count 3, entries of 2 and 2 fail although
            // they add up to 4, while a single entry of 3 passes.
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
        // UsedCount plays no part here: for Count 3, two matching entries holding 5 each give
        // entries = 2 and the recipe fails. A Count of 0 passes without a match.
        if (entries < need.Count) {
            return false;
        }
    }
    return true;
}

// Field lists.

HALVEK_RECORD_FIELDS(BaseItemData, Icon, ID, Name, Description, CurIcon, Quality)
HALVEK_DERIVED_RECORD_FIELDS(ItemData, BaseItemData, IsUseInFight, Effects, Price, ConsumablesType)
HALVEK_DERIVED_RECORD_FIELDS(BlueprintData, ItemData, FormulaId)
HALVEK_DERIVED_RECORD_FIELDS(EquipData, ItemData, EquipType, EquipHelpType, CanUse, IsHidden, UnlockCondition, MonsterId,
                             EventTree, UnlockRate)
HALVEK_RECORD_FIELDS(FormulaNeed, ItemTypeData, Count)
HALVEK_DERIVED_RECORD_FIELDS(WorkshopData, BaseItemData, ItemQualities, NeedDatas, Price)
HALVEK_RECORD_FIELDS(HitDraEffectData, EffectType, Value, HoldTimeType, Duration)
HALVEK_DERIVED_RECORD_FIELDS(HitDraItemData, BaseItemData, EffectDatas)
HALVEK_RECORD_FIELDS(KillEnemyPara, KillRate, MonsterType, Count)
HALVEK_RECORD_FIELDS(BabelEffectData, EffectType, KillEnemyParas, FightEffetDatas, FightAttr, ItemEffectValueX, ItemEffectValueY,
                     ItemEffectDesc)
HALVEK_DERIVED_RECORD_FIELDS(BabelItemData, BaseItemData, Price, ConsumablesType, BabelItemType, TerrainType, ContinentIds,
                             EffectDatas)
HALVEK_RECORD_FIELDS(FormulaData, Id, ResultItem, NeedDatas)
HALVEK_RECORD_FIELDS(ItemQuaWeight, ItemQuality, Weight)
HALVEK_RECORD_FIELDS(WorkshopLvData, WorkshopLv, SlotCount, ItemQuaWeights)
HALVEK_RECORD_FIELDS(PrayGroup, Weight, Items)
HALVEK_RECORD_FIELDS(ItemWeight, Id, Weight)
HALVEK_RECORD_FIELDS(ShopItemData, Id, Note, ItemTypeData, Price, ItemLv, Weight, BuildingType)
HALVEK_RECORD_FIELDS(UpgradeBabelItemData, ItemId, UpgradeId, UpgradeRate)
HALVEK_RECORD_FIELDS(ItemRewardData, ItemTypeData, Rate)
HALVEK_RECORD_FIELDS(MendicityData, Type, Ids)
HALVEK_RECORD_FIELDS(MendicityGroup, Id, Note, Datas)

} // namespace Halvek::Config
