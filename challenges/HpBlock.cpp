/*
 * Shows one unit of an HP row by switching its current image on and off, and plays a hit as a
 * fading copy of the hurt image. Init binds both images, so until it has run Refresh and HurtAni
 * have nothing to draw.
 */
#include "challenges/HpBlock.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"

namespace Halvek {

void HpBlock::Init(bool isDef)
{
    Engine::GameObject* self = GetGameObject();
    hurtImg = Engine::Bind<Engine::Image>(self, "HurtHp");
    curImg = Engine::Bind<Engine::Image>(self, "CurHp");
    isDefence = isDef;
    if (isDefence && curImg != nullptr) {
        // A colour string that does not parse leaves the image as the template has it.
        if (const auto color = Engine::ParseHtmlColor(kDefenceColor)) curImg->SetColor(*color);
    }
    InitComponent();
}

void HpBlock::Refresh(bool state)
{
    IsFull = state;
    if (curImg != nullptr) curImg->GetGameObject()->SetActive(state);
}

void HpBlock::HurtAni()
{
    if (isDefence) Refresh(false);
    if (hurtImg == nullptr) return;
    // A copy flashes and fades, so that several hits in a row each show.
    Engine::GameObject* copy = Engine::GameObject::Instantiate(*hurtImg->GetGameObject(), GetGameObject());
    copy->SetActive(true);
    auto* img = copy->GetComponent<Engine::Image>();
    // The callback destroys the copy when the fade ends.
    Engine::Tween tween = UI::FadeGraphic(img, 0.f, kHurtFadeDura, copy, [copy] { Engine::GameObject::Destroy(copy); });
    tween.SetEase(Engine::Ease::OutCubic);
}

} // namespace Halvek
