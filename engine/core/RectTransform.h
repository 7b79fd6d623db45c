#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// Placement of an object inside its parent's rectangle: anchors (fractions of the parent's rectangle),
// a pivot (fraction of its own), the anchored position of the pivot, the size delta, scale and rotation
// (degrees about the screen's normal). Every game object has one, as its first component.
//
// Coordinates are canvas units with the origin at the bottom-left of the 1080 x 1920 canvas and y up.
// A root object's parent rectangle is the whole canvas. The local frame of an object has its pivot at
// the origin.
class RectTransform final : public ComponentOf<RectTransform> {
public:
    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 v) { anchorMin = v; }
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 v) { anchorMax = v; }
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 v) { pivot = v; }
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition = v; }
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 v) { sizeDelta = v; }
    Vector2 LocalScale() const { return localScale; }
    void SetLocalScale(Vector2 v) { localScale = v; }
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) { localRotation = degrees; }

    // --- computed placement
    // This object's rectangle in its own local frame (the pivot at the origin).
    Rect LocalRect() const;
    // The parent's rectangle in the parent's local frame (the canvas for a root).
    Rect ParentRect() const;
    // The pivot's position in the parent's local frame.
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 position);
    // Local frame to canvas.
    Matrix2D LocalToWorld() const;
    // The pivot's position on the canvas.
    Vector2 Position() const;
    void SetPosition(Vector2 canvasPosition);
    // Canvas positions of the corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector2 corners[4]) const;
    // The upright rectangle on the canvas that holds the four corners.
    Rect WorldBounds() const;
    // The rotation on the canvas, degrees.
    float WorldRotation() const;
    // The rectangle's width and height.
    Vector2 RectSize() const;
    // Gives the rectangle a width (axis 0) or height (axis 1), keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // A canvas point in this object's local frame (the pivot at the origin).
    Vector2 CanvasToLocal(Vector2 canvasPoint) const;
    // Whether a canvas point falls inside the rectangle.
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;

    std::string TypeName() const override { return "RectTransform"; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.f, 0.f};
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 localScale{1.f, 1.f};
    float localRotation = 0.f;
};

} // namespace Engine
