#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

// A simple polygon, convex or not, given by its points around the pivot (canvas units, either winding),
// moved by `offset`. A concave polygon or one of more than eight points is split into triangles.
// Fewer than three usable points give no shape.
class PolygonCollider2D final : public ComponentOf<PolygonCollider2D, Collider2D> {
public:
    const std::vector<Vector2>& Points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

    std::string TypeName() const override { return "PolygonCollider2D"; }

protected:
    void BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;

private:
    std::vector<Vector2> points_;
};

} // namespace Engine
