#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace Engine::PhysicsShapes {

// Adds the convex hull of `points` (metres) as polygons of at most Box2D's vertex limit. Degenerate
// input (fewer than three distinct points, no area) adds nothing, where Box2D itself would assert.
void AddConvex(const std::vector<b2Vec2>& points, std::vector<std::unique_ptr<b2Shape>>& shapes);

// Adds a simple polygon (either winding, convex or not): as one polygon when it is convex and small
// enough, else as the triangles of an ear-clipping triangulation.
void AddPolygon(const std::vector<b2Vec2>& points, std::vector<std::unique_ptr<b2Shape>>& shapes);

} // namespace Engine::PhysicsShapes
