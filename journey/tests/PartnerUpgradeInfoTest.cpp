#include "journey/tests/JourneyFixture.h"

#include "data/config/CharacterRecords.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "journey/PartnerUpgradeInfo.h"

#include <string>

namespace Halvek::Testing {

namespace {

constexpr const char* kBkg = "PartnerUpgradeInfo/Bkg";
constexpr const char* kInfo = "PartnerUpgradeInfo/RimTitle/InfoRim/AttrInfo";

class PartnerUpgradeInfoTest : public JourneyFixture {
protected:
    std::shared_ptr<Logic::PartnerLogic> Join(int id)
    {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        if (const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id))
            partner->Init(*record, false);
        Player().partners.push_back(partner);
        return partner;
    }
    bool TapLetThrough()
    {
        return UI().Get<PartnerUpgradeInfo>()->SceneObject()->Find("Bkg")->GetComponent<Engine::Button>()->Interactable();
    }
    std::string Playing()
    {
        return UI().Get<PartnerUpgradeInfo>()->SceneObject()->GetComponent<Engine::Animator>()->CurrentState();
    }
};

// The leg stands still while the popup shows; its timelines let the tap through, then close it, and the
// close lets the leg walk on once, even when a second level-up asked for the popup meanwhile.
TEST_F(PartnerUpgradeInfoTest, TheHideTimelineClosesThePopupAndTheLegWalksOnOnce)
{
    MainPanel* journey = OpenWalking();
    ASSERT_NE(journey, nullptr);
    auto partner = Join(1);
    int resumed = 0;
    Logic::UpgradePara para{partner,
                            [&] {
        ++resumed;
        journey->SetIsPauseTravel(false);
                            },
                            "提升至山精阶段\n获得新能力<疾风>\n攻击速度提升"};
    journey->SetIsPauseTravel(true);
    ASSERT_NE(OpenPanel<PartnerUpgradeInfo>(para), nullptr);
    EXPECT_EQ(Text(kInfo), para.Info);
    EXPECT_EQ(Playing(), PartnerUpgradeInfo::kShow);
    // Before "Show" has played the tap does nothing.
    EXPECT_FALSE(TapLetThrough());
    Tap(kBkg);
    Step();
    EXPECT_EQ(Playing(), PartnerUpgradeInfo::kShow);
    UI().Open<PartnerUpgradeInfo>(OpenMode::Cover, Logic::UpgradePara{partner, [&] { resumed += 100; }, "第二次"});
    ASSERT_TRUE(harness->StepUntil([this] { return TapLetThrough(); }, 60 * 3, "the tap to be let through"));
    ASSERT_TRUE(Tap(kBkg));
    Step();
    EXPECT_EQ(Playing(), PartnerUpgradeInfo::kHide);
    EXPECT_EQ(Text(kInfo), para.Info);
    // Taps while "Hide" plays do not start it again.
    ASSERT_TRUE(harness->StepUntil(
        [this] {
        if (UI().Get<PartnerUpgradeInfo>() == nullptr) return true;
        Tap(kBkg);
        return false;
        },
        60, "the popup to close"));
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(journey->IsPauseTravel());
    Step(10);
    EXPECT_EQ(resumed, 1);
}

// A record without a stand picture shows its icon at 600 x 600; an empty announcement leaves the text empty.
TEST_F(PartnerUpgradeInfoTest, AnIconOnlyRecordShowsItsIconAt600AndAnEmptyInfoStaysEmpty)
{
    auto partner = Join(5);
    ASSERT_TRUE(Mgr::ConfigDataMgr::Instance().GetPartnerDataById(5)->Stand.empty());
    ASSERT_NE(OpenPanel<PartnerUpgradeInfo>(Logic::UpgradePara{partner, {}, ""}), nullptr);
    StepSeconds(0.5f);
    EXPECT_EQ(Text(kInfo), "");
    const auto* icon = UI().Get<PartnerUpgradeInfo>()->SceneObject()->Find("Icon")->Transform();
    EXPECT_EQ(icon->SizeDelta().x, 600.f);
    EXPECT_EQ(icon->SizeDelta().y, 600.f);
}

TEST_F(PartnerUpgradeInfoTest, ScreenOfTheUpgradePopup)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    auto partner = Join(1);
    ASSERT_NE(OpenPanel<PartnerUpgradeInfo>(Logic::UpgradePara{partner, {}, "提升至山精阶段\n获得新能力<疾风>\n攻击速度提升"}),
              nullptr);
    StepSeconds(1.f);
    ExpectMatchesReference("PartnerUpgradePopup");
}

} // namespace

} // namespace Halvek::Testing
