// The event runner's rules without the journey screen: a run on a headless presenter, its events started
// from small graphs or from the story's records, moved on by taps, dispatched node by node, replayed
// from a saved log, and each tap saved once.

#include "journey/tests/StoryFixture.h"

#include "journey/HeadlessJourneyPresenter.h"
#include "journey/JourneyRun.h"

#include "challenges/FightPara.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/Log.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

// A card, then a choice of two ways, each ending on a card of its own.
constexpr const char* kChoiceGraph = R"({"guid": "g-road", "name": "g-road", "prime": "t0", "nodes": [
    {"id": "t0", "kind": "StatementNode", "statement": {"text": "前面有座庙。"}},
    {"id": "pick", "kind": "MultipleChoiceNode", "statement": {"text": "进不进去？"},
     "availableChoices": [{"guid": "in", "statement": {"text": "进去"}}, {"guid": "by", "statement": {"text": "绕过"}}]},
    {"id": "inside", "kind": "StatementNode", "statement": {"text": "庙里空无一人。"}},
    {"id": "past", "kind": "StatementNode", "statement": {"text": "你绕了过去。"}}],
    "connections": [{"from": "t0", "to": "pick"}, {"from": "pick", "to": "inside"}, {"from": "pick", "to": "past"}]})";

// A card, then the node `n`, then a last card.
std::string AfterCard(const std::string& node)
{
    return R"({"guid": "g-one", "name": "g-one", "prime": "pre", "nodes": [
        {"id": "pre", "kind": "StatementNode", "statement": {"text": "起风了。"}},)" +
        node + R"(, {"id": "after", "kind": "StatementNode"}, {"id": "other", "kind": "StatementNode"}],
        "connections": [{"from": "pre", "to": "n"}, {"from": "n", "to": "after"}, {"from": "n", "to": "other"}]})";
}

class EventRunnerRulesTest : public StoryFixture {
protected:
    void SetUp() override
    {
        StoryFixture::SetUp();
        Player().hasTriggerFirstEvent = true;
        Player().distance = 50000;
        Player().SetAttr(Logic::AttrType::Fatigue, 100, false);
        // A life on the road: no saved event waits to be replayed.
        Event::EventReplay::SetRevertEventOver(true);
        OpenRun();
    }
    void TearDown() override
    {
        CloseRun();
        StoryFixture::TearDown();
    }

    // A new run on a new presenter, as a screen opened anew would have.
    void OpenRun()
    {
        CloseRun();
        view = std::make_unique<HeadlessJourneyPresenter>();
        run = std::make_unique<JourneyRun>(*view);
    }
    // The run and its graphs go before the presenter they show on.
    void CloseRun()
    {
        run.reset();
        view.reset();
    }
    EventRunner& Events() { return run->Events(); }

