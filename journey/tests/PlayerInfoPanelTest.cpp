/*
 * Checks the sheet that shows the title, fight attributes, talents, partners and treasures of the
 * current life, and how it holds the journey while it is open. Tests fill Player() and the
 * GeneralInfo collection, open the sheet, read the rows it made and close it with its return
 * button. A closed sheet comes back as the same object, so a pointer from the first opening serves
 * later ones. Attributes and partner slots are read again when it reopens, while the treasures
 * stay as first made. Travel stops at the end of the fade, which is why the waits are measured by
 * it.
 */
#include "JourneyFixture.h"

#include "hub/BaseSoulEquipUI.h"
#include "journey/PlayerInfoPanel.h"
#include "journey/PlayerInfoRows.h"

#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/TalentLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Logic::FightAttrType;

// The paths below are built from this one. Such constants are initialised in the order they are
// written in the file, so it has to stay ahead of them.
const std::string kSheet = "PlayerInfoPanel/";
const std::string kReturn = kSheet + "MainRim/Return";
const std::string kTalentPart = kSheet + "MainRim/MidPart/TalentPart/TalentPartRim/TalentPartClickArea";
const std::string kPopupBkg = kSheet + "SkillInfoPart/Bkg";
const std::string kTitle = kSheet + "MainRim/UpPart/PlayerDescPart/TitlePart/PlayerTitleInfo";

class PlayerInfoPanelTest : public JourneyFixture {
protected:
    // A talent gets just its id here; the name, quality and effect shown later are found by it.
    void GiveTalents(const std::vector<int>& ids)
    {
        for (const int id : ids) {
            auto talent = std::make_shared<Logic::TalentLogic>();
            talent->id = id;
            Player().talents.push_back(talent);
        }
    }
    // An id without a record still adds a partner, left as constructed. The pointer is handed back
    // so that a test can recognise the same partner in a slot.
    std::shared_ptr<Logic::PartnerLogic> Join(int id)
    {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        if (const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id))
            partner->Init(*record, false);
        Player().partners.push_back(partner);
        return partner;
    }
    // The collection is kept in GeneralInfo, apart from the title worn in Player(), so a test can
    // set one without the other.
    void CollectTitle(int id) { Logic::GeneralInfo::Instance().AddManualItemByType(UI::ManualItemType::Title, id); }
    // Opens the sheet and lets it fade in.
    PlayerInfoPanel* OpenSheet()
    {
        PlayerInfoPanel* sheet = OpenPanel<PlayerInfoPanel>();
        // The extra 0.05 s carries the steps past the end of the fade, so that what happens there,
        // such as stopping travel, is done on return.
        StepSeconds(PlayerInfoPanel::kFadeDura + 0.05f);
        return sheet;
    }
    // False stands for a tap that failed as well as for a sheet that is still open one frame
    // later.
    bool CloseSheet()
    {
        if (!Tap(kReturn)) return false;
        Step();
        return UI().Get<PlayerInfoPanel>() == nullptr;
    }
    static std::vector<std::string> Texts(const std::vector<BaseItemInfoUI*>& rows)
    {
        std::vector<std::string> out;
        for (const BaseItemInfoUI* row : rows)
            out.push_back(row->GetGameObject()->Find("Info")->GetComponent<Engine::Text>()->GetText());
        return out;
    }
};

