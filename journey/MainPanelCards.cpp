/*
 * Puts event cards into the journey screen's scroll view and takes them out again. Each card is
 * loaded from a template in a coroutine, then set up, placed first among its siblings and appended
 * to infos, from which the scroll content is sized. Loads can finish after the screen has moved
 * on, so a coroutine keeps the serial it started with and drops its result when that serial has
 * changed. Cards offered side by side wait in mulInfos until ChooseInfo moves the picked one over
 * to infos. The event logic stays with the runner behind run_, which is told of taps and choices.
 */
#include "journey/MainPanel.h"

#include "framework/ui/TemplateInstance.h"
#include "journey/InfoTitleUI.h"
#include "journey/InfoUI.h"
#include "journey/JourneyParas.h"
#include "journey/ScrollRectHelp.h"
#include "journey/SpellInfo.h"
#include "journey/TakeMisTip.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/EventMgr.h"
#include "data/ui/TipParas.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "events/graph/EventTree.h"
#include "events/nodes/FightNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "events/nodes/TextNodes.h"
#include "events/ui/OptionInfo.h"
#include "events/ui/PanelFades.h"

#include <algorithm>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

// The event cards of the journey screen: the title card, the cards of the nodes, their layout, the
// linking of a chosen card and the task notices.

namespace {

constexpr float kContentTop = 600.f;
constexpr float kContentBottom = 500.f;
// Extra scroll room for each available choice: with three choices ChooseInfo passes 300, so the
// bottom margin becomes 300 + 500 = 800.
constexpr float kChoiceRoom = 100.f;
constexpr float kCloseCardsWait = 0.7f;
constexpr float kCloseCardsFade = 0.7f;

// Gives back the component already on the object, or adds one when the template carries none. Null
// comes back for a null object, which the callers rule out beforehand.
template <class T>
T* CardOf(Engine::GameObject* go)
{
    if (go == nullptr) return nullptr;
    if (T* found = go->GetComponent<T>()) return found;
    return go->AddComponent<T>();
}

} // namespace

// Returns before the card exists, so work that needs the card belongs in cb, which runs only once
// the card has been made. The task is bound to the panel's lifetime and ends with it.
void MainPanel::InstantiateInfoUI(Event::ETNode* curNode, bool isPrime, bool canClick, bool isRevertEvent, bool isRevertLast,
                                  int tmpIndex, std::function<void()> cb, RecordPtr tmpPara)
{
    InstantiateInfoUICor(curNode, isPrime, canClick, isRevertEvent, isRevertLast, tmpIndex, std::move(cb), std::move(tmpPara))
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
}

