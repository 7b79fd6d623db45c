// The pot escape's nodes in a small story: the pot-escape node opens the form with the action that moves
// the graph past it, the choice node goes on by the choice the form hands back, and the pot's node by
// its end.

#include "journey/tests/NodeFormFixture.h"

#include "journey/JourneyParas.h"

#include <functional>
#include <string>

namespace Halvek::Testing {
namespace {

class PotEventTest : public NodeFormFixture {
protected:
    PotEventTest() : NodeFormFixture("s-pot", "EscapePanel") {}

    // From the first card to the choice: the form asked for, its action run as its buttons appear.
    bool ToTheChoice()
    {
        if (OpenOnTheEvent() == nullptr || !ReachTheForm() || Node() != "escape") return false;
        const auto* action = std::any_cast<std::function<void()>>(&channel.paras.back());
        if (action == nullptr || !*action) return false;
        (*action)();
        return Node() == "choice";
    }
    void Leave()
    {
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
    }
};

} // namespace

TEST_F(PotEventTest, TheChoiceAndThePotsEndEachTakeTheirOwnBranch)
{
    const struct {
        int choice;
        const char* told;
        int end;
        const char* after;
    } cases[] = {{0, "fled", 0, "out"}, {1, "called", 1, "cooked"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ToTheChoice()) << Node();
        Logic::LogicContext::Send("MainPanelContinueEvent", ContinueEvePara{}.SetIndex(c.choice).SetClickState(false));
        EXPECT_EQ(Node(), c.told);
        // The story text's tap in the form goes on as a plain continue; the cooking action leads to the pot.
        ASSERT_TRUE(StepUntilCards(3));
        Logic::LogicContext::Send("MainPanelContinueEvent", ContinueEvePara{});
        ASSERT_TRUE(StepUntilNode("pot"));
        Logic::LogicContext::Send("MainPanelContinueEvent", c.end);
        EXPECT_EQ(Node(), c.after);
        Leave();
    }
}

} // namespace Halvek::Testing
