/*
 * Fills one tip line from a GetAttrPara: the icon is requested by a name built from the
 * attribute's enum name, then Init sets the text and IsAdd picks the colour.
 */
#include "events/ui/GetAttrTip.h"

#include "data/config/EnumTraits.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/ui/UIFormRoot.h"

namespace Halvek::UI {

void GetAttrTip::InitAttTip(const GetAttrPara& para)
{
    Engine::GameObject* go = GetGameObject();
    // A template without the AttrIcon child still gets its text and colour.
    Engine::GameObject* iconObject = go != nullptr ? go->Find("AttrIcon") : nullptr;
    if (auto* icon = iconObject != nullptr ? iconObject->GetComponent<Engine::Image>() : nullptr) {
        // A missing icon leaves the template's picture.
        Mgr::ResMgr::Instance()
            .SetSpriteHelp(icon, "icon_" + std::string(Config::EnumName(para.AttrType)), [icon] { icon->SetNativeSize(); })
            .Forget();
    }
    Init(para.Info, false);
    Varnholt::UIFormRoot::SetColorByHtmlStr(_txtInfo, para.IsAdd ? kGainColor : kLossColor);
}

} // namespace Halvek::UI
