// The hub and the start of a life in the shipped game, by taps only: a new life from the hub, its save
// read back from the disk, its continuation after a restart, and two lives in one run.

#include "FrontDoorFixture.h"

#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/config/MetaRecords.h"
#include "engine/platform/AdSimulator.h"
#include "framework/ui/TransitionPanel.h"
#include "hub/TalentPanel.h"
#include "hub/TalentUI.h"
#include "journey/JourneyStandIns.h"
#include "journey/MainPanel.h"

#include <algorithm>

using namespace Halvek;
using namespace Halvek::Testing;

namespace {

const std::string kRoot = "/UIRoot/Root/";
const std::string kHubStart = kRoot + "BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry";
const std::string kTalent = kRoot + "TalentPanel/";
const std::string kCards = kTalent + "DownPart/Scroll View/Viewport/TalentContent/";
const std::string kWishValue = kRoot + "MainPanel/AttributePanel/PietyInfo/Value";
const std::string kStepStandIn = kRoot + "JourneyStepStandInPanel(OutcomeStandInPanel)/";

class HubLife : public FrontDoor {
protected:
    // Begin page → the hub (consent given once, then kept in the preferences).
    void ToHub()
    {
        ASSERT_TRUE(harness->StepUntil([this] { return Page() && Page()->IsReady(); }, 900, "the begin page to be ready"));
        if (!Toggle()->IsOn()) {
            ASSERT_TRUE(driver->Click(kToggle)) << driver->LastFailure();
        }
        ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
        ASSERT_TRUE(StepUntilHub());
        ASSERT_TRUE(harness->StepUntil([this] { return Page() == nullptr && !UI().Get<TransitionPanel>(); }, 120, "the page to close"));
    }
    bool StepUntilTalentPanel()
    {
        return harness->StepUntil([this] { return UI().Get<TalentPanel>() && !UI().Get<TransitionPanel>(); }, 120, "the talent choice") &&
               (harness->StepSeconds(TalentPanel::kFadeInDura + 0.05f), true);
    }
    bool StepUntilJourney()
    {
        return harness->StepUntil([this] { return UI().Get<MainPanel>() && !UI().Get<TransitionPanel>(); }, 240, "the journey");
    }
    bool TapCard(const std::string& name)
    {
        const bool ok = driver->Click(kCards + name);
        harness->StepSeconds(TalentUI::kChooseFadeDura + 0.05f);
        return ok;
    }
    std::vector<int> CardIds()
    {
        std::vector<int> ids;
        for (const TalentUI* card : UI().Get<TalentPanel>()->TalentUIs()) ids.push_back(card->Id());
        return ids;
    }
    // The "Player" file as the game reads it at launch.
    std::shared_ptr<Logic::PlayerLogic> SavedLife()
    {
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        return reader.PlayerSave();
    }
    static std::vector<int> TalentIdsOf(const Logic::PlayerLogic& player)
    {
        std::vector<int> ids;
        for (const auto& t : player.talents) ids.push_back(t->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace

TEST_F(HubLife, ANewLifeChosenInTheHubIsSavedWithItsRoleAndTalentsAndContinuedAfterARestart)
{
    Start();
    ToHub();
    EXPECT_FALSE(BeginSecondPage::CanContinue());
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilTalentPanel());

    // Role 0 and three talents: its own and two drawn ones.
    for (const char* card : {"Talent0", "Talent1", "Talent3"}) ASSERT_TRUE(TapCard(card)) << driver->LastFailure();
    const std::vector<int> ids = CardIds();
    std::vector<int> chosen = {ids[0], ids[1], ids[3]};
    std::sort(chosen.begin(), chosen.end());
    ASSERT_TRUE(driver->Click(kTalent + "BottomPart/Start")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilJourney());

    // The journey shows the life; the save holds it.
    harness->StepFrames(2);
    EXPECT_EQ(UI().Get<BeginSecondPage>(), nullptr);
    auto saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Id(), 0);
    EXPECT_TRUE(saved->initOver);
    EXPECT_FALSE(saved->IsDead());
    EXPECT_EQ(TalentIdsOf(*saved), chosen);
    const int wish = saved->GetAttr(Logic::AttrType::Wish);
    EXPECT_EQ(driver->ReadText(kWishValue), std::to_string(wish));

    // The app starts again: the hub offers to continue, and the journey opens on the same life.
    Restart();
    ToHub();
    EXPECT_TRUE(BeginSecondPage::CanContinue());
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilDialog(BeginSecondPage::kContinueAsk));
    Answer(kConfirm);
    ASSERT_TRUE(StepUntilJourney());
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(TalentIdsOf(*player), chosen);
    EXPECT_EQ(player->GetAttr(Logic::AttrType::Wish), wish);
    EXPECT_EQ(UI().Get<TalentPanel>(), nullptr);
    harness->StepFrames(2);
    EXPECT_EQ(driver->ReadText(kWishValue), std::to_string(wish));
}

TEST_F(HubLife, AWholeHandWatchedForOneLifeEndsWithItAndTheNextLifeStartsAfresh)
{
    Start();
    ToHub();
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilTalentPanel());

