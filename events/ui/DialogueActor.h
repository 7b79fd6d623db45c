#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "events/graph/EventTasks.h"

#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class Sprite;
} // namespace Engine

namespace Halvek::UI {

// One speaker of a dialogue, added to the dialogue panel's "Actor" object for each bound actor: its
// name, its portrait and whether it shows as a black silhouette.
class DialogueActor final : public Engine::ComponentOf<DialogueActor>, public Event::IEventActor {
public:
    std::string TypeName() const override { return "DialogueActor"; }

    std::string name() const override { return _name; }
    void SetName(std::string value) { _name = std::move(value); }
    const std::shared_ptr<const Engine::Sprite>& portraitSprite() const { return _portraitSprite; }
    void SetPortraitSprite(std::shared_ptr<const Engine::Sprite> sprite) { _portraitSprite = std::move(sprite); }

    std::string _name;
    std::shared_ptr<const Engine::Sprite> _portrait;
    Engine::Color _dialogueColor{1.f, 1.f, 1.f, 1.f};
    Engine::Vector2 _dialogueOffset;
    std::shared_ptr<const Engine::Sprite> _portraitSprite;
    std::shared_ptr<Engine::AudioClip> SpeakSound;
    bool IsUnknown = false;
};

} // namespace Halvek::UI
