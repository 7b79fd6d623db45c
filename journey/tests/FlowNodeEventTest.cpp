// The kinds that only steer an event, on the journey screen: cards without text of their own (a bare end
// condition, a delay) still take taps, a card checked per step cuts in once its condition holds, a draw
// and a jump move on without a card, an entry-condition card reads as a card, and a finish node ends the
// event. A restart in the middle lands on the same card by the same way.

#include "journey/tests/NodeFormFixture.h"

#include "data/mgr/ConfigDataMgr.h"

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

TEST_F(FlowNodeEventTest, CardsWithoutTextTakeTapsAndTheSteeringNodesLeadToTheNextCard)
{
    ASSERT_NE(OpenOnTheEvent(), nullptr);
    EXPECT_EQ(Node(), "start");
    ASSERT_TRUE(TapOn());
    EXPECT_EQ(Node(), "pause");
    // The monkey joins while the card stands: the next step turns to the card that waits for him.
    auto monkey = std::make_shared<Logic::PartnerLogic>();
    monkey->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(1), false);
    Player().partners.push_back(monkey);
    for (const char* next : {"glad", "night", "gate"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(TapOn());
        EXPECT_EQ(Node(), next);
    }
    EXPECT_EQ(Cards(), 5u) << "the draw and the jump show no card";

    // The monkey is in the saved party from the start of the replay: only the recorded steps say when the
    // card cut in.
    ASSERT_NE(RestartOnTheSaves(), nullptr);
    ASSERT_TRUE(harness->StepUntil([] { return MainPanel::RevertEventOver(); }, 600, "the replay"));
    ASSERT_TRUE(StepUntilCards(5));
    EXPECT_EQ(Node(), "gate");
    std::vector<std::string> shown;
    for (InfoUI* card : Panel()->infos) shown.push_back(card != nullptr && card->Node() != nullptr ? card->Node()->id : "");
    EXPECT_EQ(shown, (std::vector<std::string>{"start", "pause", "glad", "night", "gate"}));

    ASSERT_TRUE(TapNewestCard());
    ASSERT_TRUE(harness->StepUntil([this] { return Player().curEventGuid.empty(); }, 300, "the event to end"));
    EXPECT_EQ(Event::EventTree::currentEvent, nullptr);
}

} // namespace Halvek::Testing
