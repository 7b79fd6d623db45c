// The monster chained at the top of the tower in the default story opens the paddle: a pointer held on
// the field and dragged under the ball keeps it in play until the monster is down, and a paddle left
// alone lets the ball reach the spike wall and takes the other branch.

#include "LifeFixtures.h"

#include "arcade/CatapultBall.h"
#include "arcade/PlankPanel.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/RectTransform.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kPaddle = kRoot + "PlankPanel/";
constexpr std::uint32_t kSeed = 3;

class PaddleLife : public AstrologyLife {
protected:
    PlankPanel* Paddle() { return UI().Get<PlankPanel>(); }
    // From the first card of the tower sweep: the chained monster's card and the paddle it opens, launched.
    void ToThePaddle()
    {
        // The ball's launch side and the monster's sway are drawn: the same draws on every run.
        Mgr::GameRandom::SeedStandIns(kSeed);
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
        Choose(0);
        ASSERT_TRUE(harness->StepUntil([this] { return Paddle() != nullptr && !Covered(); }, 300, "the paddle"));
        ASSERT_TRUE(harness->StepUntil([this] { return Paddle()->IsStart(); }, 300, "the launch"));
    }
    // Presses on the paddle and drags it under the ball, again and again, until the game ends.
    void GuardTheBall()
    {
        int drags = 0;
        ASSERT_TRUE(harness->StepUntil(
            [this, &drags] {
            PlankPanel* paddle = Paddle();
            if (paddle == nullptr || paddle->IsOver()) return true;
            const auto plank = driver->CenterOf(kPaddle + "Plank");
            if (!plank) return false;
            const float ballX = paddle->Ball()->Transform()->Position().x;
            driver->Drag(kPaddle + "Plank", Engine::Vector2{ballX - plank->x, 0.f}, 6);
            if (++drags == 40) driver->Screenshot(Artifact("paddle-guarding.png"));
            return false;
            },
            60 * 70, "the end of the paddle"));
    }
    void BackOn(const std::string& node)
    {
        ASSERT_TRUE(harness->StepUntil([this, node] { return Paddle() == nullptr && !Covered() && Node() == node; }, 300,
                                       "the journey on " + node))
            << "the paddle " << (Paddle() != nullptr ? "is still open" : "has closed") << ", the graph stands on \"" << Node()
            << "\"";
    }
};

} // namespace

TEST_F(PaddleLife, TheChainedMonsterOfTheTowerIsBeatenWithAGuardingPaddleAndALonePaddleLosesTheBall)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_3-side");
    if (HasFatalFailure()) return;
    ToThePaddle();
    if (HasFatalFailure()) return;
    GuardTheBall();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Paddle() != nullptr ? Paddle()->MonsterHp() : 0, 0);
    BackOn("won");
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_3-side");
    if (HasFatalFailure()) return;
    ToThePaddle();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        harness->StepUntil([this] { return Paddle() == nullptr || Paddle()->Ball()->IsInHurtBySpike(); }, 60 * 70, "the spike"));
    BackOn("fled");
}
