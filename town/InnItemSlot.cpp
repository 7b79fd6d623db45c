/*
 * Offers one item and carries it through a purchase: a tap opens a confirmation, and confirming
 * checks the money, takes the price and hands over the item. The held pointer is the only sale
 * state, so a sold slot is simply one that holds null. Init binds the widgets and starts the slot
 * empty, so RefreshInfo with an item has to come after it.
 */
#include "town/InnItemSlot.h"

#include "town/ItemSlot.h"
#include "town/ShopRules.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/ConfirmPanel.h"

namespace Halvek {

void InnItemSlot::Init()
{
    Engine::GameObject* root = GetGameObject();
    _imgIcon = Engine::Bind<Engine::Image>(root, "Icon");
    _priceInfo = Engine::Bind<Engine::Text>(root, "PriceRim/PriceInfo");
    _btnClick = root->GetComponent<Engine::Button>();
    RefreshInfo(nullptr);
    if (_btnClick != nullptr) {
        _btnClick->OnClick().RemoveAllListeners();
        _btnClick->OnClick().AddListener([this] { ChooseItem(); });
    }
}

void InnItemSlot::RefreshInfo(std::shared_ptr<Logic::BaseItemLogic> logic)
{
    _curLogic = std::move(logic);
    const bool has = _curLogic != nullptr;
    if (_imgIcon != nullptr) {
        _imgIcon->GetGameObject()->SetActive(has);
        if (has) ItemSlot::ShowItemIcon(*_curLogic, _imgIcon);
    }
    if (_priceInfo != nullptr) {
        if (has && _curLogic->ItemType() == Config::ItemType::Food) _priceInfo->SetText(std::to_string(_curLogic->GetPrice()));
        _priceInfo->GetGameObject()->SetActive(has);
    }
}

void InnItemSlot::ChooseItem()
{
    if (_curLogic == nullptr) return;
    ConfirmPanel::Show(UI::ConfirmPara()
                           .SetDesc(Logic::FormatText(kBuyAsk, {_curLogic->GetPrice(), _curLogic->Name()}))
                           .SetConfirmAction([self = Engine::Ref<InnItemSlot>(this)] {
                               // The dialog may outlive the slot; the handle then reads null and
                               // confirming does nothing.
                               if (InnItemSlot* slot = self.Get()) slot->Buy();
                           }));
}

void InnItemSlot::Buy()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // Checked again here because the slot or the player may have changed while the dialog was
    // open.
    if (_curLogic == nullptr || player == nullptr) return;
    const int price = _curLogic->GetPrice();
    // The check comes before any change, so a short purse leaves money, item and slot as they
    // were.
    if (!player->JudgeConsumablesEnough(Logic::ConsumablesType::Money, price)) {
        Logic::LogicContext::ShowTip(ShopRules::kShortTip);
        return;
    }
    player->CostConsumables(Logic::ConsumablesType::Money, price);
    player->AddItem(_curLogic);
    // Emptied last, since AddItem still needs _curLogic; a further tap then finds null and asks
    // nothing.
    RefreshInfo(nullptr);
}

void InnItemSlot::GetItem()
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (_curLogic == nullptr || player == nullptr) return;
    player->AddItem(_curLogic);
    RefreshInfo(nullptr);
}

} // namespace Halvek
