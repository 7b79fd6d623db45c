/*
 * These tests drive the summary shown when a life ends and the canonization shown after a won one,
 * checking their texts, rewards, saves and screens. A test first shapes the player (distance left,
 * month, partners, soul score), then opens the panel, steps simulated time and reads the result
 * back from the UI, the player and the global records. The order matters: opening the summary is
 * what sorts partners, pays titles and writes the save, so later changes to the player would miss
 * it. Singletons such as EventMgr, GeneralInfo, RouletteInfo and ResMgr are shared, so the fixture
 * resets the state that these tests rely on.
 */
#include "hub/tests/AdRig.h"
#include "journey/tests/JourneyFixture.h"

#include "journey/BuddhaPanel.h"
#include "journey/CharacterUI.h"
#include "journey/EndPartPanel.h"
#include "journey/RewardSlot.h"

#include "data/config/CharacterRecords.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/AdSimulator.h"
#include "engine/thread/WorkerPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "services/ADMgr.h"
#include "services/AdPlatforms.h"
#include "services/CorvaleMultiAdRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

// Paths that Text and Tap take, starting at the panel's name. Other lookups below start at the
// panel's own object ("EndTip/...") or at "/UIRoot/Root/...", so renaming a node in the scene
// means changing all three forms.
constexpr const char* kDesc = "EndPartPanel/EndTip/Scroll View/Viewport/Content/EndDesc";
constexpr const char* kTitle = "EndPartPanel/EndTip/TitleRim/Title";
constexpr const char* kCaption = "EndPartPanel/EndTip/Confirm/ConfirmInfo";
constexpr const char* kConfirmBtn = "EndPartPanel/EndTip/Confirm";
constexpr const char* kDoubleBtn = "EndPartPanel/EndTip/DoubleReward";
constexpr const char* kBuddhaBkg = "BuddhaPanel/Bkg";

// Canonization records whose scores are known: the pilgrim always rates 3 ("旃檀佛"); a partner rates
// 3 + 3 + 1 = 7 with 10 kills over 5000 li, and 3 + 2 + 1 = 6 over 1000 li.
constexpr const char* kBuddhaRecords = R"({"$class": "BuddhaConfig", "BaseItemList": [
  {"Id": 0, "Desc": "走过万里山河", "IsPlayer": true, "ConditionType": "Distance",
   "Conditions": [{"Names": ["旃檀"], "BuddhaLevel": "High", "CompareType": "MoreEqual", "Value": 0}]},
  {"Id": 1, "Desc": "斩妖伏魔", "ConditionType": "KillCount",
   "Conditions": [{"Names": ["力士"], "BuddhaLevel": "Low", "CompareType": "MoreEqual", "Value": 1},
                  {"Names": ["金刚"], "BuddhaLevel": "Middle", "CompareType": "MoreEqual", "Value": 5},
                  {"Names": ["斗战"], "BuddhaLevel": "High", "CompareType": "MoreEqual", "Value": 10}]},
  {"Id": 2, "Desc": "护师西行", "ConditionType": "Distance",
   "Conditions": [{"Names": ["净坛"], "BuddhaLevel": "Middle", "CompareType": "MoreEqual", "Value": 1000},
                  {"Names": ["胜"], "BuddhaLevel": "High", "CompareType": "MoreEqual", "Value": 5000}]},
  {"Id": 3, "Desc": "发下大愿", "ConditionType": "Attr", "AttrType": "Wish",
   "Conditions": [{"Names": ["大愿"], "BuddhaLevel": "High", "CompareType": "MoreEqual", "Value": 100000}]}]})";

