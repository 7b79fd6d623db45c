/*
 * Shows one of the player's items as a tappable entry and reports a tap by sending its own pointer
 * over the message bus. RefreshItem binds the item and then redraws through RefreshInfo, which can
 * also be called alone when only the number of free units has changed.
 */
#include "town/WorkshopMat.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "town/ItemSlot.h"

#include <any>

namespace Halvek {

void WorkshopMat::InitComponent()
{
    Engine::GameObject* root = GetGameObject();
    _imgIcon = Engine::Bind<Engine::Image>(root, "Icon");
    _txtInfo = Engine::Bind<Engine::TextGraphic>(root, "Info");
    if (auto* button = root->GetComponent<Engine::Button>()) {
        // Clearing first means that a repeated InitComponent still leaves one message per tap.
        button->OnClick().RemoveAllListeners();
        // The receiver casts the payload to exactly `WorkshopMat*`; a pointer of another type
        // would be ignored there.
        button->OnClick().AddListener([this] { Logic::LogicContext::Send(kAddPreparedItemKey, this); });
    }
    UIRoot::InitComponent();
}

void WorkshopMat::RefreshItem(std::shared_ptr<Logic::BaseItemLogic> logic)
{
    _curLogic = std::move(logic);
    if (_curLogic != nullptr) {
        _id = _curLogic->Id();
        _curType = _curLogic->ItemType();
        _count = _curLogic->Count();
        // Named after its item, so that a tap can name the entry it means wherever it stands in the list.
        GetGameObject()->SetName(EntryName(_curType, _id));
    }
    RefreshInfo();
}

void WorkshopMat::RefreshInfo()
{
    // An id and type without a record leave the icon and number as they were.
    if (Logic::BaseItemLogic::GetItemData(_id, _curType) == nullptr) return;
    if (_imgIcon != nullptr && _curLogic != nullptr) ItemSlot::ShowItemIcon(*_curLogic, _imgIcon);
    if (_txtInfo == nullptr) return;
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // The number comes from the player's own item, looked up by id and type, and reads "0" when
    // the player holds none.
    const std::shared_ptr<Logic::BaseItemLogic> held = player != nullptr ? player->GetPlayerItem(_id, _curType) : nullptr;
    _txtInfo->SetText(held != nullptr ? std::to_string(held->GetEnableCount()) : "0");
}

void WorkshopMat::DestroySelf()
{
    Engine::GameObject::Destroy(GetGameObject());
}

std::string WorkshopMat::EntryName(Config::ItemType type, int id)
{
    // Type 2 with id 105 gives "WorkshopMat_2_105"; the type is included because items are looked
    // up by both.
    return "WorkshopMat_" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(id);
}

std::string WorkshopMat::InfoText() const
{
    return _txtInfo != nullptr ? _txtInfo->GetText() : "";
}

} // namespace Halvek
