// A catapult node of a small story: it opens the paddle behind a transition with nothing, and continues
// on the branch of the result the paddle hands back.

#include "journey/tests/NodeFormFixture.h"

#include <any>

namespace Halvek::Testing {
namespace {

class CatapultEventTest : public NodeFormFixture {
protected:
    CatapultEventTest() : NodeFormFixture("s-catapult", "PlankPanel") {}
};

} // namespace

TEST_F(CatapultEventTest, TheNodeOpensThePaddleWithNothingAndGoesOnByItsResult)
{
    struct Case {
        int result;
        const char* node;
    };
    const Case cases[] = {{0, "won"}, {1, "fled"}};
    for (const Case& c : cases) {
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "plank");
        EXPECT_FALSE(channel.paras.back().has_value()) << "the paddle is opened with nothing";
        Logic::LogicContext::Send("MainPanelContinueEvent", c.result);
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

} // namespace Halvek::Testing
