#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

// Lets touches through the transparent pixels of its object's image: a touch hits only where the
// sprite's pixel under it is more opaque than alpahThreshold.
class BuGuiZe final : public Engine::ComponentOf<BuGuiZe>, public Engine::IRaycastFilter {
public:
    float alpahThreshold = 0.5f;

    bool IsRaycastLocationValid(Engine::Vector2 canvasPoint) const override;
    // The sprite pixel a point of the image rectangle (origin at its lower-left corner) reads, before
    // rounding; tests check the mapping through it.
    Engine::Vector2 TexturePoint(Engine::Vector2 rectPoint) const;

    std::string TypeName() const override { return "BuGuiZe"; }

protected:
    void Start() override;

private:
    const Engine::Image* ImageOf() const;

    Engine::Image* image_ = nullptr;
    // Refreshed at every test, so a sprite swapped by the panel is the one read.
    mutable std::shared_ptr<const Engine::Sprite> sprite_;
};
