/*
 * Builds and runs one card of an event: its text, an optional picture, the result of an attribute
 * check and the choices. Init binds the children, derives the room needed above and below the
 * text, starts the loading of choices and lays out the text; ShowAni then slides the card in and
 * opens it for taps. A tap or a chosen option ends in Continue, which passes the index on.
 * RemoveAni slides the card out and destroys it. Icons and options load in tasks tied to the
 * card's game object, so they can appear after Init has returned.
 */
#include "journey/InfoUI.h"

#include "journey/EventRunner.h"
#include "journey/MainPanel.h"
#include "journey/ScrollRectHelp.h"

#include "data/config/EnumTraits.h"
#include "data/config/TravelRecords.h"
#include "data/logic/EventNodeRecordPara.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/conditions/Conditions.h"
#include "events/graph/EventTree.h"
#include "events/nodes/CheckNodes.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "events/ui/OptionInfo.h"
#include "events/ui/PanelFades.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/ui/TemplateInstance.h"

#include <algorithm>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

namespace {

using EventEditor::Task::Condition::AttrCondition;

// The card takes no taps of its own: its choices or its panel move the event on.
bool TakesNoTaps(const Event::ETNode* node)
{
    return dynamic_cast<const Event::MultipleChoiceNode*>(node) != nullptr ||
        dynamic_cast<const Event::CookEndMulNode*>(node) != nullptr || dynamic_cast<const Event::CookNode*>(node) != nullptr ||
        dynamic_cast<const Event::CookMulNode*>(node) != nullptr;
}

// For nodes with an `Actor` whose value may live on the tree's blackboard; a node without a tree
// is read with a null blackboard.
template <class Node>
int ActorValue(const Node& node)
{
    const Event::EventTree* tree = node.EveTree();
    return node.Actor.Value(tree != nullptr ? &tree->blackboard : nullptr);
}

} // namespace

// Many methods call this first, so it must be cheap to repeat. The flag is set before the work,
// which also means that children missing on the first run are not looked for again. They stay
// null, and the code that uses them tests for that.
void InfoUI::InitComponent()
{
    if (isInited) return;
    isInited = true;
    UIRoot::InitComponent();
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    auto child = [go](const char* path) {
        Engine::GameObject* o = go->Find(path);
        if (o == nullptr) Engine::Log::Error(std::string("InfoUI: missing child ") + path);
        return o;
    };
    auto text = [&child](const char* path) -> Engine::TextGraphic* {
        Engine::GameObject* o = child(path);
        return o != nullptr ? o->GetComponent<Engine::TextGraphic>() : nullptr;
    };
    auto image = [&child](const char* path) -> Engine::Image* {
        Engine::GameObject* o = child(path);
        return o != nullptr ? o->GetComponent<Engine::Image>() : nullptr;
    };
    _txtInfo = text("Info");
    _eventIcon = image("EventIcon");
    _txtTitle = text("Title");
    clickTip = child("ClickTip");
    _finishStateGo = child("FinishState");
    _imgStateIcon = image("FinishState/StateIcon");
    _stateIconTrans = _imgStateIcon != nullptr ? _imgStateIcon->Transform() : nullptr;
    _conditionGo = child("Condition");
    _imgConditionBkg = _conditionGo != nullptr ? _conditionGo->GetComponent<Engine::Image>() : nullptr;
    _imgConditionIcon = image("Condition/Icon");
    _txtConditionInfo = text("Condition/ConditionInfo");
    _txtFailNeed = text("Condition/FailNeed");
    _txtFailValue = text("Condition/FailValue");
    _choosePart = child("ChoosePart");
    _canvasGroup = go->GetComponent<Engine::CanvasGroup>();
    button_ = go->GetComponent<Engine::Button>();
}

