#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "framework/ui/UIRoot.h"

#include <string>
#include <vector>

namespace Engine {
class Preferences;
}

namespace Corvale::Framework::Runtime {
class AudioComponent;
}

namespace Halvek::Audio {

// The game's music widget: at Init it sets the audio service's music and sound volumes from its own
// preferences "MusicVolume" and "SoundVolume" (0.2 when unset), takes over the service's music source
// and keeps its object across scene loads; PlayAudioFade fades the source on its own object in or out.
class AudioController final : public Engine::ComponentOf<AudioController, Halvek::UI::UIRoot> {
public:
    static constexpr float kDefaultVolume = 0.2f;

    std::vector<std::string> audios;
    float duration = 1.f;
    static inline int CurIndex = 0;
    int interval = 8;
    bool isChanging = false;

    // Left unset, the live audio service of the loaded scenes is used; without a store the volumes take
    // their defaults.
    void SetAudioService(Corvale::Framework::Runtime::AudioComponent* audio);
    void SetPreferences(Engine::Preferences* preferences) { preferences_ = preferences; }

    void Init();
    void PlayAudioFade(bool isIn);
    Engine::AudioSource* MusicAudioSouce() const { return musicAudioSouce.Get(); }

    std::string TypeName() const override { return "AudioController"; }

private:
    Engine::Ref<Engine::AudioSource> musicAudioSouce;
    Engine::Ref<Corvale::Framework::Runtime::AudioComponent> audio_;
    Engine::Preferences* preferences_ = nullptr;
};

} // namespace Halvek::Audio
