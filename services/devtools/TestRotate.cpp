/*
 * Adds Speed times axis.z to the flat rotation once a frame, unscaled by time: at the defaults, 60
 * frames add 60.
 */
#include "services/devtools/TestRotate.h"

#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace Halvek::UI {

void TestRotate::Update(float)
{
    if (!Engine::Build::IsDeveloper()) return;
    Engine::RectTransform* rect = Transform();
    if (rect == nullptr) return;
    rect->SetLocalRotation(rect->LocalRotation() + Speed * axis.z);
}

} // namespace Halvek::UI