void InfoUI::Init(Event::ETNode* node, bool isPrime, bool isRevertEvent, bool isRevertLast, int,
                  std::shared_ptr<Event::EventNodeRecordPara> tmpPara)
{
    InitComponent();
    node_ = node;
    _isBtnUnable = TakesNoTaps(node);
    // The listener id guards against a second Init adding a second listener, which would move the
    // event on twice per tap.
    if (!_isBtnUnable && button_ != nullptr && tapListener_ < 0) {
        tapListener_ = button_->OnClick().AddListener([this] { OnTap(); });
    }
    // During a replay, cards before the last one are already answered, so they take no more taps.
    if (isRevertEvent && !isRevertLast) SetClickState(false);

    InfoUIPara para;
    std::string leadIn;
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // The lead-in names the terrain and is put before the text only on a prime card of a main
    // event, when the terrain is found in the config; a CookMulNode goes without it.
    if (isPrime && dynamic_cast<Event::CookMulNode*>(node) == nullptr && player != nullptr) {
        const Config::TerrainData* terrain =
            Mgr::ConfigDataMgr::Instance().GetTerrainDataById(player->CurContinentId, player->TerrainId);
        if (terrain != nullptr && player->IsMainEve) leadIn = Engine::Format(kLeadInFormat, terrain->Name);
    }

    // The check's result is shown on the card that follows the check, so it is the previous node
    // that decides whether room is kept at the top.
    Event::ETNode* pre = GetPreNodeHelp(node);
    if (auto* check = dynamic_cast<Event::ConditionNode*>(pre)) {
        if (auto attr = std::dynamic_pointer_cast<AttrCondition>(check->_condition)) {
            para.TopValue = kCheckTop;
            // A live check is only prepared here and shown by ShowAni after the card has arrived.
            // A replayed one has its result in `tmpPara` and shows it at once.
            if (!isRevertEvent) {
                // The condition node has just logged its step: the display goes with that step, so that a
                // replay shows it again.
                _stateAc = [this, attr] {
                    std::shared_ptr<UI::InfoConditionPara> data = attr->GetConditionPara();
                    if (Logic::PlayerLogic* p = Logic::LogicContext::Player(); p != nullptr && !p->curEventNodeOptions.empty()) {
                        if (p->curEventNodeOptions.back()) p->curEventNodeOptions.back()->InfoConditionPareRecord = data;
                        Mgr::ProfileMgr::Get().Save();
                    }
                    SetConditionInfo(data).BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
                };
            } else if (tmpPara && tmpPara->InfoConditionPareRecord) {
                SetConditionInfo(tmpPara->InfoConditionPareRecord).BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
            }
        } else {
            para.TopValue = 0.f;
        }
    } else {
        SetConditionInfo(nullptr).BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
        para.TopValue = 0.f;
    }

    para.BottomValue = kPlainBottom;
    if (auto* choice = dynamic_cast<Event::MultipleChoiceNode*>(node)) {
        CreateChoice(choice->availableChoices, isRevertEvent, isRevertLast)
            .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
            .Forget();
        // Room for the choices is reserved from their number, without waiting for their templates:
        // three choices take 3 × kChoiceHeight plus the plain bottom. The row height must stay the
        // one CreateChoice places them by.
        para.BottomValue = kChoiceHeight * static_cast<float>(choice->availableChoices.size()) + kPlainBottom;
    }
    RefreshInfo(node, &para, leadIn);
}

void InfoUI::SetClickState(bool state)
{
    if (button_ != nullptr) button_->SetInteractable(state);
    if (clickTip != nullptr) clickTip->SetActive(state);
}

bool InfoUI::Clickable() const
{
    return button_ != nullptr && button_->Interactable();
}

Event::ETNode* InfoUI::GetPreNodeHelp(Event::ETNode* node)
{
    return EventRunner::PreNode(node);
}

