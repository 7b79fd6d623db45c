/*
 * Maps pointer positions to a value and the value to anchors. Every change goes through Set, which
 * limits it, moves the visuals and then notifies; pointer input arrives there as a fraction from
 * UpdateDrag.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Slider::NormalizedValue() const
{
    // An empty range would divide by zero. A reversed one works: 2 between 10 and 0 gives 0.8.
    if (maxValue == minValue) return 0.f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::Set(float v, bool notify)
{
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value) {
        // Redrawn even when unchanged, as the limits or direction may differ since the last call.
        UpdateVisuals();
        return;
    }
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Brings a value assigned directly to the field within the limits, without raising the event.
    Set(value, false);
}

void Slider::RemapReferences(const CloneMap& map)
{
    Selectable::RemapReferences(map);
    fillRect = map.Map(fillRect);
    handleRect = map.Map(handleRect);
}

void Slider::UpdateVisuals()
{
    const int axis = Axis();
    const float t = NormalizedValue();
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin = fill->anchorMin, amax = fill->anchorMax;
        if (Reversed()) {
            setAxis(amin, 1.f - t);
            setAxis(amax, 1.f);
        } else {
            setAxis(amin, 0.f);
            setAxis(amax, t);
        }
        fill->anchorMin = amin;
        fill->anchorMax = amax;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin = handle->anchorMin, amax = handle->anchorMax;
        // Anchors are fractions of the parent, so at t = 0.25 a reversed handle sits at 0.75.
        const float at = Reversed() ? 1.f - t : t;
        setAxis(amin, at);
        setAxis(amax, at);
        handle->anchorMin = amin;
        handle->anchorMax = amax;
    }
}

void Slider::UpdateDrag(Vector2 p)
{
    // The area the value runs along: the handle's parent, else the fill's parent, else the slider.
    RectTransform* area = Transform();
    if (RectTransform* h = handleRect.Get(); h && h->GetGameObject()->Parent()) area = h->GetGameObject()->Parent()->Transform();
    else if (RectTransform* f = fillRect.Get(); f && f->GetGameObject()->Parent())
        area = f->GetGameObject()->Parent()->Transform();
    const Rect r = area->LocalRect();
    const Vector2 local = area->CanvasToLocal(p);
    const int axis = Axis();
    const float size = axis == 0 ? r.width : r.height;
    // An area without extent, such as one not laid out yet, gives no fraction, so the value stays.
    if (size <= 0.f) return;
    // At 150 along an area 200 long, t is 0.75, or 0.25 when reversed; points outside stick to the
    // ends.
    float t = std::clamp(((axis == 0 ? local.x - r.x : local.y - r.y)) / size, 0.f, 1.f);
    if (Reversed()) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    UpdateDrag(data.position);
}

void Slider::OnDrag(PointerEventData& data)
{
    if (!IsInteractable()) return;
    UpdateDrag(data.position);
}

} // namespace Engine
