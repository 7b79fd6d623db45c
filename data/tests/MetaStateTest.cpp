/*
 * Checks the records that outlast a single life: achievements, roles, titles, talents and the
 * wheel of equipment. The tests change the live info() and wheel() objects, then read back their
 * state, the UI messages in services, the current player and the files on disk. Two fixtures load
 * small JSON tables, and the ids in the expectations refer to those tables. Tests on achievements
 * must call InitAllAchieves first, since it fills the list that the later calls work on. Unlock
 * tests that involve chance take their draws from random.engine.
 */
#include "MetaTestSupport.h"

#include "data/logic/TitleLogic.h"
#include "data/ui/ConfirmPara.h"

#include <gtest/gtest.h>

namespace Halvek::Testing {
namespace {

using namespace Halvek::Logic;
using Config::AchieveActionType;

// The tables are built to collide. Equipment 42 and 43 both guard Wish with different percentages,
// and title 50 names Luck twice with different values. Role 1 lists two conditions of which a test
// meets one. Achievement 1 mixes wheel slots with a score and equipment 42; achievement 3 hands
// out 42 again, followed by a title and a role.
class MetaRulesTest : public MetaStateTest {
protected:
    MetaRulesTest()
    {
        Asset("CharacterTempConfig", R"({"BaseItemList":[
            {"Id":0,"Name":"僧","EveAssets":[{},{},{}]},
            {"Id":1,"Name":"猴","UnlockConditions":[{"ConditionType":"WinTime","ConditionValue":3},
                                                   {"ConditionType":"PlayTime","ConditionValue":1}]},
            {"Id":2,"Name":"猪","EveAssets":[{}],"UnlockConditions":[{"ConditionType":"Achieve"}]},
            {"Id":3,"Name":"沙","UnlockConditions":[{"ConditionType":"WinTime","ConditionValue":9}]}]})");
        Asset("RouletteConfig", R"({"BaseItemList":[
            {"ID":41,"Name":"珠","RUnlockCondition":"Fight","Value_X":2,"UnlockRate":30,
             "Effects":[{"EffectType":"Attribute","AttrType":"Luck","IsInfByLevelValue":true,
                         "Value_X":[{"Level":1,"Value":1},{"Level":2,"Value":5}]}]},
            {"ID":42,"Name":"镜","Effects":[{"EffectType":"BlockAttrDec","Value_Z":"Wish","TriggerPerc":40}]},
            {"ID":43,"Name":"钵","Effects":[{"EffectType":"BlockAttrDec","Value_Z":"Wish","TriggerPerc":90}]}]})");
        Asset("TitleConfig", R"({"BaseItemList":[{"Id":50,"Title":"行者",
            "Effects":[{"EffectType":"TitleGetFAttrEquipedREquips","Value":2,"Value_ZF":"Atk"},
                       {"EffectType":"TitleGetAttrFinishMainEvent","Value_Z":"Luck","Value":3},
                       {"EffectType":"TitleGetAttrFinishMainEvent","Value_Z":"Luck","Value":8}]}]})");
        Asset("AchieveConfig", R"({"BaseItemList":[
            {"Id":1,"Name":"死","ActionType":"CharacterType_Dead","ActionCount":1,"ActionRewards":[
                {"RewardType":"UnlockWheelSlot","UnlockWheelSlotId":5},
                {"RewardType":"SoulScore","Count":10},
                {"RewardType":"UnlockWheelSlot","UnlockWheelSlotId":6},
                {"RewardType":"SoulEquip","EquipId":42}]},
            {"Id":2,"Name":"角","ActionType":"CharacterType_GetNewCharacter","ActionCount":2},
            {"Id":3,"Name":"宝","ActionType":"CharacterType_GetSoulEquip","ActionCount":5,"ActionRewards":[
                {"RewardType":"SoulEquip","EquipId":42},{"RewardType":"Title","TitleId":50},
                {"RewardType":"Character","CharacterId":2}]}]})");
    }
    // Each call makes a separate object, so two calls with one id give two pieces of equipment.
    // The id must be in the asset above, since the lookup result is dereferenced directly.
    std::shared_ptr<RouletteEquip> Equip(int id)
    {
        auto e = std::make_shared<RouletteEquip>();
        e->Init(*config.GetAimRouletteEquipDataById(id));
        return e;
    }
    // Returns a reference into the live list, so it shows later changes. InitAllAchieves must have
    // run; an unknown id throws, which fails the test.
    AchieveLogic& State(int id)
    {
        for (auto& a : info().achieves) {
            if (a->id == id) return *a;
        }
        throw std::runtime_error("no achievement");
    }
};

