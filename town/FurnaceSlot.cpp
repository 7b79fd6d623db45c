/*
 * Shows the unit a place holds, or an empty mark, and turns a tap into a message for the panel.
 * The held item pointer alone decides both the picture and which message the next tap sends.
 * InitComponent must run first, since RefreshIcon skips widgets that are not bound yet.
 */
#include "town/FurnaceSlot.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicContext.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "town/FurnacePreparation.h"

#include <any>

namespace Halvek {

void FurnaceSlot::InitComponent()
{
    Engine::GameObject* root = GetGameObject();
    _imgSlot = root->GetComponent<Engine::Image>();
    _imgIcon = Engine::Bind<Engine::Image>(root, "Icon");
    _addIcon = Engine::BindObject(root, "AddIcon");
    _btnClick = root->GetComponent<Engine::Button>();
    if (_btnClick != nullptr) {
        // Cleared first, so initialising the same slot again still leaves one message per tap.
        _btnClick->OnClick().RemoveAllListeners();
        _btnClick->OnClick().AddListener([this] { OnClick(); });
    }
    UIRoot::InitComponent();
}

void FurnaceSlot::RefreshIcon(std::shared_ptr<Logic::BaseItemLogic> item)
{
    _curLogic = std::move(item);
    const bool has = _curLogic != nullptr;
    if (_imgIcon != nullptr) {
        _imgIcon->GetGameObject()->SetActive(has);
        if (has) _curLogic->SetIconHelp(_imgIcon);
    }
    if (_addIcon != nullptr) _addIcon->SetActive(!has);
}

bool FurnaceSlot::ShowsIcon() const
{
    return _imgIcon != nullptr && _imgIcon->GetGameObject()->ActiveSelf();
}

void FurnaceSlot::OnClick()
{
    if (_curLogic == nullptr) {
        Logic::LogicContext::Send(kChangePartKey, FurnacePartType::Material);
        return;
    }
    // Emptied before the panel hears of it: when one stack holds two places, the panel tells the
    // tapped one by the place that no longer shows the unit.
    std::shared_ptr<Logic::BaseItemLogic> item = _curLogic;
    // The local copy is needed because this call clears _curLogic, which the message below still
    // has to carry.
    RefreshIcon(nullptr);
    Logic::LogicContext::Send(kRemoveItemKey, item);
}

} // namespace Halvek
