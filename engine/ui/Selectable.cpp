/*
 * Keeps pressed and hovered flags from pointer events and turns them, with the interactable state,
 * into a tint on the target graphic. Handlers retint at once; Update repeats it each frame, which
 * picks up changes in the canvas groups above.
 */
#include "engine/ui/Selectable.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

void Selectable::SetInteractable(bool value)
{
    interactable = value;
    // Otherwise the widget would still look pressed when enabled again.
    if (!value) pressed_ = false;
    UpdateTint();
}

bool Selectable::IsInteractable() const
{
    return interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetGameObject() ? GetGameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable()) return;
    pressed_ = true;
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(GetGameObject());
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    // Not conditional on being interactable, so a press ends even if the widget was disabled
    // meanwhile.
    pressed_ = false;
    UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    hovered_ = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    hovered_ = false;
    UpdateTint();
}

void Selectable::OnDisable()
{
    pressed_ = hovered_ = false;
    // White is the neutral tint, leaving the graphic in its own colour.
    if (Graphic* g = TargetGraphic()) g->SetTint(Color::White());
}

void Selectable::UpdateTint()
{
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->SetTint(Color::White());
        return;
    }
    Color c = colors.normalColor;
    // Order sets precedence: disabled beats pressed, and pressed beats highlighted.
    if (!IsInteractable()) c = colors.disabledColor;
    else if (pressed_) c = colors.pressedColor;
    else if (hovered_) c = colors.highlightedColor;
    const float m = colors.colorMultiplier;
    g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

} // namespace Engine
