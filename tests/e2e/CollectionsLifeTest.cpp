/*
 * A life on the journey earns an achievement, and its reward is followed through three screens
 * into the next life. The journey marks the achievement reached, opening the achievements screen
 * pays it, and the title id lands in the manual's title list. Wearing it there sets the current
 * title in GeneralInfo, and a new life's player carries that title with its bonus. The order
 * matters, since each stage reads what the one before left in GeneralInfo, across two restarts.
 */
#include "LifeFixtures.h"

#include "data/logic/AchieveLogic.h"
#include "data/logic/GeneralInfo.h"
#include "hub/AchievePanel.h"
#include "hub/BeginSecondPage.h"
#include "hub/ManualPanel.h"
#include "hub/ManualSubPanels.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kEntries = kRoot + "BeginSecondPage/Rim/DownPartInfo/";
const std::string kAchieves = kRoot + "AchievePanel/";
const std::string kManual = kRoot + "ManualPanel/";
const std::string kFirstTitleSlot =
    kManual + "Rim/Scroll View/Viewport/Content/TitlePart/Scroll View/Viewport/TitleSlotContent/TitleSlot_0/TitleBoard";
const std::string kWear = kManual + "ManualConfirmTakeTitle/Rim/Confirm";
const std::string kWornTitle = kRoot + "MainPanel/MiniParts/TitlePart/PlayerTitleRim/PlayerTitleInfo";
// The first apprentice of a life reaches it; its first reward is the title 0, "初出长安",
// whose wearer finds one more of an item one time in ten.
constexpr int kApprenticeAchieve = 8;
constexpr int kFirstTitle = 0;

class CollectionsLife : public JourneyLife {
protected:
    // Looks the achievement up afresh on each call, so nothing found before a Restart is reused
    // after it. Gives null for an unknown id; only the first wait below checks for that, and the
    // later calls rely on its having succeeded.
    std::shared_ptr<Logic::AchieveLogic> Achieve(int id)
    {
        for (const auto& a : Logic::GeneralInfo::Instance().Achieves())
            if (a && a->ID() == id) return a;
        return nullptr;
    }
    // A path without a centre counts as not shown, so the same call serves to wait for an element
    // and to check that it is gone.
    bool Shown(const std::string& path) { return driver->CenterOf(path).has_value(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    static std::filesystem::path Artifact(const std::string& name) { return std::filesystem::path(::testing::TempDir()) / name; }
};

TEST_F(CollectionsLife, AnApprenticesTitleIsClaimedInTheHubWornInTheManualAndCarriedIntoTheNextLife)
{
    Start();
    ToHub();
    ToFirstCard();
    // A failed ASSERT inside a helper leaves only that helper, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayOn([this] { return Achieve(kApprenticeAchieve) && Achieve(kApprenticeAchieve)->HasReached(); }, 300))
        << Node() << " of " << (Event::EventTree::currentEvent ? Event::EventTree::currentEvent->name : std::string("-"))
        << ", apprentices "
        << Logic::GeneralInfo::Instance().AchieveProcess(Config::AchieveActionType::CharacterType_GetApprentice);
    EXPECT_FALSE(Achieve(kApprenticeAchieve)->HasGetReward()) << "the reward waits for the achievements screen";

    // Back in the hub: its dot says a reward waits; the achievements screen pays it once faded in.
    Restart();
    ToHub();
    // The limit counts frames: 120 is two seconds at 60 frames a second.
    ASSERT_TRUE(harness->StepUntil([this] { return Shown(kEntries + "AchieveEntry/AchieveTip"); }, 120, "the achievement dot"));
    // Read before the tap, because opening the screen pays the rewards without a further tap.
    const float soul = Logic::RouletteInfo::Instance().SoulScore();
    ASSERT_TRUE(driver->Click(kEntries + "AchieveEntry")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return Achieve(kApprenticeAchieve)->HasGetReward(); }, 120, "the claim"));
    harness->StepSeconds(0.5f);
    driver->Screenshot(Artifact("collections-achievements.png"));
    const std::vector<int>& titles = Logic::GeneralInfo::Instance().ManualItemDic()[UI::ManualItemType::Title];
    EXPECT_NE(std::find(titles.begin(), titles.end(), kFirstTitle), titles.end());
    // The record's second reward too (and any other achievement the life reached pays as well).
    EXPECT_GE(Logic::RouletteInfo::Instance().SoulScore(), soul + 5.f);
    // The 8 in this path repeats kApprenticeAchieve by hand, so the two must change together.
    EXPECT_TRUE(Shown(kAchieves + "Rim/Scroll View/Viewport/AchieveItemContent/AchieveItemUI_8/FinishedMask"));
    ASSERT_TRUE(driver->Click(kAchieves + "TitleRim/Return")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<AchievePanel>() == nullptr; }, 120, "the achievements to close"));
    EXPECT_FALSE(Shown(kEntries + "AchieveEntry/AchieveTip"));

    // The manual puts the title on.
    ASSERT_TRUE(driver->Click(kEntries + "ManualEntry")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return Shown(kFirstTitleSlot); }, 120, "the title in the manual"));
    EXPECT_EQ(driver->ReadText(kFirstTitleSlot + "/TitleInfo"), "初出长安");
    ASSERT_TRUE(driver->Click(kFirstTitleSlot)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return Shown(kWear); }, 120, "the question"));
    // The button can be found before the fade has ended, so the fade is stepped through before the
    // picture and the tap.
    harness->StepSeconds(ManualPanelNS::ManualConfirmTakeTitleUIGroup::kFadeDura + 0.05f);
    driver->Screenshot(Artifact("collections-manual.png"));
    ASSERT_TRUE(driver->Click(kWear)) << driver->LastFailure();
    harness->StepFrames(2);
    EXPECT_EQ(Logic::GeneralInfo::Instance().curTitleId, kFirstTitle);
    ASSERT_TRUE(driver->Click(kManual + "TitleRim/Return")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<ManualPanel>() == nullptr; }, 120, "the manual to close"));

    // The next life, started afresh after the app starts again, wears it.
    Restart();
    ToHub();
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    // The life from the first part is still there to continue. Declining it matters: resuming
    // would bring back a player that began before the title was worn.
    ASSERT_TRUE(StepUntilDialog(BeginSecondPage::kContinueAsk));
    Answer(kCancel);
    ASSERT_TRUE(StepUntilTalentPanel());
    for (const char* card : {"Talent0", "Talent1", "Talent3"}) ASSERT_TRUE(TapCard(card)) << driver->LastFailure();
    ASSERT_TRUE(driver->Click(kTalent + "BottomPart/Start")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilJourney());
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->curTitleId, kFirstTitle);
    // The rate is a percentage: 10 in 100 is the one time in ten.
    EXPECT_EQ(player->titleAddGetItemCountRate, 10);
    ASSERT_TRUE(harness->StepUntil([this] { return Shown(kWornTitle); }, 300, "the worn title on the journey"));
    EXPECT_EQ(driver->ReadText(kWornTitle), "初出长安");
}

} // namespace
