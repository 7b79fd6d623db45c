/*
 * Keeps the one-way flags behind a widget's initialisation and destruction.
 */
#include "framework/ui/UIRoot.h"

#include "engine/core/GameObject.h"

namespace Halvek::UI {

void UIRoot::InitComponent()
{
    _isInited = true;
}

void UIRoot::DestroySelf()
{
    if (isDestroy) return;
    // Set before Destroy, so a nested call returns at once.
    isDestroy = true;
    Engine::GameObject::Destroy(GetGameObject());
}

} // namespace Halvek::UI
