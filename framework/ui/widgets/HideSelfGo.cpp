/*
 * Deactivates its scene object, which stays alive and can be activated again.
 */
#include "framework/ui/widgets/HideSelfGo.h"

#include "engine/core/GameObject.h"

namespace Halvek::UI {

void HideSelfGo::Hide()
{
    GetGameObject()->SetActive(false);
}

} // namespace Halvek::UI