TEST_F(MetaRulesTest, AWheelSlotRewardGrantsEveryRewardOnceWhenReached)
{
    info().InitAllAchieves();
    ASSERT_EQ(info().achieves.size(), 3u);
    // One death meets the count of 1, and the rewards arrive without a call to GetReward. The
    // explicit call further down must then change nothing, or a reward could be taken twice.
    info().AddAchieveCountByType(AchieveActionType::CharacterType_Dead, 1);
    EXPECT_TRUE(State(1).hasReached);
    EXPECT_TRUE(State(1).hasGetReward);
    EXPECT_EQ(wheel().SoulScore(), 10.f);
    // Slots 0, 1 and 2 are open from the start; 5 and 6 come from the two slot rewards.
    EXPECT_EQ(wheel().UnlockWheelSlotsList(), (std::vector<int>{0, 1, 2, 5, 6}));
    EXPECT_EQ(wheel().EquipList().size(), 1u);
    State(1).GetReward();
    EXPECT_EQ(wheel().SoulScore(), 10.f);
    // Both records are on disk: the wheel's reward is not lost when the game quits now.
    EXPECT_TRUE(Exists("RouletteInfo"));
    EXPECT_TRUE(Exists("GeneralInfo"));
    // Reads the record back from the disk, so the score is checked apart from the live instance.
    const auto stored = Mgr::ProfileMgr::Get().LoadRouletteInfo();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->SoulScore(), 10.f);
}

TEST_F(MetaRulesTest, ClaimingSkipsAHeldEquipmentAndGrantsTheRest)
{
    info().InitAllAchieves();
    // Held before the claim, so the first reward meets a duplicate. The title and the role that
    // follow it in the list must still be granted.
    wheel().GetEquip(Equip(42), false);
    State(3).GetReward();
    EXPECT_EQ(wheel().EquipList().size(), 1u);
    EXPECT_EQ(info().ManualItemDic().At(UI::ManualItemType::Title), (std::vector<int>{50}));
    // A title goes both into the lasting collection and into the list of this life.
    EXPECT_EQ(player->curLifeGetTitle, (std::vector<int>{50}));
    EXPECT_EQ(info().UnlockedProfessionsList(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(State(3).hasGetReward);
    EXPECT_EQ(services.Count("BeginSecondPageRefreshRouletteTip"), 1);
}

TEST_F(MetaRulesTest, NewCharacterAchievementNeedsMoreRolesThanItsCount)
{
    info().InitAllAchieves();
    // Role 0 is held from the start. Role 3 makes two, which equals the count and is not enough;
    // role 2 makes three, which is.
    info().GetNewCharacter(3);
    EXPECT_FALSE(State(2).hasReached);
    info().GetNewCharacter(2);
    EXPECT_TRUE(State(2).hasReached);
    EXPECT_EQ(services.Count("TipPanelShowAchieveTip"), 1);
}

TEST_F(MetaRulesTest, RolesUnlockByTheLastRecognisedCondition)
{
    // Role 1 asks for a WinTime of 3, then a PlayTime of 1. Without a win it still opens, because
    // the last condition decides. Role 3, which asks for wins alone, stays shut.
    info().totalPlayTime = 1;
    info().UnlockNewCharacter();
    EXPECT_EQ(info().UnlockedProfessionsList(), (std::vector<int>{0, 1}));
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"解锁新角色：猴"}));
    // 99 is not in the asset, so the list keeps its two roles.
    info().GetNewCharacter(99);
    EXPECT_EQ(info().UnlockedProfessionsList().size(), 2u);
}

TEST_F(MetaRulesTest, AnEquipmentIdIsHeldOnce)
{
    wheel().GetEquip(Equip(42), true);
    // The second object with id 42 is dropped: no new entry, no gain in level, no second tip.
    wheel().GetEquip(Equip(42), true);
    ASSERT_EQ(wheel().EquipList().size(), 1u);
    EXPECT_EQ(wheel().EquipList()[0]->EquipLv().Value(), 1);
    EXPECT_TRUE(wheel().hasNewUnlockEquipTip);
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"获得转生法宝<镜>"}));
    EXPECT_EQ(player->curLifeGetSoulEquips.size(), 1u);
}

