/*
 * Shows one of the shop's goods in a slot and lets the player choose or unchoose it. Refresh draws
 * the icon and price from the current goods, while the chosen mark is separate state that only
 * ChangeChosenState sets. A click changes nothing by itself: it sends the item info with a confirm
 * action, and that action reports the choice and flips the mark.
 */
#include "town/ShopItemSlot.h"

#include "town/ItemInfoPara.h"
#include "town/ShopRules.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/ShopItemLogic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"

#include <any>

namespace Halvek {

void ShopItemSlot::InitComponent()
{
    Engine::GameObject* root = GetGameObject();
    _imgIcon = Engine::Bind<Engine::Image>(root, "IconBkg/Icon");
    _selectTipGo = Engine::BindObject(root, "SelectTip");
    _txtPrice = Engine::Bind<Engine::Text>(root, "PriceInfo");
    button_ = root->GetComponent<Engine::Button>();
    if (button_ != nullptr) {
        // Clears the button first, so that running this again does not leave two click handlers.
        button_->OnClick().RemoveAllListeners();
        button_->OnClick().AddListener([this] { OnClick(); });
    }
    // Applies a mark that was set before the widgets were bound.
    if (_selectTipGo != nullptr) _selectTipGo->SetActive(_chosenState);
    UIRoot::InitComponent();
}

void ShopItemSlot::Refresh(std::shared_ptr<Logic::ShopItemLogic> logic)
{
    curLogic_ = std::move(logic);
    Refresh();
}

void ShopItemSlot::Refresh()
{
    // An empty slot and sold goods look the same: no icon and a price of "0". GetPrice still works
    // out the price of sold goods.
    const bool shown = curLogic_ != nullptr && !curLogic_->IsSold;
    if (_imgIcon != nullptr) _imgIcon->GetGameObject()->SetActive(shown);
    if (shown) SetIconHelp();
    if (_txtPrice != nullptr) _txtPrice->SetText(shown ? std::to_string(GetPrice()) : "0");
}

void ShopItemSlot::ChangeChosenState(bool isChosen)
{
    _chosenState = isChosen;
    if (_selectTipGo != nullptr) _selectTipGo->SetActive(isChosen);
}

void ShopItemSlot::SetIconHelp()
{
    if (curLogic_ == nullptr || _imgIcon == nullptr) return;
    // Goods whose item record is gone have no picture to show.
    const Config::ShopItemData* shop = curLogic_->GetConfigData();
    const Config::BaseItemData* item =
        shop != nullptr ? Logic::BaseItemLogic::GetItemData(curLogic_->ItemId, shop->ItemTypeData.Type) : nullptr;
    if (item == nullptr) return;
    // The current icon wins over the general one when both are set.
    const std::string address = !item->CurIcon.empty() ? item->CurIcon : item->Icon;
    if (!address.empty()) _imgIcon->SetSprite(address);
}

int ShopItemSlot::GetPrice() const
{
    return curLogic_ != nullptr ? ShopRules::GoodsPrice(*curLogic_) : 0;
}

bool ShopItemSlot::ShowsIcon() const
{
    return _imgIcon != nullptr && _imgIcon->GetGameObject()->ActiveSelf();
}

std::string ShopItemSlot::PriceText() const
{
    return _txtPrice != nullptr ? _txtPrice->GetText() : std::string();
}

void ShopItemSlot::OnClick()
{
    if (curLogic_ == nullptr || curLogic_->IsSold) return;
    // The state is fixed at the click, so the button text, the message and the new mark agree even
    // if the slot changes before the confirmation.
    const bool chosen = _chosenState;
    ItemInfoPara para;
    // The action shares ownership of the goods but holds the slot through a reference it checks,
    // so the message still goes out after the slot has gone and only the mark is skipped.
    para.SetItem(curLogic_)
        .SetConfirmInfo(chosen ? kUnChooseInfo : kChooseInfo)
        .SetConfirmAc([self = Engine::Ref<ShopItemSlot>(this), goods = curLogic_, chosen] {
            Logic::LogicContext::Send(chosen ? kRemoveKey : kAddKey, goods);
            if (ShopItemSlot* slot = self.Get()) slot->ChangeChosenState(!chosen);
        });
    Logic::LogicContext::Send(kInfoShowKey, para);
}

} // namespace Halvek
