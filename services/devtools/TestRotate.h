#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Halvek::UI {

// A developer's spinner: each frame it turns its object about its own axes by Speed x axis degrees.
// The canvas is flat, so only the turn about the axis facing the viewer (z) can be drawn; the x and y
// parts of `axis` have no picture to turn. updownFloat and area do nothing. Inert in a player's build.
class TestRotate final : public Engine::ComponentOf<TestRotate> {
public:
    struct Vector3 {
        float x = 0.f;
        float y = 0.f;
        float z = 0.f;
    };

    // --- set on the object
    float Speed = 1.f;
    Vector3 axis{1.f, 1.f, 1.f};
    bool updownFloat = false;
    float area = 10.f;

    std::string TypeName() const override { return "TestRotate"; }

protected:
    void Update(float dt) override;
};

} // namespace Halvek::UI
