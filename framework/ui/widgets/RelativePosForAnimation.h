#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace Engine {
class RectTransform;
}

// Lets an animation move its element relative to where the element started: the animated offset
// Positon is added to the anchored position taken at start (a zero offset leaves the element alone).
// The canvas is flat, so the offset has no depth.
class RelativePosForAnimation final : public Engine::ComponentOf<RelativePosForAnimation> {
public:
    Engine::Vector2 Positon{0.f, 0.f};
    Engine::Vector2 startPosition{0.f, 0.f};

    std::string TypeName() const override { return "RelativePosForAnimation"; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    Engine::RectTransform* _curTrans = nullptr;
};
