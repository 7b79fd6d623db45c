#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

// The one pointer (the mouse, or the first finger) as the event system sees it while a press lasts.
// Positions are canvas units, y up.
struct PointerEventData {
    Vector2 position;
    Vector2 delta; // since the previous pointer event
    Vector2 pressPosition;
    Vector2 scrollDelta;
    Ref<GameObject> pointerEnter;    // the object under the pointer (the raycast hit)
    Ref<GameObject> rawPointerPress; // what was hit when the press began
    Ref<GameObject> pointerPress;    // the object that took the press (its down or click handler)
    Ref<GameObject> pointerDrag;     // the object that takes dragging
    Ref<Graphic> hitGraphic;
    bool eligibleForClick = false; // cleared once the press turns into a drag; a hold handler may clear it
    bool dragging = false;
    bool useDragThreshold = true; // a potential-drag taker may clear it to drag from the first move
    bool held = false;            // the hold event was sent for this press
    float pressDuration = 0.f;    // seconds of unscaled time since the press began
    bool used = false;
};

// Receivers of the event system's events. A component takes an event by deriving from its interface;
// the event goes to the nearest object, from the hit upwards, that has a taker.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
// Sent once when a press stays still for the event system's hold time.
class IPointerHoldHandler {
public:
    virtual ~IPointerHoldHandler() = default;
    virtual void OnPointerHold(PointerEventData&) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData&) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Keys and typed text go to the selected object.
class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    virtual void OnKeyDown(KeyCode key) = 0;
};
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
};

} // namespace Engine
