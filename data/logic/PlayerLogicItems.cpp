// PlayerLogic: the inventory and the tower items.

#include "data/logic/PlayerLogic.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/ItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/WorkshopLogic.h"
#include "data/mgr/ConfigDataMgr.h"

#include <algorithm>

namespace Halvek::Logic {

namespace {

// An item is identified by id and type together; the id alone is not enough to match.
bool Same(const BaseItemLogic& item, int id, Config::ItemType type)
{
    return item.id == id && item.itemType == type;
}

template <class Kind>
std::shared_ptr<BaseItemLogic> MakeItem(const Config::BaseItemData* record)
{
    // A dynamic_cast of null gives null, so a missing record and a record of another class both
    // end in the same null result.
    const auto* data = dynamic_cast<const Config::ItemData*>(record);
    if (data == nullptr) {
        return nullptr;
    }
    auto item = std::make_shared<Kind>();
    item->Init(*data);
    return item;
}

// A new item object of the type, from its record found by id; null for types without a kind or missing ids.
std::shared_ptr<BaseItemLogic> CreateItem(Config::ItemType type, int id)
{
    using Config::ItemType;
    const auto& config = Mgr::ConfigDataMgr::Instance();
    switch (type) {
    case ItemType::RestDrop: return MakeItem<DropItemLogic>(config.GetRestDropItemById(id));
    case ItemType::Pray: return MakeItem<PrayItemLogic>(config.GetPrayItemById(id));
    case ItemType::Equip: return MakeItem<EquipLogic>(config.GetEquipDataById(id));
    case ItemType::Formula: return MakeItem<FormulaItemLogic>(config.GetFormulaItemById(id));
    case ItemType::Food: return MakeItem<FoodLogic>(config.GetFoodDataById(id));
    case ItemType::Blueprint: return MakeItem<BlueprintLogic>(config.GetBlueprintDataById(id));
    case ItemType::Sutra: return MakeItem<SutraLogic>(config.GetSutraDataById(id));
    case ItemType::MedicinalMat: {
        auto item = MakeItem<MedicinalMatLogic>(config.GetMedicinalMatDataById(id));
        // MakeItem may have returned null. The type is set after Init, so this value is the one
        // that stays.
        if (item) {
            item->itemType = ItemType::MedicinalMat;
        }
        return item;
    }
    // Workshop, Mission and Babel do not go through MakeItem, so each has to test its record
    // before dereferencing it for Init.
    case ItemType::Workshop: {
        const auto* record = config.GetWorkShopDataById(id);
        if (record == nullptr) {
            return nullptr;
        }
        auto item = std::make_shared<WorkshopLogic>();
        item->Init(*record);
        return item;
    }
    case ItemType::Mission: {
        const auto* record = config.GetMisItemDataById(id);
        if (record == nullptr) {
            return nullptr;
        }
        auto item = std::make_shared<BaseItemLogic>();
        item->Init(*record);
        item->itemType = ItemType::Mission;
        return item;
    }
    case ItemType::Babel: {
        const auto* record = config.GetAimBabelItemById(id);
        if (record == nullptr) {
            return nullptr;
        }
        auto item = std::make_shared<BabelItemLogic>();
        item->Init(*record);
        item->itemType = ItemType::Babel;
        return item;
    }
    default: return nullptr;
    }
}

} // namespace

// Either raises the count of the stack with the same id and type or takes l itself into the
// inventory, shared with the caller. After a merge l is not in items, so passing it to RemoveItem,
// which compares addresses, would find nothing.
void PlayerLogic::AddItem(const std::shared_ptr<BaseItemLogic>& l)
{
    if (!l) {
        return;
    }
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& e) { return Same(*e, l->id, l->itemType); });
    if (it != items.end()) {
        (*it)->count += l->count;
    } else {
        items.push_back(l);
    }
    // Records l as the reward in both cases, so the event summary can name it.
    SetCurEveItem(l);
}

// Drops the whole stack whatever its count. The pointer is only compared, never dereferenced, and
// an unknown one is ignored.
void PlayerLogic::RemoveItem(const BaseItemLogic* l)
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& e) { return e.get() == l; });
    if (it != items.end()) {
        items.erase(it);
    }
}

// Removes the entry only once its count has reached 0; a stack with pieces left stays. The count
// must therefore be lowered before this call.
void PlayerLogic::RemoveItemUsedCount(const BaseItemLogic* l)
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& e) { return e.get() == l; });
    if (it != items.end() && (*it)->count == 0) {
        items.erase(it);
    }
}

// The text is returned whether or not the tip is shown, and it is empty when CreateItem finds no
// item for the type and id.
std::string PlayerLogic::GetItemByType(Config::ItemType type, int id, int count, bool showTip)
{
    auto item = CreateItem(type, id);
    std::string text;
    if (item) {
        // Replaces whatever count Init left, so the stack grows by exactly the amount asked for.
        item->count = count;
        const std::string name = item->name;
        AddItem(item);
        text = FormatText("获得{0}个<{1}>", {std::to_string(count), name});
    }
    // An empty grant has nothing to tell.
    if (showTip && !text.empty()) {
        LogicContext::ShowTip(text);
    }
    // Runs even when no item was created.
    GeneralInfo::Instance().UnlockNewCharacter();
    return text;
}