// The wheel's slots as the model keeps them, whatever screen shows them: the first open slot without a
// treasure by position, the two refusals, and a second unlock of one slot.
TEST_F(MetaRulesTest, TreasuresGoOnTheFirstFreeOpenSlotAndTheWheelIsFullOnlyWithEverySlotOpen)
{
    using R = RouletteInfo::TakeOnResult;
    std::vector<std::shared_ptr<RouletteEquip>> owned;
    for (int id : {41, 42, 43}) {
        owned.push_back(Equip(id));
        wheel().GetEquip(owned.back(), false);
    }
    // An object with id 41 is held, but this one was not handed to the wheel and has no unlock
    // flag, so it is refused and stays off the wheel.
    auto loose = Equip(41);
    EXPECT_EQ(wheel().TakeOnEquip(loose), R::NotOwned);
    EXPECT_FALSE(loose->IsEquiped());

    // Slots fill by position: 41 goes on 0, 42 on 1 and 43 on 2.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(wheel().TakeOnEquip(owned[i]), R::Equipped);
        EXPECT_EQ(owned[i]->CurWheelSlotId(), i);
    }
    EXPECT_EQ(wheel().TakeOnEquip(owned[1]), R::Equipped) << "a treasure on the wheel stays on its slot";
    EXPECT_EQ(owned[1]->CurWheelSlotId(), 1);
    EXPECT_TRUE(wheel().TakeOffEquip(owned[1]));
    EXPECT_EQ(owned[1]->CurWheelSlotId(), -1);
    // Taking off what is not on the wheel reports false; a slot id of -1 marks that state.
    EXPECT_FALSE(wheel().TakeOffEquip(owned[1]));
    // The gap left by the removal is the next slot to be filled, although slot 2 behind it is
    // taken.
    EXPECT_EQ(wheel().FirstFreeWheelSlot(), 1);
    ASSERT_EQ(wheel().TakeOnEquip(owned[1]), R::Equipped);

    // Slots 0 to 2 full, 3 to 7 shut: no room, not a full wheel.
    auto fourth = Equip(42);
    // Set by hand because GetEquip would drop a second 42. With the flag set, the refusal is about
    // room and not about ownership.
    fourth->isUnlocked = true;
    EXPECT_EQ(wheel().TakeOnEquip(fourth), R::NoFreeSlot);
    for (int id : {5, 6, 7, 5, 6, 7}) wheel().UnlockWheelSlot(id);
    EXPECT_EQ(wheel().UnlockWheelSlotsList(), (std::vector<int>{0, 1, 2, 5, 6, 7}));
    EXPECT_FALSE(wheel().IsWheelFull()) << "eight entries are not eight open slots";
    // Written directly to get eight entries with 5 and 6 doubled, which UnlockWheelSlot does not
    // produce. Slots 3 and 4 are still shut, so the first free slot is 5.
    wheel().unlockWheelSlotsList = {0, 1, 2, 5, 6, 7, 5, 6};
    EXPECT_FALSE(wheel().IsWheelFull());
    EXPECT_EQ(wheel().FirstFreeWheelSlot(), 5);
    wheel().unlockWheelSlotsList = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int slot = 3; slot < 8; ++slot) {
        // Five pieces with id 43 would not get past the one-per-id rule of GetEquip, so they are
        // added to the list directly.
        auto e = Equip(43);
        e->isUnlocked = true;
        wheel().EquipList().push_back(e);
        ASSERT_EQ(wheel().TakeOnEquip(e), R::Equipped);
        EXPECT_EQ(e->CurWheelSlotId(), slot);
    }
    // The same treasure now meets the other refusal, as eight different slots are open and taken.
    EXPECT_EQ(wheel().TakeOnEquip(fourth), R::WheelFull);
    EXPECT_STREQ(RouletteInfo::TakeOnTip(R::WheelFull), "法宝莲轮已满！无法继续装备！");

    // Each change is saved at once: the wheel on the disk has the treasures where the model put them.
    ASSERT_TRUE(Exists("RouletteInfo"));
    std::shared_ptr<RouletteInfo> saved = Mgr::ProfileMgr::Get().LoadRouletteInfo();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->EquipOnSlot(1));
    // 42 went back on slot 1 after its removal; slot 7 got the last 43 of the loop.
    EXPECT_EQ(saved->EquipOnSlot(1)->id, 42);
    EXPECT_EQ(saved->EquipOnSlot(7)->id, 43);
}

