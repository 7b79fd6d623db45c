/*
 * Works out where an object lies on the canvas from its anchors, pivot, scale and rotation and
 * those of its parents. Nothing is cached: a query walks up to the root, so a changed field shows
 * in the next call. PlacementOf yields the rectangle and matrix that positions, corners and hit
 * tests rest on, while the setters solve the same equations backwards for anchoredPosition or
 * sizeDelta.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr Rect kCanvasRect{0.f, 0.f, 1080.f, 1920.f};

// Null for a root and for a transform without a game object; callers then use the canvas as the
// parent.
const RectTransform* ParentTransform(const RectTransform& t)
{
    const GameObject* o = t.GetGameObject();
    return o && o->Parent() ? o->Parent()->Transform() : nullptr;
}

// The point, in the parent's local frame, that anchoredPosition is measured from. The pivot picks
// it between the anchors: parent x -50 and width 100, anchors 0 and 1, pivot 0.5 give -50 + 100 *
// 0.5 = 0.
Vector2 AnchorReference(const RectTransform& t, const Rect& parent)
{
    const Vector2 min{parent.x + t.anchorMin.x * parent.width, parent.y + t.anchorMin.y * parent.height};
    const Vector2 max{parent.x + t.anchorMax.x * parent.width, parent.y + t.anchorMax.y * parent.height};
    return {min.x + (max.x - min.x) * t.pivot.x, min.y + (max.y - min.y) * t.pivot.y};
}

// sizeDelta adds to the span between the anchors: anchors 0 and 1 in a width of 1080 with
// sizeDelta -80 give 1000, and pivot 0.5 puts the left edge at -500. With equal anchors sizeDelta
// is the size itself.
Rect RectIn(const RectTransform& t, const Rect& parent)
{
    const float w = (t.anchorMax.x - t.anchorMin.x) * parent.width + t.sizeDelta.x;
    const float h = (t.anchorMax.y - t.anchorMin.y) * parent.height + t.sizeDelta.y;
    return {-t.pivot.x * w, -t.pivot.y * h, w, h};
}

struct Placement {
    Rect rect;        // the local rectangle
    Matrix2D toWorld; // local to canvas
};

// Each level's rectangle and matrix made once, from the top down: a level asking its parent for both
// apart would walk the levels above again for each, and the pointer's test asks for every graphic it tries.
Placement PlacementOf(const RectTransform& t)
{
    const RectTransform* parent = ParentTransform(t);
    if (!parent)
        return {RectIn(t, kCanvasRect),
                Matrix2D::TRS(AnchorReference(t, kCanvasRect) + t.anchoredPosition, t.localRotation, t.localScale)};
    const Placement above = PlacementOf(*parent);
    const Matrix2D local = Matrix2D::TRS(AnchorReference(t, above.rect) + t.anchoredPosition, t.localRotation, t.localScale);
    return {RectIn(t, above.rect), above.toWorld * local};
}
} // namespace

Rect RectTransform::ParentRect() const
{
    const RectTransform* parent = ParentTransform(*this);
    return parent ? parent->LocalRect() : kCanvasRect;
}

Rect RectTransform::LocalRect() const
{
    return RectIn(*this, ParentRect());
}

Vector2 RectTransform::LocalPosition() const
{
    return AnchorReference(*this, ParentRect()) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vector2 position)
{
    // Solved for the current anchors, pivot and parent rectangle; changing those afterwards moves
    // the object.
    anchoredPosition = position - AnchorReference(*this, ParentRect());
}

Matrix2D RectTransform::LocalToWorld() const
{
    return PlacementOf(*this).toWorld;
}

Vector2 RectTransform::Position() const
{
    return LocalToWorld().Apply({0.f, 0.f});
}

void RectTransform::SetPosition(Vector2 canvasPosition)
{
    const RectTransform* parent = ParentTransform(*this);
    // anchoredPosition lives in the parent's frame, so the canvas point is taken back there first.
    // For a root the two frames are the same.
    SetLocalPosition(parent ? parent->LocalToWorld().Inverse().Apply(canvasPosition) : canvasPosition);
}

void RectTransform::GetWorldCorners(Vector2 corners[4]) const
{
    const Placement p = PlacementOf(*this);
    const Rect& r = p.rect;
    const Matrix2D& m = p.toWorld;
    corners[0] = m.Apply({r.x, r.y});
    corners[1] = m.Apply({r.x, r.YMax()});
    corners[2] = m.Apply({r.XMax(), r.YMax()});
    corners[3] = m.Apply({r.XMax(), r.y});
}

Rect RectTransform::WorldBounds() const
{
    Vector2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A plain sum up the parents, not wrapped to one turn: 270 under 180 gives 450.
float RectTransform::WorldRotation() const
{
    float degrees = localRotation;
    for (const RectTransform* p = ParentTransform(*this); p; p = ParentTransform(*p)) degrees += p->localRotation;
    return degrees;
}

Vector2 RectTransform::RectSize() const
{
    const Rect r = LocalRect();
    return {r.width, r.height};
}

// RectIn solved for sizeDelta: a width of 300 with anchors 0 and 1 in a parent 1080 wide stores
// -780.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    const Rect parent = ParentRect();
    if (axis == 0) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const
{
    return LocalToWorld().Inverse().Apply(canvasPoint);
}

// Tested in the local frame, so rotation and scale are accounted for. All four edges count as
// inside, unlike Rect::Contains.
bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const
{
    const Vector2 p = CanvasToLocal(canvasPoint);
    const Rect r = LocalRect();
    return p.x >= r.x && p.x <= r.XMax() && p.y >= r.y && p.y <= r.YMax();
}

} // namespace Engine
