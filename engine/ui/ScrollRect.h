#pragma once

#include "engine/core/RectTransform.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

// Moves a content rectangle inside a viewport by dragging and by the wheel: elastic or clamped at the
// edges, gliding on after a drag (inertia). Time steps come from the frame's dt.
class ScrollRect final : public ComponentOf<ScrollRect>,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content.Get(); }
    RectTransform* Viewport() const;
    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }
    // 0 at the left / bottom, 1 at the right / top.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    UiEvent<Vector2>& OnValueChanged() { return onValueChanged; }

    // The content's and the view's bounds in the viewport's frame.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {}; }
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;
    std::string TypeName() const override { return "ScrollRect"; }

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40.f;
    UiEvent<Vector2> onValueChanged;

protected:
    void LateUpdate(float dt) override;

private:
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(int axis, float value);

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 velocity_;
    Vector2 previousPosition_;
    bool hasPrevious_ = false;
};

} // namespace Engine
