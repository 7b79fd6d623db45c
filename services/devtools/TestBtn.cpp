#include "services/devtools/TestBtn.h"

#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Halvek::UI {

void TestBtn::Start()
{
    InitComponent();
}

void TestBtn::InitComponent()
{
    _btnClick = GetGameObject() != nullptr ? GetGameObject()->GetComponent<Engine::Button>() : nullptr;
    if (_btnClick != nullptr) _btnClick->OnClick().AddListener([this] { OnClick(); });
    UIRoot::InitComponent();
}

void TestBtn::OnClick()
{
    if (!Engine::Build::IsDeveloper()) return;
    if (!ControlCamera) {
        if (Engine::World* world = Engine::World::CurrentOrNull()) Engine::LayoutRebuilder::RebuildAll(*world);
        return;
    }
    // The canvases here draw straight onto the screen: the root canvas has no camera to hide and show.
    Engine::Log::Info(kNoCamera);
}

} // namespace Halvek::UI
