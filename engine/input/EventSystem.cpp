/*
 * Turns queued input into calls on the UI objects' handlers. Process, hooked into the frame's
 * input phase, drains the queue in order and keeps the state of the one pointer in pointer_, which
 * the pointer handlers receive. HandleDown opens a press, HandleMove may turn it into a drag, and
 * HandleUp or CancelPress closes it through EndPress. Handlers may change the selection or destroy
 * objects, so the selection and the press targets are held as Refs between events.
 */
#include "engine/input/EventSystem.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"

#include <utility>

namespace Engine {

namespace {
EventSystem* g_current = nullptr;
}

EventSystem::EventSystem(App& app) : app_(app), previous_(g_current)
{
    g_current = this;
    hook_ = app_.AddHook(FramePhase::Input, [this](float) { Process(); });
}

EventSystem::~EventSystem()
{
    // The hook's function captured this, so it must not outlive the object.
    app_.RemoveHook(hook_);
    // An older system destroyed while a newer one is current leaves the newer one in place.
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current()
{
    return g_current;
}

// Events posted by a handler during Process are handled in the same pass, which runs until the
// queue is empty.
void EventSystem::Post(InputEvent event)
{
    queue_.push_back(std::move(event));
}

void EventSystem::PointerDown(Vector2 p)
{
    Post({InputEvent::Type::PointerDown, p, {}, KeyCode::None, false, {}});
}
void EventSystem::PointerMove(Vector2 p)
{
    Post({InputEvent::Type::PointerMove, p, {}, KeyCode::None, false, {}});
}
void EventSystem::PointerUp(Vector2 p)
{
    Post({InputEvent::Type::PointerUp, p, {}, KeyCode::None, false, {}});
}
void EventSystem::Scroll(Vector2 p, Vector2 delta)
{
    Post({InputEvent::Type::Scroll, p, delta, KeyCode::None, false, {}});
}
void EventSystem::KeyDown(KeyCode key)
{
    Post({InputEvent::Type::KeyDown, {}, {}, key, false, {}});
}
void EventSystem::KeyUp(KeyCode key)
{
    Post({InputEvent::Type::KeyUp, {}, {}, key, false, {}});
}
void EventSystem::TypeText(std::string utf8)
{
    Post({InputEvent::Type::Text, {}, {}, KeyCode::None, false, std::move(utf8)});
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const
{
    return hitTest_.RaycastAll(app_.GetWorld(), p);
}

namespace {

bool Within(const GameObject* o, const GameObject* widget)
{
    return o && widget && (o == widget || o->IsChildOf(widget));
}

const ITapRelay* RelayOn(const GameObject* o)
{
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
        const Component* c = o->ComponentAt(i);
        if (const auto* relay = dynamic_cast<const ITapRelay*>(c); relay && c->Enabled()) return relay;
    }
    return nullptr;
}

} // namespace

bool EventSystem::TapTarget::Reaches(const GameObject* widget) const
{
    if (Within(hit, widget)) return true;
    // What lies beneath counts only when the cover hands the tap on; a plain cover blocks it.
    return relayedTo && (Within(relayedTo, widget) || Within(beneath, widget));
}

EventSystem::TapTarget EventSystem::TapAt(Vector2 p) const
{
    TapTarget tap;
    tap.hit = hitTest_.RaycastTop(app_.GetWorld(), p).gameObject;
    if (!tap.hit) return tap;
    const ITapRelay* relay = RelayOn(tap.hit);
    GameObject* to = relay ? relay->TapRelayedTo(p) : nullptr;
    // A relay that names no target here counts as a plain hit, so tap.relay stays null.
    if (!to) return tap;
    tap.relay = relay;
    tap.relayedTo = to;
    // Only a relaying cover needs what lies under it. A cover's own children are part of it, not what
    // it shows.
    const std::vector<RaycastResult> hits = RaycastAll(p);
    for (std::size_t i = 1; i < hits.size() && !tap.beneath; ++i) {
        if (!Within(hits[i].gameObject, tap.hit)) tap.beneath = hits[i].gameObject;
    }
    return tap;
}

GameObject* EventSystem::Hit(Vector2 p)
{
    const RaycastResult hit = hitTest_.RaycastTop(app_.GetWorld(), p);
    pointer_.hitGraphic = hit.graphic;
    return hit.gameObject;
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    GameObject* old = selected_.Get();
    if (old == object) return;
    // Set before the callbacks, so OnDeselect already sees the new selection.
    selected_ = object;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else; that nested call has sent its own OnSelect, so
    // this one is dropped.
    if (object && selected_.Get() == object)
        ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process()
{
    // These last for one pass, while keysHeld_ keeps a key until its key-up.
    pointerDownThisFrame_ = pointerUpThisFrame_ = false;
    keysDown_.clear();
    keysUp_.clear();
    // Layouts are rebuilt once before the events, so that hit tests work on current positions; a
    // frame without events or a press skips it.
    if (!queue_.empty() || pressed_) LayoutRebuilder::RebuildAll(app_.GetWorld());
    while (!queue_.empty()) {
        InputEvent e = std::move(queue_.front());
        queue_.pop_front();
        if (hold_ && hold_(e)) {
            CancelPress();
            continue;
        }
        switch (e.type) {
        case InputEvent::Type::PointerDown: HandleDown(e.position); break;
        case InputEvent::Type::PointerMove: HandleMove(e.position); break;
        case InputEvent::Type::PointerUp: HandleUp(e.position); break;
        case InputEvent::Type::Scroll: HandleScroll(e.position, e.scroll); break;
        case InputEvent::Type::KeyDown:
            // Repeats still reach OnKeyDown below but do not count as new presses for GetKeyDown.
            if (!e.repeat) {
                keysDown_.insert(e.key);
                keysHeld_.insert(e.key);
            }
            if (GameObject* s = selected_.Get())
                ExecuteEvents::Execute<IKeyHandler>(s, [&](IKeyHandler& h) { h.OnKeyDown(e.key); });
            break;
        case InputEvent::Type::KeyUp:
            keysHeld_.erase(e.key);
            keysUp_.insert(e.key);
            break;
        case InputEvent::Type::Text:
            if (GameObject* s = selected_.Get())
                ExecuteEvents::Execute<ITextInputHandler>(s, [&](ITextInputHandler& h) { h.OnTextInput(e.text); });
            break;
        }
    }
    // Checked after the queue is drained, so a press released in this pass sends no hold. With
    // holdTime 0.5, a press begun at 2.0 s sends it in the first pass at 2.5 s or later, unless it
    // became a drag or lost its click.
    if (pressed_) {
        pointer_.pressDuration = app_.UnscaledTime() - pressTime_;
        if (!pointer_.held && pointer_.eligibleForClick && !pointer_.dragging && pointer_.pressDuration >= holdTime) {
            pointer_.held = true;
            ExecuteEvents::ExecuteHierarchy<IPointerHoldHandler>(pointer_.rawPointerPress.Get(),
                                                                 [this](IPointerHoldHandler& h) { h.OnPointerHold(pointer_); });
        }
    }
}

// Exits the old chain up to the nearest common ancestor, then enters the new chain below it.
// Moving from Panel/A to Panel/B exits A and enters B, while Panel hears nothing. With a null
// target the whole old chain exits.
void EventSystem::UpdateHover(GameObject* target)
{
    GameObject* old = pointer_.pointerEnter.Get();
    if (old == target) return;
    // Objects above both stay entered.
    GameObject* common = nullptr;
    for (GameObject* a = old; a && !common; a = a->Parent()) {
        for (GameObject* b = target; b; b = b->Parent()) {
            if (a == b) {
                common = a;
                break;
            }
        }
    }
    pointer_.pointerEnter = target;
    for (GameObject* o = old; o && o != common; o = o->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(o, [this](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
    for (GameObject* o = target; o && o != common; o = o->Parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [this](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    }
}

void EventSystem::HandleDown(Vector2 p)
{
    if (pressed_) HandleUp(pointer_.position); // a lost release: end the old press first
    pointer_.delta = p - pointer_.position;
    pointer_.position = p;
    pointer_.pressPosition = p;
    pointer_.eligibleForClick = true;
    pointer_.dragging = false;
    pointer_.useDragThreshold = true;
    pointer_.held = false;
    pointer_.pressDuration = 0.f;
    pointer_.used = false;
    pressed_ = true;
    pressTime_ = app_.UnscaledTime();
    pointerDownThisFrame_ = true;

    GameObject* hit = Hit(p);
    UpdateHover(hit);
    // Pressing outside the selected object clears the selection before the down handlers run, so
    // one of them can make a new selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [this](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    // Without a down handler the nearest click handler takes the press, so that HandleUp can match
    // it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    pointer_.pointerPress = pressed;
    pointer_.rawPointerPress = hit;
    // Looked up separately from the press: a button inside a scrolling list can take the press
    // while the list takes the drag.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    pointer_.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::HandleMove(Vector2 p)
{
    pointer_.delta = p - pointer_.position;
    pointer_.position = p;
    UpdateHover(Hit(p));
    if (!pressed_) return;
    GameObject* drag = pointer_.pointerDrag.Get();
    const float moved = Vector2::Distance(p, pointer_.pressPosition);
    // Distance is measured straight from the press point: (0, 0) to (6, 8) is 10 and meets the
    // default threshold.
    if (drag && !pointer_.dragging && (pointer_.useDragThreshold ? moved >= dragThreshold : moved > 0.f)) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
        // A press that became a drag is no click, even on an object that takes both.
        pointer_.eligibleForClick = false;
        // If another object took the press, it gets its pointer-up now and is forgotten. When one
        // object takes both, its pointer-up waits for the release.
        if (pointer_.pointerPress.Get() != drag) {
            if (GameObject* press = pointer_.pointerPress.Get())
                ExecuteEvents::Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.pointerPress = nullptr;
            pointer_.rawPointerPress = nullptr;
        }
    }
    if (pointer_.dragging) {
        if (GameObject* d = pointer_.pointerDrag.Get())
            ExecuteEvents::Execute<IDragHandler>(d, [this](IDragHandler& h) { h.OnDrag(pointer_); });
    }
}

void EventSystem::HandleUp(Vector2 p)
{
    if (!pressed_) return;
    // A release away from the last position is played as a move first. On a draggable object, a
    // press at (0, 0) released at (30, 0) with no move between therefore becomes a drag, not a
    // click.
    if (!(p == pointer_.position)) HandleMove(p);
    pressed_ = false;
    pointerUpThisFrame_ = true;
    GameObject* hit = Hit(p);
    GameObject* press = pointer_.pointerPress.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // The release must resolve to the object that took the press. A press taken by a down handler
    // below the click handler gives no click.
    if (press && press == clickHandler && pointer_.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    } else if (pointer_.dragging) {
        // OnDrop comes before the OnEndDrag sent by EndPress, while pointerDrag is still set.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [this](IDropHandler& h) { h.OnDrop(pointer_); });
    }
    EndPress();
    UpdateHover(hit);
}

// Leaves pointerUpThisFrame_ alone, so a cancelled press is not reported to game code as a
// release.
void EventSystem::CancelPress()
{
    if (!pressed_) return;
    pressed_ = false;
    if (GameObject* press = pointer_.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    EndPress();
}

void EventSystem::EndPress()
{
    // OnEndDrag goes out before the fields are cleared, so its handler can still read them.
    if (pointer_.dragging) {
        if (GameObject* d = pointer_.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(d, [this](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress = nullptr;
    pointer_.rawPointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
}

void EventSystem::HandleScroll(Vector2 p, Vector2 delta)
{
    pointer_.position = p;
    pointer_.scrollDelta = delta;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(Hit(p), [this](IScrollHandler& h) { h.OnScroll(pointer_); });
    // Reset so that later events do not carry an old scroll.
    pointer_.scrollDelta = {};
}

} // namespace Engine
