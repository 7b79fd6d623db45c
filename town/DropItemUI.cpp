/*
 * Turns a rest-drop record into an item that a tap hands to the player. Init binds the widgets and
 * builds curlogic, GetDropItem adds it to the player and announces it, and HideAni fades the icon
 * and destroys the object.
 */
#include "town/DropItemUI.h"

#include "data/config/ItemRecords.h"
#include "data/logic/ItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "events/ui/PanelFades.h"

namespace Halvek {

void DropItemUI::InitComponent()
{
    // Both Init overloads come through here, and a second pass would add a second tap listener.
    if (IsInited()) return;
    Engine::GameObject* self = GetGameObject();
    btnSelf_ = self->GetComponent<Engine::Button>();
    imgSelf_ = self->GetComponent<Engine::Image>();
    if (btnSelf_ != nullptr) btnSelf_->OnClick().AddListener([this] { GetDropItem(); });
    UIRoot::InitComponent();
}

void DropItemUI::Init(const Config::RestDropItem& data)
{
    InitComponent();
    curlogic = std::make_shared<Logic::DropItemLogic>();
    curlogic->Init(data);
    if (imgSelf_ != nullptr) curlogic->SetIconHelp(imgSelf_);
}

void DropItemUI::Init(int id)
{
    const Config::RestDropItem* data = Mgr::ConfigDataMgr::Instance().GetRestDropItemById(id);
    if (data != nullptr) {
        Init(*data);
    } else {
        // The widgets are still bound, so a tap on an empty drop skips the item part and goes
        // straight to HideAni.
        InitComponent();
    }
}

void DropItemUI::GetDropItem()
{
    // Blocks further taps during the 0.2 second fade, which would add the same item again.
    if (btnSelf_ != nullptr) btnSelf_->SetInteractable(false);
    if (curlogic != nullptr) {
        if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player()) player->AddItem(curlogic);
        // Converted to the base pointer because std::any matches the exact type held, not a
        // derived one.
        Logic::LogicContext::Send("RewardTipShow", std::shared_ptr<Logic::BaseItemLogic>(curlogic));
    }
    HideAni();
}

void DropItemUI::HideAni()
{
    if (imgSelf_ == nullptr) {
        DestroySelf();
        return;
    }
    UI::FadeGraphic(imgSelf_, 0.f, kFadeOut, this, [this] { DestroySelf(); });
}

} // namespace Halvek