Engine::Task<> MainPanel::InstantiateInfoUICor(Event::ETNode* curNode, bool isPrime, bool canClick, bool isRevertEvent,
                                               bool isRevertLast, int tmpIndex, std::function<void()> cb, RecordPtr tmpPara)
{
    // Taken before the wait. CLearInfos raises cardSerial_, so a different value afterwards means
    // this card belongs to cards already cleared.
    const int serial = cardSerial_;
    Engine::GameObject* content = m_InfoSViewContent != nullptr ? m_InfoSViewContent->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(InfoUI::kTemplate, content)).Get();
    if (go == nullptr) co_return;
    if (serial != cardSerial_) {
        // The cards were cleared while this one loaded: its event is over.
        Engine::GameObject::Destroy(go);
        co_return;
    }
    InfoUI* info = CardOf<InfoUI>(go);
    info->SetContinue([this](int index) { run_.Events().Tap(index); });
    Mgr::EventMgr& eventMgr = Mgr::EventMgr::Instance();
    // Has to be worked out before the push_back below: only the first card on an empty screen can
    // be prime, whatever the caller asked for.
    const bool prime = isPrime && infos.empty();
    if (prime) eventMgr.ExtraInfo.clear();
    info->Init(curNode, prime, isRevertEvent, isRevertLast, isRevertLast ? -1 : tmpIndex, tmpPara);

    go->SetActive(true);
    // The newest card is the first sibling in the view but the last entry in infos, which is why
    // ReopenLastCard looks at infos.back().
    go->SetAsFirstSibling();
    infos.push_back(info);
    RefreshInfoContent(0.f, true);

    bool escape = false;
    // A statement that follows a cooking node is also sent to the escape panel. That tip's
    // FinishAction moves the event on, so the card itself gets its clicks switched off below; a
    // tap would otherwise be a second way to continue.
    if (dynamic_cast<Event::CookMulNode*>(run_.Events().PreviousNode()) != nullptr) {
        if (auto* statement = dynamic_cast<Event::StatementNode*>(curNode)) {
            escape = true;
            UI::BaseTipPara tip;
            tip.Info = statement->statement.text();
            tip.FinishAction = [this] { EventRunner::Step([this] { ContinueEvent(ContinueEvePara{}); }); };
            Logic::LogicContext::Send("EscapePanelShowEscapeInfo", tip);
        }
    }
    if (escape || !canClick) {
        info->ShowAni([info] { info->SetClickState(false); });
    } else {
        // While an event is being restored, the cards before the last one stay unclickable; the
        // last restored card is where the player carries on.
        info->ShowAni([info, isRevertEvent, isRevertLast] {
            if (isRevertEvent && !isRevertLast) info->SetClickState(false);
        });
    }

    eventMgr.SetCanClick(true);
    eventMgr.ExtraInfo.clear();
    if (cb) cb();
}

// Only one title card stands at a time: the old one is destroyed at once, and the raised serial
// makes a title still loading drop itself.
void MainPanel::InstantiateInfoTitle(std::function<void()> ac)
{
    if (_infoTitleUI != nullptr) {
        _infoTitleUI->DestroySelf();
        _infoTitleUI = nullptr;
    }
    InstantiateInfoTitleCor(std::move(ac), ++titleSerial_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

Engine::Task<> MainPanel::InstantiateInfoTitleCor(std::function<void()> ac, int serial)
{
    // Two things can outdate a title, so two serials are kept. If load 4 is still waiting when
    // title 5 is asked for, 4 no longer equals titleSerial_ and its object is destroyed; a clear
    // is noticed through cardSerial_.
    const int cards = cardSerial_;
    Engine::GameObject* content = m_InfoSViewContent != nullptr ? m_InfoSViewContent->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(InfoTitleUI::kTemplate, content)).Get();
    if (go == nullptr) co_return;
    if (serial != titleSerial_ || cards != cardSerial_) {
        // A later title or a clear replaced this one while it loaded.
        Engine::GameObject::Destroy(go);
        co_return;
    }
    InfoTitleUI* title = CardOf<InfoTitleUI>(go);
    title->InitComponent();
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    title->SetTitle(Engine::Format(InfoTitleUI::kTitleFormat, player != nullptr ? player->GetMonthInfo() : std::string()));
    title->ShowAni(std::move(ac));
    go->SetAsFirstSibling();
    _infoTitleUI = title;
    RefreshInfoContent(0.f, false);
}

// A spell card joins infos like the other cards, so layout and clearing treat it alike, but it is
// given no continue callback here. The caller receives the task and has to await it or bind it.
Engine::Task<> MainPanel::InstantiateSpellInfo(Event::SpellNode*)
{
    const int serial = cardSerial_;
    Engine::GameObject* content = m_InfoSViewContent != nullptr ? m_InfoSViewContent->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(SpellInfo::kTemplate, content)).Get();
    if (go == nullptr) co_return;
    if (serial != cardSerial_) {
        Engine::GameObject::Destroy(go);
        co_return;
    }
    SpellInfo* info = CardOf<SpellInfo>(go);
    info->InitComponent();
    go->SetActive(true);
    go->SetAsFirstSibling();
    infos.push_back(info);
    RefreshInfoContent(0.f, true);
    info->ShowAni({});
    Mgr::EventMgr::Instance().SetCanClick(true);
}

