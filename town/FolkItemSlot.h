#pragma once

#include "town/ItemSlot.h"

namespace Halvek {

// An item of the folk house's list (template "FolkItemSlot"): the item slot with its icon under a mask.
// A tap chooses the item for the house or, on the chosen slot, cancels the choice.
class FolkItemSlot final : public Engine::ComponentOf<FolkItemSlot, ItemSlot> {
public:
    static constexpr const char* kCancelKey = "FoldHousePanelCancelItem";

    // Keeps the type, binds "ChosenTip", "Mask/Icon" and "Count" and hooks the slot's own button.
    void Init(SlotType type) override;
    void OnTap();

    std::string TypeName() const override { return "FolkItemSlot"; }
};

} // namespace Halvek
