// The kinds that only steer an event, on the journey screen: cards without text of their own (a bare end
// condition, a delay) still take taps, a draw and a jump move on without a card, an entry-condition card
// reads as a card, and a finish node ends the event. A restart in the middle lands on the same card.

#include "journey/tests/NodeFormFixture.h"

namespace Halvek::Testing {
namespace {

class FlowNodeEventTest : public NodeFormFixture {
protected:
    FlowNodeEventTest() : NodeFormFixture("s-flow", "") {}

    // Taps the newest card and waits for the next one.
    bool TapOn()
    {
        const std::size_t before = Cards();
        return TapNewestCard() && StepUntilCards(before + 1);
    }
};

} // namespace

TEST_F(FlowNodeEventTest, CardsWithoutTextTakeTapsAndTheDrawAndTheJumpLeadToTheNextCard)
{
    ASSERT_NE(OpenOnTheEvent(), nullptr);
    EXPECT_EQ(Node(), "start");
    for (const char* next : {"pause", "night", "gate"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(TapOn());
        EXPECT_EQ(Node(), next);
    }
    EXPECT_EQ(Cards(), 4u) << "the draw and the jump show no card";

    ASSERT_NE(RestartOnTheSaves(), nullptr);
    ASSERT_TRUE(harness->StepUntil([] { return MainPanel::RevertEventOver(); }, 600, "the replay"));
    ASSERT_TRUE(StepUntilCards(4));
    EXPECT_EQ(Node(), "gate") << "the replay follows the recorded draw to the same card";

    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(harness->StepUntil([this] { return Player().curEventGuid.empty(); }, 300, "the event to end"));
    EXPECT_EQ(Event::EventTree::currentEvent, nullptr);
}

} // namespace Halvek::Testing
