#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// Placement of an object inside its parent's rectangle: anchors (fractions of the parent's rectangle),
// a pivot (fraction of its own), the anchored position of the pivot, the size delta, scale and rotation
// (degrees about the screen's normal). Every game object has one, as its first component.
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
