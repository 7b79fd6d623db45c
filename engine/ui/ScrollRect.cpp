/*
 * Scrolls by writing the content's anchored position, from three sources: drags, the wheel and a
 * per-frame step. Each asks CalculateOffset how far a proposed move would leave a gap at the
 * view's edge, then corrects it according to the movement type. While a drag lasts, LateUpdate
 * derives a velocity from the content's motion; once it ends, the same method uses that velocity
 * to glide, or springs the content back. It also compares positions between frames to raise the
 * change event, so moves made elsewhere are reported there too.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float& At(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// Turns a pull past the edge into a smaller visible one that approaches the view size but does not
// grow beyond it. With a view of 500, a pull of 100 gives (1 - 1 / 1.11) * 500, about 49.5; the
// sign is kept.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.f) return 0.f;
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize * (overStretching < 0.f ? -1.f : 1.f);
}

// Critically damped spring towards `target`; `velocity` carries its state between calls, so the
// caller must store it. The polynomial in `e` approximates exp(-x), which keeps large time steps
// stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True once the step reaches or passes the target from either side; it then lands exactly
    // there and stops instead of oscillating.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0.f ? (output - originalTo) / dt : 0.f;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* v = viewport.Get()) return v;
    return Transform();
}

void ScrollRect::RemapReferences(const CloneMap& map)
{
    content = map.Map(content);
    viewport = map.Map(viewport);
}

Rect ScrollRect::ViewBounds() const
{
    return Viewport()->LocalRect();
}

Rect ScrollRect::ContentBounds() const
{
    const RectTransform* c = content.Get();
    if (!c) return ViewBounds();
    const Matrix2D m = Viewport()->LocalToWorld().Inverse() * c->LocalToWorld();
    const Rect r = c->LocalRect();
    // All four corners are needed, since a rotated content's extremes may lie at any of them.
    const Vector2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()}),
                                m.Apply({r.XMax(), r.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Rect b{x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view sits at its pivot inside it.
    const Rect v = ViewBounds();
    // For example, a width of 300 in a view of 500 with pivot 0.5 moves x back by 100 and becomes
    // 500 wide, leaving nothing to scroll.
    if (b.width < v.width) {
        const float diff = v.width - b.width;
        b.x -= diff * c->pivot.x;
        b.width = v.width;
    }
    if (b.height < v.height) {
        const float diff = v.height - b.height;
        b.y -= diff * c->pivot.y;
        b.height = v.height;
    }
    return b;
}

// Gives the correction to add after moving the content by `delta`, zero when no gap opens. If the
// left edge would end 20 inside the view, x is -20. ContentBounds is at least as large as the
// view, so an axis can't have gaps on both sides.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    if (horizontal) {
        const float min = c.x + delta.x, max = c.XMax() + delta.x;
        if (min > v.x) offset.x = v.x - min;
        else if (max < v.XMax()) offset.x = v.XMax() - max;
    }
    if (vertical) {
        const float min = c.y + delta.y, max = c.YMax() + delta.y;
        if (max < v.YMax()) offset.y = v.YMax() - max;
        else if (min > v.y) offset.y = v.y - min;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    if (!IsActiveAndEnabled() || !content) return;
    // From the press point, so that the content keeps up with the finger over the drag threshold.
    pointerStartLocal_ = Viewport()->CanvasToLocal(data.pressPosition);
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    if (!dragging_ || !content) return;
    const Vector2 local = Viewport()->CanvasToLocal(data.position);
    // Measured from the start of the drag rather than summed per event, so a finger coming back
    // from beyond the edge retraces its path.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    // `position` is at the edge by now; taking off the damped part of the correction lets it hang
    // over by that much.
    if (movementType == MovementType::Elastic) {
        const Rect v = ViewBounds();
        if (offset.x != 0.f) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0.f) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    // The velocity is kept, for LateUpdate to glide on.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data)
{
    if (!IsActiveAndEnabled() || !content) return;
    Vector2 delta = data.scrollDelta;
    delta.y *= -1.f; // the wheel turned up shows what lies above
    if (vertical && !horizontal) {
        // With one scrolling axis the stronger wheel direction drives it, so a sideways wheel also
        // moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate(float dt)
{
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0.f && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
        Vector2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0.f) {
                float speed = At(velocity_, axis);
                At(position, axis) = SmoothDamp(At(c->anchoredPosition, axis), At(c->anchoredPosition, axis) + At(offset, axis),
                                                speed, elasticity, dt);
                if (std::fabs(speed) < 1.f) speed = 0.f;
                At(velocity_, axis) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, axis)) < 1.f) At(velocity_, axis) = 0.f;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.f && hasPrevious_) {
        const Vector2 fresh = (c->anchoredPosition - previousPosition_) / dt;
        // Blending evens out jerky frames: at 60 frames a second each new sample counts for about
        // a sixth.
        velocity_ = Vector2::Lerp(velocity_, fresh, std::min(1.f, dt * 10.f));
    }
    // The first pass just records the position, so no event is raised for the initial layout.
    if (!hasPrevious_ || !(c->anchoredPosition == previousPosition_)) {
        if (hasPrevious_) onValueChanged.Invoke(NormalizedPosition());
        previousPosition_ = c->anchoredPosition;
        hasPrevious_ = true;
    }
}

Vector2 ScrollRect::NormalizedPosition()
{
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float contentMin = axis == 0 ? c.x : c.y, viewMin = axis == 0 ? v.x : v.y;
        const float hidden = (axis == 0 ? c.width - v.width : c.height - v.height);
        // With 1000 of content in a view of 400 and the content starting 300 before it, this is
        // 300 / 600 = 0.5. Past an edge it leaves the 0 to 1 range.
        At(out, axis) = hidden <= 0.f ? (viewMin > contentMin ? 1.f : 0.f) : (viewMin - contentMin) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    SetNormalizedPosition(0, position.x);
    SetNormalizedPosition(1, position.y);
}

// Solves NormalizedPosition for the content's minimum and shifts by the difference. It writes the
// position directly, so it also moves an axis the user can't scroll, and it ends any glide on both
// axes.
void ScrollRect::SetNormalizedPosition(int axis, float value)
{
    RectTransform* ct = content.Get();
    if (!ct) return;
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    const float hidden = axis == 0 ? c.width - v.width : c.height - v.height;
    const float contentMin = axis == 0 ? c.x : c.y, viewMin = axis == 0 ? v.x : v.y;
    const float wantedMin = viewMin - value * hidden;
    Vector2 p = ct->anchoredPosition;
    At(p, axis) += wantedMin - contentMin;
    ct->anchoredPosition = p;
    velocity_ = {};
}

} // namespace Engine
