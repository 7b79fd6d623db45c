/*
 * Runs single kinds of event node inside small JSON graphs and checks which branch each takes and
 * what it records. Start runs a graph up to a node that waits, and the id of the current node then
 * tells which way it went. No real panel is opened: the test takes the payload a node sent to its
 * panel and calls the callbacks in it by hand. Random draws are scripted through
 * random.engine.floats, and the decisions are read back from player->curEventNodeOptions.
 */
#include "EventTestSupport.h"

#include "data/mgr/EventMgr.h"
#include "events/nodes/FightNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "events/nodes/TextNodes.h"

namespace Halvek::Testing {
namespace {

// The node passed in must have the id "n", since the start and both connections name it. Its
// branch 0 leads to "ok" and its branch 1 to "bad"; both are statements that wait, so the graph
// rests there.
std::string TwoWay(const std::string& node)
{
    return R"({"guid": "g", "prime": "n", "nodes": [)" + node + R"(,
        {"id": "ok", "kind": "StatementNode"}, {"id": "bad", "kind": "StatementNode"}],
        "connections": [{"from": "n", "to": "ok"}, {"from": "n", "to": "bad"}]})";
}

TEST_F(EventTest, DiceRollEqualToTheTargetSucceedsAndRecordsTargetAndRoll)
{
    auto tree = Start(TwoWay(R"({"id": "n", "kind": "DiceNode"})"));
    Event::DicePara dice = LastDice();
    // The JSON names neither an attribute nor a target, so these are the values a bare dice node
    // falls back to.
    EXPECT_EQ(dice.ExtraAttrType, Logic::AttrType::Willpower);
    EXPECT_TRUE(dice.HasNeedValue);
    dice.FinishValueAc(dice.NeedValue);
    EXPECT_EQ(Current(*tree), "ok");
    ASSERT_EQ(player->curEventNodeOptions.size(), 1u);
    EXPECT_EQ(player->curEventNodeOptions[0]->OptionIndex, 0);
    EXPECT_EQ(player->curEventNodeOptions[0]->DiceResult, std::make_tuple(dice.NeedValue, dice.NeedValue));
    EXPECT_EQ(services.Count("MainPanelRefreshCurEvent"), 1);
}

TEST_F(EventTest, ConditionNodeOnFatigueNeverRollsAndOtherConditionsDecideAtOnce)
{
    player->SetAttr(Logic::AttrType::FatigueLimit, 100, false);
    player->SetAttr(Logic::AttrType::Fatigue, 100, false);
    auto tree = Start(TwoWay(R"({"id": "n", "kind": "ConditionNode",
        "condition": {"type": "AttrCondition", "CurAttr": "Fatigue", "CompareType": "MoreEqual"}})"));
    // An AttrCondition on Luck opens a dice panel, as the next test shows. On Fatigue the value is
    // compared directly, so 100 passes without any form.
    EXPECT_EQ(FormCount("DicePanel"), 0);
    EXPECT_EQ(Current(*tree), "ok");
    // No partner has been added, so partner 3 is missing and the second branch is taken at once.
    auto other = Start(TwoWay(R"({"id": "n", "kind": "ConditionNode",
        "condition": {"type": "HasAimPartner", "PartnerId": 3}})"));
    EXPECT_EQ(Current(*other), "bad");
    // Both decisions are in the log, so a replay can follow them.
    EXPECT_EQ(player->curEventNodeOptions.size(), 2u);
}

TEST_F(EventTest, AttributeRollRecordedAtFocusLossAndAtTheEndLeavesOneEntry)
{
    auto tree = Start(TwoWay(R"({"id": "n", "kind": "ConditionNode",
        "condition": {"type": "AttrCondition", "CurAttr": "Luck", "CompareType": "More"}})"));
    Event::DicePara dice = LastDice();
    // The first call records a provisional roll of 1, the second the final roll. They must share
    // one entry, which ends up holding the later value.
    dice.BackGroundAc(1);
    dice.FinishValueAc(dice.NeedValue);
    ASSERT_EQ(player->curEventNodeOptions.size(), 1u);
    const auto& entry = *player->curEventNodeOptions[0];
    EXPECT_EQ(entry.OptionIndex, 0); // More is read as MoreEqual
    EXPECT_EQ(std::get<1>(entry.DiceResult), dice.NeedValue);
    ASSERT_TRUE(entry.InfoConditionPareRecord);
    EXPECT_TRUE(entry.InfoConditionPareRecord->IsSuit);
    EXPECT_EQ(Current(*tree), "ok");
}

