#pragma once

#include "engine/core/Math.h"
#include "framework/ui/UIFormBase.h"

namespace Engine {
class Image;
}

namespace Corvale::Framework::Runtime::HotFix::UI {

// The dimming panel the manager slides under a panel that asks for it. Created locked.
class MaskUIForm final : public UIFormBase {
public:
    void InstallField() override;
    void SetColor(Engine::Color color, bool rayCast);

    Engine::Image* m_Background = nullptr;
};

} // namespace Corvale::Framework::Runtime::HotFix::UI
