/*
 * Binds the title text and the canvas group, then fades the card in through a tween kept in
 * `fade_`. InitComponent has to come first: before it SetTitle does nothing and ShowAni runs its
 * callback at once, without a fade.
 */
#include "journey/InfoTitleUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"

namespace Halvek {

void InfoTitleUI::InitComponent()
{
    if (IsInited()) return;
    Engine::GameObject* go = GetGameObject();
    if (go != nullptr) {
        Engine::GameObject* title = go->Find("Title");
        _txtTitle = title != nullptr ? title->GetComponent<Engine::TextGraphic>() : nullptr;
        if (_txtTitle == nullptr) Engine::Log::Error("InfoTitleUI: missing text child Title");
        _canvasGroup = go->GetComponent<Engine::CanvasGroup>();
    }
    UIRoot::InitComponent();
}

void InfoTitleUI::SetTitle(const std::string& title)
{
    if (_txtTitle != nullptr) _txtTitle->SetText(title);
}

void InfoTitleUI::ShowAni(std::function<void()> ac)
{
    if (_canvasGroup == nullptr) {
        if (ac) ac();
        return;
    }
    _canvasGroup->SetAlpha(0.f);
    fade_ = UI::FadeGroup(_canvasGroup, 1.f, kFadeIn, nullptr, std::move(ac));
}

void InfoTitleUI::DestroySelf()
{
    // The tween works on this card's canvas group, so it is stopped before the card goes.
    fade_.Kill();
    UIRoot::DestroySelf();
}

} // namespace Halvek