// Fills the condition strip and the result stamp, or hides both when there is no condition. A pass
// writes current and needed value into one text; a failure uses two separate texts.
Engine::Task<> InfoUI::SetConditionInfo(std::shared_ptr<UI::InfoConditionPara> para)
{
    InitComponent();
    if (!para || !para->HasCondition) {
        if (_conditionGo != nullptr) _conditionGo->SetActive(false);
        if (_finishStateGo != nullptr) _finishStateGo->SetActive(false);
        co_return;
    }
    const bool passed = para->IsSuit;
    if (passed) {
        if (_txtConditionInfo != nullptr)
            _txtConditionInfo->SetText(Engine::Format("{0}/{1:0}", para->CurValue, para->NeedValue));
    } else {
        if (_txtFailValue != nullptr) _txtFailValue->SetText(std::to_string(para->CurValue));
        if (_txtFailNeed != nullptr) _txtFailNeed->SetText(std::to_string(para->NeedValue));
    }
    std::vector<Engine::Task<>> loads;
    // The stamp has its own callback and appears as soon as its icon is loaded, without waiting
    // for the other two icons.
    loads.push_back(SetIconHelp(std::string("icon_") + (passed ? "success" : "failure"), _imgStateIcon, [this] {
        if (_finishStateGo != nullptr) _finishStateGo->SetActive(true);
        ShowStateIconAni();
    }));
    loads.push_back(SetIconHelp(std::string("AttrRim_") + (passed ? "Suc" : "Fail"), _imgConditionBkg, {}));
    loads.push_back(SetIconHelp("icon_" + std::string(Config::EnumName(para->AttrType)), _imgConditionIcon, {}));
    auto all = Engine::WhenAll(std::move(loads));
    // The strip is switched on only after the icon tasks have ended, and the texts of the other
    // outcome are switched off just before it, so a half-filled strip is not shown.
    co_await all;
    if (_txtConditionInfo != nullptr) _txtConditionInfo->GetGameObject()->SetActive(passed);
    if (_txtFailNeed != nullptr) _txtFailNeed->GetGameObject()->SetActive(!passed);
    if (_txtFailValue != nullptr) _txtFailValue->GetGameObject()->SetActive(!passed);
    if (_conditionGo != nullptr) _conditionGo->SetActive(true);
}

// `path` is taken by value because the coroutine may outlive the caller's string. With a null
// image it ends at once and `ac` is not run, so without a state icon the result stamp is not
// switched on from here.
Engine::Task<> InfoUI::SetIconHelp(std::string path, Engine::Image* img, std::function<void()> ac)
{
    if (img == nullptr) co_return;
    const Engine::Ref<Engine::Image> target(img);
    auto load = Mgr::ResMgr::Instance().SetSpriteHelp(img, std::move(path), [target, ac] {
        // The sprites may differ in size, so the image is fitted to the one just loaded.
        if (Engine::Image* image = target.Get()) image->SetNativeSize();
        if (ac) ac();
    });
    co_await load;
}

// Starts invisible at 1.6 times the size, then fades in while shrinking to 1, like a stamp coming
// down.
void InfoUI::ShowStateIconAni()
{
    if (_imgStateIcon == nullptr || _stateIconTrans == nullptr) return;
    _imgStateIcon->SetAlpha(0.f);
    _stateIconTrans->SetLocalScale({1.6f, 1.6f});
    UI::FadeGraphic(_imgStateIcon, 1.f, kStampFade);
    Engine::Tween::Create(_stateIconTrans)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{1.f, 1.f}, kStampScale);
}

// Options are created one after another, each awaited, so `_optionInfos` keeps the order of the
// choices. A template that fails is skipped, so a position in that list can differ from the
// choice's index. `choices` is a reference used again after each wait, and the count is read once:
// the node's list must neither shrink nor go away meanwhile.
Engine::Task<> InfoUI::CreateChoice(std::vector<Event::MultipleChoiceNode::Choice>& choices, bool isRevertEvent,
                                    bool isRevertLast)
{
    InitComponent();
    const int count = static_cast<int>(choices.size());
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* go = (co_await InstantiateTemplate(kOptionTemplate, _choosePart)).Get();
        if (go == nullptr) continue;
        // Named by position, so that each choice can be told apart ("ChoosePart/Option1").
        go->SetName("Option" + std::to_string(i));
        if (auto* rect = go->GetComponent<Engine::RectTransform>()) {
            // The first choice on top; a choice left out keeps its room, so the others stay in place.
            rect->SetAnchorMin({0.5f, 0.f});
            rect->SetAnchorMax({0.5f, 0.f});
            rect->SetPivot({0.5f, 0.f});
            // Offsets are counted from the bottom edge: with three choices, index 0 stands two row
            // heights above kChoiceFirstY, index 1 one, and index 2 right on it.
            rect->SetAnchoredPosition({0.f, kChoiceFirstY + kChoiceHeight * static_cast<float>(count - 1 - i)});
        }
        UI::OptionInfo* option = go->GetComponent<UI::OptionInfo>();
        if (option == nullptr) option = go->AddComponent<UI::OptionInfo>();
        // All options are disabled before the event moves on, so one card cannot answer twice. `i`
        // is the index in the node's list, whatever options failed to load.
        option->Init(&choices[static_cast<std::size_t>(i)], [this, i] {
            DisableAllOption();
            Continue(i);
        });
        _optionInfos.push_back(option);
        // This is reached once per option, so the search keeps the card from being listed more
        // than once. OnDestroy takes it out again.
        if (isRevertEvent && !isRevertLast) {
            auto& chosen = MainPanel::ChoosedInfoUis;
            if (std::find(chosen.begin(), chosen.end(), this) == chosen.end()) chosen.push_back(this);
        }
    }
}

