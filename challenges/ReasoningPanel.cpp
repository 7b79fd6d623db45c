/*
 * Runs a questioning scene in which the player picks a wandering suspect, talks, plays a timing
 * game to press them and finally accuses one. A click on a suspect sends a message to the panel,
 * which swaps the room for the chat and walks a dialogue tree one node per press. The timing game
 * ends in a success or failure dialogue in that same chat. Suspects and bubbles come from
 * coroutines that can finish late, so serial numbers tell a late result whether it is still
 * wanted. The accusation stores an id on the player and leaves through a transition.
 */
#include "challenges/ReasoningPanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/dialogue/DialogueGraphLoader.h"
#include "events/dialogue/DialogueNodes.h"
#include "events/dialogue/DialogueTree.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

constexpr const char* kContinue = "MainPanelContinueEvent";
constexpr const char* kTip = "TipPanelShowTip";
constexpr float kWalkSeconds = 3.f;
constexpr float kTitleFade = 0.15f;
constexpr float kPartFade = 0.2f;
constexpr Engine::Vector2 kPressureRest{345.f, 268.f};
constexpr float kBounceHeight = 30.f;
constexpr float kBounceSeconds = 0.6f;

void Tip(const std::string& text)
{
    Logic::LogicContext::Send(kTip, text);
}

// Passes over an unbound child, so callers need no test of their own.
void Show(Engine::Component* c, bool on)
{
    if (c != nullptr) c->GetGameObject()->SetActive(on);
}

void SetInteractable(Engine::Button* b, bool on)
{
    if (b != nullptr) b->SetInteractable(on);
}

} // namespace

// --- ChatBubble -------------------------------------------------------------------------------------

void ChatBubble::Init(const std::string& text)
{
    txtInfo = Engine::Bind<Engine::Text>(GetGameObject(), "Info");
    Refresh(text);
}

void ChatBubble::Refresh(const std::string& text)
{
    info_ = text;
    if (txtInfo != nullptr) txtInfo->SetText(text);
}

// --- ReasonPerson -----------------------------------------------------------------------------------

void ReasonPerson::Init(const Config::ReasoningNpcData& data)
{
    _npcId = data.Id;
    Engine::GameObject* root = GetGameObject();
    _txtName = Engine::Bind<Engine::Text>(root, "Name");
    _tip = Engine::BindObject(root, "Tip");
    _icon = Engine::Bind<Engine::Image>(root, "Icon");
    if (auto* button = root->GetComponent<Engine::Button>()) {
        // Listeners are cleared first, so a second Init still leaves one message per click.
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([this] { OnClick(); });
    }
    RefreshInfo(data);
}

void ReasonPerson::RefreshInfo(const Config::ReasoningNpcData& data)
{
    if (_txtName != nullptr) _txtName->SetText(data.Name);
    // A suspect without a picture stands still.
    if (data.Icon.empty()) return;
    if (_icon != nullptr) _icon->SetSprite(data.Icon);
    _canRun = true;
    // A later refresh may change the name and picture but must not start a second AutoMove, or two
    // loops would fight over walk_ and the facing.
    if (walkStarted_) return;
    walkStarted_ = true;
    AutoMove().BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
}

// The payload is this pointer as a ReasonPerson*, the exact type OnChangeToChatMsg casts back to;
// sending another pointer type would make the panel ignore the click.
void ReasonPerson::OnClick()
{
    Logic::LogicContext::Send(kChangeToChat, this);
}

const Config::ReasoningNpcData* ReasonPerson::Record() const
{
    return Mgr::ConfigDataMgr::Instance().GetReasoningNpcDataById(_npcId);
}

// Chooses with the ids heard so far and marks the pick as heard at once, before it is loaded or
// shown. When the rules find no dialogue the result is null and the list stays as it was.
const Config::ReasoningDialogData* ReasonPerson::GetRandNormalDialogTree()
{
    const Config::ReasoningDialogData* d = ReasoningRules::PickNormalDialog(Record(), _triNormalDialog);
    if (d != nullptr) AddFinishDialog(d->Id);
    return d;
}