TEST_F(MetaRulesTest, LevelTablesShorterThanTheLevelUseTheirLastEntry)
{
    auto e = Equip(41);
    // The table has an entry for level 1 with value 1 and one for level 2 with value 5. Level 0
    // reads the first entry, and level 5, past the end, reads the last.
    for (auto [level, expected] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 5}, std::pair{5, 5}}) {
        // TakeEffect writes into the player's map, so it is emptied between levels; otherwise a
        // value from an earlier round could be mistaken for the current one.
        player->r_AttrInf.Clear();
        e->_equipLv.SetValue(level);
        e->TakeEffect();
        EXPECT_EQ(player->r_AttrInf.At(AttrType::Luck), expected) << level;
    }
    // Both pieces write Wish: 42 enters 40, and 43 with its 90 then leaves that entry as it is.
    // Swapping the two lines would change the outcome.
    Equip(42)->TakeEffect();
    Equip(43)->TakeEffect();
    EXPECT_EQ(player->r_CanBlockAttrDec.At(AttrType::Wish), 40);
}

TEST_F(MetaRulesTest, UnlockTestDrawsBeforeTheCondition)
{
    info().r_FightCount = 2;
    // The unlock rate of 30 includes its bound: a draw of 30 passes and 31 fails. Each call uses
    // up one queued value.
    random.engine.ints = {30, 31};
    EXPECT_TRUE(Equip(41)->CheckUnlockCondition());
    EXPECT_FALSE(Equip(41)->CheckUnlockCondition());
    info().r_FightCount = 1;
    // A draw of 0 passes the rate, so this refusal comes from the single fight where two are
    // needed.
    random.engine.ints = {0};
    EXPECT_FALSE(Equip(41)->CheckUnlockCondition());
}

TEST_F(MetaRulesTest, ShortMapsGainTheirMissingKeysAndKeepTheirValues)
{
    // Fills one key directly, past the accessor. Reading through SoulAttr() adds the missing keys
    // at 0, four in total, and leaves Luck at 3.
    wheel()._soulAttr.Set(AttrType::Luck, 3);
    EXPECT_EQ(wheel().SoulAttr().Count(), 4u);
    EXPECT_EQ(wheel().GetSoulAttrByType(AttrType::Luck), 3);
    EXPECT_EQ(wheel().GetSoulAttrByType(AttrType::Wish), 0);
    // The collection map follows the same rule: Title keeps its entry and Partner appears as an
    // empty list.
    info().manualItemDic.Set(UI::ManualItemType::Title, {4});
    EXPECT_EQ(info().ManualItemDic().At(UI::ManualItemType::Title), (std::vector<int>{4}));
    EXPECT_TRUE(info().ManualItemDic().At(UI::ManualItemType::Partner).empty());
}

TEST_F(MetaRulesTest, TitlesAreNamedByTheirIdAndEnteredOnce)
{
    info().GetTitle(50);
    info().GetTitle(50);
    // -3 has no title record. It is entered in both lists all the same, but no tip is shown for
    // it.
    info().GetTitle(-3);
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"获得称号<行者>"}));
    EXPECT_EQ(info().ManualItemDic().At(UI::ManualItemType::Title), (std::vector<int>{50, -3}));
    EXPECT_EQ(player->curLifeGetTitle, (std::vector<int>{50, -3}));
}

TEST_F(MetaRulesTest, WornTitleCountsTheWornEquipmentAndKeepsTheFirstAttributeEntry)
{
    info().curTitleId = 50;
    // Read before the title is applied, so the check below measures the gain alone.
    const int atk = player->GetFightAttr(FightAttrType::Atk);
    // Three worn pieces at 2 each give 6 Atk. Of the two Luck effects, 3 comes first and stays;
    // the later 8 neither replaces it nor adds to it.
    player->curLifeRouletteEquips = {41, 42, 43};
    TitleLogic::ApplyWornTitle();
    EXPECT_EQ(player->curTitleId, 50);
    EXPECT_EQ(player->GetFightAttr(FightAttrType::Atk), atk + 6);
    EXPECT_EQ(player->titleInfAttr.At(AttrType::Luck), 3);
}

