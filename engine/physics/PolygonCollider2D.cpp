/*
 * Shifts each polygon point by the offset, maps it into the body's frame and hands the list over
 * to become Box2D shapes; replacing the points triggers a rebuild.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/PhysicsShapes.h"

#include <box2d/box2d.h>

namespace Engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points)
{
    points_ = std::move(points);
    Rebuild();
}

void PolygonCollider2D::BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const
{
    std::vector<b2Vec2> body;
    body.reserve(points_.size());
    for (const Vector2& p : points_) {
        const Vector2 b = ToBody(frame, p + Offset());
        body.push_back({b.x, b.y});
    }
    PhysicsShapes::AddPolygon(body, shapes);
}

} // namespace Engine
