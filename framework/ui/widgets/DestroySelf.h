#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Halvek::UI {

// Lets a template's animation event destroy the animated object.
class DestroySelf final : public Engine::ComponentOf<DestroySelf> {
public:
    void StartDestroySelf();
    std::string TypeName() const override { return "DestroySelf"; }
};

} // namespace Halvek::UI
