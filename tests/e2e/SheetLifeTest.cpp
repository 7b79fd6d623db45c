// A scripted life opens the character sheet on the road, reads it, looks at the talents and walks on.

#include "LifeFixtures.h"

#include "data/config/CharacterRecords.h"
#include "data/logic/GeneralInfo.h"
#include "journey/PlayerInfoPanel.h"
#include "journey/PlayerInfoRows.h"

using namespace Halvek;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kSheet = kRoot + "PlayerInfoPanel/";
const std::string kHead = kRoot + "MainPanel/HeadIconPart/IconMask/HeadClickArea";
const std::string kFigure = kRoot + "MainPanel/Ground/PartnerMask/PartnerPart/Player";
const std::string kAttrs = kSheet + "MainRim/MidPart/SelfAttrPart/Rim/Scroll View/Viewport/BaseAttrsContent/";
const std::string kTalents = kSheet + "MainRim/MidPart/TalentPart/TalentPartRim/Scroll View/Viewport/BaseTalentsContent/";
const std::string kTalentPart = kSheet + "MainRim/MidPart/TalentPart/TalentPartRim/TalentPartClickArea";
const std::string kPopup = kSheet + "SkillInfoPart/";

class SheetLife : public JourneyLife {
protected:
    static std::filesystem::path Artifact(const std::string& name) { return std::filesystem::path(::testing::TempDir()) / name; }
    Logic::PlayerLogic& Life() { return *Mgr::GameMgr::Instance().Player(); }
    std::string Read(const std::string& path) { return driver->ReadText(path).value_or("<none>"); }
    // Plays the first event out by taps until the pilgrim walks the road between events.
    void ToTheRoad()
    {
        ASSERT_TRUE(PlayOn(
            [this] {
            const MainPanel* journey = Journey();
            return journey != nullptr && journey->IsTravel() && !journey->IsPauseTravel() && Life().curEventGuid.empty() &&
                !UI().Get<TransitionPanel>() && !driver->CenterOf(kStoryTip);
            },
            600));
    }
    // Taps `opener` and waits for the sheet to fade in.
    void OpenSheetBy(const std::string& opener)
    {
        ASSERT_TRUE(driver->Click(opener)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kSheet + "MainRim").has_value(); }, 60, "the sheet"));
        harness->StepSeconds(PlayerInfoPanel::kFadeDura + 0.1f);
    }
    void CloseSheet()
    {
        ASSERT_TRUE(driver->Click(kSheet + "MainRim/Return")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<PlayerInfoPanel>() == nullptr; }, 30, "the sheet to close"));
    }
};

} // namespace

// On the road after the first event, the head icon opens the sheet of this life: name, role, title,
// the six fight attributes and the three talents chosen; the leg stands while it is open, the talent
// popup explains the talents, a partner's slot opens the partner detail, and the road goes on once the
// sheet closes. The pilgrim's figure opens it too.
TEST_F(SheetLife, TheSheetOpenedOnTheRoadShowsThisLifeHoldsTheLegAndTheRoadGoesOnAfterIt)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;
    ToTheRoad();
    if (HasFatalFailure()) return;

    OpenSheetBy(kHead);
    if (HasFatalFailure()) return;
    driver->Screenshot(Artifact("sheet-on-the-road.png"));
    EXPECT_EQ(Read(kSheet + "MainRim/UpPart/NameRim/NameInfo"), Life().Name());
    const Config::CharacterTempData* role = Mgr::ConfigDataMgr::Instance().GetCharTempDataById(Life().Id());
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(Read(kSheet + "MainRim/UpPart/PlayerDescPart/PlayerDescInfo"), role->Desc);
    EXPECT_EQ(Read(kSheet + "MainRim/UpPart/PlayerDescPart/TitlePart/PlayerTitleInfo"),
              PlayerInfoPanel::TitleText(Life(), Logic::GeneralInfo::Instance()));
    for (std::size_t i = 0; i < PlayerInfoPanel::kShownAttrs.size(); ++i) {
        const Logic::FightAttrType type = PlayerInfoPanel::kShownAttrs[i];
        EXPECT_EQ(Read(kAttrs + "BaseAttrItemInfoUI" + std::to_string(i) + "/Info"),
                  BaseItemInfoUI::InfoText(type, Life().GetFightAttr(type)));
    }
    ASSERT_EQ(Life().talents.size(), 3u);
    for (std::size_t i = 0; i < Life().talents.size(); ++i) {
        const Config::TalentData* talent = Mgr::ConfigDataMgr::Instance().GetTalentById(Life().talents[i]->id);
        ASSERT_NE(talent, nullptr);
        EXPECT_EQ(Read(kTalents + "BaseTalentItemInfoUI" + std::to_string(i) + "/Info"), talent->Name);
    }

    // The leg stands while the sheet is open, also with the talent popup shown.
    const float walked = Life().curTravelDistance;
    ASSERT_TRUE(driver->Click(kTalentPart)) << driver->LastFailure();
    harness->StepSeconds(SkillInfoPartUIGroup::kAniDura + 0.1f);
    driver->Screenshot(Artifact("sheet-talents.png"));
    EXPECT_EQ(Read(kPopup + "Rim/Scroll View/Viewport/TalentInfo"), SkillInfoPartUIGroup::TalentInfoText(Life().talents));
    ASSERT_TRUE(driver->Click(kPopup + "Bkg")) << driver->LastFailure();
    harness->StepSeconds(SkillInfoPartUIGroup::kAniDura + 0.1f);
    EXPECT_FALSE(driver->CenterOf(kPopup + "Rim").has_value());
    EXPECT_FLOAT_EQ(Life().curTravelDistance, walked);

    // The partner who joined in the first event opens the partner detail; the sheet stays behind it.
    ASSERT_FALSE(Life().partners.empty());
    ASSERT_TRUE(driver->Click(kSheet + "MainRim/DownPart/PartnerPart/Scroll View/Viewport/PartnerContent/PartnerItemSlot0"))
        << driver->LastFailure();
    const std::string detail = kRoot + "PartnerInfo/Rim/";
    ASSERT_TRUE(harness->StepUntil([&] { return driver->CenterOf(detail + "Close").has_value(); }, 60, "the partner detail"));
    EXPECT_EQ(Read(detail + "PartnerInfoPage/PartnerName"), Life().partners.front()->Name());
    harness->StepSeconds(0.3f);
    ASSERT_TRUE(driver->Click(detail + "Close")) << driver->LastFailure();
    harness->StepSeconds(0.5f);
    EXPECT_NE(UI().Get<PlayerInfoPanel>(), nullptr);
    EXPECT_FLOAT_EQ(Life().curTravelDistance, walked);

    CloseSheet();
    if (HasFatalFailure()) return;
    harness->StepSeconds(1.f);
    EXPECT_GT(Life().curTravelDistance, walked) << "the road goes on";

    // The pilgrim's figure opens the same sheet; closed at once, within its fade, it holds nothing.
    ASSERT_TRUE(driver->Click(kFigure)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<PlayerInfoPanel>() != nullptr; }, 60, "the sheet again"));
    ASSERT_TRUE(driver->Click(kSheet + "MainRim/Return")) << driver->LastFailure();
    harness->StepSeconds(PlayerInfoPanel::kFadeDura * 2.f);
    EXPECT_EQ(UI().Get<PlayerInfoPanel>(), nullptr);
    const float later = Life().curTravelDistance;
    harness->StepSeconds(1.f);
    EXPECT_GT(Life().curTravelDistance, later) << "the road goes on after a quick look";
}
