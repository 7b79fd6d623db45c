#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"
#include "framework/audio/AudioLibrary.h"

#include <memory>

namespace Corvale::Framework::Runtime {

class AudioComponent;

// The pointer, drag and selection events a UI object receives.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Submit,
    Cancel,
};

// Plays a sound, or a piece of music beside the current one, on one chosen event of its object. It takes
// every pointer, drag and selection event the event system sends (so, like any taker, it keeps them
// from the objects above it) and hands each to Execute. The engine sends no update-selected, move,
// submit or cancel events; those kinds play only through Execute.
class AudioEventTrigger final : public Engine::ComponentOf<AudioEventTrigger>,
                                public Engine::IPointerEnterHandler,
                                public Engine::IPointerExitHandler,
                                public Engine::IPointerDownHandler,
                                public Engine::IPointerUpHandler,
                                public Engine::IPointerClickHandler,
                                public Engine::IInitializePotentialDragHandler,
                                public Engine::IBeginDragHandler,
                                public Engine::IDragHandler,
                                public Engine::IEndDragHandler,
                                public Engine::IDropHandler,
                                public Engine::IScrollHandler,
                                public Engine::ISelectHandler,
                                public Engine::IDeselectHandler {
public:
    AudioGroupType m_AudioGroupType = AudioGroupType::Sound;
    EventTriggerType m_EventTriggerType = EventTriggerType::PointerClick;
    std::shared_ptr<AudioClipObject> m_AudioClipObject;

    // The audio service it plays through; left unset, the live one of the loaded scenes is used.
    void SetAudioService(AudioComponent* audio);
    // True when the event was the chosen one and a clip was asked to play.
    bool Execute(EventTriggerType eventTriggerType);

    void OnPointerEnter(Engine::PointerEventData&) override { Execute(EventTriggerType::PointerEnter); }
    void OnPointerExit(Engine::PointerEventData&) override { Execute(EventTriggerType::PointerExit); }
    void OnPointerDown(Engine::PointerEventData&) override { Execute(EventTriggerType::PointerDown); }
    void OnPointerUp(Engine::PointerEventData&) override { Execute(EventTriggerType::PointerUp); }
    void OnPointerClick(Engine::PointerEventData&) override { Execute(EventTriggerType::PointerClick); }
    void OnInitializePotentialDrag(Engine::PointerEventData&) override { Execute(EventTriggerType::InitializePotentialDrag); }
    void OnBeginDrag(Engine::PointerEventData&) override { Execute(EventTriggerType::BeginDrag); }
    void OnDrag(Engine::PointerEventData&) override { Execute(EventTriggerType::Drag); }
    void OnEndDrag(Engine::PointerEventData&) override { Execute(EventTriggerType::EndDrag); }
    void OnDrop(Engine::PointerEventData&) override { Execute(EventTriggerType::Drop); }
    void OnScroll(Engine::PointerEventData&) override { Execute(EventTriggerType::Scroll); }
    void OnSelect() override { Execute(EventTriggerType::Select); }
    void OnDeselect() override { Execute(EventTriggerType::Deselect); }

    std::string TypeName() const override { return "AudioEventTrigger"; }

private:
    Engine::Ref<AudioComponent> audio_;
};

} // namespace Corvale::Framework::Runtime
