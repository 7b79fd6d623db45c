/*
 * Destroys the scene object that carries the component when called.
 */
#include "framework/ui/widgets/DestroySelf.h"

#include "engine/core/GameObject.h"

namespace Halvek::UI {

void DestroySelf::StartDestroySelf()
{
    Engine::GameObject::Destroy(GetGameObject());
}

} // namespace Halvek::UI
