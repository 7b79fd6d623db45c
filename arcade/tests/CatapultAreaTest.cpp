// The table's areas driven by synthetic contacts: what each type does to the ball that touches it, the
// guards (the begin flag, the cool-down, the tag), breaking barriers and scattering them.

#include "arcade/tests/CatapultFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Halvek::Testing {
namespace {

using T = CatapultAreaType;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class CatapultAreaTest : public CatapultFixture {};

} // namespace

// Each row gets a new ball and a new area, and the checks after the contact cover every effect, so
// a type that also did another type's work would fail.
TEST_F(CatapultAreaTest, ATriggerAreaActsOnTheBallByItsType)
{
    struct Case {
        T type;
        const char* key; // sent, or null
        // 0 means that no score is compared for the row.
        int score = 0;   // the score sent
    };
    // From a score of 4, adding 6.5 gives 10.5 and 11 is sent; multiplying by 2.2 gives 8.8 and 9
    // is sent. The first rules out rounding halves to even, the second cutting off the fraction.
    const Case cases[] = {{T::AddScore, CatapultArea::kSetScore, 11},
                          {T::MultiplyScore, CatapultArea::kSetScore, 9},
                          {T::Atked, CatapultArea::kMonsterHurt},
                          {T::AddAtk, CatapultArea::kGetBuff},
                          {T::SpeedUp, CatapultArea::kGetBuff},
                          {T::Change, nullptr},
                          {T::Atk, nullptr},
                          {T::Resist, nullptr},
                          {T::None, nullptr},
                          {T::Pass, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        messages.clear();
        // Both are static and outlive a row, so without the reset one row's score or speed buff
        // would leak into the next.
        CatapultPanel::CatapultScore = 4;
        CatapultPanel::HasAddSpeedBuff = false;
        CatapultBall* ball = MakeBall();
        ball->Init();
        ball->GetGameObject()->GetComponent<Engine::Rigidbody2D>()->SetVelocity({2.f, 1.f});
        CatapultArea* area = MakeArea(c.type);
        area->Score = c.type == T::AddScore ? 6.5f : 2.2f;
        area->AddAtkValue = 3;
        area->OnBallEnter(ball->GetGameObject());
        if (c.key == nullptr) {
            EXPECT_TRUE(messages.empty());
        } else {
            // An ASSERT, because messages[0] below may be read only if a message has arrived.
            ASSERT_EQ(Keys(), std::vector<std::string>{c.key});
            if (c.score != 0) {
                EXPECT_EQ(std::any_cast<int>(messages[0].payload), c.score);
            }
        }
        EXPECT_EQ(ball->ColorIndex(), c.type == T::Change ? 1 : 0);
        EXPECT_FLOAT_EQ(ball->CurHp(), c.type == T::Atk ? 75.f : 100.f);
        EXPECT_EQ(ball->CurAtk(), c.type == T::AddAtk ? 3 : 0);
        // A speed area adds a tenth, 2 to 2.2; under the other types the sideways speed has to
        // stay as it was set.
        EXPECT_FLOAT_EQ(ball->GetGameObject()->GetComponent<Engine::Rigidbody2D>()->Velocity().x,
                        c.type == T::SpeedUp ? 2.2f : 2.f);
    }
}

TEST_F(CatapultAreaTest, ASecondSpeedAreaWaitsUntilTheSpikeWallClearsTheBuff)
{
    CatapultBall* ball = MakeBall();
    ball->Init();
    auto* body = ball->GetGameObject()->GetComponent<Engine::Rigidbody2D>();
    body->SetVelocity({1.f, 0.f});
    CatapultArea* a = MakeArea(T::SpeedUp);
    CatapultArea* b = MakeArea(T::SpeedUp);
    a->OnBallEnter(ball->GetGameObject());
    b->OnBallEnter(ball->GetGameObject());
    // 1.1 and not 1.21: the second area finds the buff still held, so it neither speeds the ball
    // up nor sends a message.
    EXPECT_FLOAT_EQ(body->Velocity().x, 1.1f);
    EXPECT_EQ(Count(CatapultArea::kGetBuff), 1);
    // Ends the buff. The speed is put back to 1 so that the next 1.1 can only come from area b
    // acting this time.
    ball->OnOverWallContact();
    body->SetVelocity({1.f, 0.f});
    b->OnBallEnter(ball->GetGameObject());
    EXPECT_FLOAT_EQ(body->Velocity().x, 1.1f);
}

TEST_F(CatapultAreaTest, TheBallIsIgnoredWhileTheGameBeginsWhileAnAreaCoolsDownAndWithoutItsTag)
{
    CatapultBall* ball = MakeBall();
    ball->Init();
    CatapultArea* area = MakeArea(T::Atked);

    // While the flag is set, trigger entry and solid contact must both stay silent.
    CatapultPanel::IsBegin = true;
    area->OnBallEnter(ball->GetGameObject());
    area->OnBallCollide(ball->GetGameObject());
    EXPECT_TRUE(messages.empty());
    // The first trigger exit of anything on any area opens the game.
    area->OnTriggerExit2D(Engine::Trigger2D{});
    EXPECT_FALSE(CatapultPanel::IsBegin);

    // Starts the cool-down of two seconds. At 1.8 the area still ignores the ball; 0.3 more makes
    // 2.1, past the end, and the same contact counts.
    area->SetAvailableState(false);
    area->OnBallEnter(ball->GetGameObject());
    StepSeconds(1.8f);
    area->OnBallEnter(ball->GetGameObject());
    EXPECT_TRUE(messages.empty()) << "cooling down for 2 s";
    StepSeconds(0.3f);
    EXPECT_TRUE(area->IsAvailable());
    area->OnBallEnter(ball->GetGameObject());
    EXPECT_EQ(Count(CatapultArea::kMonsterHurt), 1);

    // The area is available again here, so only the missing tag or the null object can keep the
    // count at 1.
    ball->GetGameObject()->SetTag("Untagged");
    area->OnBallEnter(ball->GetGameObject());
    area->OnBallEnter(nullptr);
    EXPECT_EQ(Count(CatapultArea::kMonsterHurt), 1);
}

TEST_F(CatapultAreaTest, ASolidMonsterTellsThePanelOfItsModeAndABarrierBreaks)
{
    CatapultBall* ball = MakeBall();
    CatapultArea* monster = MakeArea(T::Atked);
    ball->Init();
    monster->OnBallCollide(ball->GetGameObject());
    // Switches the ball to its plank mode; the same monster then reports the same contact under
    // the other key.
    ball->ResetInPlankPanel();
    monster->OnBallCollide(ball->GetGameObject());
    EXPECT_EQ(Keys(), (std::vector<std::string>{CatapultArea::kMonsterHurt, CatapultArea::kPlankMonsterHurt}));

    CatapultArea* barrier = MakeArea(T::Resist);
    auto* collider = barrier->GetGameObject()->GetComponent<Engine::CircleCollider2D>();
    auto* image = barrier->GetGameObject()->GetComponent<Engine::Image>();
    barrier->OnBallCollide(ball->GetGameObject());
    // The collider goes off with the contact itself, whereas the picture needs the following 0.3
    // seconds to fade out. ResetColliderState has to bring back both.
    EXPECT_FALSE(collider->Enabled());
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.f);
    barrier->ResetColliderState();
    EXPECT_TRUE(collider->Enabled());
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.f);
}

