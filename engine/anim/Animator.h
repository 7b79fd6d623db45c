#pragma once

#include "engine/anim/AnimationSet.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Engine {

// Mix into a component to hear the function events of the animator on its own object:
//   void OnAnimationEvent(const AnimationEvent& e) override { if (e.name == "ShowOver") ShowOver(); }
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

// The timeline animator: plays the states of an animation set (content/Anim/), moves between them by
// its transitions when triggers and bools say so, and fires the events of the clip it plays. An event
// with a message sends that UI message key (AnimationEvents); an event with a name calls the handler
// set for that name, then every AnimationEventReceiver on the object. Runs on scaled time times its
// speed times the state's speed. Destroying the object (even from inside an event) stops it at once.
// The curves of the clip it plays are applied each time it advances and when a state starts: a curve
// whose path names no object is logged once and skipped; a curve that switches its own object off
// stops it, as a disabled component stops, while children it switches off keep it running.
class Animator final : public ComponentOf<Animator>, public Animated {
public:
    Animator() = default;
    Animator(const Animator& other);

    void SetController(std::shared_ptr<const AnimationSet> set);
    // Loads the set from a file; false (and logged) when it cannot be loaded, keeping the current one.
    bool LoadController(const std::filesystem::path& path);
    const AnimationSet* Controller() const { return controller_.get(); }

    // Starts a state from `normalizedTime` (0 = its start, 1 = its end); an unknown state is logged.
    void Play(const std::string& state, float normalizedTime = 0.f);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // --- what is playing, for drawing and for code that waits on it
    const std::string& CurrentState() const { return runtime_.state; }
    const AnimationClip* CurrentClip() const { return runtime_.clip; }
    float StateTime() const { return runtime_.cursor.time; }
    float NormalizedTime() const;
    int Frame() const;
    // A state without loop has reached its end and holds there.
    bool IsFinished() const { return runtime_.cursor.finished; }

    using EventHandler = std::function<void(const AnimationEvent&)>;
    void SetEventHandler(const std::string& name, EventHandler handler);
    // Called with the state's name as it is entered and as it is left.
    std::function<void(const std::string&)> onStateEnter;
    std::function<void(const std::string&)> onStateExit;

    void AdvanceAnimation(float dt) override;
    std::string TypeName() const override { return "Animator"; }

    // The animation file a template names ("WeatherLayer": content/Anim/WeatherLayer.json), loaded when
    // the object wakes unless code has set a controller; a missing file is logged and the animator stays
    // empty.
    std::string controller;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // What runs, never copied to a clone (a clone starts from its default state).
    struct Runtime {
        std::string state;
        const AnimationClip* clip = nullptr;
        float stateSpeed = 1.f;
        ClipCursor cursor;
        std::map<std::string, bool> values; // bools and set triggers
        std::map<std::string, EventHandler> handlers;
        std::set<std::string> missingPaths; // curve paths already reported
        int playId = 0;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    void ResetParameters();
    void Enter(const std::string& state, float normalizedTime);
    // The first transition that may be taken now (at the end of the clip when `atEnd`), or null.
    const AnimatorTransition* FindTransition(bool atEnd) const;
    void Take(const AnimatorTransition& transition);
    // False when the event stopped this animator's playback.
    bool Fire(const AnimationEvent& event);
    // Sets what the current clip's curves say at its current time.
    void ApplyCurves();

    std::shared_ptr<const AnimationSet> controller_;
    float speed_ = 1.f;
    Runtime runtime_;
};

} // namespace Engine