class EndOfLifeTest : public JourneyFixture {
protected:
    // Sets the defaults that the expected texts build on: 14 months read as one year and two
    // months, three finished events give the event count, and terrain 1 is the place named when a
    // life ends on the road. A test overrides only what it cares about.
    void SetUp() override
    {
        JourneyFixture::SetUp();
        // The cause of death lives in a singleton, so one left by an earlier test would appear in
        // this test's final sentence.
        Mgr::EventMgr::Instance().DieInfo.clear();
        Player().month = 14;
        Player().OverMainEves = {"a", "b", "c"};
        Player().CurContinentId = 0;
        Player().TerrainId = 1;
        // The meta record counts only the actions it was set up with.
        Logic::GeneralInfo::Instance().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_Dead, 0);
    }
    // The restore runs before the base TearDown because it still needs harness to find the content
    // directory.
    void TearDown() override
    {
        Mgr::EventMgr::Instance().DieInfo.clear();
        if (replacedBuddha_) {
            // Puts the records on disk back in place of the test's own, since ResMgr is a
            // singleton and later tests would otherwise read the replaced ones.
            std::ifstream in(harness->ContentDir() / "Config" / "BuddhaConfig.json", std::ios::binary);
            Mgr::ResMgr::Instance().ReplaceConfigAsset("BuddhaConfig", std::string(std::istreambuf_iterator<char>(in), {}));
        }
        JourneyFixture::TearDown();
    }

    // Swaps in records with known scores. Call it before OpenSummary, because the titles are
    // worked out while the summary opens.
    void UseKnownTitles()
    {
        ASSERT_TRUE(Mgr::ResMgr::Instance().ReplaceConfigAsset("BuddhaConfig", kBuddhaRecords));
        // Set only after the replacement succeeded: a failed ASSERT returns from this helper
        // first, and TearDown then has nothing to restore.
        replacedBuddha_ = true;
    }
    // Adds a partner at the end of the party and returns it. The summary reorders the party by
    // body size, so find a partner later by its sorted place, not by the order of these calls.
    std::shared_ptr<Logic::PartnerLogic> AddPartner(const std::string& name, float body, int kills = 0, int walked = 0,
                                                    int id = 5)
    {
        auto p = std::make_shared<Logic::PartnerLogic>();
        // Init comes before the setters below so that the arguments win over the record's values.
        // An id without a record skips Init, and the partner keeps its constructed defaults.
        if (const Config::PartnerData* data = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id)) p->Init(*data, false);
        p->SetId(id);
        // The qualified call runs CharacterLogic's own SetName, whatever PartnerLogic may declare
        // under that name.
        p->CharacterLogic::SetName(name);
        p->BodyRate = body;
        p->KillCount = kills;
        p->TotalDistance = walked;
        Player().partners.push_back(p);
        return p;
    }
    // Opens the summary and lets its fade, its slots and its figures arrive.
    EndPartPanel* OpenSummary(const std::any& payload = {})
    {
        // An empty payload means no close action; a test that wants one passes a
        // std::function<void()>.
        EndPartPanel* panel = OpenPanel<EndPartPanel>(payload);
        StepSeconds(0.5f);
        return panel;
    }
    // Tells whether the player's save exists on disk. Flushing first keeps the check from running
    // ahead of a write that is still pending.
    bool PlayerSaved()
    {
        Mgr::ProfileMgr::Get().Flush();
        return std::filesystem::exists(harness->DataDir() / "Save" / Mgr::ProfileMgr::kPlayerFile);
    }
    bool MetaSaved()
    {
        Mgr::ProfileMgr::Get().Flush();
        return std::filesystem::exists(harness->DataDir() / "Save" / Mgr::ProfileMgr::kGeneralInfoFile);
    }
    // The count the soul slot shows.
    std::string SoulShown()
    {
        // A missing panel, a missing slot and a hidden count each give a marker or a plain string
        // instead of a crash, so a failed comparison prints what was wrong.
        EndPartPanel* panel = UI().Get<EndPartPanel>();
        RewardSlot* slot = panel != nullptr ? panel->SoulSlot() : nullptr;
        if (slot == nullptr) return "<no soul slot>";
        const Engine::Text* count = slot->GetGameObject()->Find("Count")->GetComponent<Engine::Text>();
        // Uses the state in the whole hierarchy, so a count under an inactive parent is also
        // reported as hidden.
        return count->GetGameObject()->ActiveInHierarchy() ? count->GetText() : "<hidden>";
    }
    // Answers the double-reward question with Confirm.
    bool AskForDouble()
    {
        // True means only that the question appeared and was confirmed, not that anything was
        // paid: a life without soul, or one already doubled, passes here too. Callers check the
        // score or the tip for the outcome.
        if (!Tap(kDoubleBtn)) return false;
        if (DialogText() != EndPartPanel::kDoubleAsk) return false;
        return Answer(kConfirm);
    }
    // Requires an open BuddhaPanel, since the panel is used without a null check.
    std::string Animating() { return UI().Get<BuddhaPanel>()->SceneObject()->GetComponent<Engine::Animator>()->CurrentState(); }

    // Tells TearDown that BuddhaConfig no longer holds the content directory's records.
    bool replacedBuddha_ = false;
};

// --- the journey text ---------------------------------------------------------------------------------

struct TextCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters and digits.
    const char* name;
    // Shapes the player before the summary opens; it may also set state outside the player, such
    // as DieInfo.
    std::function<void(Logic::PlayerLogic&)> life;
    const char* text;
    // The expected IsDead once the summary is open, which can be true for a life that never called
    // Dead(), as in GaveUp.
    bool dead;
};

