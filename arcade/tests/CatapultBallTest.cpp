// The ball's rules driven without a play field: hurts and their fill, the attack buff on a wall clock
// the test moves, the paddle's speed clamp, the flat-bounce nudge, the colour cycle and the spike wall.

#include "arcade/tests/CatapultFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Halvek::Testing {
namespace {

using namespace std::chrono_literals;

class CatapultBallTest : public CatapultFixture {
protected:
    // Reads the amount shown by the HpFill child's picture, not CurHp, so the tests see whether
    // the hit points reached the screen. MakeBall's template has to keep a child of that name with
    // an Image on it.
    static float Fill(CatapultBall* ball)
    {
        return ball->GetGameObject()->Find("HpFill")->GetComponent<Engine::Image>()->FillAmount();
    }
    static Engine::Rigidbody2D* Body(CatapultBall* ball) { return ball->GetGameObject()->GetComponent<Engine::Rigidbody2D>(); }
};

} // namespace

// Drives Hurt directly, without the wall or its flash. Init comes first because it puts the ball
// into the pinball mode, where IsPlank is false.
TEST_F(CatapultBallTest, ThreeHurtsLeaveTheBallInPlayAndTheFourthEndsTheGame)
{
    CatapultBall* ball = MakeBall();
    ball->Init();
    // A hurt takes 25 of the 100 points, so the picture goes 75/100 = 0.75, then 0.5 and 0.25, and
    // the fourth hurt empties it.
    const float fills[] = {0.75f, 0.5f, 0.25f, 0.f};
    for (int i = 0; i < 4; ++i) {
        // Counted before the hurt, so the pass with i = 3 proves that three hurts have not ended
        // the game.
        EXPECT_EQ(Count(CatapultBall::kCatapultOver), 0) << "after " << i << " hurts";
        ball->Hurt();
        EXPECT_FLOAT_EQ(Fill(ball), fills[i]);
    }
    // ASSERT rather than EXPECT, because the next line reads messages.back(), which must not be
    // called on an empty vector. The end also has to be the last message sent, and its payload a
    // plain bool, or the any_cast throws.
    ASSERT_EQ(Count(CatapultBall::kCatapultOver), 1);
    EXPECT_FALSE(std::any_cast<bool>(messages.back().payload));
    // A reset heals it and places it at its start.
    ball->Init();
    EXPECT_FLOAT_EQ(ball->CurHp(), 100.f);
    EXPECT_FLOAT_EQ(Fill(ball), 1.f);
    EXPECT_FALSE(ball->IsPlank);
    EXPECT_EQ(ball->Transform()->LocalPosition(), (Engine::Vector2{70.f, 580.f}));
}

// Works on two separate times: now, which moves when the test adds to it, and game time, which
// moves with the steps. The buff's length must follow the first and ignore the second.
TEST_F(CatapultBallTest, RaisedAttacksAddUpAndRunOutFiveWallClockSecondsAfterTheLastRaise)
{
    CatapultBall* ball = MakeBall();
    // Both records exist before any buff is raised, which is why the at() calls below find AddAtk
    // without inserting it.
    EXPECT_EQ(ball->BuffRecords().size(), 2u);
    ball->AddAtk(3);
    // The second raise comes 3 s after the first and restarts the five seconds, so the buff ends
    // at 3 + 5 = 8 s and both amounts go together.
    now += 3s;
    ball->AddAtk(4);
    EXPECT_EQ(ball->CurAtk(), 7);
    EXPECT_FLOAT_EQ(ball->BuffRecords().at(CatBuffType::AddAtk).value, 7.f);
    // Game time does not count: only the clock does.
    now += 4900ms;
    // The clock stands at 7.9 s, 4.9 s after the last raise. Six seconds of steps would outlast
    // the buff if the ball counted frame time, yet the attack stays at 3 + 4 = 7.
    StepSeconds(6.f);
    EXPECT_EQ(ball->CurAtk(), 7);
    EXPECT_EQ(Count(CatapultBall::kHideBuffIcon), 0);
    // This makes it exactly 5.0 s since the last raise, so the limit itself already counts as
    // expired. The two steps after it give the ball frames in which to read the clock.
    now += 100ms;
    Step(2);
    EXPECT_EQ(ball->CurAtk(), 0);
    ASSERT_EQ(Count(CatapultBall::kHideBuffIcon), 1);
    EXPECT_EQ(std::any_cast<CatBuffType>(messages.back().payload), CatBuffType::AddAtk);
    // An expired record gets the smallest time point as its stamp. Ten more seconds and two more
    // steps must not take that very old stamp for a second expiry.
    EXPECT_EQ(ball->BuffRecords().at(CatBuffType::AddAtk).stamp, std::chrono::system_clock::time_point::min());
    now += 10s;
    Step(2);
    EXPECT_EQ(Count(CatapultBall::kHideBuffIcon), 1) << "the expiry is sent once";
}