// An empty collection outranks the worn id. Once something is collected, -1 and an id without a
// title, such as 99, both read as not chosen.
TEST_F(PlayerInfoPanelTest, TheWornTitleReadsFromTheLifeAndTheCollection)
{
    struct Case {
        const char* what;
        bool collected;
        int worn;
        std::string shown;
    };
    const Case cases[] = {
        {"nothing collected, though one is worn", false, 1, PlayerInfoPanel::kNoTitle},
        {"collected, none worn", true, -1, PlayerInfoPanel::kNotChosen},
        {"collected, an unknown one worn", true, 99, PlayerInfoPanel::kNotChosen},
        {"collected and worn", true, 1, "降妖行者"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty collection; a title gathered by an earlier one would turn
        // the answer for no title into the one for not chosen.
        Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
        if (c.collected) CollectTitle(1);
        Player().curTitleId = c.worn;
        EXPECT_EQ(PlayerInfoPanel::TitleText(Player(), Logic::GeneralInfo::Instance()), c.shown);
    }
    // The sheet shows it at every opening.
    Player().curTitleId = -1;
    ASSERT_NE(OpenSheet(), nullptr);
    EXPECT_EQ(Text(kTitle), PlayerInfoPanel::kNotChosen);
    ASSERT_TRUE(CloseSheet());
    // The collection holds title 1 while 2 is worn: a collection that is not empty is enough for
    // the worn title's name to show.
    Player().curTitleId = 2;
    ASSERT_NE(OpenSheet(), nullptr);
    EXPECT_EQ(Text(kTitle), "功德圆满");
}

TEST_F(PlayerInfoPanelTest, SixFightAttributesShowInOrderTheCritRateWithAPercentAndAMissingOneAtZero)
{
    Player()._fightAttrs.Remove(FightAttrType::AtkSpeed);
    Player().SetFightAttr(FightAttrType::Crit, 7, false, false);
    PlayerInfoPanel* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // Asked before GetFightAttr is called below, so it was the opening of the sheet that put the
    // missing attribute back.
    EXPECT_TRUE(Player()._fightAttrs.ContainsKey(FightAttrType::AtkSpeed));
    std::vector<std::string> expected;
    for (const FightAttrType type : PlayerInfoPanel::kShownAttrs)
        expected.push_back(BaseItemInfoUI::InfoText(type, Player().GetFightAttr(type)));
    EXPECT_EQ(Texts(sheet->CreatedAtts()), expected);
    // The expected lines come from the same InfoText as the rows, so a few are also compared with
    // literals, which pin the labels, the order and the percent sign.
    EXPECT_EQ(expected[2], "护盾:" + std::to_string(Player().GetFightAttr(FightAttrType::Defence)));
    EXPECT_EQ(expected[3], "攻击速度:0");
    EXPECT_EQ(expected[4], "暴击率:7%");

    // The rows are read again at the next opening.
    ASSERT_TRUE(CloseSheet());
    Player().SetFightAttr(FightAttrType::Atk, 3, true, false);
    ASSERT_NE(OpenSheet(), nullptr);
    EXPECT_EQ(Texts(sheet->CreatedAtts())[1], "攻击力:" + std::to_string(Player().GetFightAttr(FightAttrType::Atk)));
    // A second opening must refill or replace the rows; adding to them would give twelve.
    EXPECT_EQ(sheet->CreatedAtts().size(), 6u);
}

TEST_F(PlayerInfoPanelTest, TalentRowsAndThePopupColourEachTalentByItsQuality)
{
    struct Case {
        Config::ItemQuality quality;
        std::optional<Engine::Color> row;
        std::string format;
    };
    const Case cases[] = {
        {Config::ItemQuality::White, Engine::Color{0.65f, 0.70f, 0.70f, 1.f}, "<b><color=#A6B3B5><{0}></color></b>\n{1}\n"},
        {Config::ItemQuality::Blue, Engine::Color{0.56f, 0.88f, 0.88f, 1.f}, "<b><color=#90E2E1><{0}></color></b>\n{1}\n"},
        {Config::ItemQuality::PurPle, Engine::Color{0.69f, 0.74f, 0.92f, 1.f}, "<b><color=#B2BDED><{0}></color></b>\n{1}\n"},
        {Config::ItemQuality::Orange, Engine::Color{0.97f, 0.56f, 0.49f, 1.f}, "<b><color=#F98F7D><{0}></color></b>\n{1}\n"},
        {Config::ItemQuality::Red, Engine::Color{0.97f, 0.56f, 0.49f, 1.f}, "<b><color=#F98F7D><{0}></color></b>\n{1}\n"},
        {static_cast<Config::ItemQuality>(5), std::nullopt, ""},
    };
    // Row and popup colours are separate values: White has 0.70 for blue in the row, but B5, which
    // is 181 / 255 = 0.71, in the popup. Orange and Red share one colour, and a quality past Red
    // gives no row colour and an empty format.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        EXPECT_EQ(BaseTalentInfoUI::QualityColor(c.quality), c.row);
        EXPECT_EQ(SkillInfoPartUIGroup::QualityFormat(static_cast<int>(c.quality)), c.format);
    }

    // One White talent: its bold name in angle brackets, a line break and the effect, nothing after.
    GiveTalents({0});
    // The format ends in a line break, which has to be cut after the last talent. Between talents
    // it stays, as the longer popup text below shows.
    EXPECT_EQ(SkillInfoPartUIGroup::TalentInfoText(Player().talents), "<b><color=#A6B3B5><脚力></color></b>\n体力上限+10");
    Player().talents.clear();
    GiveTalents({2, 6});
    PlayerInfoPanel* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->CreatedTalents().size(), 2u);
    const Engine::Text* second = sheet->CreatedTalents()[1]->GetGameObject()->Find("Info")->GetComponent<Engine::Text>();
    // A row shows the bare name and is coloured through its text graphic, where the popup uses
    // brackets and colour tags.
    EXPECT_EQ(second->GetText(), "佛缘深厚");
    EXPECT_EQ(second->GetColor(), *BaseTalentInfoUI::QualityColor(Config::ItemQuality::Red));

    // The popup opens from the talent part and closes on its background; a talent gained meanwhile is
    // only in the popup.
    GiveTalents({0});
    ASSERT_TRUE(Tap(kTalentPart)) << driver->LastFailure();
    StepSeconds(SkillInfoPartUIGroup::kAniDura + 0.05f);
    EXPECT_EQ(sheet->SkillInfoPart()->TalentInfo(),
              "<b><color=#90E2E1><发愿></color></b>\n愿+5\n<b><color=#F98F7D><佛缘深厚></color></b>\n愿、缘各+10\n"
              "<b><color=#A6B3B5><脚力></color></b>\n体力上限+10");
    EXPECT_EQ(sheet->CreatedTalents().size(), 2u);
    ASSERT_TRUE(Tap(kPopupBkg)) << driver->LastFailure();
    StepSeconds(SkillInfoPartUIGroup::kAniDura + 0.05f);
    // Closing switches the popup's object off and keeps it, so the pointer from the sheet can
    // still be followed here.
    EXPECT_FALSE(sheet->SkillInfoPart()->SceneObject()->ActiveSelf());
    EXPECT_NE(UI().Get<PlayerInfoPanel>(), nullptr) << "the sheet stays";
}

