/*
 * Lets through only the configured event kind and hands the clip to the audio service as music or
 * sound, looking the service up on each call when none was set.
 */
#include "framework/audio/AudioEventTrigger.h"

#include "framework/audio/AudioComponent.h"

namespace Corvale::Framework::Runtime {

void AudioEventTrigger::SetAudioService(AudioComponent* audio)
{
    audio_ = audio;
}

bool AudioEventTrigger::Execute(EventTriggerType eventTriggerType)
{
    if (eventTriggerType != m_EventTriggerType) return false;
    AudioComponent* audio = audio_.Get();
    if (!audio) audio = AudioComponent::Find();
    // Without a service the event is dropped, not queued.
    if (!audio) return false;
    if (m_AudioGroupType == AudioGroupType::Music) return audio->PlayMusic(m_AudioClipObject, 0.f, 0.f) != nullptr;
    return audio->PlaySound(m_AudioClipObject, 0.f, 0.f) != nullptr;
}

} // namespace Corvale::Framework::Runtime