// Keeps each id once: adding 7 to {3, 7} changes nothing.
void ReasonPerson::AddFinishDialog(int id)
{
    if (std::find(_triNormalDialog.begin(), _triNormalDialog.end(), id) == _triNormalDialog.end()) _triNormalDialog.push_back(id);
}

// The result is a reference, so a missing record answers with a static empty string that outlives
// the call. LoadChat treats an empty address as no dialogue.
const std::string& ReasonPerson::GetReasoningResult(bool success) const
{
    static const std::string none;
    const Config::ReasoningNpcData* record = Record();
    if (record == nullptr) return none;
    return success ? record->SuccessDialog : record->FailedDialog;
}

// Only hides the tip, once the heard dialogues leave nothing to reveal; it does not switch it back
// on.
void ReasonPerson::RefreshTip()
{
    if (_tip != nullptr && !ReasoningRules::HasSomethingToReveal(Record(), _triNormalDialog)) _tip->SetActive(false);
}

bool ReasonPerson::TipShown() const
{
    return _tip != nullptr && _tip->ActiveSelf();
}

void ReasonPerson::DestroySelf()
{
    // The flag falls before the object goes, so an AutoMove that wakes afterwards ends at its
    // check instead of starting another walk.
    _canRun = false;
    walk_.Kill();
    UIRoot::DestroySelf();
}

// Waits, walks to a point, changes side and repeats until _canRun falls. The wait is drawn once
// per suspect, so each keeps its own rhythm: a wait of 4 s and the 3 s walk give a new start every
// 7 s. The first side is random, then the sides alternate.
Engine::Task<> ReasonPerson::AutoMove()
{
    Mgr::RandomSource& random = Mgr::GameRandom::Engine();
    const float wait = random.Range(2.f, 7.f);
    bool left = random.Range(0.f, 1.f) < 0.5f;
    while (_canRun) {
        co_await Engine::Delay(wait);
        // The suspect may have been dismissed during the wait, so the flag is read again before
        // the transform is touched.
        if (!_canRun) co_return;
        // These make a place in the area, not a step: going left with r1 = 150 and r2 = 200, the
        // suspect heads for (-150, 200) from wherever it stands.
        const float r1 = random.Range(100.f, 300.f);
        const float r2 = random.Range(100.f, 300.f);
        Engine::RectTransform* rect = GetGameObject()->Transform();
        // Only the icon is mirrored, not the whole suspect, whose name would otherwise read
        // backwards.
        if (_icon != nullptr) _icon->GetGameObject()->Transform()->SetLocalScale({left ? 1.f : -1.f, 1.f});
        walk_.Kill();
        walk_ = Engine::Tween::Create(rect);
        walk_
            .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition,
                Engine::Vector2{left ? -r1 : r1, r2}, kWalkSeconds)
            .SetEase(Engine::Ease::Linear);
        co_await Engine::Delay(kWalkSeconds);
        left = !left;
    }
}

// --- ReasoningPanel ---------------------------------------------------------------------------------

ReasoningPanel::ReasoningPanel() = default;

ReasoningPanel::~ReasoningPanel() = default;

