// A roll-stone node of a small story: it opens the falling stones over the journey screen with nothing,
// and continues on the branch of the result the game hands back.

#include "journey/tests/NodeFormFixture.h"

#include <any>

namespace Halvek::Testing {
namespace {

class StoneFallEventTest : public NodeFormFixture {
protected:
    StoneFallEventTest() : NodeFormFixture("s-stones", "StoneFallPanel") {}
};

} // namespace

TEST_F(StoneFallEventTest, TheNodeOpensTheStonesWithNothingAndGoesOnByTheResult)
{
    struct Case {
        std::any result;
        const char* node;
    };
    const Case cases[] = {{0, "safe"}, {1, "hit"}};
    for (const Case& c : cases) {
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "fall");
        EXPECT_FALSE(channel.paras.back().has_value()) << "the stones are opened with nothing";
        Logic::LogicContext::Send("MainPanelContinueEvent", c.result);
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

} // namespace Halvek::Testing