    static std::shared_ptr<Event::EventTree> Graph(const std::string& json)
    {
        std::vector<Engine::DataError> errors;
        std::shared_ptr<Event::EventTree> tree = Event::EventGraphLoader::Parse(json, "rules.json", errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        return tree;
    }
    // Starts a loaded graph with the default finish, as the start of an area's event does.
    void Start(const std::string& json)
    {
        std::shared_ptr<Event::EventTree> tree = Graph(json);
        ASSERT_NE(tree, nullptr);
        EventRunner::Step([&] {
            Events().SetDefaultFinish(tree->CurGuid(), true);
            Events().OccurEvent(tree);
        });
    }
    // The node of each card shown since the last close, oldest first.
    std::vector<std::string> CardNodes() const
    {
        std::vector<std::string> ids;
        for (const auto& card : view->cards) ids.push_back(card.node != nullptr ? card.node->id : "<none>");
        return ids;
    }
    const HeadlessJourneyPresenter::Card& NewestCard() const { return view->cards.back(); }
    const std::vector<std::shared_ptr<Event::EventNodeRecordPara>>& Log() { return Player().curEventNodeOptions; }

    std::unique_ptr<HeadlessJourneyPresenter> view;
    std::unique_ptr<JourneyRun> run;
};

TEST_F(EventRunnerRulesTest, AnEventShowsItsCardsTapByTapTakesTheChosenBranchAndWalksOnOnceItsCardsClose)
{
    Start(kChoiceGraph);
    EXPECT_EQ(view->titleCards, 1);
    ASSERT_EQ(CardNodes(), std::vector<std::string>({"t0"}));
    EXPECT_TRUE(NewestCard().how.isPrime);
    EXPECT_TRUE(NewestCard().how.canClick);
    EXPECT_FALSE(NewestCard().how.isRevertEvent);
    EXPECT_EQ(std::string(Player().curEventGuid), "g-road");
    EXPECT_TRUE(Log().empty());

    Events().Tap(0);
    EXPECT_EQ(Node(), "pick");
    ASSERT_EQ(CardNodes(), std::vector<std::string>({"t0", "pick"}));
    EXPECT_FALSE(NewestCard().how.isPrime);

    // The second way: its card follows, and every tap is in the log with its branch, as a replay feeds it.
    Events().Tap(1);
    EXPECT_EQ(Node(), "past");
    ASSERT_EQ(CardNodes(), std::vector<std::string>({"t0", "pick", "past"}));
    ASSERT_EQ(Log().size(), 2u);
    for (std::size_t i = 0; i < Log().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Log()[i]->OptionIndex, static_cast<int>(i));
        EXPECT_EQ(std::string(Log()[i]->CurExtraInfo), Event::EventReplay::kStepMark);
    }

    // The last card's tap ends the event; the road waits until its cards have gone.
    const int fatigue = Player().GetAttr(Logic::AttrType::Fatigue);
    Events().Tap(0);
    EXPECT_EQ(Event::EventTree::currentEvent, nullptr);
    EXPECT_TRUE(std::string(Player().curEventGuid).empty());
    ASSERT_EQ(view->cardCloses.size(), 1u);
    EXPECT_FALSE(run->IsTravel());
    EXPECT_EQ(view->taskNotices, 1);

    view->FinishCloseCards();
    EXPECT_TRUE(run->IsTravel());
    EXPECT_TRUE(view->walking);
    EXPECT_TRUE(view->cards.empty());
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Fatigue), fatigue - JourneyRun::kMainEventFatigue);
}

TEST_F(EventRunnerRulesTest, AQueuedEventFollowsOnTheSameCardsInsteadOfTheRoad)
{
    Player().AddUnlockEvent("s-a-side");
    Start(AfterCard(R"({"id": "n", "kind": "StatementNode"})"));
    Events().Tap(0);
    ASSERT_EQ(Node(), "n");
    Events().Tap(0);
    Events().Tap(0);
    ASSERT_TRUE(StepUntilNode("side"));
    EXPECT_TRUE(view->cardCloses.empty()) << "the cards stay for the queued event";
    EXPECT_FALSE(run->IsTravel());
    EXPECT_TRUE(Player()._unlockedEvents.empty());
    EXPECT_EQ(std::string(Player().curEventGuid), "s-a-side");
    EXPECT_EQ(view->titleCardsShown, 1) << "the queued event goes on under the title of the one before";
    ASSERT_EQ(CardNodes(), std::vector<std::string>({"pre", "n", "after", "side"}));
    EXPECT_TRUE(NewestCard().how.isPrime);

    // With the queue empty, the end of the queued event walks on.
    Events().Tap(0);
    ASSERT_EQ(view->cardCloses.size(), 1u);
    view->FinishCloseCards();
    EXPECT_TRUE(run->IsTravel());
}

