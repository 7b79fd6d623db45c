#pragma once

#include "engine/core/Component.h"
#include "framework/audio/AudioLibrary.h"

#include <memory>

namespace Corvale::Framework::Runtime {

class AudioComponent;

// The pointer, drag and selection events a UI object receives.
enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll, UpdateSelected, Select,
    Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel,
};

// Plays a sound, or a piece of music beside the current one, on one chosen event of its object. The UI
// dispatch calls Execute with every event the object receives.
class AudioEventTrigger final : public Engine::ComponentOf<AudioEventTrigger> {
public:
    AudioGroupType m_AudioGroupType = AudioGroupType::Sound;
    EventTriggerType m_EventTriggerType = EventTriggerType::PointerClick;
    std::shared_ptr<AudioClipObject> m_AudioClipObject;

    // The audio service it plays through.
    void SetAudioService(AudioComponent* audio);
    // True when the event was the chosen one and a clip was asked to play.
    bool Execute(EventTriggerType eventTriggerType);

    std::string TypeName() const override { return "AudioEventTrigger"; }

private:
    Engine::Ref<AudioComponent> audio_;
};

} // namespace Corvale::Framework::Runtime
