// Item, formula, workshop, shop and drop selection of the configuration access.
#include "data/mgr/ConfigDataMgr.h"

#include "data/mgr/GameMgr.h"

#include <algorithm>

namespace Halvek::Mgr {

using namespace Halvek::Config;

namespace {

// Chooses items, recipes and rewards, mostly by filtering a configuration list to the records that
// fit and drawing one. UniformPick gives every record the same chance, while WeightedPick reads a
// weight from each candidate; both answer null for an empty list, and their results point into the
// asset. Some draws take two steps: a group, a quality or a type and ID pair is chosen first and
// then leads to the record. Recipes and manual rewards involve no chance and take the first match
// in stored order.
template <class T>
const T* UniformPick(const std::vector<T>& list)
{
    if (list.empty()) {
        return nullptr;
    }
    // The index relies on Range leaving out its upper bound: three records need 0, 1 or 2.
    return &list[static_cast<std::size_t>(GameRandom::Shared().Range(0, static_cast<int>(list.size())))];
}

template <class T, class WeightOf>
const T* WeightedPick(const std::vector<const T*>& candidates, WeightOf weightOf)
{
    if (candidates.empty()) {
        return nullptr;
    }
    // Weights stay in candidate order, one for each, because the index drawn from them is used
    // directly on the candidates.
    std::vector<float> weights;
    weights.reserve(candidates.size());
    for (const auto* c : candidates) {
        weights.push_back(weightOf(*c));
    }
    return candidates[static_cast<std::size_t>(GameMgr::RandValueBaseWeightHelp(weights))];
}

} // namespace

const PrayItem* ConfigDataMgr::GetRandPrayItem() const
{
    const auto* config = GetPrayConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const PrayGroup*> groups;
    for (const auto& group : config->PrayGroups) {
        // Empty groups are dropped before weighting so that their weight takes no share: with an
        // empty group of weight 1 beside a filled one of weight 3, the filled one is the only
        // choice.
        if (!group.Items.empty()) {
            groups.push_back(&group);
        }
    }
    const auto* group = WeightedPick(groups, [](const PrayGroup& g) { return g.Weight; });
    if (group == nullptr) {
        return nullptr;
    }
    // Groups hold IDs and not records, so an ID without a pray item gives null even after a
    // successful draw.
    return GetPrayItemById(GameMgr::GetRandData(group->Items));
}

const RestDropItem* ConfigDataMgr::GetRandRestDropItem() const
{
    const auto* config = GetRestDropConfig();
    return config != nullptr ? UniformPick(config->BaseItemList) : nullptr;
}

const FoodData* ConfigDataMgr::GetRandFoodData() const
{
    const auto* config = GetFoodConfig();
    return config != nullptr ? UniformPick(config->BaseItemList) : nullptr;
}

// The furnace lists each chosen item once with the units chosen of it as its used count; a recipe
// counts units, so a need for two of one herb is met by a stack of which two are chosen. An entry
// without a used count stands for one unit, as the callers that list every unit apart pass them.
const FormulaData* ConfigDataMgr::GetAimFormulaData(const std::vector<ItemEntryView>& prepare) const
{
    const auto* config = GetFormulaConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<ItemEntryView> units;
    for (const auto& entry : prepare) {
        // Each entry is repeated once per chosen unit: used counts of 2 and 0 become two copies
        // and one copy, three units in all.
        units.insert(units.end(), static_cast<std::size_t>(std::max(entry.UsedCount, 1)), entry);
    }
    // Stored order decides between recipes that both suit the units, so reordering the asset can
    // change what the furnace makes.
    for (const auto& formula : config->Datas) {
        if (formula.JudgeSuitCondition(units)) {
            return &formula;
        }
    }
    return nullptr;
}

const FormulaItemData* ConfigDataMgr::GetFormulaItemData(const FormulaData& data) const
{
    // A formula and its refined item are tied together by having the same ID in two separate
    // lists.
    return GetFormulaItemById(data.Id);
}

const FormulaItemData* ConfigDataMgr::GetAimFormulaItem(const std::vector<ItemEntryView>& prepare) const
{
    if (const auto* formula = GetAimFormulaData(prepare)) {
        return GetFormulaItemData(*formula);
    }
    // Reached just when no formula matches; a matched formula whose ID has no refined item gives
    // null instead of this fallback.
    return GetFormulaItemById(0);
}

std::vector<const FormulaData*> ConfigDataMgr::GetNormalFormulaDatas() const
{
    std::vector<const FormulaData*> result;
    if (const auto* config = GetFormulaConfig()) {
        for (const auto& formula : config->Datas) {
            // A formula counts as normal when it lists no needs at all.
            if (formula.NeedDatas.empty()) {
                result.push_back(&formula);
            }
        }
    }
    return result;
}

const FormulaData* ConfigDataMgr::GetRandNormalFormulaData() const
{
    return GameMgr::GetRandData(GetNormalFormulaDatas());
}

const FormulaData* ConfigDataMgr::GetRandFormulaData() const
{
    const auto* config = GetFormulaConfig();
    return config != nullptr ? UniformPick(config->Datas) : nullptr;
}

ItemQuality ConfigDataMgr::GetRandWorkshopQuality(WorkshopLv lv) const
{
    const auto* level = GetWorkshopLvDataByLv(lv);
    if (level == nullptr || level->ItemQuaWeights.empty()) {
        return ItemQuality::White;
    }
    std::vector<float> weights;
    for (const auto& w : level->ItemQuaWeights) {
        weights.push_back(w.Weight);
    }
    // The drawn index refers to the weights list, which was filled in the order of ItemQuaWeights,
    // so it can be used on that list directly.
    return level->ItemQuaWeights[static_cast<std::size_t>(GameMgr::RandValueBaseWeightHelp(weights))].ItemQuality;
}

const WorkshopData* ConfigDataMgr::GetWorkshopData(const std::vector<ItemEntryView>& logics, WorkshopLv lv) const
{
    // The quality is rolled once, before the loop, so all records are tested against the same one.
    // If none of them suits it the answer is null; no other quality is tried.
    const ItemQuality q = GetRandWorkshopQuality(lv);
    const auto* config = GetWorkshopConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const WorkshopData*> candidates;
    for (const auto& data : config->BaseItemList) {
        // A record may list several qualities and needs just one to match. The entries go to
        // JudgeSuitNeed as given, not expanded into units as for formulas.
        if (std::find(data.ItemQualities.begin(), data.ItemQualities.end(), q) != data.ItemQualities.end() &&
            data.JudgeSuitNeed(logics)) {
            candidates.push_back(&data);
        }
    }
    return GameMgr::GetRandData(candidates);
}

const WorkshopData* ConfigDataMgr::GetRandWorkShopData() const
{
    const auto* config = GetWorkshopConfig();
    return config != nullptr ? UniformPick(config->BaseItemList) : nullptr;
}

const ShopItemData* ConfigDataMgr::GetRandShopItemData(int lv, EveBuildingType type) const
{
    const auto* config = GetShopConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const ShopItemData*> candidates;
    for (const auto& data : config->BaseItemList) {
        // The level must match exactly: a level 2 record is not offered at level 3. A record may
        // serve several building types.
        if (data.ItemLv == lv && std::find(data.BuildingType.begin(), data.BuildingType.end(), type) != data.BuildingType.end()) {
            candidates.push_back(&data);
        }
    }
    return WeightedPick(candidates, [](const ShopItemData& d) { return d.Weight; });
}

std::vector<const BabelItemData*> ConfigDataMgr::GetRandBabelItem(int count, BabelItemType type) const
{
    const auto* config = GetBabelConfig();
    if (config == nullptr) {
        return {};
    }
    std::vector<const BabelItemData*> candidates;
    for (const auto& data : config->BaseItemList) {
        if (data.BabelItemType == type) {
            candidates.push_back(&data);
        }
    }
    // Drawn without repeats, so the same Babel record is not offered twice in one call.
    return GameMgr::GetRandDatasList(count, candidates, false);
}

const ItemTypeQuaData* ConfigDataMgr::GetRandBegItemType() const
{
    const auto* config = GetBegConfig();
    return config != nullptr ? UniformPick(config->ItemTypeDatas) : nullptr;
}

const BaseItemData* ConfigDataMgr::GetRandBegItem() const
{
    const auto* entry = GetRandBegItemType();
    // The beg list stores just type and ID; the item itself is looked up in its own asset, and a
    // pair that names no record gives null.
    return entry != nullptr ? GetBaseItemData(entry->Type, entry->Id) : nullptr;
}

const BaseItemData* ConfigDataMgr::GetItemByQuality(ItemQuality q) const
{
    const auto* config = GetBegConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const ItemTypeQuaData*> candidates;
    for (const auto& entry : config->ItemTypeDatas) {
        // The quality compared is the one written in the beg entry, not one read from the item it
        // points to.
        if (entry.Quality == q) {
            candidates.push_back(&entry);
        }
    }
    const auto* entry = GameMgr::GetRandData(candidates);
    return entry != nullptr ? GetBaseItemData(entry->Type, entry->Id) : nullptr;
}

const MendicityData* ConfigDataMgr::GetRandMendicityData(int id) const
{
    const auto* group = GetMendicityGroupById(id);
    // The id names a group, and each record within it has the same chance.
    return group != nullptr ? UniformPick(group->Datas) : nullptr;
}

const ManualRewardItemData* ConfigDataMgr::GetManualRewards(UI::ManualItemType type, int curCount) const
{
    const auto* config = GetManualRewardConfig();
    if (config == nullptr) {
        return nullptr;
    }
    for (const auto& data : config->BaseItemList) {
        // The count must be equal, not merely reached: a reward set at 5 is found at 5 but not at
        // 6, so a caller that skips a count misses its reward.
        if (data.ManualItemType == type && data.CollectCount == curCount) {
            return &data;
        }
    }
    return nullptr;
}

// Maps a type to the path of its asset without loading anything; a type not listed gives an empty
// string, which callers must handle.
std::string ConfigDataMgr::GetConfigPathByType(ItemType type)
{
    switch (type) {
    case ItemType::RestDrop: return "Assets/Config/RestConfig/RestDropConfig.asset";
    case ItemType::Pray: return "Assets/Config/RestConfig/PrayConfig.asset";
    case ItemType::Equip: return "Assets/Config/ItemConfig/EquipConfig.asset";
    case ItemType::Formula: return "Assets/Config/RestConfig/FormulaConfig.asset";
    case ItemType::Food: return "Assets/Config/ItemConfig/FoodConfig.asset";
    case ItemType::MedicinalMat: return "Assets/Config/ItemConfig/MedicinalMatConfig.asset";
    case ItemType::Workshop: return "Assets/Config/WorkshopConfig/WorkshopConfig.asset";
    default: return {};
    }
}

} // namespace Halvek::Mgr