void MainPanel::RefreshInfoContent(float extra, bool hasAni)
{
    std::vector<UI::UIRoot*> items;
    items.reserve(infos.size() + 1);
    // This entry is null while no title card stands, so SetSize is handed a list that may start
    // with null.
    items.push_back(_infoTitleUI);
    for (InfoUI* info : infos) items.push_back(info);
    ScrollRectHelp::SetSize(m_InfoSViewContent, items,
                            ScrollRectPara(kContentTop, 0.f, extra + kContentBottom).SetHasAni(hasAni));
}

// Settles a choice among the cards in mulInfos: the rest leave, the chosen one is linked to the
// current node, and the runner then refreshes the event.
void MainPanel::ChooseInfo(InfoUI* chosen)
{
    if (!mulInfos.empty()) {
        // The chosen card is taken out first, otherwise the loop would play the removal on the
        // card that is about to be reused.
        mulInfos.erase(std::remove(mulInfos.begin(), mulInfos.end(), chosen), mulInfos.end());
        for (InfoUI* other : mulInfos) {
            if (other != nullptr) other->RemoveAni();
        }
        mulInfos.clear();
    }
    Event::EventTree* tree = CurTree();
    Event::ETNode* node = tree != nullptr ? tree->currentNode : nullptr;
    LinkChoiceUI(node, chosen);
    float extra = 0.f;
    if (auto* choice = dynamic_cast<Event::MultipleChoiceNode*>(node)) {
        extra = kChoiceRoom * static_cast<float>(choice->availableChoices.size());
    }
    RefreshInfoContent(extra, true);
    run_.Events().RefreshCurEvent(tree, chosen != nullptr);
}

// Turns the chosen card into the card of the current node instead of loading a new one. Dialogue,
// spell and fight nodes do not reuse it, so there it is removed and never enters infos.
void MainPanel::LinkChoiceUI(Event::ETNode* curNode, InfoUI* chosen)
{
    if (chosen == nullptr) return;
    if (dynamic_cast<Event::TriDialogNode*>(curNode) != nullptr || dynamic_cast<Event::SpellNode*>(curNode) != nullptr ||
        dynamic_cast<Event::FightNode*>(curNode) != nullptr) {
        // A fight of several waves is a fight node too.
        chosen->RemoveAni();
        return;
    }
    chosen->RefreshInfo(curNode, nullptr, {});
    if (Engine::GameObject* go = chosen->GetGameObject()) {
        if (m_InfoSViewContent != nullptr) go->SetParent(m_InfoSViewContent->GetGameObject());
        go->SetAsFirstSibling();
    }
    // A card must stand in infos only once, since CLearInfos calls DestroySelf for each entry.
    if (std::find(infos.begin(), infos.end(), chosen) == infos.end()) infos.push_back(chosen);
}

void MainPanel::AddTakeMisTip(const TakeMisPara& para)
{
    if (m_TakeMisTipTakeMisTip != nullptr) m_TakeMisTipTakeMisTip->AddInfo(para, false);
}

void MainPanel::ShowTakeMisTip()
{
    if (m_TakeMisTipTakeMisTip != nullptr) m_TakeMisTipTakeMisTip->ShowAni();
}

void MainPanel::CLearInfos()
{
    // Raised before anything is destroyed, so that cards and titles still loading find a new
    // serial and discard themselves instead of appearing on the emptied screen.
    ++cardSerial_;
    for (auto it = infos.rbegin(); it != infos.rend(); ++it) {
        if (*it != nullptr) (*it)->DestroySelf();
    }
    infos.clear();
    if (_infoTitleUI != nullptr) _infoTitleUI->DestroySelf();
    _infoTitleUI = nullptr;
    // The graphs the cards were shown for may go now; the running one stays with the runner.
    run_.Events().ForgetShownGraphs();
}

// Offered cards leave by their removal animation, not by DestroySelf, and are forgotten at once.
// CLearInfos does not touch this list.
void MainPanel::ClearMulInfos()
{
    for (InfoUI* info : mulInfos)
        if (info != nullptr) info->RemoveAni();
    mulInfos.clear();
}

