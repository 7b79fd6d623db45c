/*
 * Plays events, then feeds the recorded log into a fresh graph and checks that it reaches the same
 * node without giving rewards or opening panels again. ContinueEvent moves a graph and records the
 * step in player->curEventNodeOptions; Restart lowers the replay flag and runs that log on a new
 * tree. Between the two the tests change the party, the fight result or the scripted draws, so
 * that a replay which judged anew would end elsewhere. Logs without marks, logs that end on a
 * waiting node and the number of saves for each step are covered as well.
 */
#include "EventTestSupport.h"

#include "events/nodes/TextNodes.h"

namespace Halvek::Testing {
namespace {

using Event::EventReplay;

// Without a partner the path is n0, n1 (10 money), n2, which fails, and the choice n3b. Choice 0
// leads to the dice n4, a success to the fight n6, and a win through n7 (2 Luck) to n8. Each wrong
// decision ends on another node, so the final id shows whether the whole path was right.
const char* kJourney = R"({"guid": "g-journey", "prime": "n0", "nodes": [
  {"id": "n0", "kind": "StatementNode", "statement": {"text": "出发"}},
  {"id": "n1", "kind": "ActionNode", "action": {"type": "GetConsumable", "CurType": "Money", "Value": 10}},
  {"id": "n2", "kind": "ConditionNode", "condition": {"type": "PartnerCount", "NeedCount": 1, "CompareType": "MoreEqual"}},
  {"id": "n3a", "kind": "StatementNode"},
  {"id": "n3b", "kind": "MultipleChoiceNode", "availableChoices": [
     {"guid": "c0", "statement": {"text": "掷骰"}}, {"guid": "c1", "statement": {"text": "离开"}}]},
  {"id": "n4", "kind": "DiceNode", "conditions": [null, null]},
  {"id": "n5", "kind": "StatementNode"},
  {"id": "n6", "kind": "FightNode", "conditions": [
     {"type": "FightEndCondition", "CurState": "Win"}, {"type": "FightEndCondition", "CurState": "Lose"}]},
  {"id": "n7", "kind": "ActionNode", "action": {"type": "EffectAttrAction", "CurAttr": "Luck", "Value": 2}},
  {"id": "n8", "kind": "StatementNode", "statement": {"text": "终"}}],
 "connections": [{"from": "n0", "to": "n1"}, {"from": "n1", "to": "n2"}, {"from": "n2", "to": "n3a"},
   {"from": "n2", "to": "n3b"}, {"from": "n3b", "to": "n4"}, {"from": "n3b", "to": "n5"}, {"from": "n4", "to": "n6"},
   {"from": "n4", "to": "n5"}, {"from": "n6", "to": "n7"}, {"from": "n6", "to": "n5"}, {"from": "n7", "to": "n8"}]})";

class ReplayTest : public EventTest {
protected:
    // Restarts the app on the saved state: a fresh graph object, the flag down, the log fed back.
    std::shared_ptr<Event::EventTree> Restart(const char* json)
    {
        // The flag is static and may still be up from the first run, so it is lowered to put the
        // new graph into replay.
        EventReplay::SetRevertEventOver(false);
        auto tree = Graph(json);
        // The start is handed over as a function, so that Replay decides when the graph begins to
        // run.
        EventReplay::Instance().Replay(*tree, [&] { tree->StartGraph(nullptr, {}); });
        return tree;
    }
    // A log as older versions wrote it: entries without marks.
    void OldLog(int entries)
    {
        for (int i = 0; i < entries; ++i) {
            auto e = std::make_shared<Event::EventNodeRecordPara>();
            e->paraGuid = "p" + std::to_string(i);
            player->curEventNodeOptions.push_back(e);
        }
    }
};

