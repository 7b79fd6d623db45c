// The event runner: starting an event's graph, moving it on step by step, the end of an event, and the
// replay of a saved event. What each node opens is in EventDispatch.cpp.

#include "journey/EventRunner.h"

#include "journey/EventAssets.h"
#include "journey/JourneyParas.h"
#include "journey/JourneyRun.h"

#include "data/config/EventTreeData.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/Log.h"
#include "events/graph/EventDataBase.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/TextNodes.h"

#include <algorithm>

namespace Halvek {

namespace {

constexpr int kEventStartSound = 9;
constexpr int kContinueSound = 12;
constexpr float kReplayChoiceWait = 1.f;

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

void Save()
{
    Mgr::ProfileMgr::Get().Save();
}

void Run(const std::function<void()>& action)
{
    if (action) action();
}

// The apprentice placeholders of a graph, as the player binds them to partners.
std::vector<Logic::BlackboardVariable> Placeholders(const Event::EventTree& tree)
{
    std::vector<Logic::BlackboardVariable> list;
    for (const auto& [name, value] : tree.blackboard.Variables()) {
        Logic::BlackboardVariable v;
        v.name = name;
        if (const int* i = std::get_if<int>(&value)) v.intValue = *i;
        list.push_back(std::move(v));
    }
    return list;
}

// Whether every saved binding of a placeholder still names a partner of the team.
bool BindingsStillInTeam(const Logic::PlayerLogic& player)
{
    if (player.rdPartnerIds.Count() == 0) return false;
    for (const auto& entry : player.rdPartnerIds)
        if (!player.JudgeHasAimPartner(entry.value)) return false;
    return true;
}

} // namespace

EventRunner::EventRunner(JourneyRun& run, JourneyView& view)
    : run_(run), view_(view), controller_(std::make_unique<Event::EventTreeController>())
{
}

EventRunner::~EventRunner() = default;

void EventRunner::Reset()
{
    controller_ = std::make_unique<Event::EventTreeController>();
}

Event::EventTree* EventRunner::CurTree() const
{
    return Event::EventTree::currentEvent;
}

void EventRunner::Bind(Engine::Task<> task)
{
    std::move(task).BindTo(Engine::Ref<Engine::Object>(view_.RunLife())).Forget();
}

void EventRunner::Step(const std::function<void()>& step)
{
    // Every save asked for inside, by the nodes, the cards or the screen, waits for the end of the step
    // and is written then, once.
    const Mgr::ProfileMgr::SaveHold hold;
    step();
}

// --- starting an event ---------------------------------------------------------------------------------

void EventRunner::OccurEvent(std::shared_ptr<Event::EventTree> curEvent, bool isRevertEvent, int tmpIndex,
                             std::function<void()> cb)
{
    view_.PlaySound(kEventStartSound);
    Logic::PlayerLogic* player = CurPlayer();
    // An event that runs is no longer waiting: left queued, it would hold its own cards on the screen
    // at its end and run a second time.
    if (player != nullptr && curEvent) player->RemoveUnlockEvent(curEvent->CurGuid());
    if (!isRevertEvent && player != nullptr && curEvent) {
        player->curEventNodeOptions.clear();
        const std::string guid = curEvent->CurGuid();
        player->curEventGuid = guid;
        player->LastestEveGuid = guid;
        player->curEventCanReStart = true;
    }
    view_.ShowCards();
    if (!curEvent) return;
    Event::ETNode* first = nullptr;
    std::vector<Event::ReplayedStep> steps;
    if (isRevertEvent) {
        // The choices of an earlier replay are gone with their event.
        view_.StartReplay();
        choosedOptionIndex_.clear();
        // The saved steps move the graph where the player left it; their cards follow the first one.
        Event::EventReplay::Instance().Replay(
            *curEvent, [this, curEvent] { StartGraph(curEvent); },
            [&steps, &first](const Event::ReplayedStep& step) {
            if (steps.empty()) first = step.from;
            steps.push_back(step);
            });
        if (steps.empty()) first = curEvent->currentNode;
    } else {
        StartGraph(curEvent);
        first = curEvent->currentNode;
    }
    view_.ClearChoiceCards();
    if (!curEvent->isRunning() && steps.empty()) {
        // A graph that ran through on its own start shows nothing: it is over at once.
        Engine::Log::Warning("事件" + curEvent->name + "一开始就结束了");
        Run(cb);
        DealFullEventOver();
        return;
    }
    replaySteps_ = std::move(steps);
    CreateByInfoAt(curEvent.get(), first, isRevertEvent, tmpIndex, std::move(cb));
}

void EventRunner::OccurEvent(const Config::EventTreeData* data, std::function<void()> ac, bool isRevertEvent, int tmpIndex,
                             std::function<void()> overAc, std::function<void()> cb)
{
    std::optional<Config::EventTreeData> record;
    if (data != nullptr) record = *data;
    Bind(OccurEventCor(std::move(record), std::move(ac), isRevertEvent, tmpIndex, std::move(overAc), std::move(cb), {}));
}

Engine::Task<> EventRunner::OccurEventCor(std::optional<Config::EventTreeData> data, std::function<void()> ac, bool isRevertEvent,
                                          int tmpIndex, std::function<void()> overAc, std::function<void()> cb,
                                          std::function<void()> failed)
{
    if (Logic::PlayerLogic* player = CurPlayer()) player->IsRestEve = false;
    view_.PlaySound(kEventStartSound);
    Save();
    if (!data) {
        Run(failed);
        co_return;
    }
    std::shared_ptr<Event::EventTree> tree = co_await EventAssets::Instance().LoadGraph(*data);
    if (!tree) {
        Run(failed);
        co_return;
    }
    Step([&] {
        if (ac) {
            SetFinishAction(std::move(ac), false);
        } else {
            SetDefaultFinish(data->Guid, true);
        }
        OccurEvent(tree, isRevertEvent, tmpIndex, std::move(cb));
        Run(overAc);
        // The event is set up now (its guid, its emptied log, its place left in the queue): a life quit
        // on its first card resumes it.
        Save();
    });
}

void EventRunner::SetFinishAction(std::function<void()> ac, bool runsQueue)
{
    finishAc_ = std::move(ac);
    finishRunsQueue_ = runsQueue;
}

void EventRunner::SetDefaultFinish(const std::string& guid, bool finishFirst)
{
    auto markFinished = [guid] {
        if (Event::EventTree::currentEvent == nullptr) return;
        if (Logic::PlayerLogic* player = CurPlayer()) player->AddFinishedEve(guid);
    };
    SetFinishAction(
        [this, markFinished, finishFirst] {
        if (!finishFirst) markFinished();
        run_.EveFinish();
        if (finishFirst) markFinished();
        },
        true);
}

void EventRunner::StartGraph(const std::shared_ptr<Event::EventTree>& tree)
{
    // The node left last belongs to the graph before; the cards of that graph may still point into it.
    preNode_ = nullptr;
    if (controller_->graph) shownGraphs_.push_back(controller_->graph);
    controller_->StartEvent(tree, controller_.get(), {});
}

void EventRunner::CreateByInfo(Event::EventTree* etree, bool isRevertEvent, int tmpIndex, std::function<void()> cb)
{
    CreateByInfoAt(etree, etree != nullptr ? etree->currentNode : nullptr, isRevertEvent, tmpIndex, std::move(cb));
}

void EventRunner::CreateByInfoAt(Event::EventTree* etree, Event::ETNode* node, bool isRevertEvent, int tmpIndex,
                                 std::function<void()> cb)
{
    if (etree == nullptr || node == nullptr) return;
    view_.ShowCards();
    if (Logic::PlayerLogic* player = CurPlayer()) {
        // A replayed event keeps the partners its cards were shown with, while they are still in the team.
        if (!isRevertEvent || !BindingsStillInTeam(*player)) player->SetRdPartners(Placeholders(*etree));
    }
    CardShow how;
    how.isPrime = node == etree->primeNode();
    how.isRevertEvent = isRevertEvent;
    // While replaying, the first card is the last one to tap only when no step follows it.
    how.isRevertLast = isRevertEvent && replaySteps_.empty();
    how.tmpIndex = tmpIndex;
    if (how.isPrime && !view_.HasTitleCard()) {
        std::weak_ptr<const void> life = etree->LifeToken();
        view_.ShowTitleCard([this, node, life, how, cb]() mutable {
            how.canClick = !life.expired();
            ShowCard(node, how, cb);
        });
        return;
    }
    ShowCard(node, how, std::move(cb));
}

void EventRunner::ShowCard(Event::ETNode* node, const CardShow& how, std::function<void()> cb)
{
    view_.ShowCard(node, how, std::move(cb));
}

void EventRunner::CreateEventByKey(const std::string& key, std::function<void()> finish, bool isRevertEvent, int tmpIndex,
                                   std::function<void(bool)> cb)
{
    Bind(CreateEventByKeyCor(key, std::move(finish), isRevertEvent, tmpIndex, std::move(cb)));
}

Engine::Task<> EventRunner::CreateEventByKeyCor(std::string key, std::function<void()> finish, bool isRevertEvent, int tmpIndex,
                                                std::function<void(bool)> cb)
{
    std::shared_ptr<const Event::EventDataBase> dataBase = co_await EventAssets::Instance().LoadDataBase();
    const Config::EventTreeData* data = dataBase != nullptr ? dataBase->GetDataByGuid(key) : nullptr;
    if (data == nullptr) {
        // An unknown guid, or no database at all: whoever waits hears that there is no such event.
        if (dataBase != nullptr) Engine::Log::Warning("事件库里没有事件" + key);
        if (cb) cb(false);
        co_return;
    }
    std::function<void()> found = cb ? std::function<void()>([cb] { cb(true); }) : std::function<void()>();
    std::function<void()> failed = cb ? std::function<void()>([cb] { cb(false); }) : std::function<void()>();
    co_await OccurEventCor(*data, {}, isRevertEvent, tmpIndex, std::move(finish), std::move(found), std::move(failed));
}

void EventRunner::CreateRandEventByKey(const std::string& key)
{
    Bind(CreateRandEventByKeyCor(key));
}

Engine::Task<> EventRunner::CreateRandEventByKeyCor(std::string key)
{
    if (Logic::PlayerLogic* player = CurPlayer()) {
        player->IsRestEve = key == "rest";
        player->ClearNpc();
    }
    std::shared_ptr<const Event::EventDataBase> dataBase = co_await EventAssets::Instance().LoadDataBase();
    const Event::EventLibrary* library = dataBase != nullptr ? dataBase->GetLibrary(key) : nullptr;
    if (library == nullptr) {
        Engine::Log::Warning("事件库里没有事件组" + key);
        co_return;
    }
    const Config::EventTreeData* data = library->RandomEvent();
    if (data == nullptr) co_return;
    std::shared_ptr<Event::EventTree> tree = co_await EventAssets::Instance().LoadGraph(*data);
    if (!tree) co_return;
    Step([&] {
        StartGraph(tree);
        replaySteps_.clear();
        CreateByInfo(Event::EventTree::currentEvent, false, 0, {});
    });
}

void EventRunner::CreateEventByNode(Event::ETNode* node)
{
    if (node == nullptr) return;
    std::weak_ptr<const void> life = node->EveTree() != nullptr ? node->EveTree()->LifeToken() : std::weak_ptr<const void>();
    view_.ShowTitleCard([this, node, life] {
        if (life.expired()) return;
        CardShow how;
        how.isPrime = true;
        ShowCard(node, how, {});
    });
}

void EventRunner::ResumeEvent(const std::string& guid, bool replay, std::function<void()> notFound)
{
    CreateEventByKey(guid, {}, replay, 0, [this, notFound = std::move(notFound)](bool found) { ReplayStarter(found, notFound); });
}

// --- advancing ------------------------------------------------------------------------------------------

void EventRunner::Tap(int index)
{
    if (!Event::EventReplay::RevertEventOver()) return;
    // The record, the continue, the cards and the end of the event are saved once, together.
    Event::EventReplay::Instance().RunStep([&] { ContinueEvent(index); });
}

void EventRunner::Tap(const ContinueEvePara& para)
{
    if (!Event::EventReplay::RevertEventOver()) return;
    Event::EventReplay::Instance().RunStep([&] { ContinueEvent(para); });
}

void EventRunner::ContinueEvent(int index, bool isRevertEvent, std::function<void()> cb, bool isRevertLast, RecordPtr tmpPara)
{
    ContinueHelp(index, true, isRevertEvent, true, std::move(cb), isRevertLast, index, std::move(tmpPara));
}

void EventRunner::ContinueEvent(const ContinueEvePara& para, bool isRevertEvent, std::function<void()> cb, bool isRevertLast)
{
    ContinueHelp(para.Index, false, isRevertEvent, para.CanClick, std::move(cb), isRevertLast, 0, nullptr);
}

void EventRunner::ContinueHelp(int index, bool withExtraInfo, bool isRevertEvent, bool canClick, std::function<void()> cb,
                               bool isRevertLast, int optionIndex, RecordPtr tmpPara)
{
    view_.PlaySound(kContinueSound);
    // The runner keeps the graph alive while the step runs, whatever the step starts.
    std::shared_ptr<Event::EventTree> tree = controller_->graph;
    if (!tree || tree.get() != CurTree() || tree->currentNode == nullptr) return;
    Event::ETNode* node = tree->currentNode;
    if (isRevertEvent) {
        if (dynamic_cast<Event::MultipleChoiceNode*>(node) != nullptr) choosedOptionIndex_.push_back(index);
        if (ContinueCurNode(tree.get(), index)) return Run(cb);
    } else {
        preNode_ = node;
        Event::EventReplay::Instance().ContinueEvent(*tree, index, withExtraInfo);
        if (tree->isRunning() && tree->currentNode == node && node == autoContinueFrom_) {
            // An automatic continue that left the graph where it was would come back here for ever.
            Engine::Log::Warning("事件" + tree->name + "停在节点" + node->id + "上，改走第一条分支");
            autoContinueFrom_ = nullptr;
            tree->Continue(0);
        }
        if (FinishIfOver(tree.get())) return Run(cb);
    }
    RefreshCurEvent(tree.get(), false, canClick, isRevertEvent, isRevertLast, optionIndex, std::move(cb), std::move(tmpPara));
}

bool EventRunner::ContinueCurNode(Event::EventTree* tree, int index)
{
    if (tree == nullptr) return true;
    preNode_ = tree->currentNode;
    if (preNode_ != nullptr) preNode_->ContinueStep(index);
    return FinishIfOver(tree);
}

bool EventRunner::FinishIfOver(Event::EventTree* tree)
{
    if (tree->isRunning() && tree->currentNode != nullptr) return false;
    DealFullEventOver();
    return true;
}

void EventRunner::AutoContinue(Event::ETNode* node)
{
    autoContinueFrom_ = node;
    ContinueEvent(0);
    autoContinueFrom_ = nullptr;
}

void EventRunner::TestContinue()
{
    Event::EventTree* tree = CurTree();
    while (tree != nullptr && tree == CurTree() && tree->currentNode != nullptr && tree->currentNode->OutCount() > 0) {
        Event::ETNode* node = tree->currentNode;
        ContinueEvent(0);
        // A node that does not move on its first branch would hold the shortcut for ever.
        if (tree == CurTree() && tree->currentNode == node) break;
    }
}

// --- the end of an event --------------------------------------------------------------------------------

void EventRunner::DealFullEventOver()
{
    Step([&] {
        if (Logic::PlayerLogic* player = CurPlayer()) {
            player->curEventGuid = std::string();
            player->ClearOverChoice();
            player->CheckPartnerStory();
        }
        if (!run_.JudgeEndEvent()) OverCurEvent();
        Save();
    });
}

void EventRunner::OverCurEvent()
{
    std::function<void()> finish = std::move(finishAc_);
    finishAc_ = [finish] {
        Run(finish);
        Save();
    };
    Logic::PlayerLogic* player = CurPlayer();
    // Only a finish that starts the queued event hands over; one that walks on (an event on the road)
    // would leave the cards standing over the road until the next area.
    if (finishRunsQueue_ && player != nullptr && !player->GetUnlockEvent().empty()) {
        // The queued event follows at once, on the same cards.
        RunFinish();
    } else {
        view_.CloseCards([this] { Step([this] { RunFinish(); }); });
    }
    view_.ShowTaskNotices();
}

void EventRunner::RunFinish()
{
    std::function<void()> finish = std::move(finishAc_);
    finishAc_ = nullptr;
    Run(finish);
}

// --- the replay of a saved event ------------------------------------------------------------------------

void EventRunner::ReplayStarter(bool found, const std::function<void()>& notFound)
{
    if (!found) {
        Run(notFound);
        return;
    }
    std::vector<Event::ReplayedStep> steps = std::move(replaySteps_);
    replaySteps_.clear();
    std::shared_ptr<Event::EventTree> tree = controller_->graph;
    if (steps.empty() || !tree) {
        view_.RevealScreen();
        Event::EventReplay::SetRevertEventOver(true);
        return;
    }
    std::function<void()> revertOver = [this] { Bind(RevertEventOverCor()); };
    Step([&] {
        for (const Event::ReplayedStep& step : steps) {
            if (dynamic_cast<Event::MultipleChoiceNode*>(step.from) != nullptr && step.entry)
                choosedOptionIndex_.push_back(step.entry->OptionIndex);
            if (step.to == nullptr) {
                // The log left the graph: the event ends here, and the replay is over all the same.
                Run(revertOver);
                DealFullEventOver();
                return;
            }
            Bind(DispatchCor(tree.get(), step.to, false, true, true, step.last, step.entry ? step.entry->OptionIndex : 0,
                             step.last ? revertOver : std::function<void()>(), step.lastTaken));
        }
    });
}

Engine::Task<> EventRunner::RevertEventOverCor()
{
    view_.RevealScreen();
    Event::EventReplay::SetRevertEventOver(true);
    co_await Engine::Delay(kReplayChoiceWait);
    view_.MarkReplayedChoices(choosedOptionIndex_);
}

Engine::Task<> EventRunner::BackLastInfoUINodeHelp(Event::EventTree* tree, std::function<void()> cb)
{
    Run(cb);
    std::weak_ptr<const void> life = tree != nullptr ? tree->LifeToken() : std::weak_ptr<const void>();
    co_await Engine::Delay(2.5f);
    if (life.expired() || !view_.ReopenLastCard()) co_return;
    Event::ETNode* pre = PreNode(tree->currentNode);
    if (pre == nullptr) co_return;
    Step([&] {
        // The player takes the step into the node again: the saved steps since that card are taken back,
        // or a later replay would feed them once more before the new one.
        if (Logic::PlayerLogic* player = CurPlayer()) {
            auto& log = player->curEventNodeOptions;
            // What nodes decided by themselves after the tap, then the tap itself.
            auto selfDecided = [](const RecordPtr& e) {
                return e &&
                    (e->CurExtraInfo == Event::EventReplay::kAutoMark ||
                     e->CurExtraInfo == Event::EventReplay::kCheckPerStepMark);
            };
            while (!log.empty() && selfDecided(log.back())) log.pop_back();
            if (!log.empty()) log.pop_back();
            Save();
        }
        tree->EnterNode(pre);
        // A node in front of the card that decides by itself moves on at once: show where it went.
        if (tree->isRunning() && tree->currentNode != nullptr && tree->currentNode != pre) RefreshCurEvent(tree);
    });
}

Event::ETNode* EventRunner::PreNode(Event::ETNode* node)
{
    Event::ETNode* cur = node;
    // Each node is climbed once: a loop of action nodes in the content ends the climb instead of hanging.
    std::vector<const Event::ETNode*> seen;
    while (cur != nullptr) {
        const auto& parents = cur->inConnections();
        if (parents.empty()) return nullptr;
        const int index = cur->_preIndex;
        const Event::ETConnection* link =
            index >= 0 && index < static_cast<int>(parents.size()) ? parents[static_cast<std::size_t>(index)] : parents.front();
        Event::ETNode* parent = link != nullptr ? link->sourceNode : nullptr;
        if (parent == nullptr || dynamic_cast<Event::ActionNode*>(parent) == nullptr) return parent;
        if (std::find(seen.begin(), seen.end(), parent) != seen.end()) return nullptr;
        seen.push_back(parent);
        cur = parent;
    }
    return nullptr;
}

} // namespace Halvek
