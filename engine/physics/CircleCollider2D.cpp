/*
 * Turns the circle's settings into at most one Box2D circle in body space, sized by the scale's
 * magnitude and centred through the signed scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {

void CircleCollider2D::SetRadius(float radius)
{
    radius_ = radius;
    Rebuild();
}

void CircleCollider2D::BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const
{
    const float local = radius_ > 0.f ? radius_ : std::min(frame.rect.width, frame.rect.height) * 0.5f;
    const float metres = local * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y)) / PhysicsWorld::kUnitsPerMeter;
    // Negated so that a NaN size fails too; a circle scaled to nothing adds no shape, and so no
    // fixture.
    if (!(metres > b2_linearSlop)) return;
    auto circle = std::make_unique<b2CircleShape>();
    const Vector2 center = ToBody(frame, Offset());
    circle->m_p.Set(center.x, center.y);
    circle->m_radius = metres;
    shapes.push_back(std::move(circle));
}

} // namespace Engine