class EndOfLifeTextTest : public EndOfLifeTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(EndOfLifeTextTest, TheSummaryTellsHowTheLifeEnded)
{
    const TextCase& c = GetParam();
    c.life(Player());
    // Here distance is what is left to walk, so a full journey length means no step was taken. It
    // is read before the panel opens, from the state the case has set.
    const bool underWay = Player().distance < EndPartPanel::kJourneyLength;
    ASSERT_NE(OpenSummary(), nullptr);

    EXPECT_EQ(Text(kDesc), c.text);
    EXPECT_EQ(Text(kTitle), EndPartPanel::kLostTitle);
    EXPECT_EQ(Text(kCaption), EndPartPanel::kLostCaption);
    EXPECT_EQ(Player().IsDead(), c.dead);
    EXPECT_EQ(PlayerSaved(), underWay) << "a life that never got under way is not saved";
    EXPECT_EQ(Logic::GeneralInfo::Instance().canShowJump2TapTip, underWay);
    EXPECT_EQ(Logic::GeneralInfo::Instance().totalFinishGameCount, 1);
    // The meta record counts the ended life in every case, even NeverUnderWay, where the player is
    // not marked dead and nothing is saved.
    EXPECT_EQ(Logic::GeneralInfo::Instance().AchieveProcess(Config::AchieveActionType::CharacterType_Dead), 1);
    EXPECT_EQ(UI().Get<BuddhaPanel>(), nullptr);
}

