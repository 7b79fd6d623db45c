/*
 * Plays the leaf-catching round of ApprenticePanel through scripted drags and taps, and checks
 * what it hands back to the running event. The fixture feeds the panel's random draws from a fixed
 * list, so the leaves fall in the same places on each run, and it records the continue messages in
 * a vector. A typical test opens the panel, steps past the countdown, ends the round by play or by
 * a message sent straight to the panel, then taps the result. The figure's movement rule is also
 * checked on its own, apart from the scene.
 */
#include "hub/tests/AdRig.h"
#include "hub/tests/HubFixture.h"

#include "data/config/MetaRecords.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/ui/MessageReceiver.h"
#include "services/ADMgr.h"
#include "town/ApprenticePanel.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Config::AchieveActionType;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

const std::string kPanel = "/UIRoot/Root/ApprenticePanel/";
const std::string kFigure = kPanel + "Rim/OperationArea/Player";
// Needs a partner record in the config data, because a test below dereferences the record looked
// up by this id.
constexpr int kMonk = 70;

// Three golden leaves between two plain ones, falling where the script says.
class LeafLanes : public Mgr::RandomSource {
public:
    // The list must hold at least one entry, since the draw takes the index modulo its size.
    explicit LeafLanes(std::vector<int> xs) : xs_(std::move(xs)) {}
    int Range(int minInclusive, int maxExclusive) override
    {
        // The upper end is exclusive, so a real draw from 2 to 4 gives 2 or 3. Pinning it to 3
        // fixes the pattern of golden and plain leaves that the position list is written for.
        if (minInclusive == 2 && maxExclusive == 4) return 3;
        // A position draw is recognised by its lower bound alone. Positions are handed out in list
        // order and wrap round at the end.
        if (minInclusive == LeafSchedule::kMinX) return xs_[next_++ % xs_.size()];
        return minInclusive;
    }
    float Range(float minInclusive, float) override { return minInclusive; }

private:
    std::vector<int> xs_;
    // Not reset between rounds: a retry inside one test goes on in the list where the last round
    // stopped.
    std::size_t next_ = 0;
};

// Golden leaves alternate between the two sides; the plain ones fall between them.
const std::vector<int> kAlternating = {-200, 300, -200, 50, 300, -200, 300, 50, -200, 300, -200, 50, 300, -200};

class ApprenticePanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // The receiver notes whether the message came without a payload, so a single plain
        // continue reads as {true}, a second one would add an entry, and one with a payload would
        // read as false.
        UI().RegisterUIMessageReceiver(
            SmallGameFrame::kContinueKey,
            MessageReceiver::Of(this, "record", [this](const std::any& p) { continued.push_back(!p.has_value()); }));
        // Played() dereferences this entry, so it has to exist before a test reads it; zero lets
        // the tests compare with absolute counts.
        Logic::GeneralInfo::Instance().achieveProcessDic.Set(AchieveActionType::CharacterType_PlayMiniGame, 0);
        // Set before a panel opens, so that the first leaf already takes its place from the list.
        Mgr::GameRandom::SetEngine(&lanes);
    }
    void TearDown() override
    {
        // The engine is a plain pointer into this fixture, so it is taken back before the fixture
        // and its lanes are destroyed.
        Mgr::GameRandom::SetEngine(nullptr);
        HubFixture::TearDown();
    }

    ApprenticePanel* Panel() { return UI().Get<ApprenticePanel>(); }
    std::string Read(const std::string& path) { return driver->ReadText(kPanel + path).value_or("<none>"); }
    bool Shown(const std::string& path) { return driver->CenterOf(kPanel + path).has_value(); }
    int Played() { return *Logic::GeneralInfo::Instance().achieveProcessDic.Find(AchieveActionType::CharacterType_PlayMiniGame); }
    // Position() is also what the leaf icons are measured with in CatchGoldenLeaves, so the two
    // can be subtracted.
    float FigureX() { return Panel()->Figure()->GetGameObject()->Transform()->Position().x; }

    // Opens the game for the monk and steps through the countdown.
    ApprenticePanel* OpenAndPlay(std::any para = kMonk)
    {
        // A null return tells the caller that the panel did not open or that the countdown did not
        // end in 400 steps; callers assert on it.
        ApprenticePanel* panel = OpenPanel<ApprenticePanel>(para);
        if (panel == nullptr) return nullptr;
        if (!harness->StepUntil([this] { return Panel()->IsPlaying(); }, 400, "the countdown")) return nullptr;
        return panel;
    }
    // Drags the figure under the lowest golden leaf still above it, again and again, while it is taken
    // anywhere; the plain ones fall where it is not.
    bool CatchGoldenLeaves()
    {
        // True means that the round ended, won or lost, or that the panel went away. Callers
        // therefore check IsWon() separately.
        return harness->StepUntil(
            [this] {
            ApprenticePanel* panel = Panel();
            // Checked at the start of each pass because a catch in an earlier step may have ended
            // the round.
            if (panel == nullptr || panel->Game().IsOver()) return true;
            const LeafUI* next = nullptr;
            float nextY = 0.f;
            for (const auto& ref : panel->Leaves()) {
                const Engine::GameObject* go = ref.Get();
                const LeafUI* leaf = go != nullptr ? go->GetComponent<LeafUI>() : nullptr;
                // Skips plain leaves, those already dealt with, and entries whose object or icon
                // is gone.
                if (leaf == nullptr || leaf->IsNormal() || leaf->HasDone() || leaf->Icon() == nullptr) continue;
                const float y = leaf->Icon()->Position().y;
                // A leaf below the figure can no longer be reached, and chasing it would cost the
                // time needed for the next one.
                if (y < panel->Figure()->GetGameObject()->Transform()->Position().y) continue;
                // The lowest leaf arrives first. With golden leaves at heights 400 and 250, the
                // one at 250 is taken and the other waits for a later pass.
                if (next == nullptr || y < nextY) {
                    next = leaf;
                    nextY = y;
                }
            }
            if (next == nullptr) return false;
            const float dx = next->Icon()->Position().x - FigureX();
            // A gap of up to 25 is left alone so that the figure does not jitter under the leaf:
            // at -200 it is dragged 200 to the left, at 20 it stays.
            if (std::fabs(dx) > 25.f) driver->Drag(kFigure, {dx, 0.f}, 20);
            return false;
            },
            60 * 30, "the round to end");
    }
    void Win()
    {
        ASSERT_NE(OpenAndPlay(), nullptr);
        ASSERT_TRUE(CatchGoldenLeaves());
        ASSERT_TRUE(Panel()->Game().IsWon());
    }
    // Lets the round run out with the figure at the far left, where no leaf falls.
    void Lose()
    {
        ASSERT_NE(OpenAndPlay(), nullptr);
        // The scripted positions are -200, 50 and 300, so a figure dragged this far left stays
        // clear of them while the clock runs down.
        ASSERT_TRUE(driver->Drag(kFigure, {-700.f, 0.f}, 30)) << driver->LastFailure();
        // At 60 steps a second this allows 20 seconds, a little more than the 17 a round lasts.
        ASSERT_TRUE(harness->StepUntil([this] { return Panel()->Game().IsOver(); }, 60 * 20, "the round to end"));
        ASSERT_FALSE(Panel()->Game().IsWon());
    }
    // Taps the result once the tap is open again.
    bool TapResult()
    {
        // The extra 0.05 seconds carries the clock safely past the end of the fade, before which
        // the tap does not count.
        StepSeconds(ApprenticePanel::kFadeDura + 0.05f);
        return driver->Click(kPanel + "Rim");
    }
    bool WaitClosed()
    {
        // Get() gives null once the panel is closed, and that is the sign waited for here.
        return harness->StepUntil([this] { return Panel() == nullptr; }, 60, "the panel to close");
    }
    Mgr::ActionResult Result() const { return Mgr::EventMgr::Instance().CurResult(); }

    LeafLanes lanes{kAlternating};
    // One entry per continue sent: true when it came without a payload.
    std::vector<bool> continued;
};

} // namespace

