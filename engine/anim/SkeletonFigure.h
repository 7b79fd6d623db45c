#pragma once

#include "engine/anim/AnimationSet.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// One animation playing on one track of a skeletal figure, as SetAnimation returns it. Its callbacks
// run while it is the track's current entry: `onEvent` at each event of its clip, `onComplete` each time
// the clip reaches its end (every pass when it loops).
class TrackEntry {
public:
    const std::string& Animation() const { return clip_.name; }
    int TrackIndex() const { return track_; }
    bool Loop() const { return clip_.loop; }
    float TrackTime() const { return cursor_.time; }
    float Length() const { return clip_.length; }
    bool IsComplete() const { return cursor_.finished; }
    float timeScale = 1.f;

    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;
    std::function<void(TrackEntry&)> onComplete;

private:
    friend class SkeletonFigure;
    AnimationClip clip_;
    ClipCursor cursor_;
    int track_ = 0;
};

// The stand-in for a skeletal-animation body: a sprite (named after its skeleton data, "Player_3")
// with named clips played on tracks (track 0 is the one drawn), each with its own loop flag, under the
// figure's time scale. The drawing reads SpriteName(), CurrentAnimation() and Frame().
//
// Fallbacks, so that nobody waits forever on a figure: without skeleton data the figure plays the
// default figure's clips ("Idle_1", "Walk", "Attack" with its "attack" event, "Die"); a clip the data
// lacks is taken from the default figure, or else played as a one-second clip without events (logged).
// Destroying the figure, even from inside one of its callbacks, stops every track without further calls.
class SkeletonFigure final : public ComponentOf<SkeletonFigure>, public Animated {
public:
    SkeletonFigure() = default;
    SkeletonFigure(const SkeletonFigure& other);

    // --- skeleton data
    void SetSkeletonData(std::shared_ptr<const AnimationSet> data, std::string name = {});
    // Loads "<folder>/<name>.json"; on failure the figure keeps the data it had (logged), false.
    bool LoadSkeletonData(const std::filesystem::path& folder, const std::string& name);
    const AnimationSet* SkeletonData() const { return data_.get(); }
    const std::string& SkeletonName() const { return name_; }

    // --- tracks (the original's animation state)
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& animation, bool loop);
    // Whether the figure's own skeleton data has the animation (the default figure's, without data); a
    // name it lacks would play a fallback clip.
    bool HasAnimation(const std::string& animation) const;
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    // Figure-wide listeners, after the entry's own.
    void SetEventListener(std::function<void(TrackEntry&, const AnimationEvent&)> listener)
    {
        runtime_.onEvent = std::move(listener);
    }
    void SetCompleteListener(std::function<void(TrackEntry&)> listener) { runtime_.onComplete = std::move(listener); }

    // --- drawable state
    // The sprite to draw: the skeleton data's sprite, else its name; empty for the default figure.
    std::string SpriteName() const;
    // Track 0's animation, empty when the track is clear.
    std::string CurrentAnimation() const;
    int Frame() const;
    // The frame picture a figure drawn as a list of pictures shows now: "<sprite>_<animation>_<frame>"
    // ("Player_2_Idle_1_3"); empty while track 0 is clear.
    std::string FrameSprite() const;

    void AdvanceAnimation(float dt) override;
    std::string TypeName() const override { return "SkeletonFigure"; }

    // The skeleton data a template names ("Player_0": content/Anim/Player_0.json), loaded when the
    // object wakes unless code has set data; a missing file is logged and the figure keeps its fallback.
    std::string skeleton;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    struct Runtime {
        std::vector<std::shared_ptr<TrackEntry>> tracks;
        std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;
        std::function<void(TrackEntry&)> onComplete;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    AnimationClip ResolveClip(const std::string& animation) const;
    // False when the figure went away or the entry is no longer its track's current one.
    static bool StillCurrent(const Ref<SkeletonFigure>& self, const std::shared_ptr<TrackEntry>& entry);

    std::shared_ptr<const AnimationSet> data_;
    std::string name_;
    float timeScale_ = 1.f;
    Runtime runtime_;
};

} // namespace Engine