// Sets a velocity on the body, lets one step pass and reads back what the clamp made of it. The
// body has no gravity, so nothing pulls on the speed in between.
TEST_F(CatapultBallTest, ThePaddleHoldsTheSpeedBetweenFiveAndEightAndKeepsTheDirection)
{
    struct Case {
        Engine::Vector2 velocity;
        float speed;
    };
    // A length of 1 is raised to 5, (-3, 4) already has length 5 and stays, and (6, -6) has about
    // 8.49 and is cut to 8. The zero velocity stays zero, since it has no direction in which to be
    // stretched.
    const Case cases[] = {{{1.f, 0.f}, 5.f}, {{-3.f, 4.f}, 5.f}, {{6.f, -6.f}, 8.f},
                          {{0.f, 7.f}, 7.f}, {{0.f, 12.f}, 8.f}, {{0.f, 0.f}, 0.f}};
    CatapultBall* ball = MakeBall();
    ball->ResetInPlankPanel();
    EXPECT_TRUE(ball->IsPlank);
    EXPECT_FALSE(ball->IsStartPlank);
    ball->StartInPlankPanel();
    // The start velocity may go to either side, hence the absolute value. Its length is the root
    // of 9 + 25, about 5.83, which lies inside the clamp's range.
    EXPECT_FLOAT_EQ(std::fabs(Body(ball)->Velocity().x), 3.f);
    EXPECT_FLOAT_EQ(Body(ball)->Velocity().y, 5.f);
    for (const Case& c : cases) {
        Body(ball)->SetVelocity(c.velocity);
        Step(1);
        const Engine::Vector2 v = Body(ball)->Velocity();
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), c.speed, 1e-3f) << c.velocity.x << "," << c.velocity.y;
        if (c.speed > 0.f) {
            // The cross product of parallel vectors is zero, so this compares directions without
            // normalising either vector.
            EXPECT_NEAR(v.x * c.velocity.y - v.y * c.velocity.x, 0.f, 1e-3f) << "same direction";
        }
    }
    // Once the paddle game has ended the clamp lets go.
    ball->IsStartPlank = false;
    // A speed of 1 would come back as 5 if the clamp were still at work.
    Body(ball)->SetVelocity({1.f, 0.f});
    Step(1);
    EXPECT_NEAR(Body(ball)->Velocity().x, 1.f, 1e-3f);
}

// Passes the vertical speeds straight to OnWallContact with no step in between, so the body's
// velocity can change through the lift alone.
TEST_F(CatapultBallTest, ThreeSlowWallContactsInARowLiftTheBallAndAFastOneStartsTheCountAgain)
{
    CatapultBall* ball = MakeBall();
    ball->Init();
    Body(ball)->SetVelocity({4.f, 0.1f});
    ball->OnWallContact(0.1f);
    // The size of the vertical speed counts, not its sign: -0.1 is as slow as 0.1. The 2.0 after
    // it empties the list although two slow contacts were already in it.
    ball->OnWallContact(-0.1f);
    ball->OnWallContact(2.f);
    EXPECT_TRUE(ball->SlowWallContacts().empty());
    ball->OnWallContact(0.1f);
    ball->OnWallContact(0.f);
    // Two slow contacts since the fast one are not enough, so the body still has the 0.1 it was
    // given.
    EXPECT_FLOAT_EQ(Body(ball)->Velocity().y, 0.1f);
    ball->OnWallContact(0.14f);
    // The third slow contact adds 3 to the vertical speed: 0.1 + 3 = 3.1. The list is emptied with
    // it, so another lift needs three new contacts.
    EXPECT_FLOAT_EQ(Body(ball)->Velocity().y, 3.1f);
    EXPECT_TRUE(ball->SlowWallContacts().empty());
}

