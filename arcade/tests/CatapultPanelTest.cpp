// The pinball on the default template: an opening without a game type, strikes by the ball's attack,
// the single end, the chain bands, the flippers' stroke and kick, and a dropped ball on the table.

#include "arcade/tests/CatapultFixture.h"

#include "data/logic/GeneralInfo.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/TextGraphic.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Halvek::Testing {
namespace {

// Full paths from the root of the UI, as the driver reads them. If an object is renamed, TextAt
// returns "?" and the comparison fails with a readable message.
const std::string kAtkInfo = "/UIRoot/Root/CatapultPanel/Part1/AreaPart/CatapultArea/Canvas/AtkInfo";
const std::string kHpInfo = "/UIRoot/Root/CatapultPanel/HpPart/HpBkg/HpInfo";

class CatapultPanelTest : public CatapultFixture {
protected:
    void SetUp() override
    {
        CatapultFixture::SetUp();
        // The first-run guide was seen.
        Logic::GeneralInfo::Instance().AddFinishGuide(UI::GuideType::Catapult);
    }
    // Looked up afresh at each call, because the panel goes away during a test. It is null once
    // the panel has closed, and Ended relies on that.
    CatapultPanel* Panel() { return UI().Get<CatapultPanel>(); }
    // Picks the outcomes handed to the journey out of all the messages, in order. In these tests 0
    // stands for a win and 1 for a loss.
    std::vector<int> Results() const
    {
        std::vector<int> results;
        for (const Message& m : messages) {
            if (m.key == "MainPanelContinueEvent") results.push_back(std::any_cast<int>(m.payload));
        }
        return results;
    }
    std::string TextAt(const std::string& path) { return driver->ReadText(path).value_or("?"); }
    // Opens a journey game and steps until the countdown is over, for 600 steps at most. Null
    // means the panel did not open or did not launch in time, so callers assert on the result
    // before using the panel.
    CatapultPanel* Started()
    {
        if (OpenPanel<CatapultPanel>(SmallGameType::EveGame) == nullptr) return nullptr;
        if (!harness->StepUntil([this] { return !Panel()->IsCounting(); }, 600, "the launch")) return nullptr;
        return Panel();
    }
    // Waits for the transition as well as the panel to go, so that a following case opens on an
    // empty screen.
    bool Ended()
    {
        return harness->StepUntil([this] { return Panel() == nullptr && UI().Get<TransitionPanel>() == nullptr; }, 300,
                                  "the close");
    }
};

} // namespace

TEST_F(CatapultPanelTest, OpenedWithoutAGameTypeTheTableShowsButNoGameStarts)
{
    // The argument is a string and not a SmallGameType, so the panel opens without learning which
    // game to start. IsBegin is set all the same.
    ASSERT_NE(OpenPanel<CatapultPanel>(std::string("play")), nullptr);
    EXPECT_TRUE(CatapultPanel::IsBegin);
    StepSeconds(4.f);
    EXPECT_TRUE(Panel()->IsCounting()) << "no countdown ran";
    // A flipper asked to move while the panel is still counting stays at rest.
    Panel()->MovePlank(true);
    EXPECT_FALSE(Panel()->LeftPlank()->IsMoving());
}

// Sends the strike message itself instead of waiting for the ball to hit something, so the damage
// can be worked out exactly.
TEST_F(CatapultPanelTest, AStrikeDoesTheBallsAttackAtLeastOneAndClearsTheScore)
{
    struct Case {
        int atk, hpAfter;
    };
    // The monster has 20 points. An attack of 0 still does 1, leaving 19, and an attack of 7
    // leaves 13.
    const Case cases[] = {{0, 19}, {7, 13}};
    for (const Case& c : cases) {
        ASSERT_NE(Started(), nullptr);
        if (c.atk > 0) Panel()->Ball()->AddAtk(c.atk);
        // A score other than zero is put on the table first, so that the strike's clearing shows
        // in the text as well as in the static value.
        Logic::LogicContext::Send(CatapultPanel::kSetCatapultScoreKey, 40);
        EXPECT_EQ(TextAt(kAtkInfo), "攻击\n（40）");
        Logic::LogicContext::Send(CatapultPanel::kMonsterHurtKey);
        EXPECT_EQ(Panel()->MonsterHp(), c.hpAfter);
        EXPECT_EQ(TextAt(kHpInfo), std::to_string(c.hpAfter) + "/20");
        EXPECT_EQ(TextAt(kAtkInfo), "攻击\n（0）");
        EXPECT_EQ(CatapultPanel::CatapultScore, 0);
        // The band grows with the strike: a hit of 1 leaves it at 0 and a hit of 7 gives 1.
        EXPECT_EQ(Panel()->ChainBandPlayed(), c.atk == 0 ? 0 : 1);
        now += std::chrono::seconds(10);
        // The game is ended by hand, since the monster is still standing and the next case opens
        // the panel again.
        Logic::LogicContext::Send(CatapultBall::kCatapultOver, false);
        ASSERT_TRUE(Ended());
        messages.clear();
    }
}

