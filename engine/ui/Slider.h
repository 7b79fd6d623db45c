/*
 * Declares a slider that adds a ranged value to the press and tint behaviour of its base. The
 * setters share Set and differ in whether listeners are told, while the direction is split into an
 * axis and a reversed flag that drawing and dragging both use.
 */
#pragma once

#include "engine/core/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

// A value between a minimum and a maximum, set by pressing or dragging along it. The fill rectangle's
// anchors stretch to the value and the handle's anchors sit at it.
class Slider final : public ComponentOf<Slider, Selectable>, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    // With limits 10 and 30, 0.25 gives 15. Listeners are notified if the value changes.
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
    UiEvent<float>& OnValueChanged() { return onValueChanged; }

    void OnPointerDown(PointerEventData& data) override;
    // Dragging starts at the first movement, so the handle doesn't lag behind the pointer.
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnDrag(PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;
    std::string TypeName() const override { return "Slider"; }

    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    // Writing this field directly skips the limits, the visuals and the event; the setters do all
    // three.
    float value = 0.f;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

protected:
    void Start() override { UpdateVisuals(); }
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vector2 canvasPoint);
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
};

} // namespace Engine