// The cases vary one part of the text at a time. NeverUnderWay shows that distance picks the short
// text: the month is still 14 from SetUp, yet the text speaks of less than a month.
INSTANTIATE_TEST_SUITE_P(
    Endings, EndOfLifeTextTest,
    ::testing::Values(TextCase{"NeverUnderWay", [](Logic::PlayerLogic& p) { p.distance = 108000; },
                               "你从东土大唐出发，\n还没行满一个月，就夭折在了路上。\n你孑然一身，孤立无援。", false},
                      TextCase{"DiedOfACauseInAPlace",
                               [](Logic::PlayerLogic& p) {
    // The walked distance is the journey's length less what is left: 108000 - 60000 = 48000.
    p.distance = 60000;
    p.partners.push_back(std::make_shared<Logic::PartnerLogic>());
    p.partners.push_back(std::make_shared<Logic::PartnerLogic>());
    p.Dead();
    Mgr::EventMgr::Instance().DieInfo = "饥寒交迫";
                               },
                               "你从东土大唐出发，\n花费了1年2月，\n共计走了48000里，\n这一世，你经历了3个奇闻异事，"
                               "\n途中你广结善缘，收获了2个徒弟。\n最终因饥寒交迫葬身在两界山",
                               true},
                      TextCase{"DiedSomewhereUnnamed",
                               [](Logic::PlayerLogic& p) {
    p.distance = 100000;
    // An id with no terrain behind it makes the text fall back to its nameless place, and with
    // DieInfo empty the clause for the cause is left out.
    p.TerrainId = 999;
    // Exactly twelve months read as one year, with no month part.
    p.month = 12;
    p.Dead();
                               },
                               "你从东土大唐出发，\n花费了1年，\n共计走了8000里，\n这一世，你经历了3个奇闻异事，"
                               "\n途中你孑然一身，孤立无援。\n最终葬身在荒郊野外",
                               true},
    TextCase{"DiedAtTheGoal",
             [](Logic::PlayerLogic& p) {
    // Nothing is left to walk, but the life ended in death, so it gets the lost title and no
    // canonization. The place comes from the distance here, as TerrainId is still 1 from SetUp.
    // Five months read without a year part.
    p.distance = 0;
    p.month = 5;
    p.Dead();
    Mgr::EventMgr::Instance().DieInfo = "力竭";
             },
             "你从东土大唐出发，\n花费了5月，\n共计走了108000里，\n这一世，你经历了3个奇闻异事，"
             "\n途中你孑然一身，孤立无援。\n最终因力竭葬身在雷音寺",
             true},
    TextCase{"GaveUp",
             [](Logic::PlayerLogic& p) {
    p.distance = 90000;
    // Giving up adds its own closing words after the place, and the summary treats the life as
    // dead without a call to Dead().
    p.isTriAbandon = true;
             },
             "你从东土大唐出发，\n花费了1年2月，\n共计走了18000里，\n这一世，你经历了3个奇闻异事，"
             "\n途中你孑然一身，孤立无援。\n最终葬身在两界山过着平淡的生活，仿佛什么都没发生，想来缘分未到",
             true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(EndOfLifeTest, AWonLifeAwardsEveryTitlePaysTheirScoresAndOpensTheCanonization)
{
    UseKnownTitles();
    Player().distance = 0;
    Player().month = 24;
    // Added larger first, so the order checked below can only come from the summary's own sorting.
    AddPartner("悟空", 1.3f, 10, 5000);
    AddPartner("八戒", 0.9f, 10, 1000);
    Logic::RouletteInfo::Instance().SetSoulScore(10.f);
    Player().curLifeGetSoulScore = 5.f;
    ASSERT_NE(OpenSummary(), nullptr);

    EXPECT_EQ(Text(kTitle), EndPartPanel::kWonTitle);
    EXPECT_EQ(Text(kCaption), EndPartPanel::kWonCaption);
    EXPECT_EQ(Text(kDesc),
              "你从东土大唐出发，\n花费了2年，\n共计走了108000里，\n这一世，你经历了3个奇闻异事，"
              "\n途中你广结善缘，收获了2个徒弟。\n成功抵达灵山，最终修得正果，\n你被封为<旃檀佛>"
              "\n你的徒弟们也得到了相应的评价：\n八戒被封为<斗战净坛菩萨>\n悟空被封为<斗战胜佛>");
    // The partners were put in ascending body size first, and the titles follow that order.
    ASSERT_EQ(Player().partners.size(), 2u);
    EXPECT_EQ(Player().partners[0]->Name(), "八戒");
    // 3 for the pilgrim, 6 and 7 for the partners; the life's soul score grows with them, and the slot
    // shows the life's gain with them.
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), 10.f + 3.f + 13.f);
    EXPECT_FLOAT_EQ(Player().curLifeGetSoulScore, 5.f + 16.f);
    EXPECT_EQ(SoulShown(), "21");
    EXPECT_TRUE(Player().IsDead());
    EXPECT_TRUE(PlayerSaved());
    EXPECT_FALSE(Logic::GeneralInfo::Instance().canShowJump2TapTip) << "set only once the canonization has closed";

    BuddhaPanel* canon = UI().Get<BuddhaPanel>();
    ASSERT_NE(canon, nullptr);
    const std::vector<BuddhaPara>& entries = canon->Paras();
    ASSERT_EQ(entries.size(), 3u);
    // The pilgrim comes first and the partners follow in party order, so entry i + 1 belongs to
    // partner i. The pilgrim counts as a full canonization with a score of 3, while a partner with
    // 6 does not.
    EXPECT_EQ(entries[0].CurLogic.get(), &Player());
    EXPECT_EQ(entries[0].Desc, "玄奘因走过万里山河被封为\n旃檀佛");
    EXPECT_TRUE(entries[0].IsBuddha);
    EXPECT_EQ(entries[1].Desc, "八戒因斩妖伏魔被封为\n斗战净坛菩萨");
    EXPECT_FALSE(entries[1].IsBuddha) << "a score of 6 is a lesser canonization";
    EXPECT_EQ(entries[2].CurLogic, Player().partners[1]);
    EXPECT_TRUE(entries[2].IsBuddha) << "a score of 7 is a full canonization";
}

// --- the soul score -----------------------------------------------------------------------------------

TEST_F(EndOfLifeTest, DoublingPaysTheLifesSoulOnceAndShowsWhatWasReallyReceived)
{
    Engine::Build::ScopedDeveloper developer(true);
    // With the developer flavor and this flag set, the doubling pays in this test without any
    // AdRig.
    Logic::GeneralInfo::Instance().HasFreeAd = true;
    Player().distance = 50000;
    Player().Dead();
    Player().curLifeGetSoulScore = 10.f;
    Player().titleInfGetSoulScoreDead = 2; // a worn title's bonus, added again on every reading
    Logic::RouletteInfo::Instance().SetSoulScore(100.f);
    ASSERT_NE(OpenSummary(), nullptr);
    EXPECT_EQ(SoulShown(), "12");

    ASSERT_TRUE(AskForDouble());
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), 112.f);
    // The life's score becomes twice the amount read with the bonus: (10 + 2) * 2 = 24, while the
    // total above gains 12 once.
    EXPECT_FLOAT_EQ(Player().curLifeGetSoulScore, 24.f);
    EXPECT_TRUE(Player().hasGetDoubleSoulScore);
    // The reading would say 26 (the bonus once more); the life received 12 twice.
    EXPECT_EQ(SoulShown(), "24");

    // The question can be asked again, but hasGetDoubleSoulScore is now set, so confirming only
    // shows a tip and both scores stay as they were.
    ASSERT_TRUE(AskForDouble());
    EXPECT_EQ(Text(kTip), EndPartPanel::kDoubledTip);
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), 112.f);
    EXPECT_FLOAT_EQ(Player().curLifeGetSoulScore, 24.f);
}

