#include "journey/MainPanel.h"

#include "journey/EveAreaPartUIGroup.h"
#include "journey/EventAssets.h"
#include "journey/InfoUI.h"
#include "journey/JourneyParas.h"

#include "arcade/SmallGameType.h"
#include "challenges/FightPara.h"
#include "challenges/SpellGamePara.h"
#include "data/config/EventTreeData.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "events/dialogue/DialogueGraphLoader.h"
#include "events/graph/EventDataBase.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/nodes/CheckNodes.h"
#include "events/nodes/FightNodes.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "events/nodes/TextNodes.h"
#include "events/ui/DialogPara.h"
#include "events/ui/OptionInfo.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

constexpr int kEventStartSound = 9;
constexpr int kContinueSound = 12;
constexpr float kBackToCardWait = 2.5f;
constexpr float kLinkedCardWait = 0.2f;
constexpr float kReplayChoiceWait = 1.f;

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

void Save()
{
    Mgr::ProfileMgr::Get().Save();
}

template <class T>
bool Is(const Event::ETNode* node)
{
    return dynamic_cast<const T*>(node) != nullptr;
}

void OpenForm(const std::string& name, std::any payload = {})
{
    Logic::UIChannel::Current().OpenForm(name, std::move(payload));
}

// Opens a form once a covering transition has hidden the screen.
void OpenBehindTransition(const std::string& name, std::any payload = {})
{
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([name, payload] { OpenForm(name, payload); }));
}

// A replay that ends on a card of the pot escape finds the form closed, for the replayed steps open
// none: once the replay is over (`cb`), the form comes back at the step that card waits for.
std::function<void()> ReopenPotEscape(const Event::ETNode* node, std::function<void()> cb)
{
    const bool choice = Is<Event::CookMulNode>(node);
    return [cb = std::move(cb), choice] {
        if (cb) cb();
        if (!choice) {
            // The pot, as the cooking action opens it.
            OpenForm("EscapePanel");
            Logic::LogicContext::Send("EscapePanelDropPlayerToPotAni");
            return;
        }
        // The choice. The graph may have gone back onto the pot-escape node in front of the card (its
        // replay does so): the form's action then moves it past that node again before the choice.
        OpenForm("EscapePanel", std::function<void()>([] {
                     Event::EventTree* tree = Event::EventTree::currentEvent;
                     if (tree != nullptr && Is<Event::CookNode>(tree->currentNode))
                         Logic::LogicContext::Send("MainPanelContinueEvent", 0);
                 }));
    };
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

// The kinds whose form opens behind a covering transition, and what it opens with. They share no class
// with the kinds tested before them, so where they stand in the dispatch order changes nothing.
std::optional<std::pair<std::string, std::any>> CoveredForm(const Event::ETNode* node)
{
    using namespace Event;
    if (const auto* n = dynamic_cast<const ReasoningNode*>(node)) return {{"ReasoningPanel", n->statement.text()}};
    if (Is<BottleNode>(node)) return {{"BottleSpacePanel", {}}};
    if (const auto* n = dynamic_cast<const EndInfoNode*>(node)) return {{"EndInfoPanel", n->statement.text()}};
    if (Is<FootlogNode>(node)) return {{"FootlogPanel", {}}};
    if (Is<PharmacyNode>(node)) return {{"PharmacyPanel", {}}};
    if (const auto* n = dynamic_cast<const WorkshopNode*>(node)) return {{"WorkshopPanel", n->NeedItemId}};
    if (const auto* n = dynamic_cast<const AstrologyNode*>(node)) return {{"AstrologyPanel", n->Id}};
    return std::nullopt;
}

void Run(const std::function<void()>& action)
{
    if (action) action();
}

} // namespace

std::vector<InfoUI*> MainPanel::ChoosedInfoUis;

Event::EventTree* MainPanel::CurTree() const
{
    return Event::EventTree::currentEvent;
}

// --- starting an event ---------------------------------------------------------------------------------

