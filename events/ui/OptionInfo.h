#pragma once

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "events/nodes/TextNodes.h"

#include <functional>

namespace Engine {
class Button;
class Image;
class TextGraphic;
} // namespace Engine

namespace Halvek::UI {

// One choice button of an event card (template "OptionInfo"): shows the choice and runs the card's
// action once when tapped.
class OptionInfo final : public Engine::ComponentOf<OptionInfo> {
public:
    OptionInfo() = default;
    // A copy (a clone of the template) starts unconnected: its own button is connected by its Init.
    OptionInfo(const OptionInfo& other);

    // Binds "Info", "Info/ChosenIcon" and "Info/TipIcon" and shows the choice.
    void Init(Event::MultipleChoiceNode::Choice* choice, std::function<void()> action);
    // Marks the option as taken; runs the card's action unless replaying (and only while clickable).
    void Chosen(bool isRevertEvent);
    void ResetOptionState();
    void DisableOption() { _canClick = false; }

    bool CanClick() const { return _canClick; }

private:
    Engine::TextGraphic* _txtInfo = nullptr;
    std::function<void()> _chosenAction;
    bool _canClick = false;
    Engine::GameObject* _chosenIconGo = nullptr;
    Engine::Image* _imgTipIcon = nullptr;
    Event::MultipleChoiceNode::Choice* _curChoice = nullptr;
    Engine::Subscription clickSubscription_;
};

} // namespace Halvek::UI
