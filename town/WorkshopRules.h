#pragma once

#include "data/logic/BaseItemLogic.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Logic {
class PlayerLogic;
class WorkshopLogic;
} // namespace Halvek::Logic

namespace Halvek {

// What one refining gave: the made item (already among the player's items) or none, and the tip.
struct WorkshopOutcome {
    std::shared_ptr<Logic::WorkshopLogic> made;
    // Empty when nothing was made: no tip is shown then.
    std::string message;
    bool isNeeded = false;
};

// The workshop's rules apart from its widgets: which units of the player's items are chosen, and what
// refining them makes.
//
// A chosen unit is listed once in `preparedItems` per unit (a stack chosen twice is listed twice) and
// counted in its item's `_usedCount`; choosing and taking back change both together.
class WorkshopRules {
public:
    static constexpr const char* kMadeTip = "成功炼制出{0}";
    static constexpr const char* kNeededTail = "，正是需要的道具";
    static constexpr const char* kOtherTail = "，但是看起来并不是需要的道具";

    // The player's items, in list order, that still have a unit not chosen.
    static std::vector<std::shared_ptr<Logic::BaseItemLogic>> UsableItems(const Logic::PlayerLogic& player);

    // An opening or a closing: nothing is chosen and every item of the player has all its units free.
    void Reset(Logic::PlayerLogic& player);
    // One more unit of the item; false, with nothing changed, when it has no free unit.
    bool AddUnit(const std::shared_ptr<Logic::BaseItemLogic>& item);
    // One unit of the item back; false when none of it is chosen.
    bool RemoveUnit(const Logic::BaseItemLogic* item);

    // With a unit chosen: a recipe is drawn for the distinct chosen items at the player's workshop level;
    // a drawn one joins the player's items. The chosen units are used up whether or not something was
    // made, and the list is emptied. Nothing, with nothing changed, when no unit is chosen.
    std::optional<WorkshopOutcome> Refine(Logic::PlayerLogic& player, int needId);

    const std::vector<std::shared_ptr<Logic::BaseItemLogic>>& PreparedItems() const { return preparedItems; }

private:
    std::vector<std::shared_ptr<Logic::BaseItemLogic>> preparedItems;
};

} // namespace Halvek
