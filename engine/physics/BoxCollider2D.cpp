/*
 * Builds a rectangle's collision shapes: SetSize stores the size and calls Rebuild, while
 * BuildShapes works out four corners, passes each through ToBody and hands them to
 * PhysicsShapes::AddConvex.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PhysicsShapes.h"

#include <box2d/box2d.h>

namespace Engine {

void BoxCollider2D::SetSize(Vector2 size)
{
    size_ = size;
    Rebuild();
}

void BoxCollider2D::BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const
{
    // Both sides must be exactly zero to use the object's rectangle; 0 by 5 is still taken as an
    // explicit size.
    const bool fitRect = size_.x == 0.f && size_.y == 0.f;
    const Vector2 center = Offset() + (fitRect ? frame.rect.Center() : Vector2{});
    const Vector2 half = (fitRect ? Vector2{frame.rect.width, frame.rect.height} : size_) * 0.5f;
    const Vector2 corners[4] = {center + Vector2{-half.x, -half.y}, center + Vector2{half.x, -half.y},
                                center + Vector2{half.x, half.y}, center + Vector2{-half.x, half.y}};
    std::vector<b2Vec2> points;
    for (const Vector2& c : corners) {
        const Vector2 p = ToBody(frame, c);
        points.push_back({p.x, p.y});
    }
    PhysicsShapes::AddConvex(points, shapes);
}

} // namespace Engine
