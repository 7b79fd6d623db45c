// A pharmacy node of a small story: it opens the pharmacy maze behind a transition with nothing, and
// continues on the branch of the result the maze hands back.

#include "journey/tests/StoryFixture.h"

#include "data/logic/PlayerLogic.h"

#include <algorithm>
#include <any>
#include <string>

namespace Halvek::Testing {
namespace {

class PharmacyEventTest : public StoryFixture {
protected:
    long MazeOpens() const { return std::count(channel.opened.begin(), channel.opened.end(), "PharmacyPanel"); }
};

} // namespace

TEST_F(PharmacyEventTest, TheNodeOpensTheMazeWithNothingAndGoesOnByItsResult)
{
    struct Case {
        std::any result;
        const char* node;
    };
    const Case cases[] = {{0, "found"}, {1, "lost"}};
    for (const Case& c : cases) {
        Player().hasTriggerFirstEvent = true;
        Player().curEventGuid = "s-pharmacy";
        Player().curEventNodeOptions.clear();
        ASSERT_NE(OpenPanel<MainPanel>(), nullptr);
        StepUntilCards(1);
        const long before = MazeOpens();
        ASSERT_TRUE(TapNewestCard());
        ASSERT_TRUE(harness->StepUntil([this, before] { return MazeOpens() > before; }, 120, "the maze"));
        EXPECT_EQ(Node(), "maze");
        EXPECT_FALSE(channel.paras.back().has_value()) << "the maze is opened with nothing";
        Logic::LogicContext::Send("MainPanelContinueEvent", c.result);
        EXPECT_EQ(Node(), c.node);
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
}

} // namespace Halvek::Testing
