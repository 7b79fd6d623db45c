/*
 * Drives one answer button of an event. Init binds the template's children, writes the choice's
 * text and subscribes the button; a tap then goes to Chosen, which records the choice with the
 * player, runs the card's action and switches to the selected look. Chosen(true) gives the look
 * without recording or running anything. _canClick gates the tap path and stays false until Init
 * has run.
 */
#include "events/ui/OptionInfo.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/conditions/Conditions.h"

namespace Halvek::UI {

// The copied pointers still name the source's children and choice until Init binds the new
// object's own.
OptionInfo::OptionInfo(const OptionInfo& other)
    : Engine::ComponentOf<OptionInfo>(other), _txtInfo(other._txtInfo), _chosenAction(other._chosenAction),
      _canClick(other._canClick), _chosenIconGo(other._chosenIconGo), _imgTipIcon(other._imgTipIcon), _curChoice(other._curChoice)
{
}

void OptionInfo::Init(Event::MultipleChoiceNode::Choice* choice, std::function<void()> action)
{
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr || choice == nullptr) {
        return;
    }
    // A missing child is logged but does not stop Init, so each later use checks its pointer.
    auto bind = [go](const char* path) {
        Engine::GameObject* child = go->Find(path);
        if (child == nullptr) Engine::Log::Error(std::string("OptionInfo: missing child ") + path);
        return child;
    };
    Engine::GameObject* info = bind("Info");
    _txtInfo = info != nullptr ? info->GetComponent<Engine::TextGraphic>() : nullptr;
    _chosenIconGo = bind("Info/ChosenIcon");
    Engine::GameObject* tip = bind("Info/TipIcon");
    _imgTipIcon = tip != nullptr ? tip->GetComponent<Engine::Image>() : nullptr;
    _curChoice = choice;
    _chosenAction = std::move(action);
    _canClick = true;

    std::string text = choice->statement.text();
    // A choice without a condition, or with one of another class, fails the cast and keeps its
    // plain text.
    if (auto* attr = dynamic_cast<EventEditor::Task::Condition::AttrCondition*>(choice->condition.get())) {
        text += "(" + attr->GetDescription() + ")";
    }
    if (_txtInfo != nullptr) {
        _txtInfo->SetText(text);
    }
    if (_chosenIconGo != nullptr) {
        _chosenIconGo->SetActive(false);
    }
    if (_imgTipIcon != nullptr && !choice->statement.icon().empty()) {
        _imgTipIcon->SetSprite(choice->statement.icon());
    }
    // The subscription test keeps a repeated Init from subscribing twice, which would call Chosen
    // twice for one tap.
    if (auto* button = go->GetComponent<Engine::Button>(); button != nullptr && !clickSubscription_) {
        clickSubscription_ = button->OnClick().Subscribe([this] { Chosen(false); });
    }
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // Grey only marks a choice the player has already recorded; _canClick stays true.
    if (player != nullptr && _txtInfo != nullptr && player->JudgeChoiceIsOver(choice->Guid())) {
        _txtInfo->SetColor({0.75f, 0.75f, 0.75f, 1.f});
    }
}

void OptionInfo::Chosen(bool isRevertEvent)
{
    if (_canClick) {
        // Marked before the action runs the step, so the step's save holds the mark (and the end of the
        // event, should the step reach it, clears it with the others).
        if (!isRevertEvent && _curChoice != nullptr) {
            if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) {
                player->AddChoice(_curChoice->Guid());
            }
        }
        if (!isRevertEvent && _chosenAction) {
            // Moved out and cleared before the call, so a second Chosen made from inside the
            // action finds nothing to run.
            auto action = std::move(_chosenAction);
            _chosenAction = nullptr;
            action();
        }
    } else if (!isRevertEvent) {
        // A disabled option ignores taps, while a replay passes on to the look below.
        return;
    }
    _chosenAction = nullptr;
    if (_chosenIconGo != nullptr) {
        _chosenIconGo->SetActive(true);
    }
    if (Engine::GameObject* go = GetGameObject()) {
        if (auto* image = go->GetComponent<Engine::Image>()) {
            image->SetSprite("button_selectedOption");
            if (_txtInfo != nullptr) {
                if (auto color = Engine::ParseHtmlColor("#422929")) _txtInfo->SetColor(*color);
            }
        }
    }
}

void OptionInfo::ResetOptionState()
{
    if (Engine::GameObject* go = GetGameObject()) {
        if (auto* image = go->GetComponent<Engine::Image>()) {
            image->SetSprite("button_option");
        }
    }
}

} // namespace Halvek::UI
