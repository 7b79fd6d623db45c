/*
 * Plays the talent screen as a user would: opens it, taps cards, roles and buttons, answers the ad
 * dialogs, and checks the hand, the limits and the player that results. The hand is a list with
 * the role's own talent first, four drawn ones next and the ad-locked extra card last. Choices and
 * the limit live in statics of TalentPanel, while redraw counts and granted talents live in the
 * player, so several tests check both. Starting a life leads through the transition to the main
 * panel and a save; returning to the hub writes none.
 */
#include "HubFixture.h"

#include "data/config/MetaRecords.h"
#include "data/logic/RouletteEquip.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/BuildFlavor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ui/TransitionPanel.h"
#include "hub/BeginSecondPage.h"
#include "hub/TalentUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Halvek;
using Halvek::Testing::HubFixture;

namespace {

// The paths below are built from this one, so it has to stay first: strings at namespace scope are
// initialised in their order of definition within a file.
const std::string kPanel = "TalentPanel/";
const std::string kCards = kPanel + "DownPart/Scroll View/Viewport/TalentContent/";
const std::string kRefresh = kPanel + "DownPart/Options/RefreshTalent";
const std::string kAll = kPanel + "DownPart/Options/GetAllTalent";
const std::string kStart = kPanel + "BottomPart/Start";
const std::string kReturn = kPanel + "TitleRim/Return";

// The result is a pointer into the configuration and several tests dereference it directly, so the
// id must be one the current configuration holds.
const Config::TalentData* Talent(int id)
{
    return Mgr::ConfigDataMgr::Instance().GetTalentById(id);
}

class TalentPanelTest : public HubFixture {
protected:
    // Returns only after the fade-in has run, so that callers can tap at once; gives null if the
    // panel did not open.
    TalentPanel* Open()
    {
        TalentPanel* panel = OpenPanel<TalentPanel>();
        if (panel) StepSeconds(TalentPanel::kFadeInDura + 0.05f);
        return panel;
    }
    // Gives null once the panel is closed, which the tests use to check that it went away.
    TalentPanel* Panel() { return UI().Get<TalentPanel>(); }
    // Returns a copy in hand order, index 0 being the role's card, so a hand taken before a redraw
    // can be compared with the one after it.
    std::vector<int> CardIds()
    {
        std::vector<int> ids;
        for (const TalentUI* card : Panel()->TalentUIs()) ids.push_back(card->Id());
        return ids;
    }
    // A tap on a card, then its mark's fade (the card takes no tap meanwhile).
    bool TapCard(const std::string& name)
    {
        // The result is kept until the fade has been stepped. It tells whether the tap was
        // delivered, not whether the card was chosen: a card refused at the limit still returns
        // true.
        const bool ok = Tap(kCards + name);
        StepSeconds(TalentUI::kChooseFadeDura + 0.05f);
        return ok;
    }
    // The number in the name equals the index in TalentUIs(), so Card(4) is the card at
    // TalentUIs()[4]; the extra card has a name of its own.
    std::string Card(int i) const { return TalentPanel::kHandCardName + std::to_string(i); }
};

} // namespace