std::string PlayerLogic::GetItemByData(const Config::ItemNeedData& data, bool showTip)
{
    return GetItemByType(data.ItemTypeData.Type, data.ItemTypeData.Id, data.Count, showTip);
}

// Asks only whether an entry exists, whatever its count. The overload with a count takes type and
// id in the opposite order.
bool PlayerLogic::JudgeHasItem(int id, Config::ItemType type) const
{
    return std::any_of(items.begin(), items.end(), [&](const auto& e) { return Same(*e, id, type); });
}

bool PlayerLogic::JudgeHasItem(Config::ItemType type, int id, int count) const
{
    bool found = false;
    int total = 0;
    for (const auto& e : items) {
        if (Same(*e, id, type)) {
            found = true;
            total += e->count;
        }
    }
    // The total covers all matching entries: 2 and 3 satisfy a count of 5 but not 6. The found
    // flag keeps a count of 0 or less from passing for an item that has no entry.
    return found && total >= count;
}

bool PlayerLogic::JudgeHasItemType(Config::ItemType type) const
{
    return std::any_of(items.begin(), items.end(), [&](const auto& e) { return e->itemType == type; });
}

// Hands out the stack itself, so a change to its count changes the inventory.
std::shared_ptr<BaseItemLogic> PlayerLogic::GetPlayerItem(int itemId, Config::ItemType type) const
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& e) { return Same(*e, itemId, type); });
    return it != items.end() ? *it : nullptr;
}

void PlayerLogic::UseItem(Config::ItemType type, int id, int count)
{
    // The local shared pointer keeps the item alive through Use even if its entry is removed
    // meanwhile. A missing item is ignored.
    if (const auto item = GetPlayerItem(id, type)) {
        item->Use(count, true);
    }
}

// Entries merge, so an entry is a stack: paying takes pieces and drops an entry only when it is empty.
bool PlayerLogic::CostAimItem(int itemId, int count, Config::ItemType type)
{
    // A price of zero or less counts as paid, even when the item is not owned.
    if (count <= 0) {
        return true;
    }
    // The full amount is checked before anything is taken, so a failed payment leaves every stack
    // as it was.
    if (!JudgeHasItem(type, itemId, count)) {
        return false;
    }
    int left = count;
    for (auto it = items.begin(); it != items.end() && left > 0;) {
        auto& entry = **it;
        if (!Same(entry, itemId, type)) {
            ++it;
            continue;
        }
        // To pay 4 from stacks of 2 and 5, the first gives 2 and is dropped, then the second gives
        // 2 and keeps 3.
        const int taken = std::min(left, entry.count);
        entry.count -= taken;
        left -= taken;
        if (entry.count <= 0) {
            // The erase already returns the next entry; advancing again would skip one.
            it = items.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

// Tower items have their own list and merge by id alone. They are not recorded with SetCurEveItem,
// so this path does not add them to the event summary.
void PlayerLogic::AddBabelItem(const std::shared_ptr<BabelItemLogic>& l, bool showTip)
{
    if (!l) {
        return;
    }
    const auto it = std::find_if(BabelItemLogics.begin(), BabelItemLogics.end(), [&](const auto& e) { return e->id == l->id; });
    if (it != BabelItemLogics.end()) {
        (*it)->count += l->count;
    } else {
        BabelItemLogics.push_back(l);
    }
    if (showTip) {
        LogicContext::ShowTip(FormatText("获得了{0}", {l->name}));
    }
}

void PlayerLogic::RemoveBabelItem(const BabelItemLogic* l)
{
    const auto it = std::find_if(BabelItemLogics.begin(), BabelItemLogics.end(), [&](const auto& e) { return e.get() == l; });
    if (it == BabelItemLogics.end()) {
        return;
    }
    // The kind is read before the erase, because the iterator is invalid afterwards. Only losing a
    // Help item makes the main panel refresh.
    const bool help = (*it)->BabelItemType() == Config::BabelItemType::Help;
    BabelItemLogics.erase(it);
    if (help) {
        LogicContext::Send("MainPanelRefreshPlayerUI");
    }
}

void PlayerLogic::BabelHelpTakeEffect()
{
    const auto it = std::find_if(BabelItemLogics.begin(), BabelItemLogics.end(),
                                 [](const auto& e) { return e->BabelItemType() == Config::BabelItemType::Help; });
    if (it != BabelItemLogics.end()) {
        // This copy keeps the item alive if TakeEffect removes it from the list. Only the first
        // Help item is used, once per call.
        const auto item = *it;
        item->TakeEffect(1);
    }
}

} // namespace Halvek::Logic
