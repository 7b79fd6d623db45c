#pragma once

#include "data/logic/BaseItemLogic.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Halvek::Logic {
class FormulaItemLogic;
class PlayerLogic;
} // namespace Halvek::Logic

namespace Halvek {

// The furnace grid's tab: the materials, or the blueprints.
enum class FurnacePartType { Material = 0, Blueprint = 1 };

// The furnace's rules apart from its widgets: which units of the player's items are chosen and where
// they sit, and what refining them makes.
//
// Each chosen item is listed once in `preparedItem`; its `_usedCount` says how many of its units are
// chosen. The three places of the furnace (top, left, right) hold one unit each, so a stack can hold
// several places. While the furnace is open the used counts of the listed items add up to the number
// of places held, at most three.
class FurnacePreparation {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kTop = 0;
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;

    // --- choosing
    // One more unit of the item goes into the first empty place in the order top, left, right; that
    // place, or nothing when three units are chosen already or the item has no unit left to choose.
    std::optional<int> AddPreparedItem(const std::shared_ptr<Logic::BaseItemLogic>& item);
    // Takes a chosen item back whole: the first place holding it is emptied, it leaves the list and its
    // used count is 0. The place emptied, or nothing when the item was not chosen.
    std::optional<int> RemovePreparedItem(const Logic::BaseItemLogic* item);
    // Takes the unit at a place out: its item's used count goes down by one and the item leaves the list
    // at 0. The item, or null for an empty place.
    std::shared_ptr<Logic::BaseItemLogic> TakeOutAt(int place);

    int ChosenCount() const;
    bool IsFull() const { return ChosenCount() >= kSlotCount; }
    std::optional<int> GetEmptyFurnaceSlot() const;
    const std::shared_ptr<Logic::BaseItemLogic>& HeldAt(int place) const;
    bool IsPrepared(const Logic::BaseItemLogic* item) const;
    const std::vector<std::shared_ptr<Logic::BaseItemLogic>>& PreparedItem() const { return preparedItem; }

    // --- refining
    // With three units chosen: the formula item whose recipe the chosen units meet (else the one with
    // ID 0) is made, the chosen units are used up, the made item joins the player's items and is
    // returned, and every place is empty. Null, with nothing changed, below three units or when the
    // configuration has no formula item to make.
    std::shared_ptr<Logic::FormulaItemLogic> StartRefine(Logic::PlayerLogic& player);
    // Every chosen item loses its chosen units; one left with none is dropped from the player's items,
    // the others are back at a used count of 0. The list is emptied.
    void UsePreparedItem(Logic::PlayerLogic& player);
    // The item refining made last; it is in the player's items already. Taking it clears it, so it is
    // handed out once and never granted a second time.
    const std::shared_ptr<Logic::FormulaItemLogic>& AimItem() const { return aimItem; }
    std::shared_ptr<Logic::FormulaItemLogic> TakeAimItem();

    // --- resets
    // Closing: the used counts go back to 0 and the list is emptied; the places keep their units until
    // the next ResetSlot.
    void ResetChooseState();
    // Empties the three places.
    void ResetSlot();

private:
    std::vector<std::shared_ptr<Logic::BaseItemLogic>> preparedItem;
    std::array<std::shared_ptr<Logic::BaseItemLogic>, kSlotCount> places;
    std::shared_ptr<Logic::FormulaItemLogic> aimItem;
};

} // namespace Halvek
