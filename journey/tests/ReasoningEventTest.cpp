// A reasoning node of a small story: it opens the interrogation behind a transition with its statement
// text, and the graph goes on by the suspect the screen left on the player; a life that quit while the
// screen was open opens it again when the event is replayed.

#include "journey/tests/NodeFormFixture.h"

#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"
#include "events/graph/EventReplay.h"

#include <algorithm>
#include <any>
#include <string>

namespace Halvek::Testing {
namespace {

class ReasoningEventTest : public NodeFormFixture {
protected:
    ReasoningEventTest() : NodeFormFixture("s-reasoning", "ReasoningPanel") {}
};

} // namespace

TEST_F(ReasoningEventTest, TheNodeOpensTheRoomWithItsTextAndTheGraphGoesOnByTheAccused)
{
    struct Case {
        int accused;
        const char* node;
    };
    // -1: the room had no suspect.
    const Case cases[] = {{3, "right"}, {0, "wrong"}, {-1, "wrong"}};
    for (const Case& c : cases) {
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "ask");
        const std::string* text = std::any_cast<std::string>(&channel.paras.back());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "嫌疑人都在殿中。");
        Player().chosenReasoningPerson = c.accused;
        Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
        EXPECT_EQ(Node(), c.node) << c.accused;
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

TEST_F(ReasoningEventTest, ALifeThatQuitInTheRoomOpensItAgainAndGoesOnByTheNewAccusation)
{
    ASSERT_NE(OpenOnTheEvent(), nullptr);
    ASSERT_TRUE(ReachTheForm());

    ASSERT_TRUE(ReopenAfterRestart());
    EXPECT_EQ(Node(), "ask");

    Player().chosenReasoningPerson = 3;
    Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
    EXPECT_EQ(Node(), "right");
}

} // namespace Halvek::Testing
