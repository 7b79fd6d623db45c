/*
 * Gives game code free functions for the physics settings and queries, which pass through
 * PhysicsWorld::Get() and keep no state of their own. Bit n of a layer mask stands for layer n; a
 * collider whose layer is out of range matches no mask, not even kAllLayers. The single-result
 * circle and box queries run the full search and return its first entry, or null when it is empty.
 */
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace Engine::Physics2D {

// The current world's physics settings and queries, as game code reads them. Canvas units for places,
// metres for dynamics (see PhysicsWorld).
constexpr std::uint32_t kAllLayers = ~0u;

inline Vector2 Gravity()
{
    return PhysicsWorld::Get().Gravity();
}
inline void SetGravity(Vector2 g)
{
    PhysicsWorld::Get().SetGravity(g);
}
inline void IgnoreLayerCollision(int a, int b, bool ignore = true)
{
    PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore);
}
inline bool GetIgnoreLayerCollision(int a, int b)
{
    return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b);
}
inline RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask = kAllLayers)
{
    return PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask);
}
inline Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers)
{
    return PhysicsWorld::Get().OverlapPoint(point, layerMask);
}
inline std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, std::uint32_t layerMask = kAllLayers)
{
    return PhysicsWorld::Get().OverlapCircleAll(center, radius, layerMask);
}
inline Collider2D* OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask = kAllLayers)
{
    auto all = OverlapCircleAll(center, radius, layerMask);
    // The first in broad-phase order, which says nothing about which collider is nearest to the
    // centre; take OverlapCircleAll and compare if that matters.
    return all.empty() ? nullptr : all.front();
}
inline std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                              std::uint32_t layerMask = kAllLayers)
{
    return PhysicsWorld::Get().OverlapBoxAll(center, size, angleDegrees, layerMask);
}
inline Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDegrees, std::uint32_t layerMask = kAllLayers)
{
    auto all = OverlapBoxAll(center, size, angleDegrees, layerMask);
    return all.empty() ? nullptr : all.front();
}

} // namespace Engine::Physics2D
