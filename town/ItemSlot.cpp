/*
 * Draws one item of a grid and routes a tap by the slot's type, to the detail popup or as a
 * message to the furnace, shop or folk house. Init comes first, since it binds the widgets and
 * sets the type that Click switches on. Item and chosen mark are separate state: showing another
 * item does not clear the mark.
 */
#include "town/ItemSlot.h"

#include "town/ItemInfo.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/UIChannel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <any>

namespace Halvek {

void ItemSlot::Init(SlotType type)
{
    curSlotType = type;
    Engine::GameObject* root = GetGameObject();
    chosenTip = Engine::BindObject(root, "ChosenTip");
    icon = Engine::Bind<Engine::Image>(root, "Icon");
    _txtCount = Engine::Bind<Engine::Text>(root, "Count");
    button_ = root->GetComponent<Engine::Button>();
    if (button_ != nullptr) {
        // A pooled slot is initialised again by its next owner: one hook only.
        button_->OnClick().RemoveAllListeners();
        button_->OnClick().AddListener([this] { OnButton(); });
    }
    // The chosen state survives a new Init, so the tip is drawn from it and not from the
    // template's default.
    if (chosenTip != nullptr) chosenTip->SetActive(isChosen);
}

void ItemSlot::RefreshInfo(std::shared_ptr<Logic::BaseItemLogic> logic)
{
    curLogic = std::move(logic);
    RefreshInfo();
}

void ItemSlot::RefreshInfo()
{
    const bool has = curLogic != nullptr;
    if (icon != nullptr) {
        icon->GetGameObject()->SetActive(has);
        if (has) ShowItemIcon(*curLogic, icon);
    }
    if (_txtCount != nullptr) {
        _txtCount->GetGameObject()->SetActive(has && curLogic->Count() > 1);
        // Written even while hidden at a count of 1; CountText therefore tests visibility before
        // it returns the text.
        if (has) _txtCount->SetText(std::to_string(curLogic->Count()));
    }
}

void ItemSlot::ChangeChooseState(bool state)
{
    if (state == isChosen) return;
    isChosen = state;
    if (chosenTip != nullptr) chosenTip->SetActive(state);
}

void ItemSlot::ResetSlotState()
{
    ChangeChooseState(false);
}

void ItemSlot::OnButton()
{
    if (curLogic != nullptr) Click();
}

void ItemSlot::Click()
{
    if (curLogic == nullptr) return;
    // Keeps the payload typed ItemSlot* even for a derived slot, which is the type ItemInfo casts
    // to.
    ItemSlot* self = this;
    switch (curSlotType) {
    case SlotType::BagSlot:
        ChangeChooseState(true);
        // An open popup is only pointed at this slot; opening the form is left for when there is
        // none.
        if (InfoIsOpen()) Logic::LogicContext::Send(kInfoRefreshKey, self);
        else Logic::UIChannel::Current().OpenForm(kInfoForm, std::any(self));
        break;
    case SlotType::PrePare:
        // A second tap takes a unit back only for a single item. A chosen stack of 3 goes on to
        // the next branch instead, so repeated taps add units while JudgeHasEnableCount allows it
        // and then show the tip. The mark is not set here on adding.
        if (isChosen && curLogic->Count() == 1) {
            ChangeChooseState(false);
            Logic::LogicContext::Send(kFurnaceRemoveKey, self);
            curLogic->ResetEnableCount();
        } else if (curLogic->JudgeHasEnableCount()) {
            Logic::LogicContext::Send(kFurnaceAddKey, self);
        } else {
            Logic::LogicContext::ShowTip(Logic::FormatText(kNoMoreTip, {curLogic->Name()}));
        }
        break;
    case SlotType::OnSale:
        // The message must go before the flip below, as the old state picks it: an unmarked slot
        // sends the add key and then becomes marked.
        Logic::LogicContext::Send(isChosen ? kShopRemoveKey : kShopAddKey, curLogic);
        ChangeChooseState(!isChosen);
        break;
    case SlotType::FolkHouse: Logic::LogicContext::Send(kFolkChooseKey, self); break;
    }
}

void ItemSlot::ShowItemIcon(const Logic::BaseItemLogic& item, Engine::Image* img)
{
    if (img == nullptr) return;
    // An item with no picture of its own nor of its record leaves the template's.
    const Config::BaseItemData* record = item.GetItemData();
    // Both sources must be empty to skip; an item without its own icon but with one in its record
    // still goes on to SetIconHelp.
    if (item.icon.empty() && (record == nullptr || record->Icon.empty())) return;
    item.SetIconHelp(img);
}

bool ItemSlot::InfoIsOpen()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr && ui->Has<ItemInfo>();
}

std::string ItemSlot::CountText() const
{
    if (_txtCount == nullptr || !_txtCount->GetGameObject()->ActiveSelf()) return {};
    return _txtCount->GetText();
}

bool ItemSlot::ShowsIcon() const
{
    return icon != nullptr && icon->GetGameObject()->ActiveSelf();
}

} // namespace Halvek