// One won life with the pilgrim and a single partner. Titles add 3 + 7 = 10, so a gain of 80 shows
// 90, doubling pays 90 more and the slot then shows 180.
struct WonSoulCase {
    const char* name;
    float gained;
    const char* shown;
    float paidByDouble;
    const char* shownDoubled;
};

// Each case runs as its own test with a fresh SetUp and TearDown, so a doubling in one does not
// carry over to the next.
class EndOfLifeWonSoulTest : public EndOfLifeTest, public ::testing::WithParamInterface<WonSoulCase> {};

// The titles pay the canonization's scores into this life's soul score before the player can look at it:
// the slot shows the gain with them, and the doubling pays what the slot showed.
TEST_P(EndOfLifeWonSoulTest, TheSoulSlotShowsWhatTheTitlesAddedAndDoublingPaysWhatItShows)
{
    const WonSoulCase& c = GetParam();
    Engine::Build::ScopedDeveloper developer(true);
    Logic::GeneralInfo::Instance().HasFreeAd = true;
    UseKnownTitles();
    Player().distance = 0;
    AddPartner("悟空", 1.3f, 10, 5000);
    Player().curLifeGetSoulScore = c.gained;
    Logic::RouletteInfo::Instance().SetSoulScore(100.f);
    ASSERT_NE(OpenSummary(), nullptr);
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<EndPartPanel>()->SoulSlot() != nullptr; }, 60, "the soul slot"));
    EXPECT_EQ(SoulShown(), c.shown);
    // The reward list and the description that replaces it are never shown together; a won life
    // has the list even when all its soul came from titles.
    EXPECT_TRUE(driver->CenterOf("/UIRoot/Root/EndPartPanel/EndTip/RewardSView").has_value());
    EXPECT_FALSE(driver->CenterOf("/UIRoot/Root/EndPartPanel/EndTip/RewardDescRim").has_value());
    // Taken after opening, so it already holds the titles' 10: 110 here, then 200 or 120 once
    // doubled.
    const float before = Logic::RouletteInfo::Instance().SoulScore();

    // The canonization covers the summary; the summary's own message doubles as its button would.
    UI().SendUIMessage("EndPartPanelDoubleSoul", {});
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), before + c.paidByDouble);
    EXPECT_EQ(SoulShown(), c.shownDoubled);
}

INSTANTIATE_TEST_SUITE_P(Won, EndOfLifeWonSoulTest,
                         ::testing::Values(WonSoulCase{"GainedOnTheRoad", 80.f, "90", 90.f, "180"},
                                           WonSoulCase{"GainedOnlyByTitles", 0.f, "10", 10.f, "20"}),
                         [](const ::testing::TestParamInfo<WonSoulCase>& info) { return std::string(info.param.name); });

TEST_F(EndOfLifeTest, ALifeWithoutSoulHasNothingToDouble)
{
    Engine::Build::ScopedDeveloper developer(true);
    Logic::GeneralInfo::Instance().HasFreeAd = true;
    Player().distance = 50000;
    Logic::RouletteInfo::Instance().SetSoulScore(7.f);
    EndPartPanel* panel = OpenSummary();
    ASSERT_NE(panel, nullptr);
    // No soul gained means no slot is made at all, rather than one showing zero.
    EXPECT_EQ(panel->SoulSlot(), nullptr);
    EXPECT_TRUE(driver->CenterOf("/UIRoot/Root/EndPartPanel/EndTip/RewardDescRim").has_value());
    EXPECT_FALSE(driver->CenterOf("/UIRoot/Root/EndPartPanel/EndTip/RewardSView").has_value());

    ASSERT_TRUE(AskForDouble());
    EXPECT_EQ(Text(kTip), EndPartPanel::kNoSoulTip);
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), 7.f);
    // The refusal does not use up the life's one doubling.
    EXPECT_FALSE(Player().hasGetDoubleSoulScore);
}