TEST_F(ReplayTest, ARecordedRunReplaysToTheSameNodeWithoutApplyingAnythingTwice)
{
    auto tree = Start(kJourney);
    auto& replay = EventReplay::Instance();
    replay.ContinueEvent(*tree, 0);
    EXPECT_EQ(Current(*tree), "n3b"); // no partner: the condition took its failure branch
    replay.ContinueEvent(*tree, 0);
    Event::DicePara dice = LastDice();
    dice.FinishValueAc(dice.NeedValue);
    EXPECT_EQ(Current(*tree), "n6");
    player->curFightEndState = FightEndState::Win;
    replay.ContinueEvent(*tree, 0);
    EXPECT_EQ(Current(*tree), "n8");
    // One entry each for the tap on n0, the condition n2, the choice n3b, the roll at n4 and the
    // fight n6. The action nodes n1 and n7 add none.
    ASSERT_EQ(player->curEventNodeOptions.size(), 5u);

    // Later state that would steer a replay judged on the final state elsewhere.
    Member(1);
    player->curFightEndState = FightEndState::Lose;
    const int money = player->GetConsumable(Logic::ConsumablesType::Money);
    const int luck = player->GetAttr(Logic::AttrType::Luck);
    const int dicePanels = FormCount("DicePanel");

    // Judged anew, the partner would send n2 to n3a and the lost fight would send n6 to n5.
    // Reaching n8 shows that the log decides.
    auto again = Restart(kJourney);
    EXPECT_EQ(Current(*again), "n8");
    EXPECT_TRUE(EventReplay::RevertEventOver());
    // Applying n1 and n7 a second time would show up here as 10 more money and 2 more Luck.
    EXPECT_EQ(player->GetConsumable(Logic::ConsumablesType::Money), money);
    EXPECT_EQ(player->GetAttr(Logic::AttrType::Luck), luck);
    EXPECT_EQ(FormCount("DicePanel"), dicePanels);
    EXPECT_EQ(player->curEventNodeOptions.size(), 5u);
}

TEST_F(ReplayTest, ALogWithoutMarksStillReplays)
{
    // As older saves hold it: the tap, then the dice node's own entry.
    OldLog(2);
    // Target 40 and roll 45: the recorded roll reaches its target, so the replay goes on to "ok"
    // without opening the dice panel.
    player->curEventNodeOptions[1]->DiceResult = {40, 45};
    auto tree = Restart(R"({"guid": "g", "nodes": [{"id": "t", "kind": "StatementNode"},
        {"id": "d", "kind": "DiceNode"}, {"id": "ok", "kind": "StatementNode"}, {"id": "bad", "kind": "StatementNode"}],
        "connections": [{"from": "t", "to": "d"}, {"from": "d", "to": "ok"}, {"from": "d", "to": "bad"}]})");
    EXPECT_EQ(Current(*tree), "ok");
    EXPECT_EQ(FormCount("DicePanel"), 0);
}

TEST_F(ReplayTest, AReplayStoppingOnADiceNodeRollsItOnceItEnds)
{
    auto e = std::make_shared<Event::EventNodeRecordPara>();
    // The log holds only the tap on "t", so it runs out just as the graph arrives on the dice
    // node.
    e->CurExtraInfo = EventReplay::kStepMark;
    player->curEventNodeOptions.push_back(e);
    auto tree = Restart(R"({"guid": "g", "nodes": [{"id": "t", "kind": "StatementNode"},
        {"id": "d", "kind": "DiceNode"}, {"id": "ok", "kind": "StatementNode"}, {"id": "bad", "kind": "StatementNode"}],
        "connections": [{"from": "t", "to": "d"}, {"from": "d", "to": "ok"}, {"from": "d", "to": "bad"}]})");
    EXPECT_EQ(Current(*tree), "d");
    // Exactly one panel: the roll is still open, so it has to be offered to the player when the
    // replay is over.
    EXPECT_EQ(FormCount("DicePanel"), 1);
}

// The two results lead to different last nodes, "end" after a win and "fled" after a loss, so a
// later tap still shows which branch was followed.
const char* kProcess = R"({"guid": "g-process", "prime": "t", "nodes": [
  {"id": "t", "kind": "StatementNode"}, {"id": "p", "kind": "ProcessNode"},
  {"id": "won", "kind": "StatementNode"}, {"id": "lost", "kind": "StatementNode"},
  {"id": "end", "kind": "StatementNode"}, {"id": "fled", "kind": "StatementNode"}],
 "connections": [{"from": "t", "to": "p"}, {"from": "p", "to": "won"}, {"from": "p", "to": "lost"},
   {"from": "won", "to": "end"}, {"from": "lost", "to": "fled"}]})";

