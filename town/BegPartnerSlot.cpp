/*
 * Shows one character as a selectable slot: a tap sends a request for the info popup, and the
 * popup's confirm action chooses the character or cancels the choice, reporting either over the
 * bus.
 */
#include "town/BegPartnerSlot.h"

#include "town/BegPersonInfoUIGroup.h"

#include "data/logic/CharacterLogic.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"

#include <any>

namespace Halvek {

void BegPartnerSlot::InitComponent()
{
    UIRoot::InitComponent();
    Engine::GameObject* root = GetGameObject();
    _imgIcon = Engine::Bind<Engine::Image>(root, "IconMask/Icon");
    _chosenTip = Engine::BindObject(root, "ChosenTip");
    button_ = root->GetComponent<Engine::Button>();
    if (button_ != nullptr) {
        button_->OnClick().RemoveAllListeners();
        button_->OnClick().AddListener([this] { OnTap(); });
    }
    // Applies the stored state, which may have been set before the mark was bound.
    if (_chosenTip != nullptr) _chosenTip->SetActive(_isChosen);
}

// A null character is stored but leaves the old icon showing.
void BegPartnerSlot::RefreshInfo(Logic::CharacterLogic* character)
{
    _character = character;
    if (_imgIcon != nullptr && _character != nullptr)
        Mgr::ResMgr::Instance().SetSpriteHelp(_imgIcon, _character->GetIconAddress()).Forget();
}

void BegPartnerSlot::ChangeChooseState(bool state)
{
    _isChosen = state;
    if (_chosenTip != nullptr) _chosenTip->SetActive(state);
}

void BegPartnerSlot::OnTap()
{
    BegPartnerSlot* self = this;
    BegPersonPara para;
    // The state is captured at the tap, so the action matches the label chosen with it. Choosing
    // sets the mark before sending; cancelling just sends the key, and the mark stays until
    // ChangeChooseState(false) is called.
    para.SetCharacter(_character)
        .SetConfirmInfo(_isChosen ? kCancelInfo : kChooseInfo)
        .SetConfirmAction([self, chosen = _isChosen] {
            if (chosen) {
                Logic::LogicContext::Send(kCancelKey);
                return;
            }
            self->ChangeChooseState(true);
            Logic::LogicContext::Send(kChooseKey, self);
        });
    Logic::LogicContext::Send(kShowInfoKey, std::move(para));
}

} // namespace Halvek
