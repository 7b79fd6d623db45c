#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "framework/audio/AudioLibrary.h"
#include "framework/audio/AudioSourceHelper.h"
#include "framework/core/CorvaleFrameworkComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvale::Framework::Runtime {

class SettingComponent;

struct AudioComponentSettings {
    int m_InitialSoundAudioSourceHelperCount = 10;
    int m_InitialMusicAudioSourceHelperCount = 10;
    // The template every source is cloned from; null means a plain object with an audio source.
    Engine::Ref<Engine::GameObject> m_SourcePrefab;
};

// Music ids played one after another.
class AudioPlayList {
public:
    const std::vector<int>& Values() const { return m_Values; }
    void Add(int audioId) { m_Values.push_back(audioId); }
    void Clear() { m_Values.clear(); }

private:
    std::vector<int> m_Values;
};

// The audio service: plays sounds and looping music by audio id from the audio library, over two pools
// of sources that grow when every source is busy, with fades on scaled time and master, sound and music
// volumes and mutes. Set the fields (library address, pool sizes, asset system) before the object
// wakes: make it on an inactive object and activate that.
class AudioComponent final : public Engine::ComponentOf<AudioComponent, CorvaleFrameworkComponent> {
public:
    AudioComponent() = default;
    AudioComponent(const AudioComponent& other) : Engine::ComponentOf<AudioComponent, CorvaleFrameworkComponent>(other) {}

    float m_MasterVolume = 1.f;
    bool m_MasterMuted = false;
    float m_SoundVolume = 1.f;
    bool m_SoundMuted = false;
    float m_MusicVolume = 1.f;
    bool m_MusicMuted = false;
    AudioComponentSettings m_AudioSettings;
    std::string m_LibraryReference = "AudioLibrary"; // the library's asset address; empty: none configured
    // The asset system; the framework's resource source when left null.
    Engine::Assets* assets = nullptr;

    // The settings service whose store holds the volume preferences; the launcher reads them only when
    // there is one.
    void SetSettingService(SettingComponent* setting);
    Engine::Task<> Launcher() override;

    void PlaySound(int audioId, float fadeInSeconds = 0.f, float delay = 0.f);
    Engine::Task<SoundHelper*> PlaySoundAsync(int audioId, float fadeInSeconds = 0.f, float delay = 0.f);
    SoundHelper* PlaySound(std::shared_ptr<AudioClipObject> audioClipObject, float fadeInSeconds, float delay);
    void PlayMusic(int audioId, float fadeOutSeconds = 0.f, float fadeInSeconds = 0.f, float delay = 0.f);
    // The helper that plays, or null (also when a later change superseded this one during its waits).
    Engine::Task<MusicHelper*> PlayMusicAsync(int audioId, float fadeOutSeconds = 0.f, float fadeInSeconds = 0.f,
                                              float delay = 0.f);
    MusicHelper* PlayMusic(std::shared_ptr<AudioClipObject> audioClipObject, float fadeInSeconds, float delay);
    Engine::Task<> PlayMusic(AudioPlayList audioPlayList, float fadeOutSeconds);
    void StopMusic(float fadeOutSeconds = 0.f);
    void StopAllSound(float fadeOutSeconds = 0.f);

    // Effective volumes (raw × master, 0 when muted); the setters store the raw value and apply it.
    float SoundVolume() const;
    void SetSoundVolume(float value);
    float MusicVolume() const;
    void SetMusicVolume(float value);
    bool SoundMute() const { return m_SoundMuted; }
    void SetSoundMute(bool value);
    bool MusicMute() const { return m_MusicMuted; }
    void SetMusicMute(bool value);
    void ApplySoundVolume();
    void ApplyMusicVolume();
    void ApplyMasterVolume();

    std::vector<SoundHelper*> SoundHelpers() const;
    std::vector<MusicHelper*> MusicHelpers() const;
    MusicHelper* MainMusicHelper() const;
    Engine::GameObject* SoundSourceRoot() const { return m_SoundSourceRoot.Get(); }
    Engine::GameObject* MusicSourceRoot() const { return m_MusicSourceRoot.Get(); }

    Engine::Task<std::shared_ptr<const AudioLibrary>> LoadAudioLibrary();
    template <class T>
    T* GetAvailableAudioSource();
    void RegisterAudioSourceHelper(AudioSourceHelper* audioSourceHelper);

    Engine::Assets* AssetSystem() const;
    // The live service of the loaded scenes, for triggers that were not handed one; null when none exists.
    static AudioComponent* Find();
    std::string TypeName() const override { return "AudioComponent"; }

protected:
    void Awake() override;

private:
    template <class T>
    T* CreateNewSourceHelper();

    std::vector<Engine::Ref<SoundHelper>> m_SoundHelpers;
    std::vector<Engine::Ref<SoundHelper>> m_RegisterManuallySoundHelpers;
    Engine::Ref<Engine::GameObject> m_SoundSourceRoot;
    std::vector<Engine::Ref<MusicHelper>> m_MusicHelpers;
    Engine::Ref<Engine::GameObject> m_MusicSourceRoot;

    Engine::Ref<SettingComponent> setting_;
    Engine::AssetHandle<AudioLibrary> libraryHandle_;
    bool libraryStarted_ = false;
    // Bumped by every music change by id; a change whose waits end after a newer one began plays nothing.
    std::uint64_t musicGeneration_ = 0;
};

} // namespace Corvale::Framework::Runtime