TEST_F(TalentPanelTest, OpeningShowsTheLastRoleWithItsOwnTalentFourDrawnOnesAndTheLockedExtraCard)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(TalentPanel::IsInCreatePlayer);
    // Saving is held back while a role is being created, so a half-made life cannot reach the
    // disk.
    EXPECT_FALSE(Mgr::ProfileMgr::Get().JudgeCanSave());
    EXPECT_EQ(TalentPanel::CurChoosedProId, 0);
    EXPECT_EQ(Text(kPanel + "UpPart/RoleInfo/InfoPart/NameTitleBkg/NameInfo"), "游方僧");
    EXPECT_EQ(Text(kPanel + "DownPart/Options/RefreshTalent/RefreshTalentInfo"), "刷新天赋 <color=#ffdba2>(3次)</color>");

    const std::vector<TalentUI*>& cards = Panel()->TalentUIs();
    ASSERT_EQ(cards.size(), 6u);
    const Config::TalentData* role = Talent(cards[0]->Id());
    ASSERT_NE(role, nullptr);
    EXPECT_TRUE(role->IsRoleLimit);
    EXPECT_EQ(role->LimitCharacterId, 0);
    std::set<int> distinct;
    // Indices 1 to 4 are the drawn cards. Collecting their ids in a set and expecting four entries
    // proves that no talent was drawn twice.
    for (std::size_t i = 1; i < 5; ++i) {
        const Config::TalentData* drawn = Talent(cards[i]->Id());
        ASSERT_NE(drawn, nullptr);
        EXPECT_FALSE(drawn->IsRoleLimit);
        distinct.insert(drawn->Id);
    }
    EXPECT_EQ(distinct.size(), 4u);
    // The extra card: an ad talent behind its badge, placed first among the cards.
    EXPECT_TRUE(cards[5]->IsAdTalent());
    EXPECT_FALSE(cards[5]->Unlocked());
    EXPECT_TRUE(Talent(cards[5]->Id())->IsAdLimit);
    EXPECT_EQ(cards[5]->GetGameObject()->Name(), TalentPanel::kExtraCardName);
    // The extra card is last in the list but first among the siblings, so a list index must not be
    // used as a position in the hierarchy.
    EXPECT_EQ(cards[5]->GetGameObject()->SiblingIndex(), 0);
    EXPECT_EQ(cards[1]->Info(), "<" + Talent(cards[1]->Id())->Name + ">\n" + Talent(cards[1]->Id())->EffectDes);

    // Role 0 is the only one unlocked at first.
    const std::vector<ProfessionUI*>& roles = Panel()->ProfessionUIList();
    ASSERT_EQ(roles.size(), 4u);
    for (const ProfessionUI* r : roles) {
        EXPECT_EQ(r->IsChoosed(), r->CurProId() == 0) << r->CurProId();
        EXPECT_EQ(r->LooksUnlocked(), r->CurProId() == 0) << r->CurProId();
    }
    StepSeconds(1.f);
    // rfind with position 0 tests for a prefix; the rest of the name is left open because the
    // frame depends on how far the animation has run.
    EXPECT_EQ(Panel()->FigureFrameSprite().rfind("Player_0_Idle_1_", 0), 0u) << Panel()->FigureFrameSprite();
    ExpectMatchesReference("TalentPanel");
}

TEST_F(TalentPanelTest, ChoosingStopsAtTheLimitUntilTheExtraCardIsUnlockedByAnAd)
{
    // Developer mode lasts as long as this object, so it covers the free-ad switch used further
    // down and ends with the test.
    Engine::Build::ScopedDeveloper developer(true);
    ASSERT_NE(Open(), nullptr);
    // Three choices fill the base limit; the role's own card stays unchosen.
    for (int i : {1, 2, 3}) ASSERT_TRUE(TapCard(Card(i))) << driver->LastFailure();
    EXPECT_EQ(TalentPanel::TalentIds.size(), 3u);
    ASSERT_TRUE(TapCard(Card(4)));
    EXPECT_EQ(Text(kTip), TalentUI::kLimitTip);
    EXPECT_FALSE(Panel()->TalentUIs()[4]->IsChoosed());
    // A chosen card can always be unchosen, and another taken instead.
    ASSERT_TRUE(TapCard(Card(1)));
    ASSERT_TRUE(TapCard(Card(4)));
    // Cards 1, 2 and 3 were chosen, 1 was dropped and 4 added, which leaves 2, 3 and 4.
    EXPECT_EQ(Panel()->ChosenTalentIdsInCardOrder(), (std::vector<int>{CardIds()[2], CardIds()[3], CardIds()[4]}));

    // The extra card: cancelling the question changes nothing.
    ASSERT_TRUE(Tap(kCards + TalentPanel::kExtraCardName));
    EXPECT_EQ(DialogText(), TalentUI::kAdAsk);
    ASSERT_TRUE(Answer(kCancel));
    EXPECT_TRUE(Panel()->TalentUIs()[5]->IsAdTalent());
    EXPECT_EQ(Player().extraTalentCount, 0);

    // The developer's free-ad switch grants it at once: chosen, and one more talent may be chosen.
    Logic::GeneralInfo::Instance().HasFreeAd = true;
    ASSERT_TRUE(Tap(kCards + TalentPanel::kExtraCardName));
    ASSERT_EQ(DialogText(), TalentUI::kAdAsk);
    ASSERT_TRUE(Answer(kConfirm));
    // This choice came through the dialog and not through TapCard, so the fade has to be stepped
    // here before further taps.
    StepSeconds(TalentUI::kChooseFadeDura + 0.05f);
    const TalentUI* extra = Panel()->TalentUIs()[5];
    EXPECT_FALSE(extra->IsAdTalent());
    EXPECT_TRUE(extra->IsChoosed());
    EXPECT_EQ(Player().extraTalentCount, 1);
    // Four with the extra one, and no fifth.
    EXPECT_EQ(TalentPanel::TalentIds.size(), 4u);
    // Cards 2, 3, 4 and the extra one are chosen, which is the raised limit of 3 + 1, so card 1 is
    // refused.
    ASSERT_TRUE(TapCard(Card(1)));
    EXPECT_EQ(TalentPanel::TalentIds.size(), 4u);
    EXPECT_EQ(Text(kTip), TalentUI::kLimitTip);
    // A free grant is no watched ad.
    EXPECT_EQ(Logic::GeneralInfo::Instance().AdRecord.Count(), 0u);
    ExpectMatchesReference("TalentHand");
}

