// A scripted life names its first partner from a name stone, then meets the partner's level-up popup on
// the road and walks on after it.

#include "LifeFixtures.h"

#include "data/logic/PartnerLogic.h"
#include "journey/GiveNamePanel.h"
#include "journey/PartnerUpgradeInfo.h"
#include "journey/tests/NamingSteps.h"

using namespace Halvek;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kUpgrade = kRoot + "PartnerUpgradeInfo/";

class NamingLife : public JourneyLife {
protected:
    static std::filesystem::path Artifact(const std::string& name) { return std::filesystem::path(::testing::TempDir()) / name; }
    Logic::PlayerLogic& Life() { return *Mgr::GameMgr::Instance().Player(); }
    bool Walking()
    {
        const MainPanel* journey = Journey();
        return journey != nullptr && journey->IsTravel() && !journey->IsPauseTravel() && Life().curEventGuid.empty() &&
            !UI().Get<TransitionPanel>() && !driver->CenterOf(kStoryTip);
    }
};

} // namespace

TEST_F(NamingLife, TheFirstPartnerIsNamedFromAStoneAndItsLevelUpPopupLetsTheRoadGoOn)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    // The first event of the city gains a partner: played by taps until its naming offers the stones.
    ASSERT_TRUE(PlayOn([] { return Testing::OpenNaming() != nullptr; }, 600));
    ASSERT_TRUE(harness->StepUntil([] { return !Testing::OfferedStones().empty(); }, 60 * 10, "the stones to settle"));
    ASSERT_FALSE(Life().partners.empty());
    const std::shared_ptr<Logic::PartnerLogic> partner = Life().partners.back();
    const UI::NameStone* first = Testing::OfferedStones().front();
    const std::string chosen = first->GetCurName();
    harness->StepSeconds(1.f);
    driver->Screenshot(Artifact("naming-stones.png"));
    ASSERT_TRUE(Testing::NameFromAStone(*harness, *driver, 0));
    EXPECT_EQ(partner->Name(), chosen);
    EXPECT_EQ(std::string(partner->OriName), first->CurName.value_or(""));

    ASSERT_TRUE(PlayOn([this] { return Walking(); }, 600));
    const auto saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    ASSERT_FALSE(saved->partners.empty());
    EXPECT_EQ(saved->partners.front()->Name(), chosen);

    // Two levels now, and the road's next steps bring the fourth, with a new skill and its popup.
    partner->UpgradeLv();
    partner->UpgradeLv();
    partner->AddFollowDistance(partner->GetUpgradeLvNeed() - 1);
    ASSERT_TRUE(
        harness->StepUntil([this] { return driver->CenterOf(kUpgrade + "Bkg").has_value(); }, 60 * 30, "the level-up popup"));
    EXPECT_TRUE(Journey()->IsPauseTravel());
    harness->StepSeconds(1.f);
    driver->Screenshot(Artifact("level-up-popup.png"));
    EXPECT_NE(driver->ReadText(kUpgrade + "RimTitle/InfoRim/AttrInfo").value_or("").find("获得新能力"), std::string::npos);
    ASSERT_TRUE(driver->Click(kUpgrade + "Bkg")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<PartnerUpgradeInfo>() == nullptr; }, 60 * 3, "the popup to close"));
    EXPECT_FALSE(Journey()->IsPauseTravel());
    EXPECT_EQ(partner->Lv(), 4);
}
