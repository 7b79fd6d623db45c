#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

// A point on a clip's timeline. `name` is the handler it calls (an animator's function event) or the
// event a skeletal figure reports ("attack"); `message`, when set, is a UI message key sent with no
// payload through AnimationEvents.
struct AnimationEvent {
    float time = 0.f;
    std::string name;
    std::string parameter;
    std::string message;
};

// What a curve moves on its target object.
enum class CurveProperty {
    Alpha,  // the CanvasGroup's alpha, else the Graphic's
    ScaleX, // RectTransform local scale
    ScaleY,
    Scale, // both
    PosX,  // RectTransform anchored position
    PosY,
    Active, // a step: 0.5 and above is active
};

struct CurveKey {
    float time = 0.f;
    float value = 0.f;
};

// A property of an object below the animator (`path` from its object, empty for the object itself)
// driven by keys in time order: linear between keys (`active` holds each key's value until the next
// key), held before the first and after the last.
struct AnimationCurve {
    std::string path;
    CurveProperty property = CurveProperty::Alpha;
    std::vector<CurveKey> keys;

    float Evaluate(float time) const
    {
        if (keys.empty()) return 0.f;
        if (time <= keys.front().time) return keys.front().value;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const CurveKey& a = keys[i - 1];
            const CurveKey& b = keys[i];
            if (time < b.time) {
                if (property == CurveProperty::Active) return a.value; // a step: held until the next key
                const float span = b.time - a.time;
                return span > 0.f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
            }
        }
        return keys.back().value;
    }
};

// A named timeline: a length in seconds, a loop flag, events at times in time order, and curves.
struct AnimationClip {
    std::string name;
    float length = 1.f;
    bool loop = false;
    float frameRate = 30.f; // frames the drawing may step through, per second of clip time
    std::vector<AnimationEvent> events;
    std::vector<AnimationCurve> curves;
};

// A play head on a clip.
struct ClipCursor {
    float time = 0.f;
    bool finished = false; // a clip without loop that reached its end holds there
    bool atStart = true;   // events at the current time fire on the next advance (start of a pass)
    int loops = 0;
};

// Moves the play head by `delta` seconds of clip time: calls `onEvent(event)` for each event passed
// (an event fires when the head reaches its time) and `onEnd()` each time the end is reached (every
// pass of a looping clip). Either callback returns false to stop at once (its owner went away or
// started something else); AdvanceClip then returns false.
template <class OnEvent, class OnEnd>
bool AdvanceClip(const AnimationClip& clip, ClipCursor& cursor, float delta, OnEvent&& onEvent, OnEnd&& onEnd)
{
    if (cursor.finished || delta < 0.f) return true;
    constexpr int kMaxPassesPerAdvance = 64; // a tiny looping clip under a long frame drops the rest
    float remaining = delta;
    for (int pass = 0; pass < kMaxPassesPerAdvance; ++pass) {
        const float from = cursor.time;
        const float to = from + remaining;
        const bool reachesEnd = to >= clip.length;
        const float segmentEnd = reachesEnd ? clip.length : to;
        for (const AnimationEvent& e : clip.events) {
            const bool after = cursor.atStart ? e.time >= from : e.time > from;
            if (after && e.time <= segmentEnd && !onEvent(e)) return false;
        }
        cursor.atStart = false;
        if (!reachesEnd) {
            cursor.time = to;
            return true;
        }
        remaining = to - clip.length;
        if (!clip.loop) {
            cursor.time = clip.length;
            cursor.finished = true;
            return onEnd();
        }
        cursor.time = 0.f;
        cursor.atStart = true;
        ++cursor.loops;
        if (!onEnd()) return false;
        if (remaining <= 0.f) return true;
    }
    return true;
}

} // namespace Engine