TEST_F(CatapultAreaTest, ABarrierIsScatteredWithinFiftyUnitsOfItsDesignPlace)
{
    CatapultArea* barrier = MakeArea(T::Resist);
    barrier->Transform()->SetAnchoredPosition({100.f, 200.f});
    bool moved = false;
    for (int i = 0; i < 40; ++i) {
        // The bounds are those of one scatter around (100, 200): whole offsets from -50 to 49 give
        // x 50 to 149 and y 150 to 249. Forty rounds would show a barrier that started from its
        // last place, as it would wander out of them.
        barrier->RefreshPos();
        const Engine::Vector2 p = barrier->Transform()->AnchoredPosition();
        EXPECT_GE(p.x, 50.f);
        EXPECT_LE(p.x, 149.f);
        EXPECT_GE(p.y, 150.f);
        EXPECT_LE(p.y, 249.f);
        EXPECT_EQ(p.x, std::round(p.x));
        moved = moved || p != Engine::Vector2{100.f, 200.f};
    }
    // One draw may well land on the design place, but forty in a row practically cannot.
    EXPECT_TRUE(moved);
    // Only barriers scatter.
    CatapultArea* monster = MakeArea(T::Atked);
    monster->Transform()->SetAnchoredPosition({0.f, 400.f});
    monster->RefreshPos();
    EXPECT_EQ(monster->Transform()->AnchoredPosition(), (Engine::Vector2{0.f, 400.f}));
}