TEST_F(ReplayTest, AReplayStoppingOnAProcessNodeShowsItsPanelAndFollowsItsResultLater)
{
    // No partner and no finished event: a draw under 0.5 wins.
    auto tree = Start(kProcess);
    auto& replay = EventReplay::Instance();
    // This draw would lose, but the panel is left before it ends, so its result never reaches the
    // log.
    random.engine.floats = {0.9f};
    replay.ContinueEvent(*tree, 0);
    ASSERT_EQ(Current(*tree), "p");
    ASSERT_EQ(FormCount("ProcessPanel"), 1);

    // The game is left while the panel shows: the restart stops on the node and shows the panel again.
    random.engine.floats = {0.1f};
    auto again = Restart(kProcess);
    EXPECT_EQ(Current(*again), "p");
    ASSERT_EQ(FormCount("ProcessPanel"), 2);
    // Still only the tap on "t": showing the panel again records nothing.
    EXPECT_EQ(player->curEventNodeOptions.size(), 1u);
    const Event::ProcessPara shown = LastProcess();
    // The new draw of 0.1 counts, since a result is fixed only when the panel ends.
    EXPECT_TRUE(shown.IsSuc);
    shown.FinishAc();
    EXPECT_EQ(Current(*again), "won");
    ASSERT_EQ(player->curEventNodeOptions.size(), 2u);
    EXPECT_EQ(player->curEventNodeOptions[1]->OptionIndex, 0);
    // The mark tells a result the node recorded by itself from a step the player took.
    EXPECT_EQ(player->curEventNodeOptions[1]->CurExtraInfo, EventReplay::kAutoMark);
    shown.FinishAc(); // a second end of the same panel changes nothing
    EXPECT_EQ(player->curEventNodeOptions.size(), 2u);
    replay.ContinueEvent(*again, 0);
    EXPECT_EQ(Current(*again), "end");

    // A draw that would lose now: the replay follows the recorded result, and the later step with it.
    random.engine.floats = {0.9f};
    // The log now holds the tap on "t", the recorded win and the tap on "won". Drawing 0.9 anew
    // would give a loss and end on "fled".
    auto third = Restart(kProcess);
    EXPECT_EQ(Current(*third), "end");
    EXPECT_EQ(FormCount("ProcessPanel"), 2);
    EXPECT_EQ(player->curEventNodeOptions.size(), 3u);
}

TEST_F(ReplayTest, AnOldLogGoingOnPastAProcessNodeDecidesItAtOnce)
{
    // As older versions wrote it: the two taps, nothing for the process node between them.
    OldLog(2);
    // The second entry shows that the event had gone on past "p", so the node is decided on the
    // spot: 0.1 lies under 0.5 and wins, and the second tap then leads from "won" to "end".
    random.engine.floats = {0.1f};
    auto tree = Restart(kProcess);
    EXPECT_EQ(Current(*tree), "end");
    EXPECT_EQ(FormCount("ProcessPanel"), 0);
}

TEST_F(ReplayTest, ContinueIsIgnoredWhileTheReplayRunsAndAnEmptyLogRaisesTheFlag)
{
    auto tree = Start(kJourney);
    EventReplay::SetRevertEventOver(false);
    // While the flag is down a tap neither moves the graph nor enters the log.
    EventReplay::Instance().ContinueEvent(*tree, 0);
    EXPECT_EQ(Current(*tree), "n0");
    EXPECT_TRUE(player->curEventNodeOptions.empty());
    // The log is empty, yet the flag must still go up, or the taps that follow would go on being
    // ignored.
    auto fresh = Restart(kJourney);
    EXPECT_TRUE(EventReplay::RevertEventOver());
    EXPECT_EQ(Current(*fresh), "n0");
}

} // namespace
} // namespace Halvek::Testing

namespace Halvek::Testing {
namespace {

// No connection leads to "s"; it is reached only through the condition checked at each step.
const char* kRedirect = R"({"guid": "g-redirect", "nodes": [
  {"id": "a", "kind": "StatementNode"}, {"id": "b", "kind": "StatementNode"}, {"id": "c", "kind": "StatementNode"},
  {"id": "s", "kind": "StateConditionNode", "checkPerStep": true,
   "Condition": {"type": "PartnerCount", "NeedCount": 1, "CompareType": "MoreEqual"}}],
 "connections": [{"from": "a", "to": "b"}, {"from": "b", "to": "c"}, {"from": "s", "to": "c"}]})";

