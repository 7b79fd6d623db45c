#pragma once

#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "events/nodes/TextNodes.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class TextGraphic;
} // namespace Engine

namespace Halvek {

namespace Event {
class ETNode;
struct EventNodeRecordPara;
} // namespace Event
namespace UI {
class OptionInfo;
struct InfoConditionPara;
} // namespace UI

// The room a card keeps above and below its text.
struct InfoUIPara {
    float TopValue = 105.f;
    float BottomValue = 100.f;

    InfoUIPara& SetTopValue(float value)
    {
        TopValue = value;
        return *this;
    }
    InfoUIPara& SetBottomValue(float value)
    {
        BottomValue = value;
        return *this;
    }
};

// One card of the journey screen's story (template "InfoUI"): the text of a node with its highlights,
// an optional picture, the attribute check made just before the node, and the buttons of a choice.
// Tapping the card (or a choice) moves the running event on: the tap goes to the runner that showed it.
class InfoUI : public Engine::ComponentOf<InfoUI, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "InfoUI";
    static constexpr const char* kOptionTemplate = "OptionInfo";
    static constexpr const char* kLeadInFormat = "行至{0}";
    static constexpr const char* kHighlightOpen = "<color=#e22d2d>*";
    static constexpr const char* kHighlightClose = "*</color>";
    static constexpr const char* kExtraOpen = "<b><color=#CA0002>（";
    static constexpr const char* kExtraClose = "）</color></b>";
    static constexpr float kTextTop = 35.f;
    static constexpr float kPictureHeight = 230.f;
    static constexpr float kCheckTop = 80.f;
    static constexpr float kPlainBottom = 65.f;
    static constexpr float kChoiceHeight = 95.f;
    static constexpr float kChoiceFirstY = 30.f;
    static constexpr float kShowDrop = 300.f;
    static constexpr float kShowFade = 0.2f;
    static constexpr float kShowMove = 0.5f;
    static constexpr float kRemoveShift = 400.f;
    static constexpr float kRemoveTime = 0.2f;
    static constexpr float kStampFade = 0.2f;
    static constexpr float kStampScale = 0.3f;

    // Binds the children once.
    void InitComponent() override;
    // Where the card's taps go, with the branch tapped (0 for the card itself); without it they go to
    // the journey screen by message.
    void SetContinue(std::function<void(int)> tapped) { continue_ = std::move(tapped); }
    void Init(Event::ETNode* node, bool isPrime, bool isRevertEvent, bool isRevertLast, int tmpIndex,
              std::shared_ptr<Event::EventNodeRecordPara> tmpPara);
    // Whether the card takes taps, and its tap hint.
    void SetClickState(bool state);
    // The node the graph came from before `node`, action nodes skipped.
    static Event::ETNode* GetPreNodeHelp(Event::ETNode* node);
    Engine::Task<> SetConditionInfo(std::shared_ptr<UI::InfoConditionPara> para);
    Engine::Task<> CreateChoice(std::vector<Event::MultipleChoiceNode::Choice>& choices, bool isRevertEvent, bool isRevertLast);
    // Sets the card's text for `node` and its height; no `para` keeps the default room.
    void RefreshInfo(Event::ETNode* node, const InfoUIPara* para, const std::string& extra);
    void DisableAllOption();
    // The text with every "*...*" span highlighted and, with `hasActor`, "{0}" as the bound partner's name.
    static std::string SetInfoHelp(bool hasActor, const std::string& info, int value);
    // Shows the statement's picture; the height it takes.
    float SetStatementIcon(const Event::Statement& st);
    // Loads the sprite at `path` into `img` at its native size and then runs `ac`; a missing sprite
    // changes nothing and runs nothing.
    static Engine::Task<> SetIconHelp(std::string path, Engine::Image* img, std::function<void()> ac);
    void ShowStateIconAni();
    virtual void ShowAni(std::function<void()> extraAc);
    void RemoveAni();
    void DestroySelf() override;
    void OnDestroy() override;

    const std::vector<UI::OptionInfo*>& OptionInfos() const { return _optionInfos; }
    Event::ETNode* Node() const { return node_; }
    bool IsBtnUnable() const { return _isBtnUnable; }
    // Whether the card's own button takes taps now.
    bool Clickable() const;
    // The tap on the card.
    void OnTap();
    Engine::TextGraphic* TxtInfo() const { return _txtInfo; }
    Engine::GameObject* ConditionGo() const { return _conditionGo; }
    Engine::GameObject* FinishStateGo() const { return _finishStateGo; }

    std::string TypeName() const override { return "InfoUI"; }

protected:
    // The card's entry: 300 below its place, fading in over 0.2 s while it moves back up over 0.5 s;
    // `arrived` once it stands.
    void PlayEntry(std::function<void()> arrived);

    Engine::GameObject* clickTip = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    bool isInited = false;

private:
    Engine::RectTransform* Rect() const;
    // Moves the event on along branch `index`.
    void Continue(int index);

    Engine::TextGraphic* _txtInfo = nullptr;
    Engine::Image* _eventIcon = nullptr;
    Engine::TextGraphic* _txtTitle = nullptr;
    Engine::GameObject* _finishStateGo = nullptr;
    Engine::Image* _imgStateIcon = nullptr;
    Engine::RectTransform* _stateIconTrans = nullptr;
    Engine::GameObject* _conditionGo = nullptr;
    Engine::Image* _imgConditionBkg = nullptr;
    Engine::Image* _imgConditionIcon = nullptr;
    Engine::TextGraphic* _txtConditionInfo = nullptr;
    Engine::TextGraphic* _txtFailNeed = nullptr;
    Engine::TextGraphic* _txtFailValue = nullptr;
    Engine::GameObject* _choosePart = nullptr;
    Engine::Button* button_ = nullptr;

    bool _isBtnUnable = false;
    int tapListener_ = -1;
    std::vector<UI::OptionInfo*> _optionInfos;
    std::function<void()> _stateAc;
    Event::ETNode* node_ = nullptr;
    std::function<void(int)> continue_;
    Engine::Tween moveTween_;
    Engine::Tween fadeTween_;
};

} // namespace Halvek