TEST_F(EventRunnerRulesTest, EachKindOfNodeOpensItsFormOrGetsItsCard)
{
    struct Case {
        const char* name;
        std::string node;
        const char* form; // none: a card
        bool covered;
    };
    const Case cases[] = {
        {"a fight", R"({"id": "n", "kind": "FightNode", "EnemyId": 101, "conditions": [
            {"type": "FightEndCondition", "CurState": "Win"}, {"type": "FightEndCondition", "CurState": "Lose"}]})",
         "FightPanel", false},
        {"the end info", R"({"id": "n", "kind": "EndInfoNode", "statement": {"text": "一生到此为止。"}})", "EndInfoPanel", true},
        {"the catapult", R"({"id": "n", "kind": "CatapultNode"})", "PlankPanel", true},
        {"a text", R"({"id": "n", "kind": "StatementNode", "statement": {"text": "风停了。"}})", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRun();
        Start(AfterCard(c.node));
        Events().Tap(0);
        ASSERT_EQ(Node(), "n");
        if (c.form == nullptr) {
            EXPECT_TRUE(view->forms.empty());
            EXPECT_EQ(CardNodes(), std::vector<std::string>({"pre", "n"}));
            continue;
        }
        EXPECT_EQ(CardNodes(), std::vector<std::string>({"pre"})) << "a form, not a card";
        ASSERT_EQ(view->forms.size(), 1u);
        EXPECT_EQ(view->forms[0].name, c.form);
        EXPECT_EQ(view->forms[0].covered, c.covered);
    }
}

TEST_F(EventRunnerRulesTest, AFightOpensWithThePilgrimAgainstTheNodesEnemy)
{
    Start(AfterCard(R"({"id": "n", "kind": "FightNode", "EnemyId": 101, "conditions": [
        {"type": "FightEndCondition", "CurState": "Win"}, {"type": "FightEndCondition", "CurState": "Lose"}]})"));
    Events().Tap(0);
    ASSERT_EQ(view->forms.size(), 1u);
    const auto* fight = std::any_cast<FightPara>(&view->forms[0].payload);
    ASSERT_NE(fight, nullptr);
    ASSERT_EQ(fight->leftCharacter.size(), 1u);
    EXPECT_EQ(fight->leftCharacter[0], &Player());
    ASSERT_TRUE(fight->rightCharacters.has_value());
    EXPECT_EQ(fight->rightCharacters->size(), 1u);

    // The fight's result picks the branch.
    Player().curFightEndState = FightEndState::Lose;
    Events().Tap(0);
    EXPECT_EQ(Node(), "other");
}

TEST_F(EventRunnerRulesTest, AResumedEventReplaysItsLogToTheSameCardAndMarksTheChoicesTaken)
{
    Events().CreateEventByKey("s-a-main");
    ASSERT_TRUE(StepUntilNode("a0"));
    Events().Tap(0);
    ASSERT_EQ(Node(), "pick");
    Events().Tap(0);
    ASSERT_EQ(Node(), "alone") << "no partner: the condition takes its second branch";
    const std::size_t steps = Log().size();
    const int money = Player().GetConsumable(Logic::ConsumablesType::Money);

    // The game starts again inside the event.
    OpenRun();
    Event::EventReplay::SetRevertEventOver(false);
    bool notFound = false;
    Events().ResumeEvent("s-a-main", true, [&notFound] { notFound = true; });
    ASSERT_TRUE(harness->StepUntil([this] { return !view->markedChoices.empty(); }, 300, "the choices to be marked"));
    EXPECT_FALSE(notFound);
    EXPECT_TRUE(Event::EventReplay::RevertEventOver());
    EXPECT_TRUE(view->screenRevealed);
    EXPECT_EQ(view->replays, 1);
    EXPECT_EQ(Node(), "alone");
    EXPECT_EQ(Log().size(), steps) << "the replay adds no step";
    EXPECT_EQ(Player().GetConsumable(Logic::ConsumablesType::Money), money) << "the gift is not given twice";
    EXPECT_EQ(view->markedChoices, std::vector<int>({0}));

    // Each step is a replayed card; only the last takes taps.
    ASSERT_EQ(CardNodes(), std::vector<std::string>({"a0", "pick", "alone"}));
    for (std::size_t i = 0; i < view->cards.size(); ++i) {
        SCOPED_TRACE(CardNodes()[i]);
        EXPECT_TRUE(view->cards[i].how.isRevertEvent);
        EXPECT_EQ(view->cards[i].how.isRevertLast, i + 1 == view->cards.size());
    }
    EXPECT_TRUE(view->cards[0].how.isPrime);

    // The player goes on from there to the end of the event.
    Events().Tap(0);
    EXPECT_EQ(Event::EventTree::currentEvent, nullptr);
    EXPECT_EQ(Log().size(), steps + 1);
    EXPECT_EQ(view->cardCloses.size(), 1u);
}