TEST_F(ApprenticePanelTest, SevenGoldenLeavesCaughtByDragsWinAndTheMonkJoinsNamedBeforeTheEventGoesOn)
{
    ApprenticePanel* panel = OpenPanel<ApprenticePanel>(kMonk);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Read("Tip/TipDuration"), "3");
    EXPECT_EQ(Read("Rim/ProcessPart/LeftTime"), "17");
    EXPECT_EQ(Read("Rim/ProcessPart/CatchCount"), "0/7");
    // The countdown text rounds up: 3 minus 2.3 leaves 0.7 seconds, which shows as 1.
    StepSeconds(2.3f);
    EXPECT_EQ(Read("Tip/TipDuration"), "1");
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_TRUE(panel->Leaves().empty()) << "nothing falls during the countdown";
    ASSERT_TRUE(harness->StepUntil([&] { return panel->IsPlaying(); }, 120, "the end of the countdown"));
    EXPECT_FALSE(Shown("Tip"));

    // The round's clock rounds up too: 17 minus 3.2 leaves 13.8, shown as 14.
    StepSeconds(3.2f);
    EXPECT_EQ(Read("Rim/ProcessPart/LeftTime"), "14");
    // The picture can be compared because the leaf positions come from the list and the step count
    // is fixed.
    ExpectMatchesReference("ApprenticeMidPlay");
    ASSERT_TRUE(CatchGoldenLeaves());
    ASSERT_TRUE(panel->Game().IsWon());
    EXPECT_EQ(Read("Rim/ProcessPart/CatchCount"), "7/7");
    // The result is already set when the round ends, before the player taps it away.
    EXPECT_EQ(Result(), Mgr::ActionResult::Success);
    EXPECT_FALSE(panel->IsPlaying()) << "input off";
    for (const ProcessLeaf* mark : panel->Marks()) EXPECT_TRUE(mark->IsFinished());
    StepSeconds(0.3f);
    EXPECT_EQ(Read("Rim/OverTip/OvertipInfo"), ApprenticePanel::kWonText);

    ASSERT_TRUE(TapResult()) << driver->LastFailure();
    ASSERT_TRUE(WaitClosed());
    EXPECT_FALSE(UI().Get<ConfirmPanel>()) << "a win asks nothing";
    // The partner has joined before it gets its name, so the naming panel works on a member of the
    // party.
    ASSERT_TRUE(Player().JudgeHasAimPartner(kMonk));
    EXPECT_EQ(Played(), 1);
    ASSERT_TRUE(Opened("GiveNamePanel"));
    EXPECT_TRUE(continued.empty()) << "the naming goes on with the event";
    // The pointer form of any_cast gives null for another payload type, so a wrong payload fails
    // the assertion below instead of throwing.
    const auto* naming = std::any_cast<Logic::GiveNamePara>(&channel.paras.back());
    ASSERT_NE(naming, nullptr);
    EXPECT_EQ(naming->CurPartner->Id(), kMonk);
    ASSERT_TRUE(naming->ExtraAction);
    // The continue is handed to the naming as its extra action. Calling it here plays the end of
    // the naming, and exactly one continue must follow.
    naming->ExtraAction();
    EXPECT_EQ(continued, std::vector<bool>{true});
}

