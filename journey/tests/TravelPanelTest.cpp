/*
 * Checks the travel screen: the gate slides in, the distance counts down, and a tap on the gate
 * leads through a transition back to the journey screen. The recording channel shows which forms
 * were opened and which messages were sent. Its lists grow through a whole test, so the expected
 * counts are running totals. The first visit differs from later ones, and that state outlives the
 * closing of the screen until a message resets it.
 */
#include "journey/tests/JourneyFixture.h"

#include "journey/TravelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "framework/ui/TransitionPanel.h"

#include <algorithm>
#include <string>

namespace Halvek::Testing {

namespace {

constexpr const char* kGate = "TravelPanel/Gate";
constexpr const char* kDistance = "TravelPanel/DistanceBkg/DistanceInfo";

class TravelPanelTest : public JourneyFixture {
protected:
    TravelPanel* OpenTravel() { return OpenPanel<TravelPanel>(); }
    int Count(const std::vector<std::string>& list, const std::string& key) const
    {
        return static_cast<int>(std::count(list.begin(), list.end(), key));
    }
    // The gate's offset from its resting place, which is x 0; the panel must be open.
    float GateX()
    {
        TravelPanel* panel = UI().Get<TravelPanel>();
        return panel->SceneObject()->Find("Gate")->Transform()->AnchoredPosition().x;
    }
    // Taps the gate twice, the second time while the screen is covered, and lets the transition end.
    void TapGateTwice()
    {
        ASSERT_TRUE(Tap(kGate));
        Step(3);
        // The result of this tap is left unchecked, since the covered screen may swallow it; the
        // exact message counts after each call show that it had no effect.
        Tap(kGate);
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<TransitionPanel>() == nullptr; }, 120, "the transition"));
        EXPECT_EQ(UI().Get<TravelPanel>(), nullptr);
    }
};

TEST_F(TravelPanelTest, TheFirstVisitKeepsTheDistanceLaterOnesCountALegOffAndEachReturnSendsItsMessages)
{
    Player().distance = 108000;
    TravelPanel* panel = OpenTravel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShowGate());
    // Three quarters of the slide bring the gate on screen but not to rest; the quarter below,
    // with 0.05 s over, finishes it.
    StepSeconds(TravelPanel::kGateSlide * 0.75f);
    Tap(kGate); // on screen, still coming in
    Step(2);
    EXPECT_EQ(UI().Get<TransitionPanel>(), nullptr) << "a gate on its way takes no tap";
    StepSeconds(TravelPanel::kGateSlide * 0.25f + 0.05f);
    EXPECT_TRUE(panel->IsShowGate());
    EXPECT_EQ(GateX(), 0.f);
    EXPECT_EQ(Player().distance, 108000);

    TapGateTwice();
    EXPECT_EQ(Count(channel.opened, "MainPanel"), 1);
    EXPECT_EQ(Count(channel.sent, "MainPanelResetInfo"), 1);
    EXPECT_EQ(Count(channel.sent, "MainPanelResetInfoInTravel"), 0);
    EXPECT_FALSE(panel->IsFirst());

    struct Visit {
        int before, after;
    };
    // A later visit takes 12000 off and stops at 0: 108000 becomes 96000, while 5000 becomes 0
    // instead of -7000.
    const Visit visits[] = {{108000, 96000}, {5000, 0}};
    // Counts the first return above. Later returns send the in-travel reset and the next event
    // instead of the plain reset, hence returns - 1 for those two and a steady 1 for the other.
    int returns = 1;
    for (const Visit& v : visits) {
        Player().distance = v.before;
        ASSERT_NE(OpenTravel(), nullptr);
        EXPECT_EQ(Player().distance, v.after);
        // The player's distance has already changed at the opening; only the text runs, so halfway
        // it must not show the final number yet.
        StepSeconds(TravelPanel::kCountDura / 2.f);
        const std::string counting = Text(kDistance);
        EXPECT_NE(counting, "距离灵山" + std::to_string(v.after) + "里") << "still counting";
        StepSeconds(TravelPanel::kCountDura / 2.f + 0.1f);
        EXPECT_EQ(Text(kDistance), "距离灵山" + std::to_string(v.after) + "里");
        EXPECT_EQ(GateX(), 0.f) << "the new gate stands in its place";
        EXPECT_TRUE(panel->IsShowGate());

        TapGateTwice();
        ++returns;
        EXPECT_EQ(Count(channel.opened, "MainPanel"), returns);
        EXPECT_EQ(Count(channel.sent, "MainPanelResetInfoInTravel"), returns - 1);
        EXPECT_EQ(Count(channel.sent, "MainPanelCreateNextEvent"), returns - 1);
        EXPECT_EQ(Count(channel.sent, "MainPanelResetInfo"), 1);
    }

    // The message reaches the panel although its screen is closed.
    UI().SendUIMessage("TravelPanelResetFirstState", {});
    EXPECT_TRUE(panel->IsFirst());
}

TEST_F(TravelPanelTest, TheBagButtonOpensTheBag)
{
    ASSERT_NE(OpenTravel(), nullptr);
    // Tapped without waiting for the gate, so the bag does not depend on the slide having ended.
    ASSERT_TRUE(Tap("TravelPanel/Bag"));
    EXPECT_TRUE(Opened("BagPanel"));
}

TEST_F(TravelPanelTest, ReferencePictureOfTheGateInPlace)
{
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    Player().distance = 84000;
    ASSERT_NE(OpenTravel(), nullptr);
    // Waits out the slide, so the gate is at rest in the picture.
    StepSeconds(TravelPanel::kGateSlide + 0.1f);
    ExpectMatchesReference("TravelScreen");
}

} // namespace

} // namespace Halvek::Testing
