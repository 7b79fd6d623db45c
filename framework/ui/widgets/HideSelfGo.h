#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Halvek::UI {

// Lets a template's animation event hide the animated object.
class HideSelfGo final : public Engine::ComponentOf<HideSelfGo> {
public:
    void Hide();
    std::string TypeName() const override { return "HideSelfGo"; }
};

} // namespace Halvek::UI
