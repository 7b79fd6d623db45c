#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>

namespace Engine {

class AudioDevice;

// Plays one clip at a time on the world's audio device. Its play head moves with the frame's unscaled
// time times its pitch, whatever the device, so `IsPlaying()` turns false when the clip's time has run
// out (or never, while it loops). A source switched off or destroyed stops.
//
// Pitch moves the play head only; SDL_mixer plays every clip at its own speed.
class AudioSource final : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops the current one.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // From the start (again, if it was playing).
    void Play();
    // From the start after `seconds` of unscaled time; IsPlaying() is true while it waits.
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    float Time() const { return time_; }
    void SetTime(float seconds);

    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch > 0.f ? pitch : 0.f; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    std::string TypeName() const override { return "AudioSource"; }

    // --- used by the audio system
    void AdvanceAudio(float unscaledDt);
    void ForgetDevice() { voice_ = -1; }
    // The system changed its device: the voice this source holds on the old one starts again on it.
    void MoveToDevice(AudioDevice& device);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartVoice();
    void StopVoice();
    float DeviceVolume() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    bool mute_ = false;
    bool loop_ = false;
    float pitch_ = 1.f;
    bool playOnAwake_ = false;
    // What runs; a clone starts silent.
    bool playing_ = false;
    bool paused_ = false;
    float delay_ = 0.f;
    float time_ = 0.f;
    int voice_ = -1;
};

} // namespace Engine
