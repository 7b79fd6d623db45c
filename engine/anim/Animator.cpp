/*
 * Plays the states of an AnimationSet on a game object. Each frame AdvanceAnimation first looks
 * for a transition that holds, then walks the clip, firing its events through Fire, and finally
 * writes the curves to the target objects. States are started by Enter, which raises
 * `runtime_.playId`; SetController raises it as well. Callbacks may destroy this animator, switch
 * it off or start another state, so the code that runs them compares a saved playId and a Ref to
 * itself before going on.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Copies the setup only. `runtime_` is left out, so a copy has no current state, parameter values
// or event handlers of its source.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other), controller(other.controller), controller_(other.controller_), speed_(other.speed_)
{
}

void Animator::Awake()
{
    // A set installed before Awake wins over the controller name.
    if (controller.empty() || controller_) return;
    // Names come from content; only a plain file name may reach the file system.
    if (controller.find_first_of("/\\") != std::string::npos || controller == "." || controller == "..") {
        Log::Error("animator on " + GetGameObject()->Path() + ": controller \"" + controller + "\" is not a plain name");
        return;
    }
    // The name "Guard" loads Anim/Guard.json under the content root. If that fails, the animator
    // stays without a controller.
    LoadController(SpriteLibrary::Instance().ContentRoot() / "Anim" / (controller + ".json"));
}

void Animator::SetController(std::shared_ptr<const AnimationSet> set)
{
    controller_ = std::move(set);
    ++runtime_.playId; // whatever ran belonged to the old set
    ResetParameters();
    // With the state name cleared, the Enter below does not call onStateExit for a state of the
    // old set.
    runtime_.state.clear();
    // The clip pointer leads into the old set, which may just have been freed.
    runtime_.clip = nullptr;
    // An animator that is off is not started here; OnEnable enters the default state later.
    if (controller_ && GetGameObject() && IsActiveAndEnabled()) Enter(controller_->DefaultState(), 0.f);
}

bool Animator::LoadController(const std::filesystem::path& path)
{
    auto set = AnimationSet::LoadFile(path);
    // On failure the current controller stays in place and keeps playing.
    if (!set) return false;
    SetController(std::move(set));
    return true;
}

void Animator::OnEnable()
{
    // Runs on every enable; Add ignores a component it already holds.
    AnimationSystem::Get().Add(this);
    // As the original's animators do, an object switched on starts again from its default state.
    ResetParameters();
    // If a state was playing before the object was switched off, onStateExit is called for it now.
    if (controller_) Enter(controller_->DefaultState(), 0.f);
}

void Animator::ResetParameters()
{
    runtime_.values.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->Parameters()) {
        // Triggers start unset, whatever default they declare.
        runtime_.values[p.name] = p.type == AnimatorParameterType::Bool && p.defaultValue;
    }
}

void Animator::Play(const std::string& state, float normalizedTime)
{
    if (!controller_ || !controller_->FindState(state)) {
        Log::Error("animator on " + (GetGameObject() ? GetGameObject()->Path() : std::string("?")) + " has no state \"" + state +
                   "\"");
        return;
    }
    Enter(state, normalizedTime);
}

// The trigger stays set until a transition that tests it is taken, or until it is reset, the
// animator is enabled again or the controller changes.
void Animator::SetTrigger(const std::string& name)
{
    runtime_.values[name] = true;
}

void Animator::ResetTrigger(const std::string& name)
{
    runtime_.values[name] = false;
}

void Animator::SetBool(const std::string& name, bool value)
{
    runtime_.values[name] = value;
}

bool Animator::GetBool(const std::string& name) const
{
    auto it = runtime_.values.find(name);
    return it != runtime_.values.end() && it->second;
}

float Animator::NormalizedTime() const
{
    if (!runtime_.clip) return 0.f;
    // Counts finished loops as whole units: at 0.2 in a clip of length 0.8 after two loops, (0.2 +
    // 1.6) / 0.8 gives 2.25.
    return (runtime_.cursor.time + static_cast<float>(runtime_.cursor.loops) * runtime_.clip->length) / runtime_.clip->length;
}

int Animator::Frame() const
{
    if (!runtime_.clip) return 0;
    // A clip of length 1 at 30 frames per second has frames 0 to 29. At time 1 the product is 30,
    // which the minimum brings back to 29.
    const int last = std::max(0, static_cast<int>(std::ceil(runtime_.clip->length * runtime_.clip->frameRate)) - 1);
    return std::min(last, static_cast<int>(runtime_.cursor.time * runtime_.clip->frameRate));
}

void Animator::SetEventHandler(const std::string& name, EventHandler handler)
{
    // Passing an empty handler removes the one registered under that name.
    if (handler) {
        runtime_.handlers[name] = std::move(handler);
    } else {
        runtime_.handlers.erase(name);
    }
}

// Starts a state: announces the exit of the old one, sets up clip and cursor, announces the new
// one, then applies the curves. An unknown state or a null controller changes nothing.
void Animator::Enter(const std::string& state, float normalizedTime)
{
    const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
    if (!s) return;
    const std::string previous = runtime_.state;
    ++runtime_.playId;
    const int playId = runtime_.playId;
    Ref<Animator> self(this);
    if (!previous.empty() && onStateExit) {
        // Called through a copy, so the callback may replace onStateExit while it runs.
        auto exit = onStateExit;
        exit(previous);
        // If the callback started another state, that one stands and this entry is abandoned.
        if (!self || runtime_.playId != playId) return;
    }
    runtime_.state = s->name;
    runtime_.clip = controller_->FindClip(s->clip);
    runtime_.stateSpeed = s->speed;
    runtime_.cursor = {};
    // The start is clamped to the clip: 0.5 in a clip of length 0.6 begins at 0.3, and 2 begins at
    // the end.
    runtime_.cursor.time = std::clamp(normalizedTime, 0.f, 1.f) * runtime_.clip->length;
    if (onStateEnter) {
        auto enter = onStateEnter;
        enter(s->name);
        if (!self || runtime_.playId != playId) return;
    }
    // Applied at once, so the first pose shows without waiting for the next advance.
    ApplyCurves();
}

void Animator::ApplyCurves()
{
    const AnimationClip* clip = runtime_.clip;
    GameObject* object = GetGameObject();
    if (!clip || !object || clip->curves.empty()) return;
    const float time = runtime_.cursor.time;
    for (const AnimationCurve& curve : clip->curves) {
        GameObject* target = curve.path.empty() ? object : object->Find(curve.path);
        if (!target) {
            // The insert succeeds only the first time, so a missing path is logged once and not
            // every frame.
            if (runtime_.missingPaths.insert(curve.path).second) {
                Log::Error("animation clip \"" + clip->name + "\" on " + object->Path() + ": no object at curve path \"" +
                           curve.path + "\"");
            }
            continue;
        }
        const float value = curve.Evaluate(time);
        RectTransform* rect = target->Transform();
        switch (curve.property) {
        case CurveProperty::Alpha:
            // A CanvasGroup is preferred; the Graphic is used only when there is no group.
            if (auto* group = target->GetComponent<CanvasGroup>()) group->SetAlpha(value);
            else if (auto* graphic = target->GetComponent<Graphic>()) graphic->SetAlpha(value);
            break;
        case CurveProperty::ScaleX:
            if (rect) rect->SetLocalScale({value, rect->LocalScale().y});
            break;
        case CurveProperty::ScaleY:
            if (rect) rect->SetLocalScale({rect->LocalScale().x, value});
            break;
        case CurveProperty::Scale:
            if (rect) rect->SetLocalScale({value, value});
            break;
        case CurveProperty::PosX:
            if (rect) rect->SetAnchoredPosition({value, rect->AnchoredPosition().y});
            break;
        case CurveProperty::PosY:
            if (rect) rect->SetAnchoredPosition({rect->AnchoredPosition().x, value});
            break;
        case CurveProperty::Active: {
            // A curve gives a float, so the switch is a threshold: 0.49 is off and 0.5 is on.
            const bool active = value >= 0.5f;
            if (target->ActiveSelf() == active) break;
            Ref<Animator> self(this);
            const int playId = runtime_.playId;
            target->SetActive(active);
            // Switching an object may run its components' callbacks; this animator may be gone or off.
            if (!self || runtime_.playId != playId || !IsActiveAndEnabled()) return;
            break;
        }
        }
    }
}

// Returns the first transition in file order that fits, so earlier ones have priority. `atEnd`
// must equal the transition's exitTime: the two kinds are looked for at separate moments. A
// transition without conditions always holds.
const AnimatorTransition* Animator::FindTransition(bool atEnd) const
{
    if (!controller_) return nullptr;
    for (const AnimatorTransition& t : controller_->Transitions()) {
        if (!t.from.empty() && t.from != runtime_.state) continue;
        if (t.from.empty() && t.to == runtime_.state) continue; // any-state moves never re-enter their target
        if (t.exitTime != atEnd) continue;
        const bool holds = std::all_of(t.conditions.begin(), t.conditions.end(),
                                       [&](const AnimatorCondition& c) { return GetBool(c.parameter) == c.value; });
        if (holds) return &t;
    }
    return nullptr;
}

void Animator::Take(const AnimatorTransition& transition)
{
    // Triggers are used up by the move they cause.
    for (const AnimatorCondition& c : transition.conditions) {
        for (const AnimatorParameter& p : controller_->Parameters()) {
            if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) runtime_.values[p.name] = false;
        }
    }
    // Comes after the triggers are cleared, so a trigger set again by a state callback survives.
    Enter(transition.to, 0.f);
}

// Delivers an event as a message, then to the named handler, then to receiving components on the
// same object. False means that one of them ended this play and nothing more may be done for it.
bool Animator::Fire(const AnimationEvent& event)
{
    Ref<Animator> self(this);
    const int playId = runtime_.playId;
    auto still = [&] { return self && runtime_.playId == playId && IsActiveAndEnabled(); };
    if (!event.message.empty()) {
        AnimationEvents::SendMessage(event.message);
        if (!still()) return false;
    }
    if (event.name.empty()) return true;
    bool heard = false;
    if (auto it = runtime_.handlers.find(event.name); it != runtime_.handlers.end()) {
        heard = true;
        // Copied so that the handler can replace or remove its own entry while running.
        EventHandler handler = it->second;
        handler(event);
        if (!still()) return false;
    }
    GameObject* object = GetGameObject();
    // Collected before any call, because a receiver may add or remove components. Refs to
    // destroyed ones turn null and are skipped.
    std::vector<Ref<Component>> receivers;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        if (dynamic_cast<AnimationEventReceiver*>(object->ComponentAt(i))) receivers.emplace_back(object->ComponentAt(i));
    }
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (!c) continue;
        heard = true;
        dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(event);
        if (!still()) return false;
    }
    if (!heard) {
        Log::Warning("animation event \"" + event.name + "\" of clip \"" + (runtime_.clip ? runtime_.clip->name : "") + "\" on " +
                     object->Path() + " has no receiver");
    }
    return true;
}

void Animator::AdvanceAnimation(float dt)
{
    if (!controller_ || !runtime_.clip) return;
    // Held: an event may swap the controller while its clip is being walked.
    const std::shared_ptr<const AnimationSet> keep = controller_;
    // Checked before time moves, so a bool or trigger set since the last frame acts now.
    if (const AnimatorTransition* t = FindTransition(false)) {
        Take(*t);
        if (!runtime_.clip) return;
    }
    const AnimationClip* clip = runtime_.clip;
    const int playId = runtime_.playId;
    Ref<Animator> self(this);
    const bool running = AdvanceClip(
        *clip, runtime_.cursor, dt * speed_ * runtime_.stateSpeed, [&](const AnimationEvent& e) { return Fire(e); },
        [&] {
        // An event fired during the walk may already have started another state, whose transitions
        // must not be judged by the end of this clip.
        if (!self || runtime_.playId != playId) return false;
        if (const AnimatorTransition* t = FindTransition(true)) {
            Take(*t);
            return false; // the next state starts from its beginning next frame
        }
        return true;
        });
    // Skipped when another state was entered during the walk, since Enter has applied that state's
    // curves itself.
    if (running && self && runtime_.playId == playId && IsActiveAndEnabled()) ApplyCurves();
}

} // namespace Engine
