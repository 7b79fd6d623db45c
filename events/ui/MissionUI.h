#pragma once

#include "framework/ui/UIRoot.h"

namespace Halvek::UI {

// One mission slot of a mission group; it shows nothing of its own yet.
class MissionUI final : public Engine::ComponentOf<MissionUI, UIRoot> {
public:
    std::string TypeName() const override { return "MissionUI"; }
};

} // namespace Halvek::UI
