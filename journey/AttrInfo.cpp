/*
 * Shows one attribute of the current player. Init stores the type, finds the child widgets by name
 * and requests the icon; RefreshInfo then writes the name and value and switches the tip. Init has
 * to come first, since until then the widget pointers are null and the type is None. It writes no
 * text itself, so the readout is filled only by a refresh.
 */
#include "journey/AttrInfo.h"

#include "data/config/EnumTraits.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"

namespace Halvek {

void AttrInfo::Init(Logic::AttrType type)
{
    _curType = type;
    Engine::GameObject* self = GetGameObject();
    _txtName = Engine::Bind<Engine::Text>(self, "Name");
    _txtValue = Engine::Bind<Engine::Text>(self, "Value");
    _imgIcon = Engine::Bind<Engine::Image>(self, "Icon");
    _tipGo = Engine::BindObject(self, "Tip");
    SetIcon();
}

void AttrInfo::SetIcon()
{
    if (_imgIcon == nullptr) return;
    Engine::Image* icon = _imgIcon;
    Mgr::ResMgr::Instance()
        .SetSpriteHelp(icon, "icon_" + std::string(Config::EnumName(_curType)), [icon] { icon->SetNativeSize(); })
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
        .Forget();
}

void AttrInfo::RefreshInfo()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (player == nullptr) return;
    const int value = player->GetAttr(_curType);
    if (_txtName) _txtName->SetText(Logic::PlayerLogic::GetAttrTypeName(_curType));
    if (_txtValue) {
        // An attribute with a limit reads as value/limit, for example "12/40"; one without shows
        // the bare number.
        _txtValue->SetText(player->JudgeAttrHasLimit(_curType)
                               ? std::to_string(value) + "/" + std::to_string(player->GetAttrLimitValue(_curType))
                               : std::to_string(value));
    }
    if (_tipGo) _tipGo->SetActive(JudgeNeedTip());
}

bool AttrInfo::JudgeNeedTip() const
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    // The bound is exclusive: a fatigue of 15 raises the tip, 16 does not.
    return _curType == Logic::AttrType::Fatigue && player != nullptr && player->GetAttr(Logic::AttrType::Fatigue) < kTiredBelow;
}

} // namespace Halvek
