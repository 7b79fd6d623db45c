#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiScene.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class App;
class GameObject;
class ITapRelay;

// One raw input event: from the window (SdlInput) or from a test script; both go through the same
// queue and the same dispatch.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Scroll, KeyDown, KeyUp, Text };
    Type type = Type::PointerMove;
    Vector2 position; // canvas units, y up
    Vector2 scroll;   // wheel steps, y up
    KeyCode key = KeyCode::None;
    bool repeat = false; // a key held down and repeating
    std::string text;    // UTF-8, for Text
};

// Sends the pointer and the keys to the UI. Events queued with Post (or the scripted helpers) are
// handled in the frame loop's input phase, in order. The pointer goes to the topmost graphic under it,
// by canvas sorting order and drawing order, and from there to the nearest object upwards that takes
// the event. A press that moves beyond the drag threshold turns into a drag and gives no click; a press
// that stays still for the hold time sends one hold event. Keys and typed text go to the selected object.
//
// While it exists it is the current event system; it installs itself in the app's input phase.
class EventSystem {
public:
    explicit EventSystem(App& app);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    void Post(InputEvent event);
    // Scripted input.
    void PointerDown(Vector2 canvasPosition);
    void PointerMove(Vector2 canvasPosition);
    void PointerUp(Vector2 canvasPosition);
    void Scroll(Vector2 canvasPosition, Vector2 delta);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void TypeText(std::string utf8);

    // Handles the queued events; the input phase calls it.
    void Process();

    // While something covers the whole game (an ad on screen), it takes the input: every event is
    // offered to the hold first, and one it answers true for is not dispatched (a press under way is
    // let go without a click). Empty: no hold.
    using InputHold = std::function<bool(const InputEvent&)>;
    void SetInputHold(InputHold hold) { hold_ = std::move(hold); }

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // --- what happened this frame, for game code
    bool PointerDownThisFrame() const { return pointerDownThisFrame_; }
    bool PointerUpThisFrame() const { return pointerUpThisFrame_; }
    bool PointerPressed() const { return pressed_; }
    Vector2 PointerPosition() const { return pointer_.position; }
    bool GetKeyDown(KeyCode key) const { return keysDown_.count(key) > 0; }
    bool GetKey(KeyCode key) const { return keysHeld_.count(key) > 0; }
    bool GetKeyUp(KeyCode key) const { return keysUp_.count(key) > 0; }
    // Any key or a pointer press (mouse button or tap) this frame.
    bool AnyKeyDown() const { return pointerDownThisFrame_ || !keysDown_.empty(); }
    const PointerEventData& Pointer() const { return pointer_; }

    // What the pointer would hit at a canvas point, topmost first (layouts as they are now).
    std::vector<RaycastResult> RaycastAll(Vector2 canvasPosition) const;

    // Where a tap at a canvas point goes: the topmost hit takes the pointer events, and when that is a
    // cover relaying taps there (ITapRelay), the tap is performed on the widget the cover shows.
    struct TapTarget {
        GameObject* hit = nullptr;        // the topmost hit, or null
        const ITapRelay* relay = nullptr; // the hit's relay, when it hands this tap on
        GameObject* relayedTo = nullptr;  // the widget the relay performs the tap on
        GameObject* beneath = nullptr;    // what the relaying cover shows there: the topmost hit under it
        // Whether the tap reaches `widget`: the widget (or something inside it) takes the tap itself, or a
        // relaying cover performs it on the widget or on something inside it, or shows the widget there
        // (the widget is the topmost hit under the cover; a copy the cover shows over it acts for it).
        bool Reaches(const GameObject* widget) const;
    };
    // The one tap hit test: real input's relays and the UI driver's taps both follow it.
    TapTarget TapAt(Vector2 canvasPosition) const;

    bool IsPointerOverGameObject() const { return pointer_.pointerEnter.Get() != nullptr; }

    // Canvas units the pointer must move from the press point to start a drag.
    float dragThreshold = 10.f;
    // Seconds of unscaled time a still press waits before its hold event.
    float holdTime = 0.5f;

private:
    void HandleDown(Vector2 p);
    void HandleMove(Vector2 p);
    void HandleUp(Vector2 p);
    void HandleScroll(Vector2 p, Vector2 delta);
    GameObject* Hit(Vector2 p);
    void UpdateHover(GameObject* target);
    // Lets go of a press under way: its pointer-up and end-of-drag reports, no click and no drop.
    void CancelPress();
    // The end of every press: the drag's end report, and the press forgotten.
    void EndPress();

    App& app_;
    EventSystem* previous_ = nullptr;
    int hook_ = 0;
    std::deque<InputEvent> queue_;
    InputHold hold_;
    PointerEventData pointer_;
    bool pressed_ = false;
    float pressTime_ = 0.f;
    Ref<GameObject> selected_;
    bool pointerDownThisFrame_ = false;
    bool pointerUpThisFrame_ = false;
    std::set<KeyCode> keysDown_, keysHeld_, keysUp_;
    // Asking what is hit changes nothing the caller sees, so the const queries may refresh it.
    mutable UiHitTest hitTest_;
};

} // namespace Engine