TEST_F(MetaRulesTest, SoulPointsCostMoreEachTime)
{
    wheel().SetSoulScore(24);
    EXPECT_FALSE(wheel().JudgeCanUpgradeAttr());
    wheel().SetSoulScore(35);
    EXPECT_TRUE(wheel().JudgeCanUpgradeAttr());
    // The first point costs 15, from 35 down to 20, and the second costs 20, down to 0. The third
    // is refused with a tip and takes nothing.
    EXPECT_TRUE(wheel().UpgradeSoulAttr(AttrType::Wish));
    EXPECT_EQ(wheel().SoulScore(), 20.f);
    EXPECT_TRUE(wheel().UpgradeSoulAttr(AttrType::Wish));
    EXPECT_EQ(wheel().SoulScore(), 0.f);
    EXPECT_FALSE(wheel().UpgradeSoulAttr(AttrType::Luck));
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"精魄不足"}));
    wheel().SetSoulScore(20);
    // The balance stops at 0, but the tally of this life takes the full -50. SetSoulScore leaves
    // that tally alone, or it would not be exactly -50 here.
    wheel().AddSoulScore(-50);
    EXPECT_EQ(wheel().SoulScore(), 0.f);
    EXPECT_EQ(player->curLifeGetSoulScore, -50.f);
}

TEST_F(MetaRulesTest, OpeningEventsRotatePerRole)
{
    std::vector<int> seen;
    // Role 0 has three opening events, so the index wraps after 2. Role 2 has a single one and
    // stays at 0.
    for (int i = 0; i < 4; ++i) seen.push_back(info().GetFirstEveIndex(0));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(info().GetFirstEveIndex(2), 0);
    EXPECT_EQ(info().GetFirstEveIndex(2), 0);
}

TEST_F(MetaRulesTest, WheelCountersGrowFromMissingKeys)
{
    // The condition kind decides which of the many arguments count; the others are neutral
    // fillers. Adding -5 creates the Luck entry, but the total stops at 0.
    info().AddREquipConditionProcess(Config::RUnlockConditionType::GetTotalAtt, -5, 0, AttrType::Luck, FightAttrType::None,
                                     Config::MonsterType::None, Config::ItemType::RestDrop, WeatherType::Normal, 0, "");
    EXPECT_EQ(info().r_GetTotalAimTypeAttrValue.At(AttrType::Luck), 0);
    info().AddREquipConditionProcess(Config::RUnlockConditionType::PassWeather, 1, 0, AttrType::None, FightAttrType::None,
                                     Config::MonsterType::None, Config::ItemType::RestDrop, WeatherType::Snow, 0, "");
    EXPECT_EQ(info().r_PassWeatherCount.At(WeatherType::Snow), 1);
    // This kind keeps a list of ids instead of a counter: 77 is entered on the first defeat and
    // skipped on the second.
    info().AddREquipConditionProcess(Config::RUnlockConditionType::DefeatAimEnemy, 0, 0, AttrType::None, FightAttrType::None,
                                     Config::MonsterType::None, Config::ItemType::RestDrop, WeatherType::Normal, 77, "");
    info().AddREquipConditionProcess(Config::RUnlockConditionType::DefeatAimEnemy, 0, 0, AttrType::None, FightAttrType::None,
                                     Config::MonsterType::None, Config::ItemType::RestDrop, WeatherType::Normal, 77, "");
    EXPECT_EQ(info().defeatAimCharacterId, (std::vector<int>{77}));
}

TEST_F(MetaRulesTest, StoreReviewPromptIsOfferedOnceAndEveryAnswerGoesOn)
{
    int called = 0;
    info().ConfirmJump2Tap([&] { ++called; });
    ASSERT_EQ(services.forms.size(), 1u);
    EXPECT_EQ(services.forms[0].key, "ConfirmPanel");
    // A reference into the recorded form, so the callbacks run on the stored payload. It stays
    // valid because the later call opens no further form; growing the vector could move the
    // payload away.
    const auto& para = std::any_cast<const UI::ConfirmPara&>(services.forms[0].payload);
    EXPECT_EQ(para.Desc, "是否前往taptap进行评分？您的好评是对我们最大的支持与鼓励！");
    EXPECT_FALSE(para.IsSingleConfirm);
    // Marked as asked once the dialog has opened, not before.
    EXPECT_FALSE(info().hasJump2Tap);
    para.OnOpenAc();
    EXPECT_TRUE(info().hasJump2Tap);
    para.ConfirmAc();
    para.CancelAc();
    para.ReturnAc();
    EXPECT_EQ(called, 3);

    // Once the question has been asked, the call neither opens a form nor runs the callback, so
    // called stays at 3.
    info().ConfirmJump2Tap([&] { ++called; });
    EXPECT_EQ(services.forms.size(), 1u);
    EXPECT_EQ(called, 3);
}

} // namespace
} // namespace Halvek::Testing

