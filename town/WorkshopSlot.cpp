/*
 * Holds at most one chosen unit's item, shows its icon, and sends its own pointer over the message
 * bus when tapped. A tap on an empty slot is sent too, and the panel ignores it because the slot
 * has no item.
 */
#include "town/WorkshopSlot.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "town/ItemSlot.h"

#include <any>

namespace Halvek {

void WorkshopSlot::Init()
{
    Engine::GameObject* root = GetGameObject();
    _imgIcon = Engine::Bind<Engine::Image>(root, "Icon");
    _btnClick = root->GetComponent<Engine::Button>();
    if (_btnClick != nullptr) {
        _btnClick->OnClick().RemoveAllListeners();
        _btnClick->OnClick().AddListener([this] { Logic::LogicContext::Send(kRemovePreparedItemKey, this); });
    }
    UIRoot::InitComponent();
    // Comes after the icon is bound, so that the icon's object is hidden from the start.
    RefreshInfo(nullptr);
}

void WorkshopSlot::RefreshInfo(std::shared_ptr<Logic::BaseItemLogic> logic)
{
    // Stored before the icon check, so that JudgeIsEmpty is right even when no image is bound.
    _curLogic = std::move(logic);
    if (_imgIcon == nullptr) return;
    _imgIcon->GetGameObject()->SetActive(_curLogic != nullptr);
    if (_curLogic != nullptr) ItemSlot::ShowItemIcon(*_curLogic, _imgIcon);
}

void WorkshopSlot::DestroySelf()
{
    Engine::GameObject::Destroy(GetGameObject());
}

bool WorkshopSlot::ShowsIcon() const
{
    return _imgIcon != nullptr && _imgIcon->GetGameObject()->ActiveSelf();
}

} // namespace Halvek
