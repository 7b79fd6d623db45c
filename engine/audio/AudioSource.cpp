/*
 * Runs a play head on frame time and drives a device voice beside it. playing_, paused_, delay_
 * and time_ decide what the source reports; voice_ is only a handle, -1 when there is no sound to
 * control, so a source the device refuses plays on silently. PlayDelayed() sets this state up,
 * AdvanceAudio() moves it and Stop() clears it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Copies the settings only: with a shared voice_, one source could stop the other's sound.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip_(other.clip_), volume_(other.volume_), mute_(other.mute_), loop_(other.loop_),
      pitch_(other.pitch_), playOnAwake_(other.playOnAwake_)
{
}

AudioSource::~AudioSource()
{
    StopVoice();
}

void AudioSource::OnEnable()
{
    AudioSystem::Get().Add(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play()
{
    PlayDelayed(0.f);
}

void AudioSource::PlayDelayed(float seconds)
{
    StopVoice();
    time_ = 0.f;
    paused_ = false;
    // A looping clip without length would make AdvanceAudio() take fmod by zero.
    if (!clip_ || clip_->Length() <= 0.f) {
        playing_ = false;
        return;
    }
    AudioSystem::Get().Add(this);
    playing_ = true;
    delay_ = std::max(0.f, seconds);
    if (delay_ == 0.f) StartVoice();
}

void AudioSource::Stop()
{
    StopVoice();
    playing_ = false;
    paused_ = false;
    delay_ = 0.f;
    time_ = 0.f;
}

void AudioSource::Pause()
{
    if (!playing_ || paused_) return;
    // A source still waiting has no voice to pause, but AdvanceAudio() now returns early, so its
    // delay stands still too.
    paused_ = true;
    if (voice_ >= 0) {
        if (AudioSystem* audio = AudioSystem::Find()) audio->Device().Pause(voice_);
    }
}

void AudioSource::UnPause()
{
    if (!paused_) return;
    paused_ = false;
    if (voice_ >= 0) {
        if (AudioSystem* audio = AudioSystem::Find()) audio->Device().Resume(voice_);
    }
}

void AudioSource::SetTime(float seconds)
{
    const float length = clip_ ? clip_->Length() : 0.f;
    time_ = std::clamp(seconds, 0.f, length);
}

void AudioSource::SetVolume(float volume)
{
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (voice_ >= 0) {
        if (AudioSystem* audio = AudioSystem::Find()) audio->Device().SetVolume(voice_, DeviceVolume());
    }
}

void AudioSource::SetMute(bool mute)
{
    mute_ = mute;
    // Sends the new level to the device; volume_ keeps its value, so unmuting brings it back.
    SetVolume(volume_);
}

float AudioSource::DeviceVolume() const
{
    return mute_ ? 0.f : volume_ * AudioListener::Volume();
}

void AudioSource::StartVoice()
{
    voice_ = AudioSystem::Get().Device().Play(*clip_, loop_, DeviceVolume());
}

void AudioSource::MoveToDevice(AudioDevice& device)
{
    // Without a voice the source is stopped, refused or still waiting; a waiting one starts on the
    // new device when its delay ends.
    if (voice_ < 0) return;
    voice_ = device.Play(*clip_, loop_, DeviceVolume());
    if (voice_ >= 0 && paused_) device.Pause(voice_);
}

void AudioSource::StopVoice()
{
    if (voice_ < 0) return;
    if (AudioSystem* audio = AudioSystem::Find()) audio->Device().Stop(voice_);
    voice_ = -1;
}

void AudioSource::AdvanceAudio(float unscaledDt)
{
    if (!playing_ || paused_ || !clip_) return;
    float dt = unscaledDt;
    if (delay_ > 0.f) {
        delay_ -= dt;
        if (delay_ > 0.f) return;
        // With 0.01 s left and a 0.03 s frame, delay_ becomes -0.02 and the play head starts 0.02
        // s in.
        dt = -delay_; // the part of the frame after the wait
        delay_ = 0.f;
        StartVoice();
    }
    time_ += dt * pitch_;
    const float length = clip_->Length();
    if (time_ < length) return;
    if (loop_) {
        // Keeps the overshoot: a 2 s clip at 2.5 s goes on from 0.5 s.
        time_ = std::fmod(time_, length);
    } else {
        // This also ends a voice that was started looping before SetLoop(false).
        Stop();
    }
}

} // namespace Engine
