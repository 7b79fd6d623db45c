#pragma once

#include "engine/core/Component.h"

#include <string>

// Feeds two animated values to its object's dissolve look. Without dissolve shaders the look is alpha
// only: Alpha becomes the graphic's alpha every frame, and the dissolve range is kept for inspection.
class Disslove final : public Engine::ComponentOf<Disslove> {
public:
    float Alpha = 0.f;
    float disslove = 0.f;

    // The "_Range" value last fed, which nothing draws.
    float Range() const { return range_; }

    std::string TypeName() const override { return "Disslove"; }

protected:
    void Update(float dt) override;

private:
    float range_ = 0.f;
};