// Each child is found by its path in the panel's template, so renaming or moving a child there
// needs the same change here.
void ReasoningPanel::InstallField()
{
    _roomPart = BindField<Engine::CanvasGroup>("RoomPart");
    _continueBtn = BindField<Engine::Button>("RoomPart/Continue");
    _beginInfo = BindField<Engine::Text>("RoomPart/BeginInfoBkg/BeginInfo");
    _moveArea = BindField<Engine::RectTransform>("RoomPart/MoveArea");
    _titleInfo = BindField<Engine::Text>("TitleBkg/TitleInfo");
    _chatPart = BindField<Engine::CanvasGroup>("ChatPart");
    _chatIcon = BindField<Engine::Image>("ChatPart/ChatIcon");
    _chatNormalPart = BindField<Engine::RectTransform>("ChatPart/ChatNormalPart");
    _chatContent = BindField<Engine::RectTransform>("ChatPart/ChatNormalPart/ChatSView/Viewport/Content");
    _overChatBtn = BindField<Engine::Button>("ChatPart/ChatNormalPart/OverChat");
    _continueChatBtn = BindField<Engine::Button>("ChatPart/ChatNormalPart/ContinueChat");
    _pressureBtn = BindField<Engine::Button>("ChatPart/ChatNormalPart/Pressure");
    _pressurePart = BindField<Engine::RectTransform>("ChatPart/PressurePart");
    _process = BindField<Engine::Slider>("ChatPart/PressurePart/Process");
    _pressureArea = BindField<Engine::RectTransform>("ChatPart/PressurePart/Process/PressureArea");
    _pressureContent = BindField<Engine::RectTransform>("ChatPart/PressurePart/PressureSView/Viewport/Content");
    _confirmPressureBtn = BindField<Engine::Button>("ChatPart/PressurePart/ConfirmPressure");
    _leavePart = BindField<Engine::CanvasGroup>("LeavePart");
    _choosePerson = BindField<Engine::Dropdown>("LeavePart/Rim/ChoosePerson");
    _confirmLeaveBtn = BindField<Engine::Button>("LeavePart/Rim/ConfirmLeave");
    _cancelLeaveBtn = BindField<Engine::Button>("LeavePart/Rim/CancelLeave");
}

void ReasoningPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // A button the template lacks is skipped, and the rest still get their listeners.
    const auto bind = [](Engine::Button* b, auto fn) {
        if (b != nullptr) b->OnClick().AddListener(fn);
    };
    bind(_continueBtn, [this] { OnContinueClick(); });
    bind(_overChatBtn, [this] { OnOverChatClick(); });
    bind(_continueChatBtn, [this] { OnContinueChatClick(); });
    bind(_pressureBtn, [this] { OnPressureClick(); });
    bind(_confirmPressureBtn, [this] { OnConfirmPressureClick(); });
    bind(_confirmLeaveBtn, [this] { OnConfirmLeaveClick(); });
    bind(_cancelLeaveBtn, [this] { OnCancelLeaveClick(); });
    RegisterUIMessageReceiver(ReasonPerson::kChangeToChat, &ReasoningPanel::OnChangeToChatMsg);
}

// Resets whatever an earlier opening left behind, down to the chosen suspect, the dialogue and a
// running pressure game, then shows the room at once without a fade.
void ReasoningPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Only a std::string sets the opening text; other user data leaves the label alone.
    if (const std::string* text = std::any_cast<std::string>(&userData)) SetText(_beginInfo, *text);
    over_ = false;
    isCreateChat = false;
    curPerson = nullptr;
    curDialog.reset();
    curNode_ = nullptr;
    pressure_.Abort();
    ++pressureSerial_;
    Show(_leavePart, false);
    Show(_pressurePart, false);
    Show(_chatNormalPart, true);
    DestroyPersons();
    suspectsReady_ = false;
    // The serial is raised before the coroutine starts, so one left over from an earlier opening
    // finds its number outdated and adds nobody to the new list.
    CreatePersons(++personSerial_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    ChangePart(true, false);
    _canLeave = true;
}

void ReasoningPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    if (!pressure_.Running()) return;
    pressure_.Advance(Engine::Time::deltaTime());
    // The needle is drawn only while a press would count. Otherwise the slider keeps the value it
    // last got, here or from ShowLevel.
    if (_process != nullptr && pressure_.CanConfirm()) _process->SetValueWithoutNotify(pressure_.Needle());
}

void ReasoningPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    pressure_.Abort();
    bounce_.Kill();
    // With the serials raised, suspects and bubbles still loading are destroyed on arrival instead
    // of joining a closed panel.
    ++personSerial_;
    ++chatSerial_;
    ++pressureSerial_;
    UIFormRoot::OnClose(userData, closeComplete);
}

// --- the room ---------------------------------------------------------------------------------------