TEST_F(EndOfLifeTest, APaidAdDoublesOnceEvenWhenAskedTwiceBeforeItPays)
{
    AdRig ads(*harness);
    Player().distance = 50000;
    Player().curLifeGetSoulScore = 8.f;
    Logic::RouletteInfo::Instance().SetSoulScore(20.f);
    EndPartPanel* panel = OpenSummary();
    ASSERT_NE(panel, nullptr);

    // Two presses before the question has shown: the second question waits behind the first.
    Engine::Button* twice = panel->SceneObject()->Find("EndTip/DoubleReward")->GetComponent<Engine::Button>();
    // Invoking the handler directly skips the pointer, so the second press arrives even though the
    // first is already opening a question.
    twice->OnClick().Invoke();
    twice->OnClick().Invoke();
    ASSERT_EQ(DialogText(), EndPartPanel::kDoubleAsk);
    ASSERT_TRUE(Tap(kConfirm));
    // Waits out the first question's closing animation, after which the queued second one takes
    // its place.
    StepSeconds(ConfirmPanel::kAniDura + 0.05f);
    ASSERT_EQ(DialogText(), EndPartPanel::kDoubleAsk);
    ASSERT_TRUE(Answer(kConfirm));
    ads.Settle(3.f);

    // Paid once: 20 + 8 = 28, and the life's own score goes from 8 to 16. A second payment would
    // push both higher.
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), 28.f);
    EXPECT_FLOAT_EQ(Player().curLifeGetSoulScore, 16.f);
    EXPECT_EQ(SoulShown(), "16");
    const int* recorded = Logic::GeneralInfo::Instance().AdRecord.Find(Logic::AdType::DoubleSoul);
    ASSERT_NE(recorded, nullptr);
    // At least one, because the test leaves open whether the second request is recorded as well.
    EXPECT_GE(*recorded, 1);
}

TEST_F(EndOfLifeTest, TheRewardListShowsTheSoulAndEachTreasureAndATapOpensItsDetail)
{
    Player().distance = 50000;
    Player().curLifeGetSoulScore = 6.5f;
    auto treasure = std::make_shared<Logic::RouletteEquip>(3);
    Player().curLifeGetSoulEquips.push_back(treasure);
    EndPartPanel* panel = OpenSummary();
    ASSERT_NE(panel, nullptr);
    Engine::GameObject* content = panel->SceneObject()->Find("EndTip/RewardSView/Viewport/Content");
    std::vector<RewardSlot*> slots;
    // Children without a RewardSlot are passed over, so the count below covers reward slots only.
    for (Engine::GameObject* child : content->Children())
        if (RewardSlot* slot = child->GetComponent<RewardSlot>()) slots.push_back(slot);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0], panel->SoulSlot());
    // The slot drops the fraction: 6.5 is shown as 6, and the detail opened below gets the same 6.
    EXPECT_EQ(slots[0]->Count(), 6);
    EXPECT_EQ(slots[1]->CurLogic(), treasure);
    EXPECT_FALSE(slots[1]->GetGameObject()->Find("Count")->ActiveSelf()) << "a treasure shows no count";

    for (RewardSlot* slot : slots) slot->GetGameObject()->GetComponent<Engine::Button>()->OnClick().Invoke();
    // The channel keeps opened names and their payloads in two parallel lists; the loop pairs them
    // by index, so their sizes must agree.
    ASSERT_EQ(channel.paras.size(), channel.opened.size());
    std::vector<Logic::ShowSoulEquipInfoPara> shown;
    for (std::size_t i = 0; i < channel.opened.size(); ++i)
        if (channel.opened[i] == "RouletteEquipInfo")
            shown.push_back(std::any_cast<Logic::ShowSoulEquipInfoPara>(channel.paras[i]));
    ASSERT_EQ(shown.size(), 2u);
    // The soul's detail carries a count and no treasure, and the treasure's detail carries the
    // equip itself. The order follows the taps, soul first.
    EXPECT_EQ(shown[0].SoulScoreCount, 6);
    EXPECT_EQ(shown[0].CurSoulEquip, nullptr);
    EXPECT_EQ(shown[1].CurSoulEquip, treasure);
}

// --- the party ----------------------------------------------------------------------------------------

