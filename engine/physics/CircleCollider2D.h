#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

// A circle around the pivot, moved by `offset`. A radius of zero (the default) gives half the smaller
// side of the object's rectangle. Under an uneven scale the larger factor sizes the circle.
class CircleCollider2D final : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    std::string TypeName() const override { return "CircleCollider2D"; }

protected:
    void BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;

private:
    float radius_ = 0.f;
};

} // namespace Engine
