#pragma once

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

// A named timeline: a length in seconds, a loop flag and events at times, in time order.
struct AnimationClip {
    std::string name;
    float length = 1.f;
    bool loop = false;
    float frameRate = 30.f; // frames the drawing may step through, per second of clip time
    std::vector<AnimationEvent> events;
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