// Composes the text and places picture and text. The node's own text goes through SetInfoHelp; the
// event manager's extra info is added behind it and the lead-in in front of it afterwards, so
// asterisks and {0} in those two stay as they are.
void InfoUI::RefreshInfo(Event::ETNode* node, const InfoUIPara* para, const std::string& extra)
{
    InitComponent();
    float h = 0.f;
    std::string text;
    if (auto* choice = dynamic_cast<Event::MultipleChoiceNode*>(node)) {
        h = SetStatementIcon(choice->statement);
        text = SetInfoHelp(choice->HasActor, choice->statement.text(), ActorValue(*choice));
    } else if (auto* statement = dynamic_cast<Event::StatementNode*>(node)) {
        text = SetInfoHelp(statement->HasActor, statement->statement.text(), ActorValue(*statement));
    } else if (auto* clamped = dynamic_cast<Event::ClampedNode*>(node); clamped != nullptr &&
               (dynamic_cast<Event::CookMulNode*>(node) != nullptr || dynamic_cast<Event::CookEndMulNode*>(node) != nullptr)) {
        text = SetInfoHelp(clamped->HasActor, clamped->statement.text(), ActorValue(*clamped));
    }
    const std::string& extraInfo = Mgr::EventMgr::Instance().ExtraInfo;
    if (!extraInfo.empty()) text += kExtraOpen + extraInfo + kExtraClose;
    if (!extra.empty()) text = extra + "，" + text;

    const InfoUIPara defaults;
    const InfoUIPara& room = para != nullptr ? *para : defaults;
    // `h` is the picture's height, or 0 without one. The picture starts below the room for the
    // check, and the text below both.
    const float top = h + room.TopValue;
    if (_eventIcon != nullptr && h > 0.f) {
        if (Engine::RectTransform* icon = _eventIcon->Transform()) icon->SetAnchoredPosition({0.f, -(kTextTop + room.TopValue)});
    }
    if (_txtInfo != nullptr) {
        if (Engine::RectTransform* info = _txtInfo->Transform()) info->SetAnchoredPosition({0.f, -kTextTop - top});
    }
    ScrollRectHelp::SetTextRimByInfo(Rect(), _txtInfo, text, top, room.BottomValue);
}

void InfoUI::DisableAllOption()
{
    for (UI::OptionInfo* option : _optionInfos) {
        if (option != nullptr) option->DisableOption();
    }
}

// Text between asterisks is highlighted, then each {0} becomes the partner's name. "a*b*c" splits
// into a, b and c: the mark after an even piece opens a highlight and the one after an odd piece
// closes it, so b stands out. "a*b" gives two pieces, and the closing mark is added at the end.
std::string InfoUI::SetInfoHelp(bool hasActor, const std::string& info, int value)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t star = info.find('*'); star != std::string::npos; star = info.find('*', start)) {
        pieces.push_back(info.substr(start, star - start));
        start = star + 1;
    }
    pieces.push_back(info.substr(start));

    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out += pieces[i];
        if (i + 1 < pieces.size()) out += i % 2 == 0 ? kHighlightOpen : kHighlightClose;
    }
    // An odd number of asterisks leaves the last highlight open: it closes at the end of the text.
    if (pieces.size() % 2 == 0) out += kHighlightClose;

    if (hasActor) {
        const Logic::PlayerLogic* player = Logic::LogicContext::Player();
        const std::string name = player != nullptr ? player->GetRdPartnerName(value) : std::string();
        const std::string mark = "{0}";
        // The search goes on behind the inserted name, so a name that itself contained the mark
        // could not cause an endless loop. Without a player the mark is replaced by nothing.
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + name.size())) {
            out.replace(at, mark.size(), name);
        }
    }
    return out;
}