TEST_F(PlayerInfoPanelTest, PartnerSlotsFollowThePartyAndATapOpensThePartnerDetail)
{
    const auto first = Join(1);
    PlayerInfoPanel* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->CreatedPartners().size(), 1u);
    EXPECT_EQ(sheet->CreatedPartners()[0]->IconAddress(), "PartnerIcon_1");
    ASSERT_TRUE(CloseSheet());

    // One who joins after the first opening gets a slot at the next; one who left loses it.
    const auto second = Join(70);
    // The party has one member before and after, so the count alone would miss a slot that still
    // shows partner 1; the pointer and the icon are checked for that.
    Player().partners.erase(Player().partners.begin());
    ASSERT_NE(OpenSheet(), nullptr);
    ASSERT_EQ(sheet->CreatedPartners().size(), 1u);
    EXPECT_EQ(sheet->CreatedPartners()[0]->CurPartnerLogic(), second.get());
    EXPECT_EQ(sheet->CreatedPartners()[0]->IconAddress(), "PartnerIcon_70");

    ASSERT_TRUE(driver->Click("/UIRoot/Root/" + kSheet +
                              "MainRim/DownPart/PartnerPart/Scroll View/Viewport/PartnerContent/PartnerItemSlot1"))
        << driver->LastFailure();
    ASSERT_EQ(channel.opened, std::vector<std::string>{"PartnerInfo"});
    // any_cast by value throws when the payload has another type, so a wrong one fails the test
    // here.
    EXPECT_EQ(std::any_cast<Logic::PartnerInfoPara>(channel.paras[0]).CurLogic, second.get());
}

TEST_F(PlayerInfoPanelTest, TreasuresOfThisLifeAreMadeOnceWhenTheSheetIsMade)
{
    Player().curLifeRouletteEquips = {4, 17};
    PlayerInfoPanel* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->CreatedEquips().size(), 2u);
    EXPECT_EQ(sheet->CreatedEquips()[0]->Id(), 4);
    EXPECT_EQ(sheet->CreatedEquips()[1]->Id(), 17);
    ASSERT_TRUE(CloseSheet());
    // Gained after the sheet object was made. Unlike a partner who joins, it gets no entry at the
    // next opening, so the count stays at 2.
    Player().curLifeRouletteEquips.push_back(3);
    ASSERT_NE(OpenSheet(), nullptr);
    EXPECT_EQ(sheet->CreatedEquips().size(), 2u);
}

