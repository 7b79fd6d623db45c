/*
 * Steps event graphs through starting, continuing, pausing and stopping, and checks what the
 * loader refuses. Continue(n) leaves the current node by its n-th out-connection; statements wait
 * for the next call, while jumpers and actions go on by themselves, so one call can cross several
 * nodes. The current event and the signals are static and shared between trees, so a test that
 * touches them has to restore them or remove its handler before its locals go away.
 */
#include "EventTestSupport.h"

#include "engine/core/Log.h"
#include "events/nodes/TextNodes.h"

namespace Halvek::Testing {
namespace {

using Event::EventTree;

// a -> b, a -> c; c is also reached from b; b holds a [name] text.
const char* kFork = R"({
  "guid": "g-fork",
  "blackboard": [{"name": "hero", "type": "string", "value": "悟空"}],
  "prime": "a",
  "nodes": [
    {"id": "a", "kind": "StatementNode", "statement": {"text": "开始"}},
    {"id": "b", "kind": "StatementNode", "statement": {"text": "[hero]与[hero]见[who]"}},
    {"id": "c", "kind": "StatementNode", "statement": {"text": "尾声"}},
    {"id": "s", "kind": "StateConditionNode", "checkPerStep": true,
     "Condition": {"type": "PartnerCount", "NeedCount": 1, "CompareType": "MoreEqual"}}
  ],
  "connections": [{"from": "a", "to": "b"}, {"from": "b", "to": "c"}, {"from": "s", "to": "c"}]
})";

// Walks a, b, c and then continues once more. With no partner added, the per-step check on s does
// not divert the walk.
TEST_F(EventTest, ContinuePastTheLastConnectionStopsWithSuccessAndRestoresTheCurrentEvent)
{
    EventTree outer;
    // Gives the tree an event to return to, so that restoring the earlier event can be told from
    // merely clearing the pointer.
    EventTree::currentEvent = &outer;
    int finishedEvents = 0;
    const int handler = EventTree::OnEventFinished.Add([&](EventTree&) { ++finishedEvents; });
    auto tree = Start(kFork);
    ASSERT_TRUE(tree);
    EXPECT_EQ(EventTree::currentEvent, tree.get());
    tree->Continue(0);
    EXPECT_EQ(Current(*tree), "b");
    tree->Continue(0);
    tree->Continue(0); // c has no out-connection
    EXPECT_EQ(tree->currentNode, nullptr);
    EXPECT_EQ(EventTree::currentEvent, &outer);
    EXPECT_EQ(finishedEvents, 1);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EventTree::OnEventFinished.Remove(handler);
    // At this point the static still holds the address of `outer`, a local that is about to be
    // destroyed.
    EventTree::currentEvent = nullptr;
    EventTree::previousEvent = nullptr;
}

TEST_F(EventTest, NegativeIndexStopsAndParentOrderGivesPreIndex)
{
    auto tree = Start(kFork);
    tree->Continue(0);
    tree->Continue(0);
    EXPECT_EQ(Current(*tree), "c");
    EXPECT_EQ(tree->currentNode->PreIndex(), 0); // b is c's first parent, s its second
    // No connection leads to s, so the test enters it directly to reach c from its second parent.
    tree->EnterNode(tree->FindNode("s"));
    tree->Continue(0);
    EXPECT_EQ(tree->currentNode->PreIndex(), 1);
    // A negative index names no connection and ends the run.
    tree->Continue(-1);
    EXPECT_FALSE(tree->isRunning());
}

TEST_F(EventTest, CheckPerStepNodeRedirectsTheFirstContinueOnlyOnce)
{
    auto tree = Start(kFork);
    // One partner satisfies NeedCount 1 under MoreEqual (1 >= 1), so the next Continue from a
    // lands on s instead of b.
    Member(1);
    tree->Continue(0);
    EXPECT_EQ(Current(*tree), "s");
    EXPECT_TRUE(tree->hasTriggerCheckNode);
    // The condition still holds here, but the check has already fired once, so the walk leaves s
    // by its own connection to c.
    tree->Continue(0);
    EXPECT_EQ(Current(*tree), "c");
}

TEST_F(EventTest, StatementTextsReplaceBlackboardNamesWithoutChangingTheNode)
{
    std::vector<std::string> shown;
    // Added before the start, because entering the prime node already raises a request; that is
    // why two texts are expected.
    const int handler =
        EventTree::OnSubtitlesRequest.Add([&](Event::SubtitlesRequestInfo& info) { shown.push_back(info.statement.text()); });
    auto tree = Start(kFork);
    tree->Continue(0);
    // Removed before the first ASSERT, which would leave the function early with the handler still
    // referring to the local `shown`.
    EventTree::OnSubtitlesRequest.Remove(handler);
    ASSERT_EQ(shown.size(), 2u);
    // Both occurrences of [hero] take the blackboard value; [who] has no entry there and just
    // loses its brackets.
    EXPECT_EQ(shown[1], "悟空与悟空见who");
    EXPECT_EQ(static_cast<Event::StatementNode*>(tree->FindNode("b"))->statement.text(), "[hero]与[hero]见[who]");
    // A bracket that is never closed is kept as plain text.
    EXPECT_EQ(Event::Statement("a[b").BlackboardReplace(&tree->blackboard).text(), "a[b");
}