TEST_F(EventTest, ProcessNodeWinChanceFollowsFinishedEventsAndParty)
{
    struct Case {
        int finished, partners;
        float roll;
        const char* expected;
        int left;
    };
    for (const Case c : {Case{0, 2, 0.69f, "ok", 3}, Case{0, 2, 0.7f, "bad", 3}, Case{10, 0, 0.19f, "ok", 1},
                         Case{17, 0, 0.f, "bad", 1}, Case{0, 3, 0.f, "ok", 3}}) {
        // The entries all have the same name, yet each counts: the case with 17 loses because of
        // their number.
        player->OverMainEves.assign(static_cast<std::size_t>(c.finished), "x");
        player->partners.clear();
        for (int i = 0; i < c.partners; ++i) Member(i + 1);
        random.engine.floats = {c.roll};
        // Forms pile up over the loop, so they are cleared for forms[0] to be the one this case
        // opened.
        services.forms.clear();
        auto tree = Start(TwoWay(R"({"id": "n", "kind": "ProcessNode"})"));
        ASSERT_EQ(services.forms.size(), 1u);
        auto para = std::any_cast<Event::ProcessPara>(services.forms[0].payload);
        EXPECT_EQ(para.LeftCount, c.left);
        EXPECT_EQ(para.RightCount, 3);
        const bool win = std::string(c.expected) == "ok";
        EXPECT_EQ(para.IsSuc, win);
        EXPECT_EQ(para.Info, win ? "胜利" : "败北");
        // The payload already holds the result, but the graph moves on only when the panel reports
        // its end.
        para.FinishAc();
        EXPECT_EQ(Current(*tree), c.expected) << c.finished << " " << c.partners << " " << c.roll;
    }
}

// A tap, then the node under test, whose first branch gives money before the last card.
std::string PaidStep(const std::string& node)
{
    // The "pay" node does not wait, so a single step leaves "n", gives the 10 money and comes to
    // rest on "end". The node passed in must have the id "n".
    return R"({"guid": "g", "prime": "t", "nodes": [{"id": "t", "kind": "StatementNode"}, )" + node + R"(,
        {"id": "pay", "kind": "ActionNode", "action": {"type": "GetConsumable", "CurType": "Money", "Value": 10}},
        {"id": "end", "kind": "StatementNode"}, {"id": "bad", "kind": "StatementNode"}],
        "connections": [{"from": "t", "to": "n"}, {"from": "n", "to": "pay"}, {"from": "n", "to": "bad"},
          {"from": "pay", "to": "end"}]})";
}

TEST_F(EventTest, EachStepSavesOnceWithWhatItChanged)
{
    struct Case {
        const char* node;
        bool rolls; // the step is the end of the roll the tap opened, else the tap itself
    };
    for (const Case c : {Case{R"({"id": "n", "kind": "DiceNode"})", true},
                         Case{R"({"id": "n", "kind": "ConditionNode", "condition":
                               {"type": "AttrCondition", "CurAttr": "Luck", "CompareType": "MoreEqual"}})",
                              true},
                         Case{R"({"id": "n", "kind": "MultipleConditionNode", "conditions": [null, null]})", false}}) {
        auto tree = Start(PaidStep(c.node));
        // Stays at -1 if no save happens, which no amount of money held would match.
        int moneySaved = -1;
        auto& replay = Event::EventReplay::Instance();
        // Starts the count right before the step under test and notes the money at the moment of
        // the save. A save made before "pay" had run would show 10 less than the player has at the
        // end.
        const auto countFromHere = [&] {
            CountSaves([&] { moneySaved = player->GetConsumable(Logic::ConsumablesType::Money); });
        };
        // For a roll the tap only opens the dice panel, so counting starts after it and leaves out
        // whatever the tap itself saved.
        if (c.rolls) {
            replay.ContinueEvent(*tree, 0);
            const Event::DicePara dice = LastDice();
            countFromHere();
            dice.FinishValueAc(dice.NeedValue);
        } else {
            countFromHere();
            replay.ContinueEvent(*tree, 0);
        }
        EXPECT_EQ(Current(*tree), "end") << c.node;
        EXPECT_EQ(saves, 1) << c.node;
        // Compared with the player's current money and not with a fixed 10, because the player is
        // kept from case to case and the amount grows.
        EXPECT_EQ(moneySaved, player->GetConsumable(Logic::ConsumablesType::Money)) << c.node;
    }
}

TEST_F(EventTest, ChoicesWhoseConditionsAllFailStopTheEventWithFailure)
{
    // Without "prime" the graph starts on its first listed node. Its only choice needs partner 9,
    // who is not there, so nothing can be offered and the event ends with false, not waiting for a
    // tap that cannot come.
    auto tree = Start(R"({"guid": "g", "nodes": [{"id": "n", "kind": "MultipleChoiceNode", "availableChoices": [
        {"guid": "c0", "statement": {"text": "甲"}, "condition": {"type": "HasAimPartner", "PartnerId": 9}}]},
        {"id": "x", "kind": "StatementNode"}], "connections": [{"from": "n", "to": "x"}]})");
    EXPECT_FALSE(tree->isRunning());
    EXPECT_EQ(finished, std::vector<bool>{false});
}