TEST_F(TalentPanelTest, ThreeRedrawsAreFreeThenEachAsksForAnAdAndTheFirstPaidOneHoldsARedTalent)
{
    Engine::Build::ScopedDeveloper developer(true);
    ASSERT_NE(Open(), nullptr);
    const std::vector<int> first = CardIds();
    // The count of free redraws runs 2, 1, 0, and the label must follow it. Every redraw rebuilds
    // a full hand of six with the role's card still first.
    for (int left : {2, 1, 0}) {
        ASSERT_TRUE(Tap(kRefresh)) << driver->LastFailure();
        EXPECT_EQ(Player().RefreshTalentCount(), left);
        EXPECT_EQ(Text(kPanel + "DownPart/Options/RefreshTalent/RefreshTalentInfo"),
                  "刷新天赋 <color=#ffdba2>(" + std::to_string(left) + "次)</color>");
        ASSERT_EQ(Panel()->TalentUIs().size(), 6u);
        EXPECT_TRUE(Talent(CardIds()[0])->IsRoleLimit);
    }
    EXPECT_NE(CardIds(), first);

    // The fourth asks; cancelled, nothing changes.
    const std::vector<int> before = CardIds();
    // With no free redraw left, the same button opens a question, and the hand must stay as it is
    // until that is confirmed.
    ASSERT_TRUE(Tap(kRefresh));
    EXPECT_EQ(DialogText(), TalentPanel::kRefreshAdAsk);
    ASSERT_TRUE(Answer(kCancel));
    EXPECT_EQ(CardIds(), before);

    // Paid (here by the free-ad switch): counted as an ad redraw, and the hand holds a Red talent.
    Logic::GeneralInfo::Instance().HasFreeAd = true;
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(Tap(kRefresh));
        ASSERT_EQ(DialogText(), TalentPanel::kRefreshAdAsk);
        ASSERT_TRUE(Answer(kConfirm));
        ASSERT_EQ(Panel()->RefreshTalentByAdCount(), round + 1);
        // Only the first, third and fifth ad redraws are checked for a Red talent; after the
        // second and fourth the hand may or may not hold one.
        if (round % 2 == 0) {
            const std::vector<int> ids = CardIds();
            // The end is moved back by one to leave out the extra card, so a Red talent there does
            // not satisfy the check.
            EXPECT_TRUE(std::any_of(ids.begin(), ids.end() - 1,
                                    [](int id) { return Talent(id)->ItemQuality == Config::ItemQuality::Red; }))
                << "after ad redraw " << round + 1;
        }
    }
    // Ad redraws have their own counter on the panel and must not push the free count below 0.
    EXPECT_EQ(Player().RefreshTalentCount(), 0);
}