Engine::Task<> ReasoningPanel::CreatePersons(int serial)
{
    const std::vector<const Config::ReasoningNpcData*> records =
        Mgr::ConfigDataMgr::Instance().GetReasoningNpcData(ReasoningRules::kMaxSuspects);
    Mgr::RandomSource& random = Mgr::GameRandom::Engine();
    for (const Config::ReasoningNpcData* record : records) {
        if (record == nullptr) continue;
        Engine::GameObject* parent = _moveArea != nullptr ? _moveArea->GetGameObject() : nullptr;
        Engine::GameObject* go = (co_await InstantiateTemplate(ReasonPerson::kTemplate, parent)).Get();
        // The panel may have been closed or reopened during the await. No list holds the new
        // instance yet, so it has to be destroyed here.
        if (serial != personSerial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        if (go == nullptr) continue;
        go->SetName("ReasonPerson" + std::to_string(record->Id));
        auto* person = GetOrAddComponect<ReasonPerson>(go);
        person->Init(*record);
        const float x = random.Range(-300.f, 300.f);
        const float y = random.Range(100.f, 300.f);
        go->Transform()->SetAnchoredPosition({x, y});
        reasonPersons.push_back(person);
    }
    // Set once every record has been gone through; an outdated run returns earlier and does not
    // touch it.
    suspectsReady_ = true;
}

// The list holds bare pointers, so it is emptied together with the objects; an entry left behind
// would dangle.
void ReasoningPanel::DestroyPersons()
{
    for (ReasonPerson* person : reasonPersons) person->DestroySelf();
    reasonPersons.clear();
}

// Swaps the room (isTable) and the chat. Entering the chat also resets its buttons, so a caller
// that wants the pressure button open has to open it after this call, as CreateRandChat does.
void ReasoningPanel::ChangePart(bool isTable, bool needAni)
{
    SetText(_titleInfo, isTable ? kRoomTitle : kChatTitle);
    Engine::CanvasGroup* shown = isTable ? _roomPart : _chatPart;
    Engine::CanvasGroup* hidden = isTable ? _chatPart : _roomPart;
    if (!isTable) {
        SetInteractable(_continueChatBtn, true);
        SetInteractable(_pressureBtn, false);
        SetPressureBounce(false);
    }
    if (needAni) {
        if (_titleInfo != nullptr) {
            SetAlpha(_titleInfo, 0.f);
            ShowFadeAni(true, _titleInfo, kTitleFade);
        }
        // The old part vanishes at once; only the title and the new part fade in.
        if (hidden != nullptr) {
            hidden->SetAlpha(0.f);
            Show(hidden, false);
        }
        // The part has to be active to be seen fading, and it starts from alpha 0 so that it does
        // not show at full strength first.
        if (shown != nullptr) {
            Show(shown, true);
            shown->SetAlpha(0.f);
            ShowFadeAni(true, shown, kPartFade);
        }
        return;
    }
    SetAlpha(_titleInfo, 1.f);
    if (shown != nullptr) {
        Show(shown, true);
        shown->SetAlpha(1.f);
    }
    if (hidden != nullptr) {
        Show(hidden, false);
        hidden->SetAlpha(0.f);
    }
}

void ReasoningPanel::SetPressureBounce(bool on)
{
    // Killing the tween and going back to the rest position comes first in both cases, so a hop
    // cut off at y = 290 leaves no offset. When on, the button rises from 268 to 298 in 0.6 s and
    // sinks back in another 0.6 s.
    bounce_.Kill();
    if (_pressureBtn == nullptr) return;
    Engine::RectTransform* rect = _pressureBtn->GetGameObject()->Transform();
    rect->SetAnchoredPosition(kPressureRest);
    if (!on) return;
    const auto get = [rect] { return rect->AnchoredPosition().y; };
    const auto set = [rect](const float& y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); };
    bounce_ = Engine::Tween::Create(rect);
    bounce_.To(get, set, kPressureRest.y + kBounceHeight, kBounceSeconds)
        .SetEase(Engine::Ease::Linear)
        .To(get, set, kPressureRest.y, kBounceSeconds)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(0);
}

// --- the conversation -------------------------------------------------------------------------------

