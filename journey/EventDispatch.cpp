// The node dispatch of the event runner: what the node a graph stands on opens. Nodes that decide by
// themselves move on at once; a fight, a challenge or a mini-game opens its form; a dialogue plays; a
// node that shows text gets its card. While a saved event is replayed, the steps before the last open
// nothing, and a challenge the player left unfinished hands the last card back.

#include "journey/EventRunner.h"

#include "journey/FightSetup.h"

#include "arcade/SmallGameType.h"
#include "challenges/FightPara.h"
#include "challenges/SpellGamePara.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "events/dialogue/DialogueGraphLoader.h"
#include "events/graph/EventTree.h"
#include "events/nodes/CheckNodes.h"
#include "events/nodes/FightNodes.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "events/nodes/TextNodes.h"
#include "events/ui/DialogPara.h"

#include <any>
#include <optional>
#include <string>
#include <utility>

namespace Halvek {

namespace {

constexpr float kBackToCardWait = 2.5f;
constexpr float kLinkedCardWait = 0.2f;

template <class T>
bool Is(const Event::ETNode* node)
{
    return dynamic_cast<const T*>(node) != nullptr;
}

void Run(const std::function<void()>& action)
{
    if (action) action();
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

} // namespace

void EventRunner::RefreshCurEvent(Event::EventTree* tree, bool linkedCard, bool canClick, bool isRevertEvent, bool isRevertLast,
                                  int optionIndex, std::function<void()> cb, RecordPtr tmpPara)
{
    if (tree == nullptr) return;
    Bind(DispatchCor(tree, tree->currentNode, linkedCard, canClick, isRevertEvent, isRevertLast, optionIndex, std::move(cb),
                     std::move(tmpPara)));
}

std::function<void()> EventRunner::ReopenPotEscape(const Event::ETNode* node, std::function<void()> cb)
{
    // A replay that ends on a card of the pot escape finds the form closed, for the replayed steps open
    // none: once the replay is over (`cb`), the form comes back at the step that card waits for.
    const bool choice = Is<Event::CookMulNode>(node);
    return [this, cb = std::move(cb), choice] {
        if (cb) cb();
        if (!choice) {
            // The pot, as the cooking action opens it.
            view_.OpenForm("EscapePanel", {}, false);
            Logic::LogicContext::Send("EscapePanelDropPlayerToPotAni");
            return;
        }
        // The choice. The graph may have gone back onto the pot-escape node in front of the card (its
        // replay does so): the form's action then moves it past that node again before the choice.
        view_.OpenForm("EscapePanel", std::function<void()>([] {
                           Event::EventTree* tree = Event::EventTree::currentEvent;
                           if (tree != nullptr && Is<Event::CookNode>(tree->currentNode))
                               Logic::LogicContext::Send("MainPanelContinueEvent", 0);
                       }),
                       false);
    };
}

Engine::Task<> EventRunner::DispatchCor(Event::EventTree* tree, Event::ETNode* node, bool linkedCard, bool canClick,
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
        view_.OpenForm("FightPanel", FightSetup::MakeMulFightPara(*fight), false);
        co_return;
    }
    if (const auto* fight = dynamic_cast<const FightNode*>(node)) {
        if (isRevertEvent) {
            if (isRevertLast) co_await BackLastInfoUINodeHelp(tree, std::move(cb));
            co_return;
        }
        Run(cb);
        view_.OpenForm("FightPanel", FightSetup::MakeFightPara(*fight), false);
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
                Step([&] { AutoContinue(node); });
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
            // Only a replay that ends on this node or on the choice after it comes back to the card in
            // front of it; one that went on to the pot has its graph where the player left it.
            const bool atTheChoice = Is<CookMulNode>(tree->currentNode);
            if ((isRevertLast || atTheChoice) && view_.ReopenLastCard()) {
                if (Event::ETNode* pre = PreNode(tree->currentNode)) tree->EnterNode(pre);
            }
            co_return;
        }
        Run(cb);
        std::weak_ptr<const void> life = tree->LifeToken();
        view_.OpenForm("EscapePanel", std::function<void()>([this, life] {
                           if (!life.expired()) Step([this] { ContinueEvent(0); });
                       }),
                       false);
        co_return;
    }
    if (const auto* spell = dynamic_cast<const SpellNode*>(node)) {
        // Only a replay that ends on the game takes the player back to the card in front of it. One that
        // goes on past it replays a game that was played to its end, whose result the later steps stand
        // on: taking the card back then would throw the player into the finished game again.
        if (isRevertEvent) {
            if (isRevertLast) co_await BackLastInfoUINodeHelp(tree, std::move(cb));
            co_return;
        }
        Run(cb);
        view_.OpenForm("SpellPanel",
                       SpellGamePara()
                           .SetIcon(spell->Icon)
                           .SetSucDesc(spell->SucDesc)
                           .SetFailDesc(spell->FailDesc)
                           .SetTitleDesc(spell->TitleDesc),
                       false);
        co_return;
    }
    if (Is<RollStoneNode>(node)) {
        if (skip) co_return;
        Run(cb);
        view_.OpenForm("StoneFallPanel", {}, false);
        co_return;
    }
    if (const auto* apprentice = dynamic_cast<const ApprenticeNode*>(node)) {
        if (skip) co_return;
        const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        if (player != nullptr && player->JudgeHasAimPartner(apprentice->PartnerId)) {
            AutoContinue(node);
            co_return;
        }
        Run(cb);
        view_.OpenForm("ApprenticePanel", apprentice->PartnerId, false);
        co_return;
    }
    if (Is<CatapultNode>(node)) {
        // As the scripture game: back to the card only when the replay ends here.
        if (isRevertEvent) {
            if (isRevertLast) co_await BackLastInfoUINodeHelp(tree, std::move(cb));
            co_return;
        }
        Run(cb);
        view_.OpenForm("PlankPanel", {}, true);
        co_return;
    }
    if (Is<HitDragonNode>(node)) {
        if (isRevertEvent) {
            if (isRevertLast) co_await BackLastInfoUINodeHelp(tree, std::move(cb));
            co_return;
        }
        Run(cb);
        view_.OpenForm("HitDragonPanel", SmallGameType::EveGame, true);
        co_return;
    }
    if (auto covered = CoveredForm(node)) {
        if (skip) co_return;
        Run(cb);
        view_.OpenForm(covered->first, std::move(covered->second), true);
        co_return;
    }
    if (Is<DieInfoNode>(node)) {
        AutoContinue(node);
        co_return;
    }
    if (!linkedCard) {
        if (isRevertLast && (Is<CookMulNode>(node) || Is<CookEndMulNode>(node))) cb = ReopenPotEscape(node, std::move(cb));
        CardShow how;
        how.canClick = canClick;
        how.isRevertEvent = isRevertEvent;
        how.isRevertLast = isRevertLast;
        how.tmpIndex = optionIndex;
        how.tmpPara = std::move(tmpPara);
        ShowCard(node, how, std::move(cb));
        co_return;
    }
    co_await Engine::Delay(kLinkedCardWait);
    Mgr::EventMgr::Instance().SetCanClick(true);
    Run(cb);
}

} // namespace Halvek