TEST_F(TalentPanelTest, TheWholeHandByAdIsChosenAtOnceAndStartThenAsksNothing)
{
    Engine::Build::ScopedDeveloper developer(true);
    Logic::GeneralInfo::Instance().HasFreeAd = true;
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap(kAll));
    ASSERT_EQ(DialogText(), TalentPanel::kAllTalentAdAsk);
    ASSERT_TRUE(Answer(kConfirm));
    StepSeconds(TalentUI::kChooseFadeDura + 0.05f);
    EXPECT_EQ(Text(kTip), TalentPanel::kAllTalentTip);
    // The limit rises to the size of the whole hand: the role's card, four drawn ones and the
    // extra card, which is unlocked and chosen too.
    EXPECT_EQ(TalentPanel::CanGetTalentCountLimit, 6);
    EXPECT_EQ(Player().extraTalentCount, 1);
    for (const TalentUI* card : Panel()->TalentUIs()) EXPECT_TRUE(card->IsChoosed());
    const std::vector<int> hand = CardIds();
    EXPECT_EQ(Panel()->ChosenTalentIdsInCardOrder(), hand);

    // Nothing is left to choose: Start goes on without a question.
    ASSERT_TRUE(Tap(kStart));
    // The steps give a dialog time to appear, so finding no ConfirmPanel afterwards means that
    // none was asked for.
    Step(2);
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    // Waits for the condition with an upper bound, since the way to the main panel runs over a
    // number of frames.
    ASSERT_TRUE(harness->StepUntil([this] { return Opened("MainPanel"); }, 120, "the journey"));
    std::vector<int> given;
    for (const auto& t : Player().talents) given.push_back(t->id);
    std::vector<int> chosen = hand;
    // Both lists are sorted because only the set of talents matters here, not the order of giving.
    // Duplicates survive sorting, so a talent given twice would still fail.
    std::sort(given.begin(), given.end());
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(given, chosen);

    // The next life chooses within the base limit again.
    Mgr::GameMgr::Instance().SetPlayer(std::make_shared<Logic::PlayerLogic>());
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(TalentPanel::CanGetTalentCountLimit, TalentPanel::kBaseTalentLimit);
    ASSERT_EQ(Panel()->TalentUIs().size(), 6u);
    EXPECT_TRUE(Panel()->TalentUIs()[5]->IsAdTalent());
    // The role's card counts towards the limit like the others: 0, 1 and 2 are taken and the
    // fourth tap is refused.
    for (int i : {0, 1, 2, 3}) ASSERT_TRUE(TapCard(Card(i)));
    EXPECT_EQ(TalentPanel::TalentIds.size(), 3u);
    EXPECT_EQ(Text(kTip), TalentUI::kLimitTip);
}

TEST_F(TalentPanelTest, StartGivesTheChosenTalentsThenTheWheelTreasuresAndTheTitleOnceAndSavesTheLife)
{
    // One treasure on the wheel, one owned but not on it; a worn title.
    auto& wheel = Logic::RouletteInfo::Instance();
    const auto* config = Mgr::ConfigDataMgr::Instance().GetRouletteConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_GE(config->BaseItemList.size(), 2u);
    // The first treasure is owned but not equipped and the second is both, so only the id of
    // BaseItemList[1] may reach the player.
    for (std::size_t i = 0; i < 2; ++i) {
        auto equip = std::make_shared<Logic::RouletteEquip>();
        equip->Init(config->BaseItemList[i]);
        equip->isUnlocked = true;
        equip->isEquiped = i == 1;
        wheel.EquipList().push_back(equip);
    }
    Logic::GeneralInfo::Instance().curTitleId = 0;
    ASSERT_NE(Open(), nullptr);

    // Two of the three allowed talents are chosen, so the question must say that 1 can still be
    // picked.
    for (int i : {0, 2}) ASSERT_TRUE(TapCard(Card(i)));
    ASSERT_TRUE(Tap(kStart));
    EXPECT_EQ(DialogText(), "还可以选择1个天赋，是否仍直接启程");
    ASSERT_TRUE(Answer(kConfirm));
    ASSERT_TRUE(harness->StepUntil([this] { return Opened("MainPanel"); }, 120, "the journey"));
    // The main panel opens while the transition still covers it, so the checks wait for the cover
    // as well.
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<TransitionPanel>() == nullptr; }, 120, "the cover to lift"));

    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(TalentPanel::IsInCreatePlayer);
    Logic::PlayerLogic& player = Player();
    EXPECT_TRUE(player.initOver);
    EXPECT_EQ(player.Id(), 0);
    EXPECT_EQ(player.talents.size(), 2u);
    EXPECT_EQ(player.curLifeRouletteEquips, std::vector<int>{config->BaseItemList[1].ID});
    EXPECT_EQ(player.curTitleId, 0);

    // The life is on disk as it is now, title included.
    Mgr::ProfileMgr::Get().Flush();
    // A separate manager loads the file, so the comparison is with what was written and not with
    // the player held in memory.
    Mgr::ProfileMgr reader;
    reader.LoadAllPlayerLogic();
    ASSERT_NE(reader.PlayerSave(), nullptr);
    EXPECT_TRUE(reader.PlayerSave()->initOver);
    EXPECT_EQ(reader.PlayerSave()->curTitleId, 0);
    EXPECT_EQ(reader.PlayerSave()->curLifeRouletteEquips, player.curLifeRouletteEquips);
    std::vector<int> saved, given;
    for (const auto& t : reader.PlayerSave()->talents) saved.push_back(t->id);
    for (const auto& t : player.talents) given.push_back(t->id);
    // Compared unsorted: the save must keep the talents in the order in which they were given.
    EXPECT_EQ(saved, given);
}

