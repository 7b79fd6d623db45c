#pragma once

#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
}

namespace Halvek {

// What a tap on an item slot does: the bag shows the item, the furnace takes a unit as material, the
// shop marks goods to sell, the folk house offers the item.
enum class SlotType { BagSlot = 0, PrePare = 1, OnSale = 2, FolkHouse = 3 };

// One item of a grid (templates "BagItemSlot" and "ItemSlot"): the item's icon, its count above 1 and a
// chosen mark. The bag, the furnace, the shop and the folk house build their grids from it; the slot's
// type decides what a tap does. The slot keeps the very item object of the player's list, so a count
// changed elsewhere shows at the next redraw.
class ItemSlot : public Engine::ComponentOf<ItemSlot, UI::UIRoot> {
public:
    static constexpr const char* kInfoForm = "ItemInfo";
    static constexpr const char* kInfoRefreshKey = "ItemInfoRefreshInfo";
    static constexpr const char* kFurnaceAddKey = "FurnacePanelAddPreparedItem";
    static constexpr const char* kFurnaceRemoveKey = "FurnacePanelRemovePreparedItem";
    static constexpr const char* kShopAddKey = "ShopPanelAddChosenItem";
    static constexpr const char* kShopRemoveKey = "ShopPanelRemoveChosenItem";
    static constexpr const char* kFolkChooseKey = "FoldHousePanelChooseItem";
    static constexpr const char* kNoMoreTip = "已没有更多的{0}了";

    // Keeps the type, binds "ChosenTip", "Icon" and "Count" and hooks the button on the slot's own
    // object: a tap clicks the slot while it holds an item. The folk house's slot adds to it.
    virtual void Init(SlotType type);
    // Shows that item (none empties the slot).
    void RefreshInfo(std::shared_ptr<Logic::BaseItemLogic> logic);
    // Redraws: the icon only with an item, the count only above 1.
    void RefreshInfo();
    // Shows or hides the chosen mark; only a change acts.
    void ChangeChooseState(bool state);
    void ResetSlotState();
    // What a tap on a slot holding an item does, by the slot's type.
    void Click();
    // Puts the item's icon (else its record's) into the image; one with neither keeps the template's.
    static void ShowItemIcon(const Logic::BaseItemLogic& item, Engine::Image* img);

    const std::shared_ptr<Logic::BaseItemLogic>& CurLogic() const { return curLogic; }
    void SetCurLogic(std::shared_ptr<Logic::BaseItemLogic> logic) { curLogic = std::move(logic); }
    bool IsChosen() const { return isChosen; }
    SlotType CurSlotType() const { return curSlotType; }
    // The count shown; empty while the count text is hidden.
    std::string CountText() const;
    // Whether the icon is shown.
    bool ShowsIcon() const;

    std::string TypeName() const override { return "ItemSlot"; }

protected:
    void OnButton();
    // Whether the item detail popup is open now.
    static bool InfoIsOpen();

    Engine::Image* icon = nullptr;
    std::shared_ptr<Logic::BaseItemLogic> curLogic;
    bool isChosen = false;
    SlotType curSlotType = SlotType::BagSlot;
    Engine::GameObject* chosenTip = nullptr;
    Engine::Text* _txtCount = nullptr;
    Engine::Button* button_ = nullptr;
};

} // namespace Halvek