TEST_F(EndOfLifeTest, PartnersStandInPairsOutwardsAndTheLargestIsShrunkToFit)
{
    // Each pair stands 150 further out than the one before it, left side first, all at the same
    // height.
    const std::vector<Engine::Vector2> four = EndPartPanel::GetPartnerPos(4);
    const std::vector<Engine::Vector2> expected = {{-150.f, -180.f}, {150.f, -180.f}, {-300.f, -180.f}, {300.f, -180.f}};
    ASSERT_EQ(four.size(), expected.size());
    for (std::size_t i = 0; i < four.size(); ++i) {
        EXPECT_FLOAT_EQ(four[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(four[i].y, expected[i].y) << i;
    }

    // A largest body of 3.4 halves every partner; a tiny one is shown at the least size of 0.2.
    Player().distance = 50000;
    // Added out of order; the figures are expected in ascending size: 0.1, 1, 3.4.
    AddPartner("大", 3.4f);
    AddPartner("小", 0.1f);
    AddPartner("中", 1.f);
    Player().BodyRate = 1.5f;
    EndPartPanel* panel = OpenSummary();
    ASSERT_NE(panel, nullptr);
    const std::vector<CharacterUI*>& figures = panel->Partners();
    ASSERT_EQ(figures.size(), 4u);
    // Body size times a base scale of 0.4 times the shrink of 0.5, which gives 0.04, 0.2 and 0.68.
    // The least size applies before the shrink, so 0.1 counts as 0.2 and is then halved with the
    // rest.
    const std::vector<float> scales = {0.2f * 0.4f * 0.5f, 1.f * 0.4f * 0.5f, 3.4f * 0.4f * 0.5f};
    for (std::size_t i = 0; i < scales.size(); ++i) {
        EXPECT_EQ(figures[i]->CurLogic(), Player().partners[i].get()) << i;
        EXPECT_NEAR(figures[i]->Transform()->LocalScale().x, scales[i], 1e-4f) << i;
        // With three partners the places are the first three of the four above: -150, 150 and
        // -300.
        EXPECT_FLOAT_EQ(figures[i]->Transform()->AnchoredPosition().x, expected[i].x) << i;
        EXPECT_FALSE(figures[i]->GetGameObject()->GetComponent<Engine::Button>()->Interactable()) << i;
    }
    // The pilgrim is added after the partners, and is the one figure here that can be pressed.
    CharacterUI* pilgrim = figures.back();
    EXPECT_EQ(pilgrim->CurLogic(), &Player());
    EXPECT_NEAR(pilgrim->Transform()->LocalScale().x, 1.5f * 0.4f, 1e-4f) << "the pilgrim is not shrunk";
    EXPECT_FLOAT_EQ(pilgrim->Transform()->AnchoredPosition().y, -180.f);
    EXPECT_TRUE(pilgrim->GetGameObject()->GetComponent<Engine::Button>()->Interactable());
    EXPECT_EQ(pilgrim->Skeleton()->CurrentAnimation(), "Die") << "a lost life";
}

// --- leaving ------------------------------------------------------------------------------------------

TEST_F(EndOfLifeTest, ConfirmingLeavesForTheHubDeletesTheLifeAndRunsTheCloseActionOnce)
{
    Player().distance = 40000;
    Player().Dead();
    int closed = 0;
    // The lambda is wrapped in std::function because std::any keeps the exact type it is given; a
    // bare lambda would not match a cast to std::function<void()>. It captures closed by
    // reference, so the panel must be gone before the test returns.
    EndPartPanel* panel = OpenSummary(std::function<void()>([&closed] { ++closed; }));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(PlayerSaved());

    ASSERT_TRUE(Tap(kConfirmBtn));
    // The covering transition takes the pointer; a second press may still be under way.
    panel->SceneObject()->Find("EndTip/Confirm")->GetComponent<Engine::Button>()->OnClick().Invoke();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<EndPartPanel>() == nullptr; }, 120, "the summary to close"));
    // Gives a second close action or a second hub page time to arrive before both are counted.
    StepSeconds(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(std::count(channel.opened.begin(), channel.opened.end(), "BeginSecondPage"), 1);
    // The save seen before the tap is gone: leaving the summary deletes the finished life.
    EXPECT_FALSE(PlayerSaved());
    EXPECT_NE(Mgr::GameMgr::Instance().Player(), nullptr) << "a fresh player";
}

// --- the canonization ---------------------------------------------------------------------------------

