// The loach spirit in the nets of the fishing village in the default story asks to be taken on: the
// leaf game is won by dragging the figure under the golden leaves, and the loach joins and is named;
// a figure kept away from the leaves loses, plays again after a watched video and loses again.

#include "LifeFixtures.h"

#include "data/logic/PartnerLogic.h"
#include "data/mgr/RandomSource.h"
#include "town/ApprenticePanel.h"

#include <cmath>

namespace Halvek::Testing::Lives {
namespace {

const std::string kLeaves = kRoot + "ApprenticePanel/";
const std::string kFigure = kLeaves + "Rim/OperationArea/Player";
const std::string kFishing = "evt-0_7-side";
constexpr int kLoach = 9;
// The leaves of every round fall alike.
constexpr std::uint32_t kSeed = 11;

class ApprenticeLife : public AstrologyLife {
protected:
    ApprenticePanel* Panel() { return UI().Get<ApprenticePanel>(); }
    Logic::PlayerLogic& Life() { return *Mgr::GameMgr::Instance().Player(); }
    float FigureX() { return Panel()->Figure()->GetGameObject()->Transform()->Position().x; }

    // From the first card of the fishing village: the stories told, the loach tried at the willow, and
    // the leaf game once its countdown is over.
    void ToTheLeaves()
    {
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            if (Node() == "tell") driver->Click(kNewestCard);
            return Node() == "net";
            },
            600, "the loach in the nets"));
        harness->StepSeconds(1.f);
        Choose(2); // the willow; the village head is the middle answer
        ASSERT_TRUE(harness->StepUntil([this] { return Panel() != nullptr && !Covered(); }, 300, "the leaf game"));
        Mgr::GameRandom::SeedStandIns(kSeed);
        WaitForPlay();
    }
    void WaitForPlay()
    {
        ASSERT_TRUE(harness->StepUntil([this] { return Panel()->IsPlaying(); }, 600, "the countdown to end"));
    }
    // Drags the figure under the lowest golden leaf still above it, until the round ends.
    void CatchGoldenLeaves()
    {
        int drags = 0;
        ASSERT_TRUE(harness->StepUntil(
            [this, &drags] {
            ApprenticePanel* panel = Panel();
            if (panel == nullptr || panel->Game().IsOver()) return true;
            const float top = panel->Figure()->GetGameObject()->Transform()->Position().y;
            const LeafUI* next = nullptr;
            for (const auto& ref : panel->Leaves()) {
                const Engine::GameObject* go = ref.Get();
                const LeafUI* leaf = go != nullptr ? go->GetComponent<LeafUI>() : nullptr;
                if (leaf == nullptr || leaf->IsNormal() || leaf->HasDone() || leaf->Icon() == nullptr) continue;
                const float y = leaf->Icon()->Position().y;
                if (y > top && (next == nullptr || y < next->Icon()->Position().y)) next = leaf;
            }
            if (next == nullptr) return false;
            const float dx = next->Icon()->Position().x - FigureX();
            if (std::fabs(dx) > 25.f) {
                driver->Drag(kFigure, {dx, 0.f}, 20);
                if (++drags == 4) driver->Screenshot(Artifact("leaves-catching.png"));
            }
            return false;
            },
            60 * 30, "the end of the round"));
    }
    // Drags the figure to the far left, where no leaf falls, and lets the time run out.
    void LetTheTimeRunOut()
    {
        ASSERT_TRUE(driver->Drag(kFigure, {-700.f, 0.f}, 30)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return Panel()->Game().IsOver(); }, 60 * 20, "the time to run out"));
        EXPECT_FALSE(Panel()->Game().IsWon());
        harness->StepSeconds(0.5f);
        EXPECT_EQ(driver->ReadText(kLeaves + "Rim/OverTip/OvertipInfo"), ApprenticePanel::kLostText);
    }
    void TapTheResult() { ASSERT_TRUE(driver->Click(kLeaves + "Rim")) << driver->LastFailure(); }
    void BackOn(const std::string& node)
    {
        // The naming is answered as a player would, a tap now and then.
        int frames = 0;
        ASSERT_TRUE(harness->StepUntil(
            [this, node, &frames] {
            if (++frames % 15 == 0) TapNamingOrUpgrade();
            return Panel() == nullptr && !Covered() && Node() == node;
            },
            600, "the journey on " + node))
            << "the graph stands on \"" << Node() << "\"";
    }
};

} // namespace

TEST_F(ApprenticeLife, GoldenLeavesCaughtByDragsTakeOnTheLoachWhoIsNamed)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ResumeInside(kFishing);
    if (HasFatalFailure()) return;
    ToTheLeaves();
    if (HasFatalFailure()) return;
    CatchGoldenLeaves();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Panel()->Game().IsWon());
    harness->StepSeconds(0.5f);
    driver->Screenshot(Artifact("leaves-won.png"));
    EXPECT_EQ(driver->ReadText(kLeaves + "Rim/OverTip/OvertipInfo"), ApprenticePanel::kWonText);
    TapTheResult();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kRoot + "GiveNamePanel").has_value(); }, 300, "the naming"));
    EXPECT_EQ(Node(), "leaves") << "the naming goes on with the event";
    BackOn("taken");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Life().JudgeHasAimPartner(kLoach));
    const auto saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->JudgeHasAimPartner(kLoach));
}

TEST_F(ApprenticeLife, AFigureKeptAwayFromTheLeavesLosesTwiceAroundAWatchedVideoAndTheLoachSwimsOff)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ResumeInside(kFishing);
    if (HasFatalFailure()) return;
    ToTheLeaves();
    if (HasFatalFailure()) return;
    LetTheTimeRunOut();
    if (HasFatalFailure()) return;
    TapTheResult();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntilDialog(ApprenticePanel::kRetryAsk));
    ASSERT_TRUE(driver->Click(kConfirm)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return root->Ads().Overlay().showing; }, 120, "the video"));
    driver->Screenshot(Artifact("leaves-video.png"));
    WaitForPlay();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Panel()->Game().RetriesLeft(), 0);
    LetTheTimeRunOut();
    if (HasFatalFailure()) return;
    TapTheResult();
    if (HasFatalFailure()) return;
    BackOn("refused");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(UI().Get<ConfirmPanel>()) << "the spent retry asks nothing";
    EXPECT_FALSE(Life().JudgeHasAimPartner(kLoach));
}

} // namespace Halvek::Testing::Lives