void ReasoningPanel::OnChangeToChatMsg(const std::any& payload)
{
    // The pointer form of any_cast gives null for a wrong type instead of throwing. The suspect
    // must also be in the current list before it is used, so a message from one already dropped is
    // ignored.
    ReasonPerson* const* person = std::any_cast<ReasonPerson*>(&payload);
    if (person == nullptr || *person == nullptr) return;
    if (std::find(reasonPersons.begin(), reasonPersons.end(), *person) == reasonPersons.end()) return;
    ChangeToChat(*person);
}

void ReasoningPanel::ChangeToChat(ReasonPerson* person)
{
    curPerson = person;
    // Besides emptying the view, this outdates bubbles still loading for the previous suspect,
    // which would otherwise appear in the new chat.
    ClearBubbles(false);
    const Config::ReasoningNpcData* record = person->Record();
    if (record != nullptr && !record->Icon.empty() && _chatIcon != nullptr) _chatIcon->SetSprite(record->Icon);
    ChangePart(false, true);
    CreateRandChat();
}

void ReasoningPanel::CreateRandChat()
{
    // isCreateChat turns away a second request while one is under way. Each way out below lowers
    // it again, through LoadChat or directly.
    if (curPerson == nullptr || isCreateChat) return;
    isCreateChat = true;
    const Config::ReasoningDialogData* d = curPerson->GetRandNormalDialogTree();
    if (d != nullptr && !d->DialogAsset.empty()) {
        // The button is open and hopping only while the latest dialogue has info, so a plain
        // dialogue after it closes the button again.
        SetInteractable(_pressureBtn, d->HasInfo);
        SetPressureBounce(d->HasInfo);
        LoadChat(d->DialogAsset);
        return;
    }
    // With nothing left to ask, Continue is shut as well; it opens again when ChangePart next
    // enters the chat.
    isCreateChat = false;
    Tip(kNothingToAsk);
    SetInteractable(_continueChatBtn, false);
    SetInteractable(_pressureBtn, false);
    SetPressureBounce(false);
}

// An empty address or a failed load keeps the current dialogue and node. The flag is lowered
// either way, or CreateRandChat would turn down later requests.
void ReasoningPanel::LoadChat(const std::string& address)
{
    std::shared_ptr<Dialogue::DialogueTree> tree =
        address.empty() ? nullptr : Dialogue::DialogueGraphLoader::LoadAddress(address);
    if (tree != nullptr) {
        curDialog = std::move(tree);
        curNode_ = curDialog->primeNode();
        ShowNode(curNode_);
    }
    isCreateChat = false;
}

