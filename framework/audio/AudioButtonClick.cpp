/*
 * Ties a click listener to the enabled state of the behaviour and resolves the audio service at
 * click time, so a service that appears after enabling is still found.
 */
#include "framework/audio/AudioButtonClick.h"

#include "engine/core/GameObject.h"
#include "framework/audio/AudioComponent.h"

namespace Corvale::Framework::Runtime {

// Leaves out the button and listener id: they describe the source's own subscription, and OnEnable
// fills them for the copy.
AudioButtonClick::AudioButtonClick(const AudioButtonClick& other)
    : Engine::ComponentOf<AudioButtonClick>(other), m_AudioClipObject(other.m_AudioClipObject), audio_(other.audio_)
{
}

void AudioButtonClick::SetAudioService(AudioComponent* audio)
{
    audio_ = audio;
}

void AudioButtonClick::OnEnable()
{
    Engine::Button* button = GetGameObject()->GetComponent<Engine::Button>();
    if (!button) return;
    button_ = button;
    listener_ = button->OnClick().AddListener([this] { Play(); });
}

void AudioButtonClick::OnDisable()
{
    if (Engine::Button* button = button_.Get()) button->OnClick().RemoveListener(listener_);
    button_.Reset();
    listener_ = 0;
}

void AudioButtonClick::Play()
{
    AudioComponent* audio = audio_.Get();
    if (!audio) audio = AudioComponent::Find();
    if (audio) audio->PlaySound(m_AudioClipObject, 0.f, 0.f);
}

} // namespace Corvale::Framework::Runtime