TEST_F(EventTest, FightIgnoresAStaleResultOnEntryAndTakesLoseWhenNothingMatches)
{
    player->curFightEndState = FightEndState::Draw; // left over from an earlier fight
    auto tree = Start(TwoWay(R"({"id": "n", "kind": "FightNode", "EnemyId": 5, "conditions": [
        {"type": "FightEndCondition", "CurState": "Win"}, {"type": "FightEndCondition", "CurState": "Lose"}]})"));
    // The result left over must not carry the graph past the fight as it enters the node.
    EXPECT_EQ(Current(*tree), "n");
    auto* fight = static_cast<Event::FightNode*>(tree->currentNode);
    // Draw fits neither the Win nor the Lose condition, so Continue returns 1, the index of the
    // Lose branch.
    EXPECT_EQ(fight->Continue(), 1);
    EXPECT_EQ(Current(*tree), "bad");
}

TEST_F(EventTest, EndStateContinuesMatchTheirEnumerationOrFallBack)
{
    auto spell = Start(TwoWay(R"({"id": "n", "kind": "SpellNode", "conditions": [
        {"type": "SpellEndCondition", "CurEndState": "LoseControl"}, {"type": "SpellEndCondition", "CurEndState": "UnderControl"}]})"));
    // The argument is an end state and the return value is the index of the branch taken. Here it
    // is the second condition, so the graph ends on "bad".
    EXPECT_EQ(static_cast<Event::SpellNode*>(spell->currentNode)->OnSpellOver(1), 1);
    EXPECT_EQ(Current(*spell), "bad");
    auto cook = Start(TwoWay(R"({"id": "n", "kind": "CookMulNode", "conditions": [null, null]})"));
    // With two empty conditions an end state of 5 leads to branch 0.
    EXPECT_EQ(static_cast<Event::CookMulNode*>(cook->currentNode)->Continue(5), 0);
    EXPECT_EQ(Current(*cook), "ok");
}

TEST_F(EventTest, JumperFinishDieInfoAndMultipleConditionMoveOnByThemselves)
{
    Member(1);
    // Partner 2 is missing, so the first condition fails and the null one passes. That leads to
    // "j", which jumps to "d", where the graph waits; all of this happens inside Start. Only the
    // later Continue reaches "f", whose Failure is reported as false.
    auto tree = Start(R"({"guid": "g", "nodes": [
        {"id": "m", "kind": "MultipleConditionNode", "conditions": [{"type": "HasAimPartner", "PartnerId": 2}, null]},
        {"id": "a", "kind": "StatementNode"},
        {"id": "j", "kind": "Jumper", "target": "d"},
        {"id": "d", "kind": "DieInfoNode", "statement": {"text": "妖怪"}},
        {"id": "f", "kind": "FinishNode", "finishState": "Failure"}],
        "connections": [{"from": "m", "to": "a"}, {"from": "m", "to": "j"}, {"from": "d", "to": "f"}]})");
    EXPECT_EQ(Current(*tree), "d");
    EXPECT_EQ(Mgr::EventMgr::Instance().DieInfo, "妖怪");
    tree->Continue(0);
    EXPECT_EQ(finished, std::vector<bool>{false});
}

TEST_F(EventTest, ProbabilitySelectorWalksTheWeightsOfPassingOptions)
{
    // Option "b" needs partner 2 and drops out, which leaves weights 1 and 1. The draw of 1.5 lies
    // beyond the first weight and so falls to "c". If the weight of 5 still counted, the same draw
    // would land on "b".
    random.engine.floats = {1.5f};
    auto tree = Start(R"({"guid": "g", "nodes": [
        {"id": "p", "kind": "ProbabilitySelector", "childOptions": [{"weight": 1}, {"weight": 5, "condition":
          {"type": "HasAimPartner", "PartnerId": 2}}, {"weight": 1}]},
        {"id": "a", "kind": "StatementNode"}, {"id": "b", "kind": "StatementNode"}, {"id": "c", "kind": "StatementNode"}],
        "connections": [{"from": "p", "to": "a"}, {"from": "p", "to": "b"}, {"from": "p", "to": "c"}]})");
    EXPECT_EQ(Current(*tree), "c");
    ASSERT_EQ(random.engine.floatCalls.size(), 1u);
    // The upper bound of the draw is the sum of the passing weights, 1 + 1, and not of all three,
    // which would be 7.
    EXPECT_EQ(random.engine.floatCalls[0].second, 2.f);
}

} // namespace
} // namespace Halvek::Testing

namespace Halvek::Testing {
namespace {

TEST_F(EventTest, APanelCallbackOutlivingItsGraphDoesNothing)
{
    auto tree = Start(R"({"guid": "g", "nodes": [{"id": "d", "kind": "DiceNode"}, {"id": "ok", "kind": "StatementNode"}],
        "connections": [{"from": "d", "to": "ok"}]})");
    Event::DicePara dice = LastDice();
    // The copied payload outlives the graph, as it would in a panel that is still open. Its
    // callback must notice that the graph is gone and add nothing to the log.
    tree.reset();
    dice.FinishValueAc(99);
    EXPECT_TRUE(player->curEventNodeOptions.empty());
}

} // namespace
} // namespace Halvek::Testing
