#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "framework/audio/AudioLibrary.h"

#include <memory>

namespace Corvale::Framework::Runtime {

class AudioComponent;

// One pooled source of the audio service: keeps the clip it loaded last (replaying the same clip object
// needs no new load) and runs its fades once per frame on scaled time.
class AudioSourceHelper : public Engine::Component {
public:
    AudioSourceHelper() = default;
    AudioSourceHelper(const AudioSourceHelper& other) : Engine::Component(other) {}

    void Bind(AudioComponent* service) { service_ = service; }

    void Play(std::shared_ptr<Runtime::AudioClipObject> audioClipObject, float fadeInSeconds, float delay);
    void Stop(float fadeOutSeconds);
    void ApplyVolume();
    // Busy: its source plays, or the load of its clip has started and not finished.
    bool IsPlaying() const;
    Engine::AudioSource* AudioSource() const;
    const std::shared_ptr<Runtime::AudioClipObject>& AudioClipObject() const { return m_AudioClipObject; }
    // The service's effective volume for this source's group.
    virtual float SettingVolume() const;

protected:
    void Update(float dt) override;
    AudioComponent* Service() const { return service_.Get(); }

private:
    enum class Fade { None, In, Out };
    void StartPlaying(float fadeInSeconds, float delay);

    std::shared_ptr<Engine::AudioClip> m_AudioClip;
    std::shared_ptr<Runtime::AudioClipObject> m_AudioClipObject;
    mutable Engine::Ref<Engine::AudioSource> m_AudioSource;
    Engine::AssetHandle<AudioClipAsset> m_LoadClipHandle;
    Engine::Ref<AudioComponent> service_;
    Fade fade_ = Fade::None;
    float fadeTimer_ = 0.f;
    float fadeSeconds_ = 0.f;
};

class SoundHelper final : public Engine::ComponentOf<SoundHelper, AudioSourceHelper> {
public:
    float SettingVolume() const override;
    std::string TypeName() const override { return "SoundHelper"; }
};

class MusicHelper final : public Engine::ComponentOf<MusicHelper, AudioSourceHelper> {
public:
    float SettingVolume() const override;
    std::string TypeName() const override { return "MusicHelper"; }
};

} // namespace Corvale::Framework::Runtime