// Returns the height the text has to move down by, 0 when there is no picture to show.
float InfoUI::SetStatementIcon(const Event::Statement& st)
{
    InitComponent();
    if (st.icon().empty() || _eventIcon == nullptr) return 0.f;
    _eventIcon->GetGameObject()->SetActive(true);
    _eventIcon->SetSprite(st.icon());
    return kPictureHeight;
}

// Taps open only after the card has arrived. The extra action comes next, and the check's result
// last.
void InfoUI::ShowAni(std::function<void()> extraAc)
{
    PlayEntry([this, extraAc = std::move(extraAc)] {
        SetClickState(!_isBtnUnable);
        if (extraAc) extraAc();
        if (_stateAc) {
            // Moved out and cleared before the call, so the result is logged and shown once even
            // if ShowAni runs again.
            auto stateAc = std::move(_stateAc);
            _stateAc = nullptr;
            stateAc();
        }
    });
}

void InfoUI::PlayEntry(std::function<void()> arrived)
{
    Engine::RectTransform* rect = Rect();
    if (rect == nullptr) return;
    // The place where the card stands now becomes the target, so it must be laid out before this
    // call; called in mid-slide, it would take the point reached so far as home.
    const Engine::Vector2 home = rect->AnchoredPosition();
    rect->SetAnchoredPosition({home.x, home.y - kShowDrop});
    if (_canvasGroup != nullptr) {
        _canvasGroup->SetAlpha(0.f);
        fadeTween_ = UI::FadeGroup(_canvasGroup, 1.f, kShowFade);
    }
    moveTween_ = Engine::Tween::Create(rect);
    // `arrived` hangs on the move and not on the fade, so it also runs on a card without a canvas
    // group.
    moveTween_.To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, home, kShowMove)
        .OnComplete(std::move(arrived));
}

void InfoUI::RemoveAni()
{
    SetClickState(false);
    Engine::RectTransform* rect = Rect();
    if (rect == nullptr) return;
    // The entry tweens drive the same position and alpha, so they are stopped before the exit
    // begins. The shift is relative, so the card leaves from wherever it was stopped.
    moveTween_.Kill();
    fadeTween_.Kill();
    moveTween_ = Engine::Tween::Create(rect);
    moveTween_
        .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition,
            Engine::Vector2{kRemoveShift, 0.f}, kRemoveTime)
        .AsRelative();
    // The card is destroyed by whichever tween is sure to exist: the fade with a canvas group,
    // otherwise the move. Both take kRemoveTime.
    if (_canvasGroup != nullptr) {
        fadeTween_ = UI::FadeGroup(_canvasGroup, 0.f, kRemoveTime, nullptr, [this] { DestroySelf(); });
    } else {
        moveTween_.OnComplete([this] { DestroySelf(); });
    }
}

void InfoUI::DestroySelf()
{
    // Makes a second call harmless, for instance when the panel destroys a card whose exit tween
    // would also do so.
    if (IsDestroy()) return;
    moveTween_.Kill();
    fadeTween_.Kill();
    UIRoot::DestroySelf();
}

void InfoUI::OnDestroy()
{
    // A card that is gone is no longer one to mark as chosen after a replay.
    auto& chosen = MainPanel::ChoosedInfoUis;
    chosen.erase(std::remove(chosen.begin(), chosen.end(), this), chosen.end());
}

// The order of the tests matters: death goes before the end event, and both before moving on.
// Those two return with the card still clickable; only the normal path closes it before it
// continues, so that a double tap does not advance twice.
void InfoUI::OnTap()
{
    if (!Mgr::EventMgr::Instance().CanClick()) return;
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player != nullptr && player->IsDead()) {
        player->isTriDeadEvent = true;
        Logic::LogicContext::Send("MainPanelSetRestartButtonState", true);
        return;
    }
    if (player != nullptr && player->isTriggerEndEvent) {
        Logic::UIChannel::Current().OpenForm("EndPartPanel", {});
        return;
    }
    SetClickState(false);
    Continue(0);
}

// A callback in `continue_` takes the place of the message to the main panel. A plain tap passes
// 0, an option its own index; in the message it travels as an int inside std::any, so the receiver
// has to cast to exactly that.
void InfoUI::Continue(int index)
{
    if (continue_) {
        continue_(index);
    } else {
        Logic::LogicContext::Send("MainPanelContinueEvent", std::any(index));
    }
}

Engine::RectTransform* InfoUI::Rect() const
{
    return Transform();
}

} // namespace Halvek