TEST_F(EventTest, ActorsFallBackToProxiesAndResumeExecutesTheNodeAgain)
{
    auto tree = Start(kFork);
    EXPECT_EQ(tree->GetActorReferenceByName("INSTIGATOR")->name(), "Null Instigator");
    EXPECT_EQ(tree->GetActorReferenceByName("老者")->name(), "老者");
    int requests = 0;
    // Added after the start, so the first request for a is not counted and the single one comes
    // from Resume.
    const int handler = EventTree::OnSubtitlesRequest.Add([&](Event::SubtitlesRequestInfo&) { ++requests; });
    tree->Pause();
    tree->Resume();
    EventTree::OnSubtitlesRequest.Remove(handler);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(Current(*tree), "a");
}

TEST_F(EventTest, AGraphWithoutGuidIsRefused)
{
    std::vector<Engine::DataError> errors;
    auto tree = Event::EventGraphLoader::Parse(R"({"nodes": []})", "x.json", errors);
    EXPECT_EQ(tree, nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].location, "/guid");
}

TEST_F(EventTest, AnEnumerationNumberPastIntIsRefusedNotWrappedOntoAMember)
{
    // 2^32 read as an int would be 0, Equal: the graph would compare otherwise than its file says.
    std::vector<Engine::DataError> errors;
    auto tree = Event::EventGraphLoader::Parse(R"({"guid": "g-wide", "prime": "s", "nodes": [
        {"id": "s", "kind": "StateConditionNode",
         "Condition": {"type": "PartnerCount", "NeedCount": 1, "CompareType": 4294967296}}]})",
                                               "wide.json", errors);
    // Exactly one error, so the refused number sets off no follow-up errors.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "no CompareType has the value 4294967296");
    EXPECT_NE(errors[0].location.find("CompareType"), std::string::npos) << errors[0].location;
}

// Neither node waits for a Continue, so the loop a, j, a would never leave StartGraph. The graph
// loads without errors; the running tree has to break the loop and report failure.
TEST_F(EventTest, ASelfDrivenCycleIsStoppedAtRunTime)
{
    auto tree = Graph(R"({"guid": "g-loop", "prime": "a", "nodes": [
        {"id": "a", "kind": "ActionNode", "action": {"type": "GoToBuilding"}},
        {"id": "j", "kind": "Jumper", "target": "a"}],
        "connections": [{"from": "a", "to": "j"}]})");
    Engine::LogCapture log;
    tree->StartGraph(nullptr, [this](bool ok) { finished.push_back(ok); });
    EXPECT_FALSE(tree->isRunning());
    EXPECT_EQ(finished, std::vector<bool>{false});
}

// The entry signal names every node entered, also the self-driven ones a step passes through without
// the graph stopping on them.
TEST_F(EventTest, EveryEnteredNodeIsSignalledInOrderAlsoTheSelfDrivenOnes)
{
    // The jumper skips b, so b must not show up in the list even though it stands between j and c
    // in the file.
    auto tree = Graph(R"({"guid": "g-chain", "prime": "a", "nodes": [
        {"id": "a", "kind": "StatementNode", "statement": {"text": "开始"}},
        {"id": "j", "kind": "Jumper", "target": "c"},
        {"id": "b", "kind": "StatementNode", "statement": {"text": "跳过"}},
        {"id": "c", "kind": "StatementNode", "statement": {"text": "尾声"}}],
        "connections": [{"from": "a", "to": "j"}]})");
    ASSERT_TRUE(tree);
    std::vector<std::string> entered;
    {
        const Engine::Subscription watch =
            EventTree::OnNodeEntered.Subscribe([&](Event::ETNode& node) { entered.push_back(node.id + ":" + node.KindName()); });
        tree->StartGraph(nullptr, [this](bool ok) { finished.push_back(ok); });
        tree->Continue(0);
        EXPECT_EQ(Current(*tree), "c");
    }
    // c has no way out, so this ends the graph without entering another node and the list stays at
    // three.
    tree->Continue(0);
    EXPECT_EQ(entered, (std::vector<std::string>{"a:StatementNode", "j:Jumper", "c:StatementNode"}));
}

} // namespace
} // namespace Halvek::Testing