TEST_F(PlayerInfoPanelTest, TravelStopsOnceTheSheetHasFadedInAndWalksOnWhenItCloses)
{
    MainPanel* journey = OpenWalking();
    ASSERT_NE(journey, nullptr);
    // Opened without OpenSheet, which would step past the fade and miss that travel still runs
    // during it.
    UI().Open<PlayerInfoPanel>(OpenMode::Cover, {});
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<PlayerInfoPanel>() != nullptr; }, 30, "the sheet"));
    EXPECT_FALSE(journey->IsPauseTravel()) << "still fading in";
    StepSeconds(PlayerInfoPanel::kFadeDura + 0.05f);
    EXPECT_TRUE(journey->IsPauseTravel());
    const float walked = Player().curTravelDistance;
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(Player().curTravelDistance, walked);
    ASSERT_TRUE(CloseSheet());
    EXPECT_FALSE(journey->IsPauseTravel());
    StepSeconds(0.5f);
    EXPECT_GT(Player().curTravelDistance, walked);
}

TEST_F(PlayerInfoPanelTest, ASheetClosedWithinItsFadeLeavesTravelRunning)
{
    MainPanel* journey = OpenWalking();
    ASSERT_NE(journey, nullptr);
    UI().Open<PlayerInfoPanel>(OpenMode::Cover, {});
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<PlayerInfoPanel>() != nullptr; }, 30, "the sheet"));
    ASSERT_TRUE(CloseSheet());
    // Twice the fade goes well past the moment at which an open sheet stops travel, so a stop left
    // pending by the closed one would show.
    StepSeconds(PlayerInfoPanel::kFadeDura * 2.f);
    EXPECT_FALSE(journey->IsPauseTravel());
    const float walked = Player().curTravelDistance;
    StepSeconds(0.5f);
    EXPECT_GT(Player().curTravelDistance, walked);
}

TEST_F(PlayerInfoPanelTest, ClosingTheSheetDuringAnEventLeavesTravelAsTheEventLeftIt)
{
    MainPanel* journey = OpenWalking();
    ASSERT_NE(journey, nullptr);
    ASSERT_NE(OpenSheet(), nullptr);
    EXPECT_TRUE(journey->IsPauseTravel());
    // Set after the sheet has paused travel, so it has to be read at closing: with an event
    // running, the sheet does not let the journey walk on.
    Player().curEventGuid = "evt-running";
    ASSERT_TRUE(CloseSheet());
    EXPECT_TRUE(journey->IsPauseTravel());
}

TEST_F(PlayerInfoPanelTest, TheSheetOfALifeWithPartnersTalentsAndTreasuresReadsWell)
{
    if (!HasFont()) GTEST_SKIP() << "no CJK font";
    Player().SetId(2);
    // Init stands between the id and the name, so it sees the new id and cannot overwrite the
    // name.
    Player().Init();
    Player().SetName("玄奘");
    // 0 is a title id like the others; -1 is what stands for none.
    Player().curTitleId = 0;
    CollectTitle(0);
    GiveTalents({4, 15, 25});
    for (const int id : {1, 5, 70}) Join(id);
    // Has to be filled before the sheet is first opened, because treasures added later would be
    // missing from the picture.
    Player().curLifeRouletteEquips = {17, 4};
    MainPanel* journey = OpenWalking();
    ASSERT_NE(journey, nullptr);
    // Starts once the journey is open, so that messages from opening it are not counted against
    // the sheet.
    Engine::LogCapture log;
    ASSERT_NE(OpenSheet(), nullptr);
    Step(3);
    ExpectMatchesReference("PlayerInfoSheet");
    ASSERT_TRUE(Tap(kTalentPart));
    StepSeconds(SkillInfoPartUIGroup::kAniDura + 0.05f);
    ExpectMatchesReference("PlayerInfoTalents");
    // Every row, icon and picture was found.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

} // namespace

} // namespace Halvek::Testing
