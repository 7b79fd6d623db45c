/*
 * Shows a tip with a name and an icon. Show makes sure the widgets are bound, fills them and fades
 * the tip in; a tap fades it out and then deactivates the object, which the next Show activates
 * again.
 */
#include "events/ui/NewPersonTip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"

namespace Halvek::UI {

void NewPersonTip::InitComponent()
{
    if (_isInited) return;
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    _imgIcon = Engine::Bind<Engine::Image>(go, "Icon");
    _canvasGroup = go->GetComponent<Engine::CanvasGroup>();
    _btnClick = go->GetComponent<Engine::Button>();
    // The test on clickListener_ keeps a repeated initialisation from adding a second listener.
    if (_btnClick != nullptr && clickListener_ < 0) clickListener_ = _btnClick->OnClick().AddListener([this] { HideAni(); });
    _txtName = Engine::Bind<Engine::TextGraphic>(go, "NameRim/Name");
    UIRoot::InitComponent();
}

void NewPersonTip::Show(const PersonTipPara& para)
{
    InitComponent();
    if (_txtName != nullptr) _txtName->SetText(para.Info);
    if (_imgIcon != nullptr) _imgIcon->SetSprite(para.Icon);
    ShowAni();
}

void NewPersonTip::ShowAni()
{
    // Made transparent before it is activated, so the tip can't flash up at full opacity ahead of
    // the fade.
    if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(0.f);
    if (Engine::GameObject* go = GetGameObject()) go->SetActive(true);
    if (_btnClick != nullptr) _btnClick->SetInteractable(true);
    FadeGroup(_canvasGroup, 1.f, kFadeTime, nullptr, [this] {
        if (_btnClick != nullptr) _btnClick->SetInteractable(true);
    });
}

void NewPersonTip::HideAni()
{
    FadeGroup(_canvasGroup, 0.f, kFadeTime, nullptr, [this] {
        // Deactivated only at the end, since an inactive object would not show the fade.
        if (Engine::GameObject* go = GetGameObject()) go->SetActive(false);
    });
}

} // namespace Halvek::UI