TEST_F(EndOfLifeTest, TheCanonizationShowsEachEntryOnTapAndClosesAfterTheLast)
{
    std::shared_ptr<Logic::PartnerLogic> partner = AddPartner("八戒", 1.f);
    std::vector<BuddhaPara> list = {
        BuddhaPara().SetLogic(Mgr::GameMgr::Instance().PlayerPtr()).SetDesc("玄奘因走过万里山河被封为\n旃檀佛").SetIsBuddha(true),
        BuddhaPara().SetLogic(partner).SetDesc("八戒因斩妖伏魔被封为\n净坛菩萨").SetIsBuddha(false)};
    // The starting point for the last check: the meta file is absent, so finding it later shows
    // that closing the panel wrote it.
    ASSERT_FALSE(MetaSaved());
    BuddhaPanel* panel = OpenPanel<BuddhaPanel>(list);
    ASSERT_NE(panel, nullptr);

    StepSeconds(BuddhaPanel::kFadeDura + 0.1f);
    EXPECT_EQ(Animating(), BuddhaPanel::kShowBuddha);
    EXPECT_EQ(Text("BuddhaPanel/DescRim/Desc"), list[0].Desc);
    ASSERT_TRUE(Tap(kBuddhaBkg));
    EXPECT_EQ(panel->CurIndex(), 0) << "a tap while the entry shows";
    StepSeconds(2.f);
    ASSERT_TRUE(Tap(kBuddhaBkg));
    EXPECT_EQ(Animating(), BuddhaPanel::kHide);
    // The index moves on as soon as hiding starts, while the first entry is still on screen. That
    // is why the next tap must be ignored, or it would skip an entry.
    EXPECT_EQ(panel->CurIndex(), 1);
    ASSERT_TRUE(Tap(kBuddhaBkg));
    EXPECT_EQ(panel->CurIndex(), 1) << "a tap while the entry hides";

    StepSeconds(0.6f);
    EXPECT_EQ(Animating(), BuddhaPanel::kShowLesser);
    EXPECT_EQ(Text("BuddhaPanel/DescRim/Desc"), list[1].Desc);
    // A shorter wait than for the first entry is enough for the lesser show to end and taps to
    // count again.
    StepSeconds(1.3f);
    ASSERT_TRUE(Tap(kBuddhaBkg));
    // Tapping the last entry only starts its hiding; the tip flag is set when the panel has
    // closed.
    EXPECT_FALSE(Logic::GeneralInfo::Instance().canShowJump2TapTip);
    StepSeconds(0.6f);
    EXPECT_EQ(UI().Get<BuddhaPanel>(), nullptr);
    EXPECT_TRUE(Logic::GeneralInfo::Instance().canShowJump2TapTip);
    EXPECT_TRUE(MetaSaved());
}

TEST_F(EndOfLifeTest, TheCanonizationOpenedWithoutAListClosesWithoutEffect)
{
    // The payload is a string where the panel expects a vector of BuddhaPara. It closes by itself,
    // without setting the tip flag or saving the meta record as a real canonization does.
    UI().Open<BuddhaPanel>(OpenMode::Cover, std::string("not a list"));
    Step(10);
    StepSeconds(1.f);
    EXPECT_EQ(UI().Get<BuddhaPanel>(), nullptr);
    EXPECT_FALSE(Logic::GeneralInfo::Instance().canShowJump2TapTip);
    EXPECT_FALSE(MetaSaved());
}

// --- how the screens look -----------------------------------------------------------------------------

TEST_F(EndOfLifeTest, ScreensOfALostAndAWonLife)
{
    // Skipping leaves the test body at once, but TearDown still runs.
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    Player().distance = 61234;
    Player().Dead();
    Mgr::EventMgr::Instance().DieInfo = "饥寒交迫";
    Player().curLifeGetSoulScore = 12.f;
    // The ids 1 and 9 ask for two different partner records, where the other tests share the
    // default id 5.
    AddPartner("悟石", 1.15f, 0, 0, 1);
    AddPartner("悟鳅", 0.9f, 0, 0, 9);
    ASSERT_NE(OpenSummary(), nullptr);
    StepSeconds(1.f);
    ExpectMatchesReference("EndPartLost");
}

TEST_F(EndOfLifeTest, ScreensOfACanonizationAndTheWonSummary)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    UseKnownTitles();
    Player().distance = 0;
    Player().month = 30;
    Player().curLifeGetSoulScore = 9.f;
    AddPartner("悟空", 1.3f, 10, 5000, 1);
    AddPartner("八戒", 0.9f, 10, 1000, 9);
    ASSERT_NE(OpenSummary(), nullptr);
    StepSeconds(2.f);
    ExpectMatchesReference("BuddhaEntry");
    // One tap for each entry: the pilgrim and two partners. The wait covers the old entry's hiding
    // and the next one's showing, so no tap is ignored, and after the last it covers the closing.
    for (int entry = 0; entry < 3; ++entry) {
        ASSERT_TRUE(Tap(kBuddhaBkg)) << entry;
        StepSeconds(2.5f);
    }
    // The canonization covers the summary, so the won summary can be compared only after it has
    // gone.
    ASSERT_EQ(UI().Get<BuddhaPanel>(), nullptr);
    ExpectMatchesReference("EndPartWon");
}

} // namespace
} // namespace Halvek::Testing
