// The journey screen's events: its methods hand over to the event runner of its journey run, and it
// shows what the runner asks for (the forms a node opens, the end of a life's event).

#include "journey/MainPanel.h"

#include "journey/EveAreaPartUIGroup.h"
#include "journey/InfoUI.h"
#include "journey/JourneyParas.h"

#include "data/logic/UIChannel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "events/graph/EventTree.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

} // namespace

// Static, so the list is shared between panels and can outlive the cards it points to. An entry
// must be looked up in infos before it is dereferenced, as MarkReplayedChoices does; StartReplay
// empties the list.
std::vector<InfoUI*> MainPanel::ChoosedInfoUis;

// The tree belongs to the runner and may be null when no event runs, so callers check it as
// ChooseInfo does.
Event::EventTree* MainPanel::CurTree() const
{
    return run_.Events().CurTree();
}

void MainPanel::OccurEvent(std::shared_ptr<Event::EventTree> curEvent, bool isRevertEvent, int tmpIndex, std::function<void()> cb)
{
    run_.Events().OccurEvent(std::move(curEvent), isRevertEvent, tmpIndex, std::move(cb));
}

// The three callbacks have the same type, so swapping ac, overAc and cb would still compile; keep
// their order in step with the runner's.
void MainPanel::OccurEvent(const Config::EventTreeData* data, std::function<void()> ac, bool isRevertEvent, int tmpIndex,
                           std::function<void()> overAc, std::function<void()> cb)
{
    run_.Events().OccurEvent(data, std::move(ac), isRevertEvent, tmpIndex, std::move(overAc), std::move(cb));
}

void MainPanel::CreateByInfo(Event::EventTree* etree, bool isRevertEvent, int tmpIndex, std::function<void()> cb)
{
    run_.Events().CreateByInfo(etree, isRevertEvent, tmpIndex, std::move(cb));
}

// cb is told whether the key led to an event. RestartCurEve depends on this: it pauses the travel
// first and lifts the pause itself when the answer is false, as no event will then finish and do
// so.
void MainPanel::CreateEventByKey(const std::string& key, std::function<void()> finish, bool isRevertEvent, int tmpIndex,
                                 std::function<void(bool)> cb)
{
    run_.Events().CreateEventByKey(key, std::move(finish), isRevertEvent, tmpIndex, std::move(cb));
}

void MainPanel::CreateRandEventByKey(const std::string& key)
{
    run_.Events().CreateRandEventByKey(key);
}

void MainPanel::CreateEventByNode(Event::ETNode* node)
{
    run_.Events().CreateEventByNode(node);
}

// Only cb reaches the runner as a callback, so work that must follow the step belongs there.
void MainPanel::ContinueEvent(int index, bool isRevertEvent, std::function<void()> cb, std::function<void()>, bool,
                              bool isRevertLast, RecordPtr tmpPara)
{
    run_.Events().ContinueEvent(index, isRevertEvent, std::move(cb), isRevertLast, std::move(tmpPara));
}

void MainPanel::ContinueEvent(const ContinueEvePara& para, bool isRevertEvent, std::function<void()> cb, bool isRevertLast)
{
    run_.Events().ContinueEvent(para, isRevertEvent, std::move(cb), isRevertLast);
}

bool MainPanel::ContinueCurNode(Event::EventTree* tree, int index)
{
    return run_.Events().ContinueCurNode(tree, index);
}

void MainPanel::DealFullEventOver()
{
    run_.Events().DealFullEventOver();
}

bool MainPanel::JudgeEndEvent()
{
    // Asked of the run itself, not of its event runner as in the neighbouring methods.
    return run_.JudgeEndEvent();
}

void MainPanel::OverCurEvent()
{
    run_.Events().OverCurEvent();
}

void MainPanel::TestContinue()
{
    run_.Events().TestContinue();
}

bool MainPanel::JudgeHasNpc(EveNpc* npc, float dis) const
{
    // Without an area group there is no NPC to be near, so the answer is false.
    return m_EveAreaPartUIGroup != nullptr && m_EveAreaPartUIGroup->JudgeNpcPos(npc, dis);
}

// The runner learns only whether a card was given, not which one. The caller therefore has to link
// the card to the node beforehand, as ChooseInfo does through LinkChoiceUI.
void MainPanel::RefreshCurEvent(Event::EventTree* tree, InfoUI* aimInfo, bool canClick, bool isRevertEvent, bool isRevertLast,
                                int optionIndex, std::function<void()> cb, RecordPtr tmpPara)
{
    run_.Events().RefreshCurEvent(tree, aimInfo != nullptr, canClick, isRevertEvent, isRevertLast, optionIndex, std::move(cb),
                                  std::move(tmpPara));
}

// Hands the runner's task on without binding it to the panel's lifetime; that is left to the
// caller, who must await or bind it.
Engine::Task<> MainPanel::BackLastInfoUINodeHelp(Event::EventTree* tree, std::function<void()> cb)
{
    return run_.Events().BackLastInfoUINodeHelp(tree, std::move(cb));
}

// --- what the event runner shows ------------------------------------------------------------------------

void MainPanel::StartDeathEvent()
{
    CreateRandEventByKey("Dead");
}

// Shows the restart button alone; the revival buttons depend on the player's remaining revivals
// and are handled by SetRestartButtonState.
void MainPanel::OfferRestart()
{
    SetActive(m_RestartButton, true);
}

void MainPanel::RevealScreen()
{
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(1.f);
}

// An uncovered form opens at once. A covered one opens from the transition's middle action, so it
// is not yet there when this returns, and without a UI component it does not open.
void MainPanel::OpenForm(const std::string& name, std::any payload, bool covered)
{
    if (!covered) {
        Logic::UIChannel::Current().OpenForm(name, std::move(payload));
        return;
    }
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    // The payload moves into the callback because the opening happens later. Inside the
    // non-mutable lambda it is const, so OpenForm gets a copy and the callback keeps its own.
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([name, payload = std::move(payload)] {
        Logic::UIChannel::Current().OpenForm(name, payload);
    }));
}

void MainPanel::PlaySound(int id)
{
    UI::PlayClick(id);
}

// The same object the panel binds its own coroutines to, so tasks the run binds to it end together
// with the panel's.
Engine::Object* MainPanel::RunLife()
{
    return Lifetime();
}

} // namespace Halvek
