#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

// A line through its points around the pivot (canvas units), moved by `offset`; solid from both sides.
// Walls of play fields are edges. Fewer than two points give no shape.
class EdgeCollider2D final : public ComponentOf<EdgeCollider2D, Collider2D> {
public:
    const std::vector<Vector2>& Points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

    std::string TypeName() const override { return "EdgeCollider2D"; }

protected:
    void BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;

private:
    std::vector<Vector2> points_;
};

} // namespace Engine
