// A log-bridge node of a small story: it opens the log bridge behind a transition with nothing, and
// continues on the branch of the result the bridge hands back.

#include "journey/tests/StoryFixture.h"

#include "data/logic/PlayerLogic.h"

#include <algorithm>
#include <any>
#include <string>

namespace Halvek::Testing {
namespace {

class FootlogEventTest : public StoryFixture {
protected:
    long BridgeOpens() const { return std::count(channel.opened.begin(), channel.opened.end(), "FootlogPanel"); }
};

} // namespace

TEST_F(FootlogEventTest, TheNodeOpensTheBridgeWithNothingAndGoesOnByItsResult)
{
    struct Case {
        std::any result;
        const char* node;
    };
    const Case cases[] = {{0, "across"}, {1, "fell"}};
    for (const Case& c : cases) {
        Player().hasTriggerFirstEvent = true;
        Player().curEventGuid = "s-footlog";
        Player().curEventNodeOptions.clear();
        ASSERT_NE(OpenPanel<MainPanel>(), nullptr);
        StepUntilCards(1);
        const long before = BridgeOpens();
        ASSERT_TRUE(TapNewestCard());
        ASSERT_TRUE(harness->StepUntil([this, before] { return BridgeOpens() > before; }, 120, "the bridge"));
        EXPECT_EQ(Node(), "bridge");
        EXPECT_FALSE(channel.paras.back().has_value()) << "the bridge is opened with nothing";
        Logic::LogicContext::Send("MainPanelContinueEvent", c.result);
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

} // namespace Halvek::Testing
