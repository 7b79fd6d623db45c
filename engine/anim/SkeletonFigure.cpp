/*
 * Plays named clips on up to sixteen numbered tracks and turns track 0 into a frame name that can
 * be drawn. SetAnimation copies a clip into a fresh shared entry and puts it on its track;
 * AdvanceAnimation moves the clock of each occupied track and passes events and completions on to
 * listeners. Those listeners may replace entries, disable the figure or destroy it, so
 * StillCurrent is asked after each one before anything else is touched. Skeleton data can be
 * swapped while clips run, since entries hold their own copy of the clip.
 */
#include "engine/anim/SkeletonFigure.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr int kMaxTracks = 16;
constexpr float kStandInLength = 1.f;
} // namespace

// Leaves runtime_ out, so a clone shares the skeleton data but starts with empty tracks and
// without listeners.
SkeletonFigure::SkeletonFigure(const SkeletonFigure& other)
    : ComponentOf<SkeletonFigure>(other), skeleton(other.skeleton), data_(other.data_), name_(other.name_),
      timeScale_(other.timeScale_)
{
}

void SkeletonFigure::Awake()
{
    // Data set by code, or copied from the figure this one was cloned from, wins over the
    // template's name.
    if (skeleton.empty() || data_) return;
    LoadSkeletonData(SpriteLibrary::Instance().ContentRoot() / "Anim", skeleton);
}

void SkeletonFigure::OnEnable()
{
    AnimationSystem::Get().Add(this);
}

void SkeletonFigure::SetSkeletonData(std::shared_ptr<const AnimationSet> data, std::string name)
{
    data_ = std::move(data);
    name_ = std::move(name);
}

bool SkeletonFigure::LoadSkeletonData(const std::filesystem::path& folder, const std::string& name)
{
    // Names come from game data; only a plain file name may reach the file system.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        Log::Error("skeleton data name \"" + name + "\" is not a plain name");
        return false;
    }
    auto data = AnimationSet::LoadFile(folder / (name + ".json"));
    if (!data) return false;
    SetSkeletonData(std::move(data), name);
    return true;
}

AnimationClip SkeletonFigure::ResolveClip(const std::string& animation) const
{
    if (data_) {
        if (const AnimationClip* clip = data_->FindClip(animation)) return *clip;
    }
    if (const AnimationClip* clip = AnimationSet::DefaultFigure()->FindClip(animation)) {
        if (data_) Log::Warning("skeleton " + name_ + " has no animation \"" + animation + "\"; the default figure's plays");
        return *clip;
    }
    Log::Error("skeleton " + (name_.empty() ? std::string("(default figure)") : name_) + " has no animation \"" + animation +
               "\"; a one-second stand-in plays");
    AnimationClip standIn;
    standIn.name = animation;
    standIn.length = kStandInLength;
    return standIn;
}

bool SkeletonFigure::HasAnimation(const std::string& animation) const
{
    const AnimationSet* data = data_ ? data_.get() : AnimationSet::DefaultFigure().get();
    return data->FindClip(animation) != nullptr;
}