TEST_F(CatapultBallTest, TheColourCycleRunsThroughFourTintsAndRepeats)
{
    CatapultBall* ball = MakeBall();
    auto* image = ball->GetGameObject()->GetComponent<Engine::Image>();
    // The fifth entry repeats the first to show the wrap after four tints.
    const char* expected[] = {"#FF5300", "#C800FF", "#00FF81", "#00BEFF", "#FF5300"};
    for (const char* tint : expected) {
        ball->ChangeColor();
        EXPECT_EQ(image->GetColor(), *Engine::ParseHtmlColor(tint)) << tint;
    }
    // Five changes over four tints leave the index at 5 mod 4 = 1.
    EXPECT_EQ(ball->ColorIndex(), 1);
}

// Runs the same contact in both modes: the hurt is the same, but kPlankOver is sent in the paddle
// game alone.
TEST_F(CatapultBallTest, TheSpikeWallHurtsOnceAfterTheFlashAndLosesThePaddle)
{
    struct Case {
        bool paddle;
        long plankOvers;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.paddle);
        // Count looks at everything recorded so far, so the second pass would otherwise include
        // the first one's messages.
        messages.clear();
        CatapultBall* ball = MakeBall();
        if (c.paddle) {
            ball->ResetInPlankPanel();
            ball->StartInPlankPanel();
        } else {
            ball->Init();
        }
        // The speed buff and one slow contact are put in place first, so that the checks after the
        // spike contact show them being cleared. Dropping the buff also sends kHideBuffIcon.
        CatapultPanel::HasAddSpeedBuff = true;
        ball->OnWallContact(0.1f);
        ball->OnOverWallContact();
        EXPECT_TRUE(ball->SlowWallContacts().empty());
        EXPECT_EQ(Body(ball)->Velocity(), (Engine::Vector2{}));
        EXPECT_FALSE(CatapultPanel::HasAddSpeedBuff);
        EXPECT_EQ(Count(CatapultBall::kHideBuffIcon), 1);
        // Still touching: no second hurt.
        ball->OnOverWallContact();
        StepSeconds(0.3f);
        // The contact stops the ball at once, but the hurt waits for the flash: nothing at 0.3 s,
        // 25 points gone by 0.5 s. The repeated contact would have made it 50.
        EXPECT_FLOAT_EQ(ball->CurHp(), 100.f) << "not before the flash ends";
        StepSeconds(0.2f);
        EXPECT_FLOAT_EQ(ball->CurHp(), 75.f);
        EXPECT_EQ(Count(CatapultBall::kPlankOver), c.plankOvers);
        EXPECT_EQ(ball->GetGameObject()->GetComponent<Engine::Image>()->GetColor(), Engine::Color::White());
        // Leaving and touching again hurts again.
        ball->OnOverWallLeft();
        ball->OnOverWallContact();
        StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(ball->CurHp(), 50.f);
    }
}

TEST_F(CatapultBallTest, TheHpFillTakesOnlyAFilledPictureAndClampsItsAmount)
{
    CatapultBall* ball = MakeBall();
    Engine::GameObject* fill = ball->GetGameObject()->Find("HpFill");
    // Amounts outside 0 to 1 are pulled to the nearer end: 1.7 gives 1 and -0.2 gives 0.
    CatapultBall::SetHpFill(fill, 1.7f, 0.f, 0.f);
    EXPECT_FLOAT_EQ(fill->GetComponent<Engine::Image>()->FillAmount(), 1.f);
    CatapultBall::SetHpFill(fill, -0.2f, 1.f, 1.f);
    EXPECT_FLOAT_EQ(fill->GetComponent<Engine::Image>()->FillAmount(), 0.f);
    EXPECT_EQ(fill->GetComponent<Engine::Image>()->fillOrigin, Engine::Image::FillOrigin::Top);
    // The ball's own picture is a simple one: left as it is.
    auto* picture = ball->GetGameObject()->GetComponent<Engine::Image>();
    CatapultBall::SetHpFill(ball->GetGameObject(), 0.3f, 0.f, 0.f);
    // A picture that is not of the Filled type keeps its amount of 1, so the 0.3 was not stored.
    EXPECT_FLOAT_EQ(picture->FillAmount(), 1.f);
    // A null object must be accepted without effect; a crash here is the failure.
    CatapultBall::SetHpFill(nullptr, 0.3f, 0.f, 0.f);
}

} // namespace Halvek::Testing