// Sends two strikes and a loss without a step in between, so the later ends arrive before the
// panel has had any time to close.
TEST_F(CatapultPanelTest, TheMonsterDownWinsOnceAndLaterEndsAreIgnored)
{
    ASSERT_NE(Started(), nullptr);
    Panel()->Ball()->AddAtk(25);
    Logic::LogicContext::Send(CatapultPanel::kMonsterHurtKey);
    Logic::LogicContext::Send(CatapultPanel::kMonsterHurtKey);
    Logic::LogicContext::Send(CatapultBall::kCatapultOver, false);
    // The attack of 25 exceeds the 20 points, and the rest is cut off at 0 instead of going to -5.
    EXPECT_EQ(Panel()->MonsterHp(), 0);
    EXPECT_EQ(Panel()->ChainBandPlayed(), 3);
    ASSERT_TRUE(Ended());
    // The first end decides. The loss sent afterwards adds no second result, no second game played
    // and no second opening of the main panel.
    EXPECT_EQ(Results(), std::vector<int>{0});
    EXPECT_EQ(Played(), 1);
    EXPECT_EQ(std::count(channel.opened.begin(), channel.opened.end(), "MainPanel"), 1) << "back to the journey";
}

TEST_F(CatapultPanelTest, FourHurtsLoseEvenWithTheMonsterAtOne)
{
    ASSERT_NE(Started(), nullptr);
    // 20 - 19 leaves the monster at 1, as close to a win as a strike can bring it without ending
    // the game.
    Panel()->Ball()->AddAtk(19);
    Logic::LogicContext::Send(CatapultPanel::kMonsterHurtKey);
    ASSERT_EQ(Panel()->MonsterHp(), 1);
    // The fourth hurt empties the ball's 100 points and makes the ball itself send kCatapultOver
    // with false, which the panel turns into the result 1.
    for (int i = 0; i < 4; ++i) Panel()->Ball()->Hurt();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Results(), std::vector<int>{1});
}

TEST_F(CatapultPanelTest, AFlipperSwingsUpThirtyDegreesKickingAndComesStraightBack)
{
    ASSERT_NE(Started(), nullptr);
    CatapultPlank* left = Panel()->LeftPlank();
    Engine::RectTransform* t = left->Transform();
    // The resting angle is read before the stroke and the later angles are compared with it, so
    // the test does not depend on how the template tilts the flipper.
    const float rest = t->LocalRotation();
    // Starting from a standing ball leaves the kick alone in the result. Its length is compared
    // with kKick, whatever its direction.
    const Engine::Vector2 kicked = left->KickedVelocity({0.f, 0.f});
    EXPECT_NEAR(std::hypot(kicked.x, kicked.y), CatapultPlank::kKick, 1e-4f);
    Logic::LogicContext::Send(CatapultPanel::kMoveLeftPlankKey);
    EXPECT_TRUE(left->HasExtraForce);
    float highest = rest;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        // The angle is sampled at each check, because the flipper turns back by itself and its
        // highest point would be missed by looking after the stroke.
        highest = std::max(highest, t->LocalRotation());
        return !left->IsMoving();
        },
        120, "the stroke"));
    EXPECT_GE(highest - rest, CatapultPlank::kStroke);
    // The flipper turns by whole steps and may pass 30 before it is seen to have done so. The peak
    // may therefore lie anywhere from 30 to just under 42.1. On the way back it may likewise stop
    // up to one step from the resting angle.
    EXPECT_LT(highest - rest, CatapultPlank::kStroke + 12.1f) << "one step past 30 at most";
    EXPECT_NEAR(t->LocalRotation(), rest, 12.1f);
    EXPECT_FALSE(left->HasExtraForce);
    // The turned amount is compared exactly, since it has to be reset to zero and not just come
    // near it.
    EXPECT_EQ(left->RotationValue(), 0.f);
    // The keys swing the flippers too.
    driver->Press(Engine::KeyCode::Right);
    EXPECT_TRUE(Panel()->RightPlank()->IsMoving());
}

