/*
 * Cuts point lists into counter-clockwise convex pieces that Box2D accepts as polygon shapes. Both
 * entry points weld near-equal points first; AddConvex then takes the hull and fans it out when it
 * has too many vertices, while AddPolygon fixes the winding, hands convex input to AddConvex whole
 * and clips the rest into triangles, which also go to AddConvex. Shapes are made in AddHullPiece,
 * which drops pieces with next to no area.
 */
#include "engine/physics/PhysicsShapes.h"

#include <algorithm>
#include <cmath>

namespace Engine::PhysicsShapes {

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn. With o (0,0), a (1,0), b
// (0,1) it is 1; swapping a and b gives -1.
float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(const std::vector<b2Vec2>& poly)
{
    float area = 0.f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const b2Vec2& a = poly[i];
        const b2Vec2& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Drops points closer than Box2D's welding distance to the previous kept one.
std::vector<b2Vec2> Weld(const std::vector<b2Vec2>& points)
{
    const float minDistSq = b2_linearSlop * b2_linearSlop;
    std::vector<b2Vec2> kept;
    for (const b2Vec2& p : points) {
        // Compared with all points kept so far, so a last point that repeats the first goes too.
        bool unique =
            std::none_of(kept.begin(), kept.end(), [&](const b2Vec2& k) { return b2DistanceSquared(k, p) < minDistSq; });
        if (unique) kept.push_back(p);
    }
    return kept;
}

// Counter-clockwise hull without collinear points (monotone chain).
std::vector<b2Vec2> Hull(std::vector<b2Vec2> points)
{
    std::sort(points.begin(), points.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    std::vector<b2Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    // Lower chain, left to right. Popping on zero as well as on a right turn is what removes
    // collinear points.
    for (const b2Vec2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.f) --k;
        hull[k++] = p;
    }
    // Upper chain, back from the last point but one; t keeps it from popping the lower chain.
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.f) --k;
        hull[k++] = points[i];
    }
    // The way back ends on the first point again, so the last entry is cut off.
    hull.resize(k - 1);
    return hull;
}

void AddHullPiece(const std::vector<b2Vec2>& piece, std::vector<std::unique_ptr<b2Shape>>& shapes)
{
    constexpr float kMinArea = 1e-6f; // square metres: 0.01 square canvas units
    if (piece.size() < 3 || SignedArea(piece) < kMinArea) return;
    auto polygon = std::make_unique<b2PolygonShape>();
    polygon->Set(piece.data(), static_cast<int32>(piece.size()));
    shapes.push_back(std::move(polygon));
}

bool IsConvex(const std::vector<b2Vec2>& ccw)
{
    for (std::size_t i = 0; i < ccw.size(); ++i) {
        if (Cross(ccw[i], ccw[(i + 1) % ccw.size()], ccw[(i + 2) % ccw.size()]) < 0.f) return false;
    }
    return true;
}

bool InTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c)
{
    return Cross(a, b, p) >= 0.f && Cross(b, c, p) >= 0.f && Cross(c, a, p) >= 0.f;
}

} // namespace

void AddConvex(const std::vector<b2Vec2>& points, std::vector<std::unique_ptr<b2Shape>>& shapes)
{
    const std::vector<b2Vec2> hull = Hull(Weld(points));
    if (hull.size() < 3) return;
    if (hull.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
        AddHullPiece(hull, shapes);
        return;
    }
    // A fan of convex pieces from the first vertex, each sharing an edge with the next.
    const std::size_t step = b2_maxPolygonVertices - 2;
    // With a limit of 8 the step is 6: a hull of 10 points gives vertices 0 to 7, then 0, 7, 8, 9.
    for (std::size_t start = 1; start + 1 < hull.size(); start += step) {
        std::vector<b2Vec2> piece{hull[0]};
        for (std::size_t i = start; i < hull.size() && i <= start + step; ++i) piece.push_back(hull[i]);
        AddHullPiece(piece, shapes);
    }
}

void AddPolygon(const std::vector<b2Vec2>& points, std::vector<std::unique_ptr<b2Shape>>& shapes)
{
    std::vector<b2Vec2> poly = Weld(points);
    if (poly.size() < 3) return;
    if (SignedArea(poly) < 0.f) std::reverse(poly.begin(), poly.end());
    if (IsConvex(poly)) {
        AddConvex(poly, shapes);
        return;
    }
    // Ear clipping: cut off convex corners holding no other vertex until a triangle is left.
    std::vector<b2Vec2> rest = poly;
    // Ends the loop when no ear can be found, as may happen with crossing edges; i would otherwise
    // go round forever.
    std::size_t guard = rest.size() * rest.size();
    std::size_t i = 0;
    while (rest.size() > 3 && guard-- > 0) {
        const std::size_t n = rest.size();
        const b2Vec2& a = rest[(i + n - 1) % n];
        const b2Vec2& b = rest[i % n];
        const b2Vec2& c = rest[(i + 1) % n];
        // Strict, so a straight corner is never cut off as an empty triangle.
        bool ear = Cross(a, b, c) > 0.f;
        for (std::size_t j = 0; ear && j < n; ++j) {
            if (j == (i + n - 1) % n || j == i % n || j == (i + 1) % n) continue;
            if (InTriangle(rest[j], a, b, c)) ear = false;
        }
        if (ear) {
            AddConvex({a, b, c}, shapes);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else {
            ++i;
        }
        if (i >= rest.size()) i = 0;
    }
    if (rest.size() == 3) AddConvex(rest, shapes);
}

} // namespace Engine::PhysicsShapes