// A node that is not a statement adds no bubble, but curNode_ still stands on it, so the next
// press of Continue goes on from there.
void ReasoningPanel::ShowNode(Dialogue::DTNode* node)
{
    auto* statement = dynamic_cast<Dialogue::StatementNode*>(node);
    if (statement == nullptr) return;
    CreateChat(statement->statement.text(), false, chatSerial_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// The text is taken by value because the coroutine outlives the call and needs it only after the
// template has loaded. The serial is likewise the one at the time of the request, to be compared
// with the current one later.
Engine::Task<> ReasoningPanel::CreateChat(std::string info, bool isPressure, int serial)
{
    Engine::RectTransform* content = isPressure ? _pressureContent : _chatContent;
    if (content == nullptr) co_return;
    Engine::GameObject* go = (co_await InstantiateTemplate(ChatBubble::kTemplate, content->GetGameObject())).Get();
    if (go == nullptr) co_return;
    // Each view has its own serial, so clearing the pressure view does not drop a chat bubble on
    // its way, nor the reverse.
    if (serial != (isPressure ? pressureSerial_ : chatSerial_)) {
        Engine::GameObject::Destroy(go);
        co_return;
    }
    auto* bubble = GetOrAddComponect<ChatBubble>(go);
    bubble->Init(info);
    (isPressure ? preChatBubbles : chatBubbles).push_back(bubble);
    LayOut(isPressure);
}

// Destroys the bubbles of one view and, by raising its serial, those still to arrive. The
// content's height goes to 0 while its width stays.
void ReasoningPanel::ClearBubbles(bool isPressure)
{
    std::vector<ChatBubble*>& bubbles = isPressure ? preChatBubbles : chatBubbles;
    for (ChatBubble* bubble : bubbles) bubble->DestroySelf();
    bubbles.clear();
    ++(isPressure ? pressureSerial_ : chatSerial_);
    Engine::RectTransform* content = isPressure ? _pressureContent : _chatContent;
    if (content != nullptr) content->SetSizeDelta({content->SizeDelta().x, 0.f});
}

// Stacks the bubbles from the top of the view and keeps the newest line in sight.
void ReasoningPanel::LayOut(bool isPressure)
{
    Engine::RectTransform* content = isPressure ? _pressureContent : _chatContent;
    const std::vector<ChatBubble*>& bubbles = isPressure ? preChatBubbles : chatBubbles;
    if (content == nullptr) return;
    // y counts down from the top edge, hence the minus sign below. Bubbles 40 and 60 high bring it
    // to kTop + 40 + kSpace + 60 + kSpace; the height then takes off the last gap and adds
    // kBottom.
    float y = kTop;
    for (ChatBubble* bubble : bubbles) {
        Engine::RectTransform* rect = bubble->GetGameObject()->Transform();
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, -y});
        y += rect->SizeDelta().y + kSpace;
    }
    const float height = y - kSpace + kBottom;
    content->SetSizeDelta({content->SizeDelta().x, height});
    Engine::RectTransform* view =
        content->GetGameObject()->Parent() != nullptr ? content->GetGameObject()->Parent()->Transform() : nullptr;
    const float viewHeight = view != nullptr ? view->RectSize().y : 0.f;
    // Moves the content up by what does not fit: a height of 500 in a view of 300 gives 200, while
    // a height of 200 gives 0 and stays at the top.
    content->SetAnchoredPosition({content->AnchoredPosition().x, std::max(0.f, height - viewHeight)});
}

void ReasoningPanel::OnContinueChatClick()
{
    UI::PlayClick();
    // Follows the first connection and ignores the others. At a node with no way out, or without a
    // tree, the press asks for a new random dialogue instead.
    if (curDialog != nullptr && curNode_ != nullptr && curNode_->OutCount() > 0) {
        curNode_ = curNode_->outConnections()[0]->targetNode;
        ShowNode(curNode_);
        return;
    }
    CreateRandChat();
}

void ReasoningPanel::OnOverChatClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    OverChat();
}

void ReasoningPanel::OverChat()
{
    // Tips are brought up to date on the way back to the room, since the talk may have used up
    // what a suspect had to reveal.
    for (ReasonPerson* person : reasonPersons) person->RefreshTip();
    ChangePart(true, true);
}

// --- the pressure game ------------------------------------------------------------------------------

void ReasoningPanel::OnPressureClick()
{
    UI::PlayClick();
    ClearBubbles(true);
    Show(_chatNormalPart, false);
    Show(_pressurePart, true);
    // The zone's position comes from the template and holds for the whole game; ShowLevel changes
    // only the width.
    const float zoneX = _pressureArea != nullptr ? _pressureArea->AnchoredPosition().x : 0.f;
    // Read after ClearBubbles has raised it, so this round's chatter carries the current number
    // and becomes outdated with the next round or a close.
    const int serial = pressureSerial_;
    ReasoningRules::PressureGame::Hooks hooks;
    hooks.onLevel = [this](const ReasoningRules::PressureLevel& level) { ShowLevel(level); };
    hooks.onStop = [](bool hit) { Tip(hit ? kPressureHit : kPressureMiss); };
    hooks.onChatter = [this, serial] {
        if (curPerson == nullptr) return;
        CreateChat(Mgr::ConfigDataMgr::Instance().GetRandUnUsefulWord(), true, serial)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
            .Forget();
    };
    hooks.onOver = [this](bool success) { EndPressure(success); };
    pressure_.Start(zoneX, std::move(hooks));
}