namespace Halvek::Testing {
namespace {

// The run state changes the meta records itself: no service stands between them.
TEST_F(MetaRulesTest, TheRunStateReachesTheRealMetaRecords)
{
    auto partner = std::make_shared<Logic::PartnerLogic>();
    // The id is set directly because this fixture loads no partner table.
    partner->SetId(9);
    player->AddPartner(partner, nullptr, false);
    EXPECT_EQ(info().ManualItemDic().At(UI::ManualItemType::Partner), (std::vector<int>{9}));
    // Find returns a pointer, so the entry has to exist for this line to work: adding a partner
    // must create the missing key for its monster type and then count 1.
    EXPECT_EQ(*info().r_GetAimTypePartnerCount.Find(partner->MonsterType()), 1);
    EXPECT_TRUE(Exists("GeneralInfo"));
}

} // namespace
} // namespace Halvek::Testing

namespace Halvek::Testing {
namespace {

// Talent 5 needs two conditions, and talent 6 needs just the second of them, which separates the
// condition that files a talent from those that must hold. Achievement 11 asks for role 0 with
// apprentices 3 and 5; partner 7 is there to make a team too large.
class MetaUnlockTest : public MetaStateTest {
protected:
    MetaUnlockTest()
    {
        Asset("TalentConfig", R"({"BaseItemList":[
            {"Id":5,"Name":"慧","NeedUnlock":true,"UnlockConditions":[{"ConditionType":"PlayGameCount","UnlockValue":2},
                                                                    {"ConditionType":"FinishGameCount","UnlockValue":1}]},
            {"Id":6,"Name":"勇","NeedUnlock":true,"UnlockConditions":[{"ConditionType":"FinishGameCount","UnlockValue":1}]}]})");
        Asset("PartnerConfig", R"({"BaseItemList":[{"Id":3,"Name":"甲"},{"Id":5,"Name":"乙"},{"Id":7,"Name":"丙"}]})");
        Asset("AchieveConfig", R"({"BaseItemList":[
            {"Id":11,"Name":"队","ActionType":"CharacterType_FixedTeamType","CharacterId":[0],"Apprentice":[3,5]},
            {"Id":13,"Name":"路","ActionType":"CharacterType_TravelDis","ActionCount":50000}]})");
    }
};

TEST_F(MetaUnlockTest, TalentsUnlockOnlyThroughTheirFirstConditionsKindWhenAllHold)
{
    // PlayGameCount is measured against totalPlayTime and FinishGameCount against totalWinTime.
    // Two plays meet the first condition of talent 5, but it also needs a win, so nothing opens
    // yet.
    info().totalPlayTime = 2;
    info().UnlockTalentByType(Config::UnlockConditionType::PlayGameCount);
    EXPECT_TRUE(info().unlockedTalentList.empty());
    info().totalWinTime = 1;
    // Both conditions of 5 now hold. So does the one of talent 6, but 6 is filed under
    // FinishGameCount and has to wait for a call with that kind.
    info().UnlockTalentByType(Config::UnlockConditionType::PlayGameCount);
    EXPECT_EQ(info().unlockedTalentList, (std::vector<int>{5}));
    // Brings in 6 without entering 5 again; the tips below show one message per talent.
    info().UnlockTalentByType(Config::UnlockConditionType::FinishGameCount);
    EXPECT_EQ(info().unlockedTalentList, (std::vector<int>{5, 6}));
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"解锁天赋<慧>", "解锁天赋<勇>"}));
}

TEST_F(MetaUnlockTest, TeamAndDistanceAchievements)
{
    info().InitAllAchieves();
    // The team must match exactly: three partners that include the wanted pair do not count.
    // Dropping the last one leaves 3 and 5, which do.
    player->partners = {Partner(3), Partner(5), Partner(7)};
    info().CheckAllAchieve();
    EXPECT_FALSE(info().GetAimAchieveHasFinishedById(11));
    player->partners.pop_back();
    info().CheckAllAchieve();
    EXPECT_TRUE(info().GetAimAchieveHasFinishedById(11));

    // A smaller distance counts as further along. For an ActionCount of 50000 the bound lies at
    // 58000, which is enough, while 58001 falls one short.
    player->distance = 58001;
    info().CheckAllAchieve();
    EXPECT_FALSE(info().GetAimAchieveHasFinishedById(13));
    player->distance = 58000;
    info().CheckAllAchieve();
    EXPECT_TRUE(info().GetAimAchieveHasFinishedById(13));
}

} // namespace
} // namespace Halvek::Testing
