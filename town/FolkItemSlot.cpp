/*
 * Binds a help-item slot's widgets and turns its taps into choose or cancel messages. The slot
 * does not change its own mark on a tap, as FolkHousePanel does that through ChangeChooseState.
 */
#include "town/FolkItemSlot.h"

#include "data/logic/LogicContext.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"

#include <any>

namespace Halvek {

void FolkItemSlot::Init(SlotType type)
{
    curSlotType = type;
    Engine::GameObject* root = GetGameObject();
    chosenTip = Engine::BindObject(root, "ChosenTip");
    icon = Engine::Bind<Engine::Image>(root, "Mask/Icon");
    _txtCount = Engine::Bind<Engine::Text>(root, "Count");
    button_ = root->GetComponent<Engine::Button>();
    if (button_ != nullptr) {
        // Init may run again on the same slot, and leftover listeners would send a message twice
        // per tap.
        button_->OnClick().RemoveAllListeners();
        button_->OnClick().AddListener([this] { OnTap(); });
    }
    if (chosenTip != nullptr) chosenTip->SetActive(isChosen);
}

void FolkItemSlot::OnTap()
{
    if (curLogic == nullptr) return;
    if (isChosen) {
        Logic::LogicContext::Send(kCancelKey);
        return;
    }
    // Sent as ItemSlot* because OnChooseItem casts to that exact type and would ignore a
    // FolkItemSlot*.
    ItemSlot* self = this;
    Logic::LogicContext::Send(kFolkChooseKey, self);
}

} // namespace Halvek
