// An astrology node of a small story: it opens the astrology screen behind a transition with its
// event id, continues on the branch of the result the screen hands back, and a life that quit while
// the screen was open opens it again when the event is replayed.

#include "journey/tests/NodeFormFixture.h"

#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"
#include "events/graph/EventReplay.h"

#include <algorithm>
#include <any>
#include <string>

namespace Halvek::Testing {
namespace {

class AstrologyEventTest : public NodeFormFixture {
protected:
    AstrologyEventTest() : NodeFormFixture("s-astrology", "AstrologyPanel") {}
};

} // namespace

TEST_F(AstrologyEventTest, TheNodeOpensTheScreenWithItsEventAndGoesOnByTheResult)
{
    struct Case {
        std::any result;
        const char* node;
    };
    // No card chosen (nothing handed back) reads as the first branch.
    const Case cases[] = {{0, "met"}, {1, "missed"}, {std::any(), "met"}};
    for (const Case& c : cases) {
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "stars");
        const int* id = std::any_cast<int>(&channel.paras.back());
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(*id, 2);
        Logic::LogicContext::Send("MainPanelContinueEvent", c.result);
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

TEST_F(AstrologyEventTest, ALifeThatQuitOnTheStarsOpensThemAgainAndTakesTheNewResult)
{
    ASSERT_NE(OpenOnTheEvent(), nullptr);
    ASSERT_TRUE(ReachTheForm());

    // The app quits while the screen is open; the next start replays the event up to the node.
    ASSERT_TRUE(ReopenAfterRestart());
    EXPECT_EQ(Node(), "stars");
    EXPECT_EQ(*std::any_cast<int>(&channel.paras.back()), 2);

    Logic::LogicContext::Send("MainPanelContinueEvent", 1);
    EXPECT_EQ(Node(), "missed");
    EXPECT_EQ(Player().curEventNodeOptions.back()->OptionIndex, 1);
}

} // namespace Halvek::Testing
