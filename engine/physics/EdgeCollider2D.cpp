#include "engine/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>

namespace Engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points)
{
    points_ = std::move(points);
    Rebuild();
}

void EdgeCollider2D::BuildShapes(const ColliderFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const
{
    // Box2D's chains are one-sided; separate two-sided edges keep a wall solid from both sides.
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Vector2 a = ToBody(frame, points_[i - 1] + Offset());
        const Vector2 b = ToBody(frame, points_[i] + Offset());
        const float dx = b.x - a.x, dy = b.y - a.y;
        if (dx * dx + dy * dy <= b2_linearSlop * b2_linearSlop) continue;
        auto edge = std::make_unique<b2EdgeShape>();
        edge->SetTwoSided({a.x, a.y}, {b.x, b.y});
        shapes.push_back(std::move(edge));
    }
}

} // namespace Engine
