#include "data/config/ItemRecords.h"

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

} // namespace Halvek::Config
