#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioLibrary.h"

#include <memory>

namespace Corvale::Framework::Runtime {

class AudioComponent;

// Plays its clip as a sound, without fade or delay, whenever the button on its own object is clicked.
// The listener is added while the behaviour is enabled and removed when it is disabled; an object
// without a button is left alone.
class AudioButtonClick final : public Engine::ComponentOf<AudioButtonClick> {
public:
    AudioButtonClick() = default;
    AudioButtonClick(const AudioButtonClick& other);

    std::shared_ptr<AudioClipObject> m_AudioClipObject;

    // The service it plays through; left unset, the live one of the loaded scenes is used.
    void SetAudioService(AudioComponent* audio);

    std::string TypeName() const override { return "AudioButtonClick"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play();

    Engine::Ref<AudioComponent> audio_;
    Engine::Ref<Engine::Button> button_;
    int listener_ = 0;
};

} // namespace Corvale::Framework::Runtime
