/*
 * Keeps the list of chosen units in step with the used counts on the player's items, and turns the
 * chosen units into a made item. The items are shared with the player, so a change here is seen
 * wherever they are shown. Reset starts a round, AddUnit and RemoveUnit adjust it, and Refine
 * consumes it.
 */
#include "town/WorkshopRules.h"

#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/WorkshopLogic.h"
#include "data/mgr/ConfigDataMgr.h"

#include <algorithm>

namespace Halvek {

std::vector<std::shared_ptr<Logic::BaseItemLogic>> WorkshopRules::UsableItems(const Logic::PlayerLogic& player)
{
    std::vector<std::shared_ptr<Logic::BaseItemLogic>> usable;
    for (const auto& item : player.items) {
        if (item != nullptr && item->JudgeHasEnableCount()) usable.push_back(item);
    }
    return usable;
}

void WorkshopRules::Reset(Logic::PlayerLogic& player)
{
    preparedItems.clear();
    player.ResetDisabledCount();
}

bool WorkshopRules::AddUnit(const std::shared_ptr<Logic::BaseItemLogic>& item)
{
    if (item == nullptr || !item->JudgeHasEnableCount()) return false;
    item->SetUsedCount(item->UsedCount() + 1);
    preparedItems.push_back(item);
    return true;
}

bool WorkshopRules::RemoveUnit(const Logic::BaseItemLogic* item)
{
    const auto it = std::find_if(preparedItems.begin(), preparedItems.end(), [&](const auto& p) { return p.get() == item; });
    if (it == preparedItems.end()) return false;
    (*it)->SetUsedCount(std::max(0, (*it)->UsedCount() - 1));
    preparedItems.erase(it);
    return true;
}

std::optional<WorkshopOutcome> WorkshopRules::Refine(Logic::PlayerLogic& player, int needId)
{
    if (preparedItems.empty()) return std::nullopt;
    // A stack chosen three times is listed three times but has one used count of 3, so it must
    // reach the recipe lookup and the spending once.
    std::vector<std::shared_ptr<Logic::BaseItemLogic>> distinct;
    for (const auto& item : preparedItems) {
        if (std::find(distinct.begin(), distinct.end(), item) == distinct.end()) distinct.push_back(item);
    }
    preparedItems.clear();

    std::vector<Config::ItemEntryView> chosen;
    // Reads the used counts before the loop at the end spends and resets them.
    for (const auto& item : distinct) chosen.push_back({item->Id(), item->ItemType(), item->UsedCount()});
    WorkshopOutcome outcome;
    if (const Config::WorkshopData* recipe = Mgr::ConfigDataMgr::Instance().GetWorkshopData(chosen, player.WorkshopLv)) {
        auto made = std::make_shared<Logic::WorkshopLogic>();
        made->Init(*recipe);
        made->count = 1;
        made->itemType = Config::ItemType::Workshop;
        player.AddItem(made);
        outcome.isNeeded = made->Id() == needId;
        outcome.message = Logic::FormatText(kMadeTip, {recipe->Name}) + (outcome.isNeeded ? kNeededTail : kOtherTail);
        outcome.made = std::move(made);
    }

    for (const auto& item : distinct) {
        item->CostUsedCount();
        item->ResetEnableCount();
        // `distinct` still shares ownership, so the item outlives its removal from the player's
        // list.
        if (item->Count() <= 0) player.RemoveItem(item.get());
    }
    return outcome;
}

} // namespace Halvek