void ReasoningPanel::ShowLevel(const ReasoningRules::PressureLevel& level)
{
    if (_pressureArea != nullptr) _pressureArea->SetSizeDelta({level.zoneWidth, ReasoningRules::kZoneHeight});
    if (_process != nullptr) _process->SetValueWithoutNotify(0.f);
}

void ReasoningPanel::OnConfirmPressureClick()
{
    // A press at the wrong moment is dropped before the click sound, so it gives no sign of having
    // counted.
    if (!pressure_.CanConfirm()) return;
    UI::PlayClick();
    pressure_.Confirm();
}

// Returns to the normal chat and adds the result dialogue under the earlier lines, which are not
// cleared. The pressure button stays shut until a dialogue with info comes up.
void ReasoningPanel::EndPressure(bool success)
{
    Show(_pressurePart, false);
    Show(_chatNormalPart, true);
    Tip(kPressureOver);
    SetPressureBounce(false);
    SetInteractable(_pressureBtn, false);
    if (curPerson == nullptr) return;
    isCreateChat = true;
    LoadChat(curPerson->GetReasoningResult(success));
}

// --- the accusation ---------------------------------------------------------------------------------

void ReasoningPanel::OnContinueClick()
{
    UI::PlayClick();
    // Lifts the block an earlier cancel left, so that the accusation can be confirmed.
    _canLeave = true;
    if (_choosePerson != nullptr) {
        std::vector<std::string> names;
        const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
        for (ReasonPerson* person : reasonPersons) {
            const Config::ReasoningNpcData* record = config.GetReasoningNpcDataById(person->NpcId());
            // A suspect without a record still gets an entry, though an empty one. Leaving it out
            // would shift the later names against reasonPersons, and the selected position would
            // point at the wrong suspect.
            names.push_back(record != nullptr ? record->Name : std::string());
        }
        _choosePerson->ClearOptions();
        _choosePerson->AddOptions(names);
        _choosePerson->RefreshShownValue();
    }
    if (_leavePart != nullptr) {
        Show(_leavePart, true);
        _leavePart->SetAlpha(0.f);
        ShowFadeAni(true, _leavePart, kPartFade);
    }
}

void ReasoningPanel::OnConfirmLeaveClick()
{
    // A cancel lowers _canLeave while the part is still fading out, and over_ stays up after the
    // first accusation, so neither a late press nor a second one gets through.
    if (!_canLeave || over_) return;
    UI::PlayClick();
    const int selected = _choosePerson != nullptr ? _choosePerson->Value() : 0;
    const int index = ReasoningRules::AccusedIndex(selected, static_cast<int>(reasonPersons.size()));
    int accused = -1;
    if (index >= 0) {
        accused = reasonPersons[static_cast<std::size_t>(index)]->NpcId();
    } else {
        // Nobody to accuse would leave the player shut in the room: the story goes on without a suspect.
        Engine::Log::Warning("ReasoningPanel: no suspect to accuse, the story goes on with -1");
    }
    if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) player->chosenReasoningPerson = accused;
    over_ = true;
    if (auto* ui = CoreHotFix::UI()) {
        ui->Open<TransitionPanel>(OpenMode::Cover,
                                  UI::TransPara()
                                      .SetMidAc([] {
                                          // The main panel opens before this one closes. Neither
                                          // lambda captures the panel, so the end action can send
                                          // the continue event after it has closed.
                                          Logic::UIChannel::Current().OpenForm("MainPanel", {});
                                          if (auto* u = CoreHotFix::UI()) u->Close<ReasoningPanel>();
                                      })
                                      .SetEndAc([] { Logic::LogicContext::Send(kContinue, std::any()); }));
    }
}

void ReasoningPanel::OnCancelLeaveClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    _canLeave = false;
    if (_leavePart == nullptr) return;
    Engine::CanvasGroup* part = _leavePart;
    // The part is switched off when the fade ends, not before, or the fade would not be seen.
    ShowFadeAni(false, part, kPartFade, [part] { part->GetGameObject()->SetActive(false); });
}

} // namespace Halvek
