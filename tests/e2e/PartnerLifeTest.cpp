// A scripted life opens the detail of the partner who joined, from its figure on the road, re-forges one
// of its skills and walks on.

#include "LifeFixtures.h"

#include "data/logic/PartnerLogic.h"
#include "journey/PartnerInfo.h"
#include "journey/PartnerInfoSkills.h"

#include <algorithm>

using namespace Halvek;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kDetail = kRoot + "PartnerInfo/";
const std::string kFigures = kRoot + "MainPanel/Ground/PartnerMask/PartnerPart/";
const std::string kOptions = kDetail + "RefreshSkill/Rim/SkillSView/Viewport/Content/";

// The helpers below that assert return void, as ASSERT_TRUE requires, and a failure inside one
// only leaves that helper. The test therefore asks HasFatalFailure() after them before it relies
// on the state they should have reached.
class PartnerLife : public JourneyLife {
protected:
    static std::filesystem::path Artifact(const std::string& name) { return std::filesystem::path(::testing::TempDir()) / name; }
    Logic::PlayerLogic& Life() { return *Mgr::GameMgr::Instance().Player(); }
    std::string Read(const std::string& path) { return driver->ReadText(path).value_or("<none>"); }
    bool Shown(const std::string& path) { return driver->CenterOf(path).has_value(); }
    // Plays the first event out by taps until the pilgrim walks the road between events.
    void ToTheRoad()
    {
        ASSERT_TRUE(PlayOn(
            [this] {
            const MainPanel* journey = Journey();
            // The null check comes first because the predicate also runs while no journey panel is
            // open. Travel alone is not enough: an event still set, a transition or a story tip on
            // screen also keeps the taps going.
            return journey != nullptr && journey->IsTravel() && !journey->IsPauseTravel() && Life().curEventGuid.empty() &&
                !UI().Get<TransitionPanel>() && !driver->CenterOf(kStoryTip);
            },
            600));
    }
    void Click(const std::string& path) { ASSERT_TRUE(driver->Click(path)) << driver->LastFailure(); }
};

} // namespace

TEST_F(PartnerLife, AFiguresTapOpensItsDetailWhereASkillIsReforgedFreeAndTheRoadGoesOn)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ToTheRoad();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Life().partners.size(), 1u) << "the first event brings one partner";
    // Shares the partner object the life holds, so what the taps change on it can be read here
    // directly.
    const std::shared_ptr<Logic::PartnerLogic> partner = Life().partners.front();
    // A new apprentice may not have trained yet; it learns one skill, as at its first level.
    if (partner->_extraSkills.empty()) partner->GetNewSkill(1);
    // Precondition for the free re-forge below, which must use this flag up.
    ASSERT_TRUE(Life().CanFreeRefreshSkill);

    Click(kFigures + "Character");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([&] { return Shown(kDetail + "Rim/Close"); }, 60, "the partner detail"));
    // Steps just past the fade, so the texts and the screenshot are taken from a settled panel.
    harness->StepSeconds(PartnerInfo::kFadeDura + 0.1f);
    EXPECT_EQ(Read(kDetail + "Rim/PartnerInfoPage/PartnerName"), partner->Name());
    EXPECT_EQ(Read(kDetail + "Rim/PartnerInfoPage/AbilityRim/AbilityInfo"), partner->GetSkillDesc(false));
    driver->Screenshot(Artifact("partner-detail.png"));

    Click(kDetail + "Rim/PartnerInfoPage/AbilityRim/ReSkillEntry");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([&] { return Shown(kOptions + "SkillOption0"); }, 60, "the skills to re-forge"));
    harness->StepSeconds(RefreshSkillUIGroup::kAniDura + 0.1f);
    EXPECT_TRUE(Shown(kDetail + "RefreshSkill/Rim/Confirm/Tip")) << "the first re-forge is free";
    // Holding the old skill keeps it alive after the swap, so its address cannot be reused by the
    // new one.
    const std::shared_ptr<Logic::SkillLogic> given = partner->_extraSkills.front();
    Click(kOptions + "SkillOption0");
    Click(kDetail + "RefreshSkill/Rim/Confirm");
    if (HasFatalFailure()) return;
    harness->StepSeconds(0.3f);
    // std::find compares shared pointers by address: the very object must be gone, whatever skill
    // took its place.
    EXPECT_EQ(std::find(partner->_extraSkills.begin(), partner->_extraSkills.end(), given), partner->_extraSkills.end());
    EXPECT_FALSE(Life().CanFreeRefreshSkill);
    // The description is computed anew from the changed skills, so a label left unrefreshed would
    // fail here if the two texts differ.
    EXPECT_EQ(Read(kDetail + "Rim/PartnerInfoPage/AbilityRim/AbilityInfo"), partner->GetSkillDesc(false));
    driver->Screenshot(Artifact("partner-reforged.png"));

    Click(kDetail + "Rim/Close");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<PartnerInfo>() == nullptr; }, 60, "the detail to close"));
    // Sampled only once the detail has closed, so the gain must come from the following second.
    const float walked = Life().curTravelDistance;
    harness->StepSeconds(1.f);
    EXPECT_GT(Life().curTravelDistance, walked) << "the road goes on";
}
