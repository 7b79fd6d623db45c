#pragma once

#include "engine/core/Component.h"
#include "framework/ui/UIRoot.h"

#include <string>

namespace Engine {
class Button;
}

namespace Halvek::UI {

// A developer's button for trying the drawing: a tap refreshes every canvas at once, or with
// ControlCamera cycles the camera of the root canvas. It does nothing in a player's build.
class TestBtn final : public Engine::ComponentOf<TestBtn, UIRoot> {
public:
    static constexpr const char* kNoCamera = "当前画布相机为空";

    // --- set on the object
    bool ControlCamera = false;

    void InitComponent() override;
    void OnClick();

    std::string TypeName() const override { return "TestBtn"; }

protected:
    void Start() override;

private:
    Engine::Button* _btnClick = nullptr;
};

} // namespace Halvek::UI