TEST_F(ApprenticePanelTest, ARoundRunOutLosesAndItsOneRetryIsPlayedForAFreeAdOrAWatchedOne)
{
    struct Case {
        const char* name;
        bool freeAd;
    };
    for (const Case c : {Case{"the free-ad switch", true}, Case{"a watched video", false}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AdRig> ads;
        // The rig exists just for the watched case, so the free case has to reach its retry
        // without it. It is released at the end of each pass.
        if (!c.freeAd) ads = std::make_unique<AdRig>(*harness);
        Logic::GeneralInfo::Instance().HasFreeAd = c.freeAd;
        continued.clear();
        Lose();
        // A failed ASSERT inside Lose() leaves that helper but not this test, so the failure has
        // to be picked up here.
        if (HasFatalFailure()) return;
        EXPECT_EQ(Read("Rim/ProcessPart/LeftTime"), "0");
        EXPECT_EQ(Result(), Mgr::ActionResult::Failed);
        ASSERT_TRUE(TapResult());
        EXPECT_EQ(DialogText(), ApprenticePanel::kRetryAsk);
        ASSERT_TRUE(Answer(kConfirm));
        if (ads) ads->Settle(3.f);
        // A granted retry goes through the countdown again before play starts, hence the same
        // 400-step limit as a first opening.
        ASSERT_TRUE(harness->StepUntil([this] { return Panel()->IsPlaying(); }, 400, "the second round"));
        EXPECT_EQ(Panel()->Game().SecondsLeft(), 17);
        EXPECT_FALSE(Shown("Rim/OverTip"));
        // A retry keeps the event waiting; the continue belongs to the final result.
        EXPECT_TRUE(continued.empty());

        // The second loss closes on a tap without asking, and the event goes on lost.
        ASSERT_TRUE(harness->StepUntil([this] { return Panel()->Game().IsOver(); }, 60 * 20, "the second round to end"));
        ASSERT_TRUE(TapResult());
        ASSERT_TRUE(WaitClosed());
        EXPECT_FALSE(UI().Get<ConfirmPanel>());
        EXPECT_EQ(continued, std::vector<bool>{true});
        EXPECT_EQ(Result(), Mgr::ActionResult::Failed);
        EXPECT_FALSE(Player().JudgeHasAimPartner(kMonk));
        EXPECT_FALSE(Opened("GiveNamePanel"));
    }
    // Two visits of two rounds each make four rounds but count as two plays: a retry does not add
    // one.
    EXPECT_EQ(Played(), 2);
}

TEST_F(ApprenticePanelTest, AnAdThatCannotBeHadLeavesTheResultAndTheNextTapAsksAgainAndCancelGoesOn)
{
    // With no free ad and no AdRig set up in this test, the request for a video fails.
    Logic::GeneralInfo::Instance().HasFreeAd = false;
    Lose();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapResult());
    ASSERT_EQ(DialogText(), ApprenticePanel::kRetryAsk);
    ASSERT_TRUE(Answer(kConfirm));
    StepSeconds(0.5f);
    EXPECT_EQ(Text(kTip), Mgr::ADMgr::kFailTip);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->Game().IsOver()) << "nothing reset";
    EXPECT_TRUE(Shown("Rim/OverTip"));
    // A failed ad does not use up the retry, which is why the next tap may ask again.
    EXPECT_EQ(Panel()->Game().RetriesLeft(), 1);

    // Clicks directly instead of through TapResult(), since the fade is long over and the tap is
    // still open.
    ASSERT_TRUE(driver->Click(kPanel + "Rim"));
    ASSERT_EQ(DialogText(), ApprenticePanel::kRetryAsk);
    ASSERT_TRUE(Answer(kCancel));
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(continued, std::vector<bool>{true});
    EXPECT_EQ(Played(), 1);
}

TEST_F(ApprenticePanelTest, AClosedOrReplayedRoundDropsNoMoreLeavesAndAReopenedOneStartsOver)
{
    // Closed mid-game: the leaves of that round stop coming, also after the panel opens again.
    ApprenticePanel* panel = OpenAndPlay();
    ASSERT_NE(panel, nullptr);
    // At one leaf a second starting at once, leaves have come by now and another would be due
    // within the next second.
    StepSeconds(2.5f);
    ASSERT_FALSE(panel->Leaves().empty());
    UI().Close<ApprenticePanel>();
    // Long enough for a drop of the closed round to come due if it were still scheduled.
    StepSeconds(1.5f);
    // The pointer can still be read after closing because the panel goes back to a pool, as the
    // reopening below confirms.
    EXPECT_TRUE(panel->Leaves().empty());
    EXPECT_TRUE(continued.empty()) << "a closed panel hands nothing back";
    ASSERT_EQ(OpenPanel<ApprenticePanel>(kMonk), panel) << "the pooled panel";
    ASSERT_TRUE(harness->StepUntil([this] { return Read("Tip/TipDuration") == "1"; }, 60 * 3, "the countdown at 1"));
    EXPECT_TRUE(panel->Leaves().empty()) << "nothing falls during the new countdown";
    ASSERT_TRUE(harness->StepUntil([&] { return panel->IsPlaying(); }, 120, "the new round"));

    // Ended and played again at once: only the new round's leaves come, one a second.
    Logic::GeneralInfo::Instance().HasFreeAd = true;
    // Ends the round as lost at once, while its next leaf is still due, so a leftover drop would
    // fall into the retried round.
    Logic::LogicContext::Send(ApprenticePanel::kApprenticeOver, false);
    ASSERT_TRUE(TapResult());
    ASSERT_EQ(DialogText(), ApprenticePanel::kRetryAsk);
    ASSERT_TRUE(Answer(kConfirm));
    ASSERT_TRUE(harness->StepUntil([&] { return panel->IsPlaying(); }, 400, "the retried round"));
    StepSeconds(2.5f);
    // Drops at 0, 1 and 2 seconds make three. Leaves kept from the round before, or a second
    // schedule running alongside, would raise the number.
    EXPECT_EQ(panel->Leaves().size(), 3u);
}