void MainPanel::RefreshChoice()
{
    MarkReplayedChoices(run_.Events().ChosenOptions());
}

// --- what the event runner shows ------------------------------------------------------------------------

void MainPanel::ShowCards()
{
    SetActive(m_InfoSView, true);
    UI::FadeGroup(m_InfoSViewCanvasGroup, 1.f, 0.2f, Lifetime());
}

bool MainPanel::HasTitleCard() const
{
    // False while a title is still loading, because the pointer is set only at the end of its
    // coroutine.
    return _infoTitleUI != nullptr;
}

void MainPanel::ShowTitleCard(std::function<void()> shown)
{
    InstantiateInfoTitle(std::move(shown));
}

void MainPanel::ShowCard(Event::ETNode* node, const CardShow& how, std::function<void()> shown)
{
    InstantiateInfoUI(node, how.isPrime, how.canClick, how.isRevertEvent, how.isRevertLast, how.tmpIndex, std::move(shown),
                      how.tmpPara);
}

void MainPanel::ClearChoiceCards()
{
    ClearMulInfos();
}

// A newer call takes over from one still waiting or fading: the older serial no longer matches,
// and its closed callback does not run.
void MainPanel::CloseCards(std::function<void()> closed)
{
    CloseCardsCor(++overSerial_, std::move(closed)).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// The end of an event with nothing queued: the cards fade, the area plate hides, what follows runs.
Engine::Task<> MainPanel::CloseCardsCor(int serial, std::function<void()> closed)
{
    co_await Engine::Delay(kCloseCardsWait);
    if (serial != overSerial_) co_return;
    UI::FadeGroup(m_InfoSViewCanvasGroup, 0.f, kCloseCardsFade, Lifetime(), [this, serial, closed = std::move(closed)] {
        // Checked again because a newer close may have been asked for during the fade.
        if (serial != overSerial_) return;
        ResetInfoInTravel();
        SetActive(m_InfoSView, false);
        if (m_AreaPartAnimator) m_AreaPartAnimator->Play("Hide");
        // Runs while the old cards still exist. The clear comes after it and raises cardSerial_,
        // so a card begun inside closed would not survive.
        if (closed) closed();
        CLearInfos();
    });
}

// Makes the newest card answerable again: a card without options gets its clicks back, one with
// options has each reset. False tells the caller there was no card to reopen.
bool MainPanel::ReopenLastCard()
{
    if (infos.empty() || infos.back() == nullptr) return false;
    InfoUI* last = infos.back();
    if (last->OptionInfos().empty()) {
        last->SetClickState(true);
    } else {
        for (UI::OptionInfo* option : last->OptionInfos())
            if (option != nullptr) option->ResetOptionState();
    }
    return true;
}

void MainPanel::StartReplay()
{
    ChoosedInfoUis.clear();
}

// Pairs the i-th remembered card with the i-th chosen index: with two cards and {1, 0}, the first
// card marks option 1 and the second option 0. If the lengths differ the pairing cannot be relied
// on, so nothing is marked, yet the options are still disabled.
void MainPanel::MarkReplayedChoices(const std::vector<int>& chosen)
{
    const bool sameLength = ChoosedInfoUis.size() == chosen.size();
    for (std::size_t i = 0; i < ChoosedInfoUis.size(); ++i) {
        InfoUI* card = ChoosedInfoUis[i];
        // Only cards still on the screen: the others were destroyed with their event.
        if (card == nullptr || std::find(infos.begin(), infos.end(), card) == infos.end()) continue;
        const auto& options = card->OptionInfos();
        for (std::size_t j = 0; j < options.size(); ++j) {
            if (options[j] == nullptr) continue;
            if (sameLength && chosen[i] == static_cast<int>(j)) options[j]->Chosen(true);
            options[j]->DisableOption();
        }
    }
}

void MainPanel::ShowTaskNotices()
{
    ShowTakeMisTip();
}

} // namespace Halvek
