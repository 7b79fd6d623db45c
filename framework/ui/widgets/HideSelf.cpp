/*
 * Polls the event system each frame and turns a pointer press into OnClick when the chosen
 * condition allows it.
 */
#include "framework/ui/widgets/HideSelf.h"

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"

namespace Halvek::UI {

namespace {

bool IsSelfOrBelow(const Engine::GameObject* object, const Engine::GameObject* self)
{
    // Walks up the parents, so a null object is never inside: with nothing selected, WithoutSelf
    // still calls OnClick.
    for (const Engine::GameObject* o = object; o; o = o->Parent()) {
        if (o == self) return true;
    }
    return false;
}

} // namespace

void HideSelf::Update(float)
{
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events || !events->PointerDownThisFrame() || !OnClick) return;
    Engine::GameObject* selected = events->CurrentSelectedGameObject();
    bool call = false;
    switch (CurConditionType) {
    // Only the selected object itself is checked for a Button, not its parents.
    case HideConditionType::WithoutBtn: call = !(selected && selected->GetComponent<Engine::Button>()); break;
    case HideConditionType::None: call = true; break;
    case HideConditionType::WithoutSelf: call = !IsSelfOrBelow(selected, GetGameObject()); break;
    }
    if (call) OnClick();
}

} // namespace Halvek::UI