    // A redraw costs one of three; the whole hand by a rewarded video, counted as a watched ad.
    ASSERT_TRUE(driver->Click(kTalent + "DownPart/Options/RefreshTalent")) << driver->LastFailure();
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->RefreshTalentCount(), 2);
    ASSERT_TRUE(driver->Click(kTalent + "DownPart/Options/GetAllTalent")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilDialog(TalentPanel::kAllTalentAdAsk));
    ASSERT_TRUE(driver->Click(kConfirm)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return !root->Ads().Overlay().showing && TalentPanel::TalentIds.size() == 6; }, 900,
                                   "the video and its grant"));
    const int* watched = Logic::GeneralInfo::Instance().AdRecord.Find(Logic::AdType::ExtraTalent);
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(*watched, 1);
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Click(kTalent + "BottomPart/Start")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilJourney());
    EXPECT_EQ(Mgr::GameMgr::Instance().Player()->talents.size(), 6u);

    // From the first city the pilgrim walks a leg to the next area, whose stand-in ends the life as the
    // journey's restart does: the hub again, the save gone.
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<JourneyStepStandInPanel>() != nullptr; }, 240, "the first city"));
    ASSERT_TRUE(driver->Click(kStepStandIn + "Rim/Options/Option0")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<MainPanel>()->IsTravel(); }, 120, "the first leg"));
    const int distance = Mgr::GameMgr::Instance().Player()->distance;
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<JourneyStepStandInPanel>() != nullptr; }, 60 * 60, "the next area"));
    EXPECT_LT(Mgr::GameMgr::Instance().Player()->distance, distance - 6000);
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Click(kStepStandIn + "Rim/Options/Option1")) << driver->LastFailure();
    ASSERT_TRUE(StepUntilHub());
    EXPECT_EQ(SavedLife(), nullptr);
    EXPECT_FALSE(BeginSecondPage::CanContinue());

    // The next life: straight to the choice, three free redraws, the base limit, the extra card locked.
    ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
    ASSERT_TRUE(StepUntilTalentPanel());
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    EXPECT_EQ(driver->ReadText(kTalent + "DownPart/Options/RefreshTalent/RefreshTalentInfo"), "刷新天赋 <color=#ffdba2>(3次)</color>");
    EXPECT_TRUE(UI().Get<TalentPanel>()->TalentUIs().back()->IsAdTalent());
    for (const char* card : {"Talent0", "Talent1", "Talent2", "Talent3"}) ASSERT_TRUE(TapCard(card)) << driver->LastFailure();
    EXPECT_EQ(TalentPanel::TalentIds.size(), 3u);
    EXPECT_EQ(driver->ReadText("/UIRoot/Root/TipPanel/Tip/Info"), TalentUI::kLimitTip);
}