TEST_F(TalentPanelTest, ALockedRoleIsShownWithItsConditionsButCannotStart)
{
    ASSERT_NE(Open(), nullptr);
    const int roleCard = CardIds()[0];
    // A locked role can still be selected for viewing: the current choice moves to 1 while the
    // remembered role stays 0.
    ASSERT_TRUE(Tap(kPanel + "UpPart/ProGroup/ProBiaoShi")) << driver->LastFailure();
    StepSeconds(0.5f);
    EXPECT_EQ(TalentPanel::CurChoosedProId, 1);
    EXPECT_EQ(Logic::GeneralInfo::Instance().lastCharacterId, 0) << "a locked role is not remembered";
    EXPECT_EQ(Text(kPanel + "UpPart/RoleInfo/InfoPart/NameTitleBkg/NameInfo"), "落第书生");
    const std::string desc = Text(kPanel + "UpPart/RoleInfo/InfoPart/Scroll View/Viewport/RoleDescInfo");
    EXPECT_NE(desc.find("\n<sprite=0>"), std::string::npos) << desc;
    // Compares the end of the text. Sizes are in bytes, and taking the size of the same literal
    // makes the cut fall where that word begins.
    EXPECT_EQ(desc.substr(desc.size() - std::string("解锁").size()), "解锁");
    // Only the role card changed, to the new role's talent; its badge shows that role.
    EXPECT_NE(CardIds()[0], roleCard);
    EXPECT_EQ(Talent(CardIds()[0])->LimitCharacterId, 1);
    EXPECT_EQ(Panel()->TalentUIs()[0]->RoleIconPath(), "icon_RoleProIcon_1");
    EXPECT_EQ(Panel()->FigureFrameSprite().rfind("Player_1_", 0), 0u);

    // The refusal shows in three places: the tip, a player that is still not initialised, and no
    // transition started.
    ASSERT_TRUE(Tap(kStart));
    Step(2);
    EXPECT_EQ(Text(kTip), "未解锁落第书生！");
    EXPECT_FALSE(Player().initOver);
    EXPECT_EQ(UI().Get<TransitionPanel>(), nullptr);

    // Back to the hub: no life to continue, nothing written.
    ASSERT_TRUE(Tap(kReturn));
    Step(2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(TalentPanel::IsInCreatePlayer);
    // Flushing first forces out any pending write, so the missing file shows that no save was
    // queued.
    Mgr::ProfileMgr::Get().Flush();
    EXPECT_FALSE(std::filesystem::exists(harness->DataDir() / "Save" / Mgr::ProfileMgr::kPlayerFile));
}

TEST_F(TalentPanelTest, EveryQualityHasARimSoAReusedCardNeverKeepsThePreviousOne)
{
    struct Case {
        int quality;
        const char* rim;
    };
    // Quality 9 is outside the known range and falls back to the grey rim, the same as 0.
    for (const Case& c : {Case{0, "button_talentGrey"}, Case{1, "button_talentBlue"}, Case{2, "button_talentPurple"},
                          Case{3, "button_talentOrange"}, Case{4, "button_talentRed"}, Case{9, "button_talentGrey"}}) {
        EXPECT_EQ(TalentUI::GetTalentRimPathByQua(c.quality), c.rim) << c.quality;
    }

    // A card that showed a Red talent shows the Orange rim once refilled with an Orange one.
    ASSERT_NE(Open(), nullptr);
    // Takes the first Red and the first Orange talent in the configuration; both are asserted to
    // exist before they are dereferenced.
    const auto& talents = Mgr::ConfigDataMgr::Instance().GetTalentConfig()->BaseItemList;
    const auto red = std::find_if(talents.begin(), talents.end(),
                                  [](const Config::TalentData& t) { return t.ItemQuality == Config::ItemQuality::Red; });
    const auto orange = std::find_if(talents.begin(), talents.end(),
                                     [](const Config::TalentData& t) { return t.ItemQuality == Config::ItemQuality::Orange; });
    ASSERT_NE(red, talents.end());
    ASSERT_NE(orange, talents.end());
    TalentUI* card = Panel()->TalentUIs()[1];
    // Fills the same card twice directly, without a draw, and steps after each so that the rim of
    // the second talent has to replace the first.
    card->RefreshInfo(*red);
    Step(2);
    card->RefreshInfo(*orange);
    Step(2);
    const Engine::Image* rim = card->GetGameObject()->GetComponent<Engine::Image>();
    ASSERT_NE(rim, nullptr);
    ASSERT_NE(rim->GetSprite(), nullptr);
    EXPECT_EQ(rim->GetSprite()->Name(), "button_talentOrange");
}

// A configuration where a redraw has nothing else to draw: role 0 has one talent of its own, and the
// ordinary pool that role 1 falls back on holds one talent. Redraws then keep what they have.
TEST_F(TalentPanelTest, ARedrawWithNothingElseToDrawKeepsTheTalentItHas)
{
    // The pack has talent 10 for role 0 and ordinary talent 1, and none marked as an ad talent.
    // That is why the hand is just {10, 1} with no extra card.
    Mgr::ResMgr records;
    ASSERT_TRUE(records.IndexConfigAsset("TalentConfig", R"({"BaseItemList": [
        {"Id": 1, "Name": "善缘", "EffectDes": "缘+3", "ItemQuality": "White"},
        {"Id": 10, "Name": "托钵", "EffectDes": "缘+8", "ItemQuality": "Blue", "IsRoleLimit": true, "LimitCharacterId": 0}],
        "QualityWeights": [{"Quality": "White", "Weight": 1}]})"));
    records.LoadConfigNow(harness->ContentDir()); // the rest of the default pack
    Mgr::ConfigDataMgr config(records);
    // SetInstance receives the address of a local, so it must be taken back before config is
    // destroyed.
    Mgr::ConfigDataMgr::SetInstance(&config);
    // Declared after config and records, this is destroyed before them, so the instance is cleared
    // while both still exist. That also holds when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { Mgr::ConfigDataMgr::SetInstance(nullptr); }
    } restore;
    // Role 1 is unlocked so that the later part can select it as a playable role.
    Logic::GeneralInfo::Instance().UnlockedProfessionsList().push_back(1);

    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(CardIds(), (std::vector<int>{10, 1})) << "the role's card and the one ordinary talent; no extra card";
    ASSERT_TRUE(Tap(kRefresh));
    EXPECT_EQ(CardIds(), (std::vector<int>{10, 1}));
    // A redraw that changes nothing still uses up a free one: 3 becomes 2 here and 1 after the
    // second redraw.
    EXPECT_EQ(Player().RefreshTalentCount(), 2);

    // Role 1 has no talent of its own: its card is the ordinary one, and stays so.
    ASSERT_TRUE(Tap(kPanel + "UpPart/ProGroup/ProBiaoShi"));
    // The list is indexed by role, so entry 1 belongs to role 1, and the expected value 1 is the
    // id of the ordinary talent it falls back on.
    EXPECT_EQ(Panel()->RoleLimitTalentIds()[1], 1);
    ASSERT_TRUE(Tap(kRefresh));
    EXPECT_EQ(Panel()->RoleLimitTalentIds()[1], 1);
    EXPECT_EQ(Player().RefreshTalentCount(), 1);
}