TEST_F(CatapultAreaTest, APassCarriesTheBallToItsAimAndRestsBothAreas)
{
    CatapultBall* ball = MakeBall();
    ball->Init();
    auto* body = ball->GetGameObject()->GetComponent<Engine::Rigidbody2D>();
    CatapultArea* from = MakeArea(T::Pass);
    CatapultArea* to = MakeArea(T::Pass);
    from->Transform()->SetAnchoredPosition({-300.f, 0.f});
    to->Transform()->SetAnchoredPosition({300.f, 200.f});
    from->AimArea = to;
    for (CatapultArea* a : {from, to}) a->GetGameObject()->GetComponent<Engine::CircleCollider2D>()->SetIsTrigger(true);
    // The ball drifts into the pass area; the physics reports it.
    ball->Transform()->SetLocalPosition(from->Transform()->LocalPosition() + Engine::Vector2{-60.f, 0.f});
    // Without gravity the speed stays exactly (2, 0) until the contact, which lets the test
    // compare it exactly at the end.
    body->SetGravityScale(0.f);
    body->SetVelocity({2.f, 0.f});
    // A pass begins by stopping the ball, so zero velocity marks its start; the collider coming
    // back on marks its end.
    ASSERT_TRUE(harness->StepUntil([body] { return body->Velocity() == Engine::Vector2{}; }, 60, "the pass to begin"));
    StepSeconds(0.3f);
    EXPECT_FALSE(ball->GetGameObject()->GetComponent<Engine::CircleCollider2D>()->Enabled()) << "passing";
    auto* collider = ball->GetGameObject()->GetComponent<Engine::CircleCollider2D>();
    ASSERT_TRUE(harness->StepUntil([collider] { return collider->Enabled(); }, 120, "the pass"));
    // Both ends must rest, the aim too, since the ball comes out right on top of it. Two seconds
    // later both are open again.
    EXPECT_FALSE(from->IsAvailable());
    EXPECT_FALSE(to->IsAvailable());
    EXPECT_NEAR(ball->Transform()->LocalPosition().x, to->Transform()->LocalPosition().x, 0.5f);
    EXPECT_NEAR(ball->Transform()->LocalPosition().y, to->Transform()->LocalPosition().y, 0.5f);
    EXPECT_EQ(body->Velocity(), (Engine::Vector2{2.f, 0.f})) << "the ball goes on as it came";
    EXPECT_EQ(ball->Transform()->LocalScale(), (Engine::Vector2{1.f, 1.f}));
    StepSeconds(2.f);
    EXPECT_TRUE(from->IsAvailable());
    EXPECT_TRUE(to->IsAvailable());
}

TEST_F(CatapultAreaTest, AnAreaWithoutATypeSwaysSideways)
{
    CatapultArea* stone = MakeArea(T::None);
    // One step has to run before the amplitude and frequency can be read.
    Step(1);
    EXPECT_GE(stone->Amplitude(), 1.f);
    EXPECT_LE(stone->Amplitude(), 2.5f);
    EXPECT_GE(stone->Frequence(), 0.3f);
    EXPECT_LE(stone->Frequence(), 0.5f);
    // Taken after that first step, so the comparison covers only the half second that follows; y
    // must not move at all.
    const float x0 = stone->Transform()->AnchoredPosition().x;
    StepSeconds(0.5f);
    EXPECT_GT(stone->Transform()->AnchoredPosition().x, x0);
    EXPECT_FLOAT_EQ(stone->Transform()->AnchoredPosition().y, 0.f);
}

} // namespace Halvek::Testing
