// The paddle: its movement rules, the monster's chain bands, and the panel on the default template with
// the physics at its fixed step: the countdown, the clock, strikes, the spike wall and the begin flag.

#include "arcade/tests/CatapultFixture.h"

#include "arcade/PlankPanel.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Halvek::Testing {
namespace {

const std::string kClock = "/UIRoot/Root/PlankPanel/TimeBkg/Time";
const std::string kHpInfo = "/UIRoot/Root/PlankPanel/HpPart/HpBkg/HpInfo";

class PlankPanelTest : public CatapultFixture {
protected:
    PlankPanel* Panel() { return UI().Get<PlankPanel>(); }
    std::vector<int> Results() const
    {
        std::vector<int> results;
        for (const Message& m : messages) {
            if (m.key == "MainPanelContinueEvent") results.push_back(std::any_cast<int>(m.payload));
        }
        return results;
    }
    std::string TextAt(const std::string& path) { return driver->ReadText(path).value_or("?"); }
    // Opens the paddle and waits out its countdown.
    PlankPanel* Started()
    {
        if (OpenPanel<PlankPanel>() == nullptr) return nullptr;
        if (!harness->StepUntil([this] { return Panel()->IsStart(); }, 600, "the launch")) return nullptr;
        return Panel();
    }
    bool ClosedWith(int result)
    {
        return harness->StepUntil([this] { return Panel() == nullptr && UI().Get<TransitionPanel>() == nullptr; }, 300,
                                  "the close") &&
            Results() == std::vector<int>{result};
    }
};

} // namespace

TEST_F(PlankPanelTest, AHeldPointerMovesThePaddleOutsideTheDeadZoneAndStopsAtTheEdges)
{
    struct Case {
        float plankX, pointerX, dt, movedTo;
    };
    const Case cases[] = {
        {0.f, 40.f, 0.1f, 0.f},      {0.f, -40.f, 0.1f, 0.f},     {0.f, 41.f, 0.1f, 140.f},
        {0.f, -300.f, 0.02f, -28.f}, {300.f, 900.f, 0.1f, 360.f}, {-350.f, -900.f, 0.1f, -360.f},
    };
    for (const Case& c : cases) {
        const float dis = PlankRules::StepTowards(c.plankX, c.pointerX, c.dt);
        EXPECT_NEAR(PlankRules::MovedX(c.plankX, dis), c.movedTo, 1e-3f) << c.plankX << " towards " << c.pointerX;
    }
    // 1080 x 1920 keeps the design height; a wider screen lowers it.
    EXPECT_FLOAT_EQ(PlankRules::FittedY(-660.f, 1080, 1920), -660.f);
    EXPECT_FLOAT_EQ(PlankRules::FittedY(-660.f, 1440, 1920), -660.f / 1920.f * 1440.f);
}

TEST_F(PlankPanelTest, FiveStrikesWalkTheChainBandsDownAndWin)
{
    struct Band {
        int hp, band;
    };
    const Band bands[] = {{10, -1}, {8, 0}, {6, 1}, {4, 1}, {2, 2}, {0, 3}};
    for (const Band& b : bands) EXPECT_EQ(ChainBand::Of(b.hp, 10), b.band) << b.hp;
    EXPECT_EQ(ChainBand::Of(13, 20), 1) << "below 0.66 of 20";
    EXPECT_EQ(ChainBand::Of(14, 20), 0);

    ASSERT_NE(Started(), nullptr);
    for (int i = 0; i < 5; ++i) {
        Logic::LogicContext::Send(PlankPanel::kMonsterHurtKey);
        EXPECT_EQ(Panel()->ChainBandPlayed(), bands[i + 1].band);
    }
    EXPECT_EQ(TextAt(kHpInfo), "0/10");
    // The time-out in a later frame changes nothing.
    Panel()->RefreshDuration(100.f);
    EXPECT_TRUE(ClosedWith(0));
    EXPECT_EQ(Played(), 1);
}

TEST_F(PlankPanelTest, TheClockWaitsForTheCountdownAndTheMinuteLosesTheGame)
{
    ASSERT_NE(OpenPanel<PlankPanel>(), nullptr);
    StepSeconds(2.5f);
    EXPECT_FALSE(Panel()->IsStart());
    EXPECT_EQ(TextAt(kClock), "60");
    ASSERT_TRUE(harness->StepUntil([this] { return Panel()->IsStart(); }, 120, "the launch"));
    // The ball flies, and the paddle's own field holds it long enough for the clock.
    Panel()->Ball()->GetGameObject()->GetComponent<Engine::CircleCollider2D>()->SetEnabled(false);
    StepSeconds(30.f);
    EXPECT_NEAR(Panel()->SecondsLeft(), 30.f, 0.2f);
    EXPECT_EQ(TextAt(kClock), std::to_string(static_cast<int>(std::lround(Panel()->SecondsLeft()))));
    StepSeconds(29.5f);
    EXPECT_TRUE(Results().empty());
    EXPECT_TRUE(ClosedWith(1));
}

TEST_F(PlankPanelTest, AnUnguardedBallMeetsTheSpikeWallAndLosesAfterTheFlash)
{
    // A pinball opened earlier left its begin flag set: the paddle's areas listen all the same.
    CatapultPanel::IsBegin = true;
    ASSERT_NE(Started(), nullptr);
    EXPECT_FALSE(CatapultPanel::IsBegin);
    // The paddle is parked in a corner; the ball bounces until it falls past it.
    Panel()->ChangePlankPos(-10.f);
    StepSeconds(0.6f);
    ExpectMatchesReference("PaddleMidPlay");
    ASSERT_TRUE(
        harness->StepUntil([this] { return Panel() == nullptr || Panel()->Ball()->IsInHurtBySpike(); }, 60 * 60, "the spike"));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Results().empty()) << "the flash first";
    bool struck = Panel()->MonsterHp() < PlankPanel::kFullHp;
    for (CatapultArea* a : Panel()->Areas()) {
        if (a->CurAreaType == CatapultAreaType::Resist)
            struck = struck || !a->GetGameObject()->GetComponent<Engine::CircleCollider2D>()->Enabled();
    }
    EXPECT_TRUE(struck) << "the ball met a barrier or the monster on its way";
    EXPECT_TRUE(ClosedWith(1));
}

TEST_F(PlankPanelTest, BarriersAreWholeAndScatteredAnewAtEachOpening)
{
    ASSERT_NE(Started(), nullptr);
    std::vector<CatapultArea*> barriers;
    for (CatapultArea* a : Panel()->Areas()) {
        if (a->CurAreaType == CatapultAreaType::Resist) barriers.push_back(a);
    }
    ASSERT_EQ(barriers.size(), 6u);
    barriers[0]->GotDamage();
    Logic::LogicContext::Send(PlankPanel::kPlankOverKey, false);
    ASSERT_TRUE(ClosedWith(1));
    ASSERT_NE(OpenPanel<PlankPanel>(), nullptr);
    for (CatapultArea* a : barriers) {
        EXPECT_TRUE(a->GetGameObject()->GetComponent<Engine::CircleCollider2D>()->Enabled());
        const Engine::Vector2 d = a->Transform()->AnchoredPosition() - a->DefaultPos();
        EXPECT_LE(std::fabs(d.x), 50.f);
        EXPECT_LE(std::fabs(d.y), 50.f);
    }
    EXPECT_EQ(TextAt(kHpInfo), "10/10");
}

} // namespace Halvek::Testing
