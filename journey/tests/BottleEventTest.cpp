// A bottle node of a small story: it opens the word duel behind a transition without a bag, continues
// on the first branch whose end state is the result the duel hands back, and a life that quit while
// the duel was open opens it again when the event is replayed.

#include "journey/tests/NodeFormFixture.h"

#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"
#include "events/graph/EventReplay.h"

#include <algorithm>
#include <any>
#include <string>

namespace Halvek::Testing {
namespace {

class BottleEventTest : public NodeFormFixture {
protected:
    BottleEventTest() : NodeFormFixture("s-bottle", "BottleSpacePanel") {}
};

} // namespace

TEST_F(BottleEventTest, TheNodeOpensTheDuelWithoutABagAndGoesOnByTheBranchOfItsEndState)
{
    struct Case {
        int result;
        const char* node;
    };
    // The graph lists the lost branch first: the branch follows the end state, not its position.
    const Case cases[] = {{0, "broke"}, {1, "beaten"}};
    for (const Case& c : cases) {
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "duel");
        EXPECT_FALSE(channel.paras.back().has_value());
        Logic::LogicContext::Send("MainPanelContinueEvent", c.result);
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

TEST_F(BottleEventTest, ALifeThatQuitInTheDuelOpensItAgainAndTakesTheNewResult)
{
    ASSERT_NE(OpenOnTheEvent(), nullptr);
    ASSERT_TRUE(ReachTheForm());

    // The app quits while the screen is open; the next start replays the event up to the node.
    ASSERT_TRUE(ReopenAfterRestart());
    EXPECT_EQ(Node(), "duel");

    Logic::LogicContext::Send("MainPanelContinueEvent", 0);
    EXPECT_EQ(Node(), "broke");
    EXPECT_EQ(Player().curEventNodeOptions.back()->OptionIndex, 1);
}

} // namespace Halvek::Testing
