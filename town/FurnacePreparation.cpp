/*
 * Keeps the choice of units for the furnace and turns three of them into a formula item. A choice
 * is recorded twice, as a used count on the item, which is listed once, and as a pointer in each
 * place it fills, so adding and removing must change both together. StartRefine reads the list to
 * find the recipe, spends the units, adds the result to the player and then clears the places.
 */
#include "town/FurnacePreparation.h"

#include "data/logic/ItemLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Halvek {

// Choosing the same stack twice leaves one list entry with a used count of 2 and two places
// pointing to the same item.
std::optional<int> FurnacePreparation::AddPreparedItem(const std::shared_ptr<Logic::BaseItemLogic>& item)
{
    if (!item || IsFull() || !item->JudgeHasEnableCount()) return std::nullopt;
    const std::optional<int> place = GetEmptyFurnaceSlot();
    if (!place) return std::nullopt;
    item->SetUsedCount(item->UsedCount() + 1);
    if (!IsPrepared(item.get())) preparedItem.push_back(item);
    places[static_cast<std::size_t>(*place)] = item;
    return place;
}

std::optional<int> FurnacePreparation::RemovePreparedItem(const Logic::BaseItemLogic* item)
{
    const auto listed = std::find_if(preparedItem.begin(), preparedItem.end(), [&](const auto& p) { return p.get() == item; });
    // The count is reset before the erase, because erasing invalidates the iterator.
    if (listed == preparedItem.end()) return std::nullopt;
    (*listed)->ResetEnableCount();
    preparedItem.erase(listed);
    // Every place the item held goes with it; the first one is the place the caller shows empty.
    std::optional<int> first;
    for (int i = 0; i < kSlotCount; ++i) {
        auto& held = places[static_cast<std::size_t>(i)];
        if (held.get() != item) continue;
        held.reset();
        if (!first) first = i;
    }
    return first;
}

// With a stack in two places, taking one out lowers its used count from 2 to 1 and it stays
// listed; taking the other out brings it to 0 and drops it from the list.
std::shared_ptr<Logic::BaseItemLogic> FurnacePreparation::TakeOutAt(int place)
{
    if (place < 0 || place >= kSlotCount) return nullptr;
    std::shared_ptr<Logic::BaseItemLogic> item = std::move(places[static_cast<std::size_t>(place)]);
    places[static_cast<std::size_t>(place)].reset();
    if (!item) return nullptr;
    item->SetUsedCount(item->UsedCount() - 1);
    if (item->UsedCount() <= 0) {
        item->ResetEnableCount();
        std::erase(preparedItem, item);
    }
    return item;
}

int FurnacePreparation::ChosenCount() const
{
    int sum = 0;
    for (const auto& item : preparedItem) sum += item->UsedCount();
    return sum;
}

std::optional<int> FurnacePreparation::GetEmptyFurnaceSlot() const
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (!places[static_cast<std::size_t>(i)]) return i;
    }
    return std::nullopt;
}

const std::shared_ptr<Logic::BaseItemLogic>& FurnacePreparation::HeldAt(int place) const
{
    // A static null pointer, so that an out-of-range place can still be answered by reference.
    static const std::shared_ptr<Logic::BaseItemLogic> none;
    if (place < 0 || place >= kSlotCount) return none;
    return places[static_cast<std::size_t>(place)];
}

bool FurnacePreparation::IsPrepared(const Logic::BaseItemLogic* item) const
{
    return std::any_of(preparedItem.begin(), preparedItem.end(), [&](const auto& p) { return p.get() == item; });
}

std::shared_ptr<Logic::FormulaItemLogic> FurnacePreparation::StartRefine(Logic::PlayerLogic& player)
{
    if (ChosenCount() < kSlotCount) return nullptr;
    std::vector<Config::ItemEntryView> chosen;
    // One entry per item, not per unit: a stack used twice and another used once give two entries,
    // with counts 2 and 1.
    for (const auto& item : preparedItem) chosen.push_back({item->Id(), item->ItemType(), item->UsedCount()});
    const Config::FormulaItemData* record = Mgr::ConfigDataMgr::Instance().GetAimFormulaItem(chosen);
    if (record == nullptr) {
        // The content check asks for the formula item with ID 0; without it the units are kept.
        Engine::Log::Error("FormulaConfig: no formula item with ID 0 to make from the furnace's materials");
        return nullptr;
    }
    // Spending starts only after a record has been found, so a failed lookup leaves the choice as
    // it was.
    UsePreparedItem(player);
    aimItem = std::make_shared<Logic::FormulaItemLogic>();
    aimItem->Init(*record);
    player.AddItem(aimItem);
    // Until this call the places still point to the spent items.
    ResetSlot();
    return aimItem;
}

void FurnacePreparation::UsePreparedItem(Logic::PlayerLogic& player)
{
    for (const auto& item : preparedItem) {
        item->CostUsedCount();
        if (item->Count() <= 0) {
            // RemoveItem gets a raw pointer; the shared pointer in the list keeps the item alive
            // through the call.
            player.RemoveItem(item.get());
        } else {
            item->ResetEnableCount();
        }
    }
    preparedItem.clear();
}

std::shared_ptr<Logic::FormulaItemLogic> FurnacePreparation::TakeAimItem()
{
    return std::exchange(aimItem, nullptr);
}

void FurnacePreparation::ResetChooseState()
{
    for (const auto& item : preparedItem) item->ResetEnableCount();
    preparedItem.clear();
}

void FurnacePreparation::ResetSlot()
{
    for (auto& held : places) held.reset();
}

} // namespace Halvek