std::shared_ptr<TrackEntry> SkeletonFigure::SetAnimation(int track, const std::string& animation, bool loop)
{
    if (track < 0 || track >= kMaxTracks) {
        Log::Error("skeleton track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->clip_ = ResolveClip(animation);
    // The clip is the entry's own copy, so this leaves the shared set as it was, and two figures
    // can play one clip with different loop flags.
    entry->clip_.loop = loop;
    entry->track_ = track;
    // Tracks skipped over are filled with null entries: starting track 2 on an empty figure makes
    // three slots, with 0 and 1 null. Readers of the list therefore test for null as well as for
    // the range.
    if (runtime_.tracks.size() <= static_cast<std::size_t>(track)) runtime_.tracks.resize(track + 1);
    runtime_.tracks[track] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonFigure::GetCurrent(int track) const
{
    if (track < 0 || static_cast<std::size_t>(track) >= runtime_.tracks.size()) return nullptr;
    return runtime_.tracks[track];
}

void SkeletonFigure::ClearTrack(int track)
{
    if (track >= 0 && static_cast<std::size_t>(track) < runtime_.tracks.size()) runtime_.tracks[track].reset();
}

void SkeletonFigure::ClearTracks()
{
    runtime_.tracks.clear();
}

std::string SkeletonFigure::SpriteName() const
{
    if (!data_) return {};
    return data_->Sprite().empty() ? name_ : data_->Sprite();
}

std::string SkeletonFigure::CurrentAnimation() const
{
    auto entry = GetCurrent(0);
    return entry ? entry->Animation() : std::string();
}

int SkeletonFigure::Frame() const
{
    auto entry = GetCurrent(0);
    if (!entry) return 0;
    const AnimationClip& clip = entry->clip_;
    // The last valid frame index. A clip of 1 s at 10 frames per second has frames 0 to 9; at its
    // end, time 1.0 gives 10, which the min below holds at 9. The max keeps a clip of zero length
    // at frame 0.
    const int last = std::max(0, static_cast<int>(std::ceil(clip.length * clip.frameRate)) - 1);
    return std::min(last, static_cast<int>(entry->cursor_.time * clip.frameRate));
}

std::string SkeletonFigure::FrameSprite() const
{
    const std::string animation = CurrentAnimation();
    if (animation.empty()) return {};
    return SpriteName() + "_" + animation + "_" + std::to_string(Frame());
}

bool SkeletonFigure::StillCurrent(const Ref<SkeletonFigure>& self, const std::shared_ptr<TrackEntry>& entry)
{
    // Reached through the handle only: the figure may have been destroyed by the callback just run.
    SkeletonFigure* figure = self.Get();
    if (!figure || !figure->IsActiveAndEnabled()) return false;
    const auto track = static_cast<std::size_t>(entry->track_);
    // Compares the entries themselves, not the animation names: playing the same animation again
    // makes a new entry, so the old one counts as replaced.
    return track < figure->runtime_.tracks.size() && figure->runtime_.tracks[track] == entry;
}

void SkeletonFigure::AdvanceAnimation(float dt)
{
    Ref<SkeletonFigure> self(this);
    const std::size_t trackCount = runtime_.tracks.size();
    // The count is taken once, so tracks that a callback adds past it wait for the next advance.
    // The second test covers a callback that clears the list and makes it shorter.
    for (std::size_t i = 0; i < trackCount && i < runtime_.tracks.size(); ++i) {
        std::shared_ptr<TrackEntry> entry = runtime_.tracks[i]; // held: a callback may replace it
        if (!entry) continue;
        // The three factors multiply: 0.1 s on a figure at 0.5 with an entry at 2 advances the
        // clip by 0.1 s.
        AdvanceClip(
            entry->clip_, entry->cursor_, dt * timeScale_ * entry->timeScale,
            [&](const AnimationEvent& e) {
            // The order is fixed: the message, the entry's own listener, then the figure's.
            // Whichever of them ends this entry keeps the later ones from hearing the event.
            if (!e.message.empty()) {
                AnimationEvents::SendMessage(e.message);
                if (!StillCurrent(self, entry)) return false;
            }
            if (entry->onEvent) {
                // Called through a copy, because the callback may assign a new onEvent and so
                // destroy the function while it runs.
                auto call = entry->onEvent;
                call(*entry, e);
                if (!StillCurrent(self, entry)) return false;
            }
            if (runtime_.onEvent) {
                auto call = runtime_.onEvent;
                call(*entry, e);
                if (!StillCurrent(self, entry)) return false;
            }
            return true;
            },
            [&] {
            if (entry->onComplete) {
                auto call = entry->onComplete;
                call(*entry);
                if (!StillCurrent(self, entry)) return false;
            }
            if (runtime_.onComplete) {
                auto call = runtime_.onComplete;
                call(*entry);
                if (!StillCurrent(self, entry)) return false;
            }
            return true;
        });
        // A callback may have destroyed the figure; the loop condition reads runtime_, so it must
        // not be reached again. A figure that still exists goes on with its next track.
        if (!self) return;
    }
}

} // namespace Engine