void MainPanel::OccurEvent(std::shared_ptr<Event::EventTree> curEvent, bool isRevertEvent, int tmpIndex, std::function<void()> cb)
{
    UI::PlayClick(kEventStartSound);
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
    SetActive(m_InfoSView, true);
    UI::FadeGroup(m_InfoSViewCanvasGroup, 1.f, 0.2f, Lifetime());
    if (!curEvent) return;
    Event::ETNode* first = nullptr;
    std::vector<Event::ReplayedStep> steps;
    if (isRevertEvent) {
        // The choice cards of an earlier replay are gone with their event.
        ChoosedInfoUis.clear();
        choosedOptionIndex.clear();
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
    ClearMulInfos();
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

void MainPanel::OccurEvent(const Config::EventTreeData* data, std::function<void()> ac, bool isRevertEvent, int tmpIndex,
                           std::function<void()> overAc, std::function<void()> cb)
{
    std::optional<Config::EventTreeData> record;
    if (data != nullptr) record = *data;
    OccurEventCor(std::move(record), std::move(ac), isRevertEvent, tmpIndex, std::move(overAc), std::move(cb), {})
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
}

Engine::Task<> MainPanel::OccurEventCor(std::optional<Config::EventTreeData> data, std::function<void()> ac, bool isRevertEvent,
                                        int tmpIndex, std::function<void()> overAc, std::function<void()> cb,
                                        std::function<void()> failed)
{
    if (Logic::PlayerLogic* player = CurPlayer()) player->IsRestEve = false;
    UI::PlayClick(kEventStartSound);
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
    _finishRunsQueue = !ac;
    if (ac) {
        _finishAc = std::move(ac);
    } else {
        const std::string guid = data->Guid;
        _finishAc = [this, guid] {
            EveFinish();
            if (Event::EventTree::currentEvent != nullptr) {
                if (Logic::PlayerLogic* player = CurPlayer()) player->AddFinishedEve(guid);
            }
        };
    }
    OccurEvent(tree, isRevertEvent, tmpIndex, std::move(cb));
    Run(overAc);
}

void MainPanel::StartGraph(const std::shared_ptr<Event::EventTree>& tree)
{
    // The node left last belongs to the graph before; the cards of that graph may still point into it.
    _preNode = nullptr;
    if (eventTreeController_->graph) shownGraphs_.push_back(eventTreeController_->graph);
    eventTreeController_->StartEvent(tree, eventTreeController_.get(), {});
}

void MainPanel::CreateByInfo(Event::EventTree* etree, bool isRevertEvent, int tmpIndex, std::function<void()> cb)
{
    CreateByInfoAt(etree, etree != nullptr ? etree->currentNode : nullptr, isRevertEvent, tmpIndex, std::move(cb));
}

void MainPanel::CreateByInfoAt(Event::EventTree* etree, Event::ETNode* node, bool isRevertEvent, int tmpIndex,
                               std::function<void()> cb)
{
    if (etree == nullptr || node == nullptr) return;
    ChangeEvePart(false);
    if (Logic::PlayerLogic* player = CurPlayer()) {
        // A replayed event keeps the partners its cards were shown with, while they are still in the team.
        if (!isRevertEvent || !BindingsStillInTeam(*player)) player->SetRdPartners(Placeholders(*etree));
    }
    const bool prime = node == etree->primeNode();
    // While replaying, the first card is the last one to tap only when no step follows it.
    const bool revertLast = isRevertEvent && replaySteps_.empty();
    std::weak_ptr<const void> life = etree->LifeToken();
    if (prime && _infoTitleUI == nullptr) {
        InstantiateInfoTitle([this, node, life, isRevertEvent, revertLast, tmpIndex, cb] {
            InstantiateInfoUI(node, true, !life.expired(), isRevertEvent, revertLast, tmpIndex, cb, nullptr);
        });
        return;
    }
    InstantiateInfoUI(node, prime, true, isRevertEvent, revertLast, tmpIndex, std::move(cb), nullptr);
}

void MainPanel::CreateEventByKey(const std::string& key, std::function<void()> finish, bool isRevertEvent, int tmpIndex,
                                 std::function<void(bool)> cb)
{
    CreateEventByKeyCor(key, std::move(finish), isRevertEvent, tmpIndex, std::move(cb))
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
}

Engine::Task<> MainPanel::CreateEventByKeyCor(std::string key, std::function<void()> finish, bool isRevertEvent, int tmpIndex,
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

void MainPanel::CreateRandEventByKey(const std::string& key)
{
    CreateRandEventByKeyCor(key).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

Engine::Task<> MainPanel::CreateRandEventByKeyCor(std::string key)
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
    StartGraph(tree);
    replaySteps_.clear();
    CreateByInfo(Event::EventTree::currentEvent, false, 0, {});
}

void MainPanel::CreateEventByNode(Event::ETNode* node)
{
    if (node == nullptr) return;
    std::weak_ptr<const void> life = node->EveTree() != nullptr ? node->EveTree()->LifeToken() : std::weak_ptr<const void>();
    InstantiateInfoTitle([this, node, life] {
        if (life.expired()) return;
        InstantiateInfoUI(node, true, true, false, false, 0, {}, nullptr);
    });
}

void MainPanel::ClearMulInfos()
{
    for (InfoUI* info : mulInfos)
        if (info != nullptr) info->RemoveAni();
    mulInfos.clear();
}

// --- advancing ------------------------------------------------------------------------------------------

void MainPanel::ContinueEvent(int index, bool isRevertEvent, std::function<void()> cb, std::function<void()>, bool,
                              bool isRevertLast, RecordPtr tmpPara)
{
    ContinueHelp(index, true, isRevertEvent, true, std::move(cb), isRevertLast, index, std::move(tmpPara));
}

void MainPanel::ContinueEvent(const ContinueEvePara& para, bool isRevertEvent, std::function<void()> cb, bool isRevertLast)
{
    ContinueHelp(para.Index, false, isRevertEvent, para.CanClick, std::move(cb), isRevertLast, 0, nullptr);
}

void MainPanel::ContinueHelp(int index, bool withExtraInfo, bool isRevertEvent, bool canClick, std::function<void()> cb,
                             bool isRevertLast, int optionIndex, RecordPtr tmpPara)
{
    UI::PlayClick(kContinueSound);
    // The runner keeps the graph alive while the step runs, whatever the step starts.
    std::shared_ptr<Event::EventTree> tree = eventTreeController_ ? eventTreeController_->graph : nullptr;
    if (!tree || tree.get() != CurTree() || tree->currentNode == nullptr) return;
    Event::ETNode* node = tree->currentNode;
    if (isRevertEvent) {
        if (Is<Event::MultipleChoiceNode>(node)) choosedOptionIndex.push_back(index);
        if (ContinueCurNode(tree.get(), index)) return Run(cb);
    } else {
        _preNode = node;
        Event::EventReplay::Instance().ContinueEvent(*tree, index, withExtraInfo);
        if (tree->isRunning() && tree->currentNode == node && node == autoContinueFrom_) {
            // An automatic continue that left the graph where it was would come back here for ever.
            Engine::Log::Warning("事件" + tree->name + "停在节点" + node->id + "上，改走第一条分支");
            autoContinueFrom_ = nullptr;
            tree->Continue(0);
        }
        if (FinishIfOver(tree.get())) return Run(cb);
    }
    RefreshCurEvent(tree.get(), nullptr, canClick, isRevertEvent, isRevertLast, optionIndex, std::move(cb), std::move(tmpPara));
}

bool MainPanel::ContinueCurNode(Event::EventTree* tree, int index)
{
    if (tree == nullptr) return true;
    _preNode = tree->currentNode;
    if (_preNode != nullptr) _preNode->ContinueStep(index);
    return FinishIfOver(tree);
}

bool MainPanel::FinishIfOver(Event::EventTree* tree)
{
    if (tree->isRunning() && tree->currentNode != nullptr) return false;
    DealFullEventOver();
    return true;
}

void MainPanel::AutoContinue(Event::ETNode* node)
{
    autoContinueFrom_ = node;
    ContinueEvent(0);
    autoContinueFrom_ = nullptr;
}

void MainPanel::DealFullEventOver()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player != nullptr) {
        player->curEventGuid = std::string();
        player->ClearOverChoice();
        player->CheckPartnerStory();
    }
    if (!JudgeEndEvent()) OverCurEvent();
    Save();
}

bool MainPanel::JudgeEndEvent()
{
    return run_.JudgeEndEvent();
}

void MainPanel::StartDeathEvent()
{
    CreateRandEventByKey("Dead");
}

void MainPanel::OfferRestart()
{
    SetActive(m_RestartButton, true);
}

void MainPanel::OverCurEvent()
{
    std::function<void()> finish = std::move(_finishAc);
    _finishAc = [finish] {
        Run(finish);
        Save();
    };
    Logic::PlayerLogic* player = CurPlayer();
    // Only a finish that starts the queued event hands over; one that walks on (an event on the road)
    // would leave the cards standing over the road until the next area.
    if (_finishRunsQueue && player != nullptr && !player->GetUnlockEvent().empty()) {
        // The queued event follows at once, on the same cards.
        RunOnce(_finishAc);
    } else {
        CloseCardsCor(++overSerial_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    }
    ShowTakeMisTip();
}

// The end of an event with nothing queued: the cards fade, the area plate hides, the finish action runs.
Engine::Task<> MainPanel::CloseCardsCor(int serial)
{
    co_await Engine::Delay(0.7f);
    if (serial != overSerial_) co_return;
    UI::FadeGroup(m_InfoSViewCanvasGroup, 0.f, 0.7f, Lifetime(), [this, serial] {
        if (serial != overSerial_) return;
        ResetInfoInTravel();
        SetActive(m_InfoSView, false);
        if (m_AreaPartAnimator) m_AreaPartAnimator->Play("Hide");
        RunOnce(_finishAc);
        CLearInfos();
    });
}

void MainPanel::TestContinue()
{
    Event::EventTree* tree = CurTree();
    while (tree != nullptr && tree == CurTree() && tree->currentNode != nullptr && tree->currentNode->OutCount() > 0) {
        Event::ETNode* node = tree->currentNode;
        ContinueEvent(0);
        // A node that does not move on its first branch would hold the shortcut for ever.
        if (tree == CurTree() && tree->currentNode == node) break;
    }
}

bool MainPanel::JudgeHasNpc(EveNpc* npc, float dis) const
{
    return m_EveAreaPartUIGroup != nullptr && m_EveAreaPartUIGroup->JudgeNpcPos(npc, dis);
}

// --- the node dispatch ----------------------------------------------------------------------------------

void MainPanel::RefreshCurEvent(Event::EventTree* tree, InfoUI* aimInfo, bool canClick, bool isRevertEvent, bool isRevertLast,
                                int optionIndex, std::function<void()> cb, RecordPtr tmpPara)
{
    if (tree == nullptr) return;
    DispatchCor(tree, tree->currentNode, aimInfo, canClick, isRevertEvent, isRevertLast, optionIndex, std::move(cb),
                std::move(tmpPara))
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
}

Engine::Task<> MainPanel::DispatchCor(Event::EventTree* tree, Event::ETNode* node, InfoUI* aimInfo, bool canClick,
                                      bool isRevertEvent, bool isRevertLast, int optionIndex, std::function<void()> cb,
                                      RecordPtr tmpPara)
{
    // Replayed steps before the last open nothing: the graph has already moved past them.
    const bool skip = isRevertEvent && !isRevertLast;
    using namespace Event;
    if (Is<ActionNode>(node) || Is<DiceNode>(node) || Is<ConditionNode>(node) || Is<ProcessNode>(node)) {
        if (!skip) Run(cb);
        co_return;
    }
    if (Is<MultipleConditionNode>(node)) {
        if (skip) co_return;
        AutoContinue(node);
        Run(cb);
        co_return;
    }
    if (const auto* fight = dynamic_cast<const MulFightNode*>(node)) {
        if (skip) co_return;
        Run(cb);
        OpenForm("FightPanel", MakeMulFightPara(*fight));
        co_return;
    }
    if (const auto* fight = dynamic_cast<const FightNode*>(node)) {
        if (isRevertEvent) {
            if (isRevertLast) co_await BackLastInfoUINodeHelp(tree, std::move(cb));
            co_return;
        }
        Run(cb);
        OpenForm("FightPanel", MakeFightPara(*fight));
        co_return;
    }
    if (const auto* dialog = dynamic_cast<const TriDialogNode*>(node)) {
        if (skip) co_return;
        if (dialog->AimDialogue.empty()) {
            AutoContinue(node);
            co_return;
        }
        UI::DialogPara para;
        std::weak_ptr<const void> life = tree->LifeToken();
        para.SetDialog(Dialogue::DialogueGraphLoader::LoadAddress(dialog->AimDialogue))
            .SetFinishAc([this, life, node](bool) {
                if (life.expired() || CurTree() == nullptr || CurTree()->currentNode != node) return;
                AutoContinue(node);
            })
            .SetIsUnknown(dialog->IsUnknown);
        UI::DialogPara::ActorSpriteNames actors;
        for (const auto& [name, sprite] : dialog->ActorDic) actors.TryAdd(name, sprite);
        para.SetActorPath(actors);
        Logic::LogicContext::Send("DialogPanelStartDialog", para);
        co_return;
    }
    if (Is<CookNode>(node)) {
        if (isRevertEvent) {
            co_await Engine::Delay(kBackToCardWait);
            if (!infos.empty() && infos.back() != nullptr) {
                InfoUI* last = infos.back();
                if (Event::ETNode* pre = last->GetPreNodeHelp(tree->currentNode)) tree->EnterNode(pre);
                if (last->OptionInfos().empty()) {
                    last->SetClickState(true);
                } else {
                    for (UI::OptionInfo* option : last->OptionInfos())
                        if (option != nullptr) option->ResetOptionState();
                }
            }
            co_return;
        }
        Run(cb);
        std::weak_ptr<const void> life = tree->LifeToken();
        OpenForm("EscapePanel", std::function<void()>([this, life] {
                     if (!life.expired()) ContinueEvent(0);
                 }));
        co_return;
    }
    if (const auto* spell = dynamic_cast<const SpellNode*>(node)) {
        if (isRevertEvent) {
            co_await BackLastInfoUINodeHelp(tree, std::move(cb));
            co_return;
        }
        Run(cb);
        OpenForm("SpellPanel",
                 SpellGamePara()
                     .SetIcon(spell->Icon)
                     .SetSucDesc(spell->SucDesc)
                     .SetFailDesc(spell->FailDesc)
                     .SetTitleDesc(spell->TitleDesc));
        co_return;
    }
    if (Is<RollStoneNode>(node)) {
        if (skip) co_return;
        Run(cb);
        OpenForm("StoneFallPanel");
        co_return;
    }
    if (const auto* apprentice = dynamic_cast<const ApprenticeNode*>(node)) {
        if (skip) co_return;
        const Logic::PlayerLogic* player = CurPlayer();
        if (player != nullptr && player->JudgeHasAimPartner(apprentice->PartnerId)) {
            AutoContinue(node);
            co_return;
        }
        Run(cb);
        OpenForm("ApprenticePanel", apprentice->PartnerId);
        co_return;
    }
    if (Is<CatapultNode>(node)) {
        if (isRevertEvent) {
            co_await BackLastInfoUINodeHelp(tree, std::move(cb));
            co_return;
        }
        Run(cb);
        OpenBehindTransition("PlankPanel");
        co_return;
    }
    if (Is<HitDragonNode>(node)) {
        if (isRevertEvent) {
            if (isRevertLast) co_await BackLastInfoUINodeHelp(tree, std::move(cb));
            co_return;
        }
        Run(cb);
        OpenBehindTransition("HitDragonPanel", SmallGameType::EveGame);
        co_return;
    }
    if (auto covered = CoveredForm(node)) {
        if (skip) co_return;
        Run(cb);
        OpenBehindTransition(covered->first, std::move(covered->second));
        co_return;
    }
    if (Is<DieInfoNode>(node)) {
        AutoContinue(node);
        co_return;
    }
    if (aimInfo == nullptr) {
        if (isRevertLast && (Is<CookMulNode>(node) || Is<CookEndMulNode>(node))) cb = ReopenPotEscape(node, std::move(cb));
        InstantiateInfoUI(node, false, canClick, isRevertEvent, isRevertLast, optionIndex, std::move(cb), std::move(tmpPara));
        co_return;
    }
    co_await Engine::Delay(kLinkedCardWait);
    Mgr::EventMgr::Instance().SetCanClick(true);
    Run(cb);
}

// --- the replay of a saved event ------------------------------------------------------------------------

void MainPanel::ReplayStarter(bool found)
{
    if (!found) {
        ResumeOnRoad();
        return;
    }
    std::vector<Event::ReplayedStep> steps = std::move(replaySteps_);
    replaySteps_.clear();
    std::shared_ptr<Event::EventTree> tree = eventTreeController_ ? eventTreeController_->graph : nullptr;
    if (steps.empty() || !tree) {
        if (m_CanvasGroup) m_CanvasGroup->SetAlpha(1.f);
        SetRevertEventOver(true);
        return;
    }
    std::function<void()> revertOver = [this] { RevertEventOverCor().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget(); };
    for (const Event::ReplayedStep& step : steps) {
        if (Is<Event::MultipleChoiceNode>(step.from) && step.entry) choosedOptionIndex.push_back(step.entry->OptionIndex);
        if (step.to == nullptr) {
            // The log left the graph: the event ends here, and the replay is over all the same.
            Run(revertOver);
            DealFullEventOver();
            return;
        }
        DispatchCor(tree.get(), step.to, nullptr, true, true, step.last, step.entry ? step.entry->OptionIndex : 0,
                    step.last ? revertOver : std::function<void()>(), step.lastTaken)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
            .Forget();
    }
}

Engine::Task<> MainPanel::RevertEventOverCor()
{
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(1.f);
    SetRevertEventOver(true);
    co_await Engine::Delay(kReplayChoiceWait);
    RefreshChoice();
}

void MainPanel::RefreshChoice()
{
    const bool sameLength = ChoosedInfoUis.size() == choosedOptionIndex.size();
    for (std::size_t i = 0; i < ChoosedInfoUis.size(); ++i) {
        InfoUI* card = ChoosedInfoUis[i];
        // Only cards still on the screen: the others were destroyed with their event.
        if (card == nullptr || std::find(infos.begin(), infos.end(), card) == infos.end()) continue;
        const auto& options = card->OptionInfos();
        for (std::size_t j = 0; j < options.size(); ++j) {
            if (options[j] == nullptr) continue;
            if (sameLength && choosedOptionIndex[i] == static_cast<int>(j)) options[j]->Chosen(true);
            options[j]->DisableOption();
        }
    }
}

Engine::Task<> MainPanel::BackLastInfoUINodeHelp(Event::EventTree* tree, std::function<void()> cb)
{
    Run(cb);
    std::weak_ptr<const void> life = tree != nullptr ? tree->LifeToken() : std::weak_ptr<const void>();
    co_await Engine::Delay(kBackToCardWait);
    if (life.expired() || infos.empty() || infos.back() == nullptr) co_return;
    InfoUI* last = infos.back();
    if (last->OptionInfos().empty()) {
        last->SetClickState(true);
    } else {
        for (UI::OptionInfo* option : last->OptionInfos())
            if (option != nullptr) option->ResetOptionState();
    }
    if (Event::ETNode* pre = last->GetPreNodeHelp(tree->currentNode)) {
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
    }
}

} // namespace Halvek