TEST_F(ApprenticePanelTest, ALeafFallingOnTheStandingFigureIsCaughtThroughItsTrigger)
{
    // Every leaf falls on the figure's place: golden ones count, plain ones set back, each once.
    LeafLanes straight({0});
    // Replaces the fixture's lanes before the panel opens; TearDown clears the engine again.
    Mgr::GameRandom::SetEngine(&straight);
    ApprenticePanel* panel = OpenAndPlay();
    ASSERT_NE(panel, nullptr);
    // No drag happens in this test, so the count can move just by leaves touching the figure.
    ASSERT_TRUE(harness->StepUntil([&] { return panel->Game().Count() > 0; }, 60 * 5, "a leaf caught"));
    EXPECT_EQ(Read("Rim/ProcessPart/CatchCount"), "1/7");
    ASSERT_TRUE(harness->StepUntil([&] { return panel->Game().Count() == 3; }, 60 * 5, "three golden leaves"));
    // The fourth leaf is the plain one after three golden ones, and it takes the count from 3 back
    // to 2.
    ASSERT_TRUE(harness->StepUntil([&] { return panel->Game().Count() == 2; }, 60 * 5, "the plain one"));
    EXPECT_FALSE(panel->Game().IsOver());
}

TEST_F(ApprenticePanelTest, AHeadStartShowsOnTheMarksWhileTheCountReadsNothingUntilTheFirstCatch)
{
    // Set before opening, so that the game starts its count from it.
    Player().beginLeafCount = 3;
    ApprenticePanel* panel = OpenAndPlay();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Read("Rim/ProcessPart/CatchCount"), "0/7");
    ASSERT_EQ(panel->Marks().size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(panel->Marks()[i]->IsFinished(), i < 3) << "mark " << i;
    // The marks run from the left: mark 0 is the last child.
    EXPECT_LT(panel->Marks()[0]->GetGameObject()->Transform()->Position().x,
              panel->Marks()[6]->GetGameObject()->Transform()->Position().x);
    // Catches are sent as messages and no step runs between them, so falling leaves cannot disturb
    // the count. The head start of 3 plus 1 gives 4.
    Logic::LogicContext::Send(ApprenticePanel::kAddCatchGoldLeaf, 1);
    EXPECT_EQ(Read("Rim/ProcessPart/CatchCount"), "4/7");
    EXPECT_TRUE(panel->Marks()[3]->IsFinished());
    // Two plain leaves, then golden ones: six is not yet a win, the seventh is.
    Logic::LogicContext::Send(ApprenticePanel::kAddCatchGoldLeaf, -1);
    // The -1 took the count from 4 to 3, and three golden leaves bring it to 6, one short of the
    // goal.
    for (int i = 0; i < 3; ++i) Logic::LogicContext::Send(ApprenticePanel::kAddCatchGoldLeaf, 1);
    EXPECT_EQ(panel->Game().Count(), 6);
    EXPECT_FALSE(panel->Game().IsOver());
    Logic::LogicContext::Send(ApprenticePanel::kAddCatchGoldLeaf, 1);
    EXPECT_TRUE(panel->Game().IsWon());
    // Leaves still falling change the count, not the outcome.
    Logic::LogicContext::Send(ApprenticePanel::kAddCatchGoldLeaf, -1);
    // 7 minus 1 shows as 6, yet the win and the event's result stand.
    EXPECT_EQ(Read("Rim/ProcessPart/CatchCount"), "6/7");
    EXPECT_TRUE(panel->Game().IsWon());
    EXPECT_EQ(Result(), Mgr::ActionResult::Success);
}

