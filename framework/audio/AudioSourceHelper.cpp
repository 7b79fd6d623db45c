/*
 * Plays one clip at a time on the source of its object, loading it on demand and fading it in or
 * out. Play either restarts the clip it already holds or begins a load whose callback ends in
 * StartPlaying. StartPlaying and Stop merely set up a fade; Update then moves the volume each
 * frame and stops the source once a fade-out is over. Every volume is based on SettingVolume,
 * which the sound and music helpers override to follow their own setting.
 */
#include "framework/audio/AudioSourceHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/audio/AudioComponent.h"

#include <algorithm>

namespace Corvale::Framework::Runtime {

Engine::AudioSource* AudioSourceHelper::AudioSource() const
{
    // Looked up on first use and again whenever the reference is empty, which is why the member is
    // mutable.
    if (!m_AudioSource && GetGameObject()) m_AudioSource = GetGameObject()->GetComponent<Engine::AudioSource>();
    return m_AudioSource.Get();
}

float AudioSourceHelper::SettingVolume() const
{
    AudioComponent* service = Service();
    return service ? service->SoundVolume() : 1.f;
}

float SoundHelper::SettingVolume() const
{
    AudioComponent* service = Service();
    return service ? service->SoundVolume() : 1.f;
}

float MusicHelper::SettingVolume() const
{
    AudioComponent* service = Service();
    return service ? service->MusicVolume() : 1.f;
}

bool AudioSourceHelper::IsPlaying() const
{
    Engine::AudioSource* source = AudioSource();
    if (source && source->IsPlaying()) return true;
    return m_LoadClipHandle.IsValid() && !m_LoadClipHandle.IsDone();
}

void AudioSourceHelper::ApplyVolume()
{
    // While a fade is running, its next Update step overwrites this volume.
    if (Engine::AudioSource* source = AudioSource()) source->SetVolume(SettingVolume());
}

void AudioSourceHelper::Play(std::shared_ptr<Runtime::AudioClipObject> audioClipObject, float fadeInSeconds, float delay)
{
    // The same clip object is not enough: m_AudioClip is still empty during its first load or
    // after a failed one, and then a new load has to start.
    if (audioClipObject && audioClipObject == m_AudioClipObject && m_AudioClip) {
        StartPlaying(fadeInSeconds, delay);
        return;
    }
    if (m_AudioClipObject && m_LoadClipHandle.IsValid()) m_LoadClipHandle.Release();
    m_AudioClipObject = std::move(audioClipObject);
    m_AudioClip.reset();
    AudioComponent* service = Service();
    Engine::Assets* assets = service ? service->AssetSystem() : nullptr;
    if (!m_AudioClipObject || !assets) {
        Engine::Log::Error("Load " + (m_AudioClipObject ? m_AudioClipObject->SafeName() : std::string()) + " clip failed");
        return;
    }
    // Stopping the source while the clip loads does not cancel it: the clip starts when it arrives.
    Engine::Ref<AudioSourceHelper> self(this);
    // Remembers which clip this load was for. If another Play has switched the helper to a
    // different clip object by the time the load completes, the callback does nothing, so a slow
    // old load cannot replace the newer choice.
    std::weak_ptr<Runtime::AudioClipObject> expected = m_AudioClipObject;
    m_LoadClipHandle =
        m_AudioClipObject->LoadClip(*assets, [self, expected, fadeInSeconds, delay](std::shared_ptr<Engine::AudioClip> clip) {
            AudioSourceHelper* helper = self.Get();
            if (!helper || helper->m_AudioClipObject != expected.lock()) return;
            if (!clip) {
                Engine::Log::Error("Load " + helper->m_AudioClipObject->SafeName() + " clip failed");
                return;
            }
            helper->m_AudioClip = std::move(clip);
            helper->StartPlaying(fadeInSeconds, delay);
        });
}

void AudioSourceHelper::StartPlaying(float fadeInSeconds, float delay)
{
    Engine::AudioSource* source = AudioSource();
    if (!source) return;
    fade_ = Fade::None;
    source->Stop();
    source->SetClip(m_AudioClip);
    if (fadeInSeconds != 0.f) {
        fade_ = Fade::In;
        fadeTimer_ = 0.f;
        fadeSeconds_ = fadeInSeconds;
        // Silenced before playback starts, so the clip is not heard at full volume until the first
        // Update.
        source->SetVolume(0.f);
    } else {
        ApplyVolume();
    }
    if (delay > 0.f) source->PlayDelayed(delay);
    else source->Play();
}

void AudioSourceHelper::Stop(float fadeOutSeconds)
{
    // Ends a running fade first, so an immediate stop leaves no fade for Update to continue.
    fade_ = Fade::None;
    Engine::AudioSource* source = AudioSource();
    if (!source) return;
    if (fadeOutSeconds == 0.f) {
        source->Stop();
        return;
    }
    fade_ = Fade::Out;
    fadeTimer_ = 0.f;
    fadeSeconds_ = fadeOutSeconds;
}

void AudioSourceHelper::Update(float dt)
{
    Engine::AudioSource* source = AudioSource();
    if (!source || fade_ == Fade::None) return;
    if (fade_ == Fade::In) {
        if (fadeTimer_ < fadeSeconds_) {
            fadeTimer_ += dt;
            // With a setting of 0.8 and a 2 second fade, 0.5 seconds in gives 0.8 × 0.25 = 0.2.
            // The setting is read each frame, so a change made during the fade is followed.
            source->SetVolume(SettingVolume() * std::min(1.f, fadeTimer_ / fadeSeconds_));
        }
        if (fadeTimer_ >= fadeSeconds_) fade_ = Fade::None;
        return;
    }
    if (fadeTimer_ < fadeSeconds_) {
        fadeTimer_ += dt;
        // The clamp covers the last frame, where the timer can pass the end: 2.1 of 2 seconds
        // would otherwise give a negative factor.
        source->SetVolume(SettingVolume() * std::clamp((fadeSeconds_ - fadeTimer_) / fadeSeconds_, 0.f, 1.f));
    }
    if (fadeTimer_ >= fadeSeconds_) {
        fade_ = Fade::None;
        source->Stop();
    }
}

} // namespace Corvale::Framework::Runtime