TEST_F(CatapultPanelTest, ADroppedBallThatNoFlipperMeetsWearsDownAndLosesTheGame)
{
    ASSERT_NE(Started(), nullptr);
    // A fixed time after the launch, so that the picture is compared at the same moment of play in
    // each run.
    StepSeconds(0.8f);
    ExpectMatchesReference("PinballMidPlay");
    // Panel() is tested for null first, because the panel may have closed between two checks and
    // IsOver would then be called on nothing. The limit is 7200 steps, two minutes at 60 a second.
    ASSERT_TRUE(harness->StepUntil([this] { return Panel() == nullptr || Panel()->IsOver(); }, 60 * 120, "the end"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Results(), std::vector<int>{1});
}

TEST_F(CatapultPanelTest, ABuffShowsItsIconAndTipAndItsEndHidesTheIcon)
{
    struct Case {
        CatBuffType type;
        const char* icon;
        const char* tip;
    };
    const Case cases[] = {{CatBuffType::AddSpeed, "HpPart/BuffIcon/Accelerate", "速度提升！"},
                          {CatBuffType::AddAtk, "HpPart/BuffIcon/AtkStrengthIcon", "攻击力提升！"}};
    ASSERT_NE(Started(), nullptr);
    Engine::GameObject* root = Panel()->SceneObject();
    // The ball is taken off the table so that it raises no buff of its own.
    Panel()->Ball()->GetGameObject()->SetActive(false);
    for (const Case& c : cases) {
        // The message goes to the panel directly, so the test covers the icon and the tip and not
        // the ball's own buff.
        Logic::LogicContext::Send(CatapultPanel::kGetBuffKey, c.type);
        EXPECT_TRUE(root->Find(c.icon)->ActiveSelf());
        EXPECT_EQ(TextAt("/UIRoot/Root/CatapultPanel/BuffTip/BuffTipInfo"), c.tip);
        StepSeconds(0.3f);
        // By 0.3 s the tip has finished rising. After 1.3 s more it is back at its resting place
        // of (0, 400), ready for the next case to show it again.
        EXPECT_FLOAT_EQ(root->Find("BuffTip")->Transform()->AnchoredPosition().y, CatapultPanel::kTipRise);
        StepSeconds(1.3f);
        EXPECT_EQ(root->Find("BuffTip")->Transform()->AnchoredPosition(), (Engine::Vector2{0.f, 400.f})) << c.tip;
        // The ball is inactive and will not report an expiry, so the test sends the end of the
        // buff itself.
        Logic::LogicContext::Send(CatapultBall::kHideBuffIcon, c.type);
        StepSeconds(0.3f);
        EXPECT_FALSE(root->Find(c.icon)->ActiveSelf());
    }
    // The ball above it is inactive, so the check reads the effect's own flag.
    EXPECT_TRUE(root->Find("Ball/PinballWindWrappingEffect_FX")->ActiveSelf()) << "nothing hides the wind";
}

TEST_F(CatapultPanelTest, ABuildingGameClosesAtItsEndWithoutAResult)
{
    ASSERT_NE(OpenPanel<CatapultPanel>(SmallGameType::BuildingGame), nullptr);
    ASSERT_TRUE(harness->StepUntil([this] { return !Panel()->IsCounting(); }, 600, "the launch"));
    // Ended with true, the payload of a win, and still nothing is sent to the journey and the main
    // panel is not opened: the game type decides that.
    Logic::LogicContext::Send(CatapultBall::kCatapultOver, true);
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(std::count(channel.opened.begin(), channel.opened.end(), "MainPanel"), 0);
}

} // namespace Halvek::Testing