TEST_F(ApprenticePanelTest, AWinJoinsNoOneWhenThePartnerIsThereOrHasNoRecordAndTheEventGoesOnAtOnce)
{
    struct Case {
        const char* name;
        int partnerId;
        bool alreadyThere;
    };
    const Case cases[] = {{"already in the party", kMonk, true}, {"no such partner", 4242, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh player for each case keeps a partner from the first out of the second.
        Mgr::GameMgr::Instance().SetPlayer(std::make_shared<Logic::PlayerLogic>());
        if (c.alreadyThere) {
            auto monk = std::make_shared<Logic::PartnerLogic>();
            monk->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(kMonk), true);
            Player().partners.push_back(monk);
        }
        // Clears what the case before recorded, so the checks below speak for this case alone.
        channel.opened.clear();
        continued.clear();
        ASSERT_NE(OpenAndPlay(c.partnerId), nullptr);
        Logic::LogicContext::Send(ApprenticePanel::kApprenticeOver, true);
        ASSERT_TRUE(TapResult());
        ASSERT_TRUE(WaitClosed());
        EXPECT_EQ(continued, std::vector<bool>{true});
        EXPECT_EQ(Result(), Mgr::ActionResult::Success);
        EXPECT_FALSE(Opened("GiveNamePanel"));
        // The monk already in the party must not be added twice, and an id without a record must
        // add nobody.
        EXPECT_EQ(Player().partners.size(), c.alreadyThere ? 1u : 0u);
    }
}

TEST_F(ApprenticePanelTest, TheFigureRunsTowardTheHeldPointerFacingItAndStopsNearIt)
{
    struct Case {
        // The figure's place and the pointer's place along x; the two pulls are its movement
        // before and after the rule is applied.
        float x, target;
        ApprenticePlayer::Pull before, after;
    };
    // The sign of scaleX is the facing and 0.7 is the figure's size, so turning round flips the
    // sign and keeps the size.
    const ApprenticePlayer::Pull still{0.f, 0.7f};
    const Case cases[] = {
        {0.f, 10.f, {15.f, 0.7f}, {0.f, 0.7f}},     // close enough: stands, facing as before
        {0.f, 200.f, still, {15.f, 0.7f}},          // to the right
        {0.f, -200.f, still, {-15.f, -0.7f}},       // to the left, mirrored
        {300.f, 500.f, {15.f, 0.7f}, {15.f, 0.7f}}, // beyond the bound: runs on as it was
        {-300.f, -500.f, still, still},             // beyond the other bound, standing: stays
        {300.f, 0.f, {15.f, 0.7f}, {-15.f, -0.7f}}, // back from beyond the bound
    };
    for (const Case& c : cases) {
        // Exact comparison works here because the expected values are the speed and the scale
        // themselves, kept or negated.
        const ApprenticePlayer::Pull p = ApprenticePlayer::PullToward(c.x, c.target, 15.f, c.before);
        EXPECT_EQ(p.velocityX, c.after.velocityX) << c.x << " to " << c.target;
        EXPECT_EQ(p.scaleX, c.after.scaleX) << c.x << " to " << c.target;
    }
    // A figure pulled far to the right is held by the wall of the play area.
    ASSERT_NE(OpenAndPlay(), nullptr);
    // 900 is well past the play area, so the figure ends up where the wall stops it and not at the
    // pointer.
    ASSERT_TRUE(driver->Drag(kFigure, {900.f, 0.f}, 60)) << driver->LastFailure();
    const float x = Panel()->Figure()->GetGameObject()->Transform()->AnchoredPosition().x;
    // The lower limit proves that the figure really ran to the right, the upper one that it was
    // held.
    EXPECT_GT(x, 290.f);
    EXPECT_LT(x, 450.f);
    EXPECT_GT(Panel()->Figure()->GetGameObject()->Transform()->LocalScale().x, 0.f);
}

} // namespace Halvek::Testing