TEST_F(ReplayTest, ACheckPerStepRedirectReplaysWhereItHappenedNotWhereTheFinalStateWouldPutIt)
{
    auto tree = Start(kRedirect);
    auto& replay = Event::EventReplay::Instance();
    replay.ContinueEvent(*tree, 0); // no partner yet: a -> b
    Member(1);
    replay.ContinueEvent(*tree, 0); // now the redirect fires: b -> s
    EXPECT_EQ(Current(*tree), "s");
    auto again = Restart(kRedirect);
    // With the partner now present from the start, a check at the first replayed tap would go from
    // "a" to "s", and the second tap would lead on to "c". Stopping on "s" shows that the redirect
    // fired at the second tap, as it was played.
    EXPECT_EQ(Current(*again), "s");
    EXPECT_TRUE(again->hasTriggerCheckNode);
}

// A played step is one save, and it encodes only what the step changed: the life, not the wheel or the
// meta state; the file holds the step.
TEST_F(ReplayTest, AStepIsOneSaveThatEncodesOnlyTheRecordsItChanged)
{
    auto tree = Start(kJourney);
    auto& profile = Mgr::ProfileMgr::Get();
    // Writes out what is still pending first, so that the counts below belong to the steps alone.
    profile.Save();
    auto& replay = EventReplay::Instance();
    // The first step is the tap that runs from n0 through n1 and n2 to the choice; the second
    // takes choice 1, which leads straight to n5 without a roll.
    for (const auto& [choice, to] : {std::pair{0, "n3b"}, std::pair{1, "n5"}}) {
        CountSaves();
        // Encodes is a running total, so the step's share is the difference from this value.
        const std::uint64_t encodes = profile.Encodes();
        replay.ContinueEvent(*tree, choice);
        EXPECT_EQ(Current(*tree), to);
        EXPECT_EQ(saves, 1) << to;
        EXPECT_EQ(profile.Encodes() - encodes, 1u) << to;
        // Loads the records again, so the log size is compared with what was saved and not with
        // the player in memory.
        profile.LoadAllPlayerLogic();
        ASSERT_NE(profile.PlayerSave(), nullptr);
        EXPECT_EQ(profile.PlayerSave()->curEventNodeOptions.size(), player->curEventNodeOptions.size()) << to;
    }
}

TEST_F(EventTest, ChoiceSelectionContinuesWithTheChosenIndex)
{
    std::vector<int> offered;
    // The event is static and the handler refers to a local list, so it is removed again before
    // the test ends.
    const int handler = Event::EventTree::OnMultipleChoiceRequest.Add([&](Event::MultipleChoiceRequestInfo& info) {
        for (const auto& [statement, index] : info.options) offered.push_back(index);
        EXPECT_TRUE(info.showLastStatement);
    });
    auto tree = Start(R"({"guid": "g", "nodes": [{"id": "t", "kind": "StatementNode"},
        {"id": "m", "kind": "MultipleChoiceNode", "availableChoices": [
          {"guid": "c0", "statement": {"text": "甲"}, "condition": {"type": "HasAimPartner", "PartnerId": 9}},
          {"guid": "c1", "statement": {"text": "乙"}}]},
        {"id": "x", "kind": "StatementNode"}, {"id": "y", "kind": "StatementNode"}],
        "connections": [{"from": "t", "to": "m"}, {"from": "m", "to": "x"}, {"from": "m", "to": "y"}]})");
    tree->Continue(0);
    Event::EventTree::OnMultipleChoiceRequest.Remove(handler);
    // The first choice needs partner 9 and is left out, but the second keeps its own index 1 and
    // is not renumbered to 0. OnOptionSelected takes that same index, so the graph follows the
    // second connection to "y".
    EXPECT_EQ(offered, std::vector<int>{1});
    static_cast<Event::MultipleChoiceNode*>(tree->currentNode)->OnOptionSelected(1);
    EXPECT_EQ(Current(*tree), "y");
}

} // namespace
} // namespace Halvek::Testing
