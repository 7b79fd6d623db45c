/*
 * Prepares the game's music playback and fades a source on request. Init takes the audio service
 * given by SetAudioService, or else whatever Find returns, and reads the preferences once, so both
 * setters must run before it to have an effect. The service's music source is only kept as a
 * reference here, while PlayAudioFade works on the source beside the controller.
 */
#include "framework/audio/AudioController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "engine/tween/Tween.h"
#include "framework/audio/AudioComponent.h"

namespace Halvek::Audio {

void AudioController::SetAudioService(Corvale::Framework::Runtime::AudioComponent* audio)
{
    audio_ = audio;
}

void AudioController::Init()
{
    using Corvale::Framework::Runtime::AudioComponent;
    // CurIndex is static, so this resets it for every controller at once.
    CurIndex = 0;
    isChanging = false;
    Engine::GameObject* object = GetGameObject();
    if (!object->GetComponent<Engine::AudioListener>()) object->AddComponent<Engine::AudioListener>();
    AudioComponent* audio = audio_.Get();
    if (!audio) audio = AudioComponent::Find();
    if (audio) {
        Engine::GameObject* musicRoot = audio->MusicSourceRoot();
        musicAudioSouce = musicRoot ? musicRoot->GetComponent<Engine::AudioSource>() : nullptr;
        if (Engine::AudioSource* source = musicAudioSouce.Get()) source->SetLoop(false);
        audio->SetMusicVolume(preferences_ ? preferences_->GetFloat("MusicVolume", kDefaultVolume) : kDefaultVolume);
        audio->SetSoundVolume(preferences_ ? preferences_->GetFloat("SoundVolume", kDefaultVolume) : kDefaultVolume);
    }
    // Only a root can outlive a scene load.
    if (!object->Parent()) Engine::GameObject::DontDestroyOnLoad(object);
}

void AudioController::PlayAudioFade(bool isIn)
{
    Engine::AudioSource* source = GetGameObject()->GetComponent<Engine::AudioSource>();
    if (!source) return;
    source->Play();
    // Fades to 1 or 0 on the source itself; the stored music volume plays no part.
    Engine::Tween::Create(source).To(&Engine::AudioSource::Volume, &Engine::AudioSource::SetVolume, isIn ? 1.f : 0.f, duration);
}

} // namespace Halvek::Audio
