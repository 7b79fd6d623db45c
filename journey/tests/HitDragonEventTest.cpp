// A dragon node of a small story: it opens the dragon whack behind a transition as an event game, and
// continues on the branch of the result the game hands back.

#include "journey/tests/NodeFormFixture.h"

#include "arcade/SmallGameType.h"

#include <any>

namespace Halvek::Testing {
namespace {

class HitDragonEventTest : public NodeFormFixture {
protected:
    HitDragonEventTest() : NodeFormFixture("s-hitdragon", "HitDragonPanel") {}
};

} // namespace

TEST_F(HitDragonEventTest, TheNodeOpensTheWhackAsAnEventGameAndGoesOnByItsResult)
{
    struct Case {
        int result;
        const char* node;
    };
    const Case cases[] = {{0, "beaten"}, {1, "fled"}};
    for (const Case& c : cases) {
        ASSERT_NE(OpenOnTheEvent(), nullptr);
        ASSERT_TRUE(ReachTheForm());
        EXPECT_EQ(Node(), "whack");
        const auto* type = std::any_cast<SmallGameType>(&channel.paras.back());
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(*type, SmallGameType::EveGame);
        Logic::LogicContext::Send("MainPanelContinueEvent", c.result);
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

} // namespace Halvek::Testing
