#pragma once

#include "engine/core/Component.h"
#include "framework/ui/UIRoot.h"

#include <string>

namespace Engine {
class Button;
}

namespace Halvek {

// A developer's widget for tuning a running scripture game: the seconds the game needs and the bar's
// change speed, as set on its object. A tap on its own button sends the widget itself to the game as
// "SpellPanelSetPara" (a pointer to it); the game takes it only in a developer build.
class SpellDebugPara final : public Engine::ComponentOf<SpellDebugPara, UI::UIRoot> {
public:
    static constexpr const char* kKey = "SpellPanelSetPara";

    float DurationNeed = 15.0f;
    float Speed = 20.0f;

    // Takes the button on its own object and hooks its tap.
    void InitComponent() override;
    void Send() const;

    std::string TypeName() const override { return "SpellDebugPara"; }

private:
    Engine::Button* _btnClick = nullptr;
};

} // namespace Halvek