TEST_F(EventRunnerRulesTest, AReplayEndingOnAFightHandsBackTheCardBeforeItAndTakesTheStepBack)
{
    Events().CreateEventByKey("s-fight");
    ASSERT_TRUE(StepUntilNode("f0"));
    Events().Tap(0);
    ASSERT_EQ(Node(), "fight");
    ASSERT_EQ(Log().size(), 1u);

    OpenRun();
    Event::EventReplay::SetRevertEventOver(false);
    Events().ResumeEvent("s-fight", true, {});
    ASSERT_TRUE(harness->StepUntil([this] { return view->reopenedCards > 0; }, 600, "the card before the fight"));
    EXPECT_TRUE(Event::EventReplay::RevertEventOver());
    EXPECT_TRUE(view->forms.empty()) << "the replay opens no fight";
    EXPECT_EQ(Node(), "f0");
    EXPECT_EQ(CardNodes(), std::vector<std::string>({"f0"}));
    EXPECT_TRUE(Log().empty()) << "a later replay must not feed the step into the fight again";

    // The player taps the card again: the fight opens for real.
    Events().Tap(0);
    EXPECT_EQ(Node(), "fight");
    ASSERT_EQ(view->forms.size(), 1u);
    EXPECT_EQ(view->forms[0].name, "FightPanel");
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(EventRunnerRulesTest, AResumedEventThatCannotLandEndsOrReportsItIsGone)
{
    struct Case {
        const char* name;
        const char* guid;
        int steps; // saved taps
        bool gone; // the event is not in the database
    };
    const Case cases[] = {
        {"a log longer than the graph", "s-a-side", 3, false},
        {"a guid the database does not know", "s-gone", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRun();
        Player().curEventGuid = std::string(c.guid);
        Player().curEventNodeOptions.clear();
        for (int i = 0; i < c.steps; ++i) {
            auto step = std::make_shared<Event::EventNodeRecordPara>();
            step->CurExtraInfo = Event::EventReplay::kStepMark;
            Player().curEventNodeOptions.push_back(step);
        }
        Event::EventReplay::SetRevertEventOver(false);
        bool gone = false;
        Events().ResumeEvent(c.guid, true, [&gone] { gone = true; });
        ASSERT_TRUE(harness->StepUntil([&] { return gone || !view->cardCloses.empty(); }, 300, "the resumed event to settle"));
        EXPECT_EQ(gone, c.gone);
        EXPECT_EQ(Event::EventTree::currentEvent, nullptr);
        if (c.gone) continue;
        EXPECT_TRUE(Event::EventReplay::RevertEventOver());
        EXPECT_TRUE(std::string(Player().curEventGuid).empty());
        view->FinishCloseCards();
        EXPECT_TRUE(run->IsTravel());
    }
}

TEST_F(EventRunnerRulesTest, ARandomEventOfALibraryKeepsTheLogAndTheGuidsAndMarksARest)
{
    Events().CreateEventByKey("s-a-main");
    ASSERT_TRUE(StepUntilNode("a0"));
    Events().Tap(0);
    const std::size_t steps = Log().size();
    Events().CreateRandEventByKey("rest");
    ASSERT_TRUE(StepUntilNode("sit"));
    EXPECT_TRUE(Player().IsRestEve);
    EXPECT_EQ(Log().size(), steps);
    EXPECT_EQ(std::string(Player().curEventGuid), "s-a-main");

    Engine::LogCapture log;
    Events().CreateRandEventByKey("没有这个库");
    ASSERT_TRUE(harness->StepUntil([&log] { return log.Contains("没有这个库"); }, 60, "the unknown library"));
    EXPECT_EQ(Node(), "sit");
    EXPECT_FALSE(Player().IsRestEve);
}

TEST_F(EventRunnerRulesTest, ATapIsOneSaveOfEachFileWithEverythingItsStepChanged)
{
    Start(kChoiceGraph);
    Events().Tap(0);
    ASSERT_EQ(Node(), "pick");
    // Every batch handed to the save service asks the gate once, and holds each file at most once.
    int batches = 0;
    Mgr::ProfileMgr::Hooks().IsInCreatePlayer = [&batches] {
        ++batches;
        return false;
    };
    auto saved = [] {
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        return reader.PlayerSave();
    };

    struct Case {
        const char* name;
        std::function<void()> step;
        std::function<void(const Logic::PlayerLogic&)> check;
    };
    const Case cases[] =
        {
            {"a tap onto the next card", [this] { Events().Tap(0); },
             [this](const Logic::PlayerLogic& stored) {
        EXPECT_EQ(Node(), "inside");
        EXPECT_EQ(stored.curEventNodeOptions.size(), 2u);
        EXPECT_EQ(std::string(stored.curEventGuid), "g-road");
             }},
            {"the tap that ends the event", [this] { Events().Tap(0); },
             [this](const Logic::PlayerLogic& stored) {
        EXPECT_EQ(Event::EventTree::currentEvent, nullptr);
        EXPECT_TRUE(std::string(stored.curEventGuid).empty()) << "the end is in the step's own save";
             }},
               {"the close of the cards, which walks on", [this] { view->FinishCloseCards(); },
                [this](const Logic::PlayerLogic& stored) {
        EXPECT_TRUE(run->IsTravel());
        EXPECT_EQ(stored.GetAttr(Logic::AttrType::Fatigue), Player().GetAttr(Logic::AttrType::Fatigue));
                }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        batches = 0;
        c.step();
        EXPECT_EQ(batches, 1);
        std::shared_ptr<Logic::PlayerLogic> stored = saved();
        ASSERT_NE(stored, nullptr);
        c.check(*stored);
    }
}

// The save of a life whose event has just shown its first card, as the next start of the app reads it:
// the step that sets the event up (its guid, its log, the queue) is saved, not only the start before the
// graph loaded.
TEST_F(EventRunnerRulesTest, AnEventThatStartedIsInTheSaveFromItsFirstCard)
{
    struct Case {
        const char* name;
        bool queued; // started after the one before it, else by its key
        const char* guid;
    };
    const Case cases[] = {
        {"an event started by its key", false, "s-a-main"},
        {"the queued event after the one before it", true, "s-a-side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRun();
        if (c.queued) {
            Player().AddUnlockEvent(c.guid);
            Start(R"({"guid": "g-before", "prime": "b", "nodes": [{"id": "b", "kind": "StatementNode"}], "connections": []})");
            Events().Tap(0);
        } else {
            Events().CreateEventByKey(c.guid);
        }
        ASSERT_TRUE(harness->StepUntil(
            [this, &c] { return !view->cards.empty() && std::string(Player().curEventGuid) == c.guid; }, 300, "the first card"));
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        ASSERT_NE(reader.PlayerSave(), nullptr);
        // Saved without its event, a life quit now walks on at the next start, and that event is gone.
        EXPECT_EQ(std::string(reader.PlayerSave()->curEventGuid), c.guid);
    }
}

} // namespace
} // namespace Halvek::Testing
