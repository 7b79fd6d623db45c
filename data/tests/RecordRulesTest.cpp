/*
 * Checks the rules carried by the game's config records: names, conditions, weights, effects and
 * payouts. Each test fills a record by hand, calls its rule and compares the result, often on both
 * sides of a limit. Tests on the Records fixture also work on a shared player, because rules such
 * as party conditions and weights read run state that is not passed to them. Clearing that player
 * through LogicContext therefore comes last in a test, after the checks that need it.
 */
#include "LogicTestSupport.h"

#include "data/config/ConfigAssets.h"
#include "data/logic/PartnerLogic.h"

#include <gtest/gtest.h>

using namespace Halvek;
using namespace Halvek::Config;
using Halvek::Logic::FightAttrType;
using Halvek::Logic::PartnerLogic;

namespace {

// The rules run on the real run state: the fixture's current player and partners made here.
class Records : public Halvek::Testing::RunStateTest {
protected:
    // Appends to the player's party, so call order is party order and each call changes what
    // party-counting rules see. The returned pointer shares ownership, which keeps the partner
    // usable after the party list is cut short.
    std::shared_ptr<PartnerLogic> Member(int id, MonsterType type = MonsterType::Primary)
    {
        auto p = std::make_shared<PartnerLogic>();
        p->SetId(id);
        p->_monsterType = type;
        player->partners.push_back(p);
        return p;
    }
    static int Extra(const Halvek::Logic::CharacterLogic& c, FightAttrType type)
    {
        // Find gives null for an attribute with no entry. That reads as 0 here, so a bonus taken
        // away and one never given look the same to the tests.
        const int* v = c._extraFightAttrs.Find(type);
        return v != nullptr ? *v : 0;
    }
};

} // namespace

TEST(CharacterRecords, PartnerDefaultsNamesAndLevelTitles)
{
    PartnerData partner;
    // AtkAimCount starts at 1 on an empty record, while Crit starts at 0.
    EXPECT_EQ(partner.GetFightAttr(FightAttrType::AtkAimCount), 1);
    EXPECT_EQ(partner.GetFightAttr(FightAttrType::Crit), 0);
    partner.OriGrade = "悟";
    partner.OriName = "空";
    // The full name is OriGrade followed by OriName, so the name part alone matches only the
    // base-name check.
    EXPECT_TRUE(partner.JudgeIsOriName("悟空"));
    EXPECT_FALSE(partner.JudgeIsOriName("空"));
    EXPECT_TRUE(partner.JudgeIsOriBaseName("空"));

    PartnerLvInfoData titles;
    // Each key is the first level of its title, which holds until the next key: 3 still gets the
    // title of 1, and 10 keeps that of 7. Level 0 lies below the first key and gets an empty text,
    // as does an empty table.
    titles.NameDatas = {{1, "一"}, {4, "四"}, {7, "七"}};
    EXPECT_EQ(titles.GetLvName(3), "一");
    EXPECT_EQ(titles.GetLvName(4), "四");
    EXPECT_EQ(titles.GetLvName(10), "七");
    EXPECT_EQ(titles.GetLvName(0), "");
    EXPECT_EQ(PartnerLvInfoData{}.GetLvName(5), "");
}

TEST(CharacterRecords, UnlockDescriptionJoinsConditionTexts)
{
    CharacterTempData role;
    role.UnlockConditions.resize(2);
    role.UnlockConditions[0].ConditionType = CharacterUnlockConditionType::WinTime;
    role.UnlockConditions[0].ConditionValue = 3;
    role.UnlockConditions[1].ConditionType = CharacterUnlockConditionType::Achieve;
    // The value 3 is set inside the WinTime text. The Achieve condition, left at its defaults,
    // adds nothing to the result.
    EXPECT_EQ(role.GetUnlockDesc(), "通关3次");
    EXPECT_TRUE(role.UnlockConditions[0].JudgeShowConditionValue());
    EXPECT_FALSE(role.UnlockConditions[1].JudgeShowConditionValue());
    EXPECT_EQ(role.GetAttrValue(Logic::AttrType::Luck), 0);
}

TEST_F(Records, StoryConditions)
{
    PartnerLogic partner;
    partner.TeamKill = 4;
    const PartnerLogic* p = &partner;
    PartnerHisData story;
    story.ConditionType = HistoryConditionType::FightAttr;
    // An empty list of needs passes. Once Atk 5 is listed, reaching exactly 5 is enough.
    EXPECT_TRUE(story.CheckCondition(p));
    story.AttrNeedDatas = {{FightAttrType::Atk, 5}};
    EXPECT_FALSE(story.CheckCondition(p));
    partner.SetFightAttr(FightAttrType::Atk, 5, false, false);
    EXPECT_TRUE(story.CheckCondition(p));
    story.ConditionType = HistoryConditionType::Fight;
    story.KillCount = 5;
    // The partner's TeamKill of 4 is one short of KillCount 5.
    EXPECT_FALSE(story.CheckCondition(p));
}

TEST(ItemRecords, RecipesCountEntriesAndWorkshopsCountMarkedPieces)
{
    FormulaData recipe;
    EXPECT_TRUE(recipe.JudgeSuitCondition({}));
    // The need is two of medicine item 3. Two entries pass although their last field is 0, while
    // one entry with 2 in that field fails: a recipe counts entries, not amounts.
    recipe.NeedDatas = {{{ItemType::MedicinalMat, 3}, 2}};
    EXPECT_TRUE(recipe.JudgeSuitCondition({{3, ItemType::MedicinalMat, 0}, {3, ItemType::MedicinalMat, 0}}));
    EXPECT_FALSE(recipe.JudgeSuitCondition({{3, ItemType::MedicinalMat, 2}}));
    EXPECT_FALSE(recipe.JudgeSuitCondition({{3, ItemType::Food, 0}, {3, ItemType::Food, 0}}));

    WorkshopData product;
    EXPECT_TRUE(product.JudgeSuitNeed({{1, ItemType::Food, 0}}));
    // Here the last field does count: a single entry marked 3 meets a need of 3, and one marked 2
    // does not.
    product.NeedDatas = {{{ItemType::MedicinalMat, 1}, 3}};
    EXPECT_TRUE(product.JudgeSuitNeed({{1, ItemType::MedicinalMat, 3}}));
    EXPECT_FALSE(product.JudgeSuitNeed({{1, ItemType::MedicinalMat, 2}}));
}

TEST_F(Records, WeightsAndOccurrence)
{
    TravelEveData travel;
    travel.Weight = 1;
    travel.ExtraWeight = -0.5f;
    player->OverMainEves.resize(3);
    // Three finished events give 1 + 3 * -0.5 = -0.5, which is held at 0. The test weight takes
    // its count as an argument: 1 + 1 * -0.5 = 0.5.
    EXPECT_FLOAT_EQ(travel.GetRealWeight(), 0.0f);
    EXPECT_FLOAT_EQ(travel.GetTestWeight(1), 0.5f);

    // A record with no events counts as already over.
    EXPECT_TRUE(travel.JudgeHasOccurOver(nullptr));
    travel.Events.resize(2);
    travel.Events[0].Guid = "a";
    travel.Events[1].Guid = "b";
    player->TraveledEvents = {"a"};
    EXPECT_FALSE(travel.JudgeHasOccurOver(nullptr));
    const std::vector<std::string> both{"b", "a"};
    // A list passed in is used instead of the player's own, and its order does not matter. The
    // index check below goes back to the player's list, where only "b", at index 1, is still open.
    EXPECT_TRUE(travel.JudgeHasOccurOver(&both));
    EXPECT_EQ(travel.GetRandUsefulEveIndex(), 1);
    Logic::LogicContext::SetPlayer(nullptr);
    EXPECT_FALSE(travel.JudgeHasOccurOver(nullptr));
    EXPECT_EQ(travel.GetRandUsefulEveIndex(), -1);
}

TEST_F(Records, EmptyStepsContinueAtOnce)
{
    int continued = 0;
    TravelEveData branch;
    branch.TravelItemType = TravelItemType::Branch;
    // The steps have no content, so the callback must run before TakeEffect returns. The total is
    // read straight after the three calls, and the lambdas hold a reference to this local counter.
    branch.TakeEffect([&] { ++continued; }, -1);
    TravelEveData item;
    item.TravelItemType = TravelItemType::Item;
    item.TakeEffect([&] { ++continued; }, 0);
    TravelEveData area;
    area.TravelItemType = TravelItemType::Area;
    area.TakeEffect([&] { ++continued; }, 0);
    EXPECT_EQ(continued, 3);
}

TEST_F(Records, PartnerAndDialogConditions)
{
    Member(1);
    Member(5);
    PartnerCondition aim;
    aim.PartnerConType = PartnerConType::AimGroup;
    EXPECT_TRUE(aim.CheckResult());
    // Partner 5 is present but 9 is not, and one missing id is enough to fail the group.
    aim.NeedPartners = {5, 9};
    EXPECT_FALSE(aim.CheckResult());
    PartnerCondition count;
    count.NeedCount = 2;
    count.CompareType = CompareType::MoreEqual;
    EXPECT_TRUE(count.CheckResult());

    DialogCondition dialog;
    dialog.Value = 2;
    EXPECT_TRUE(dialog.JudgeResult());
    dialog.ConditionType = DialogConditionType::AimPartner;
    dialog.PartnerId = {1, 5};
    EXPECT_TRUE(dialog.JudgeResult());
    // Without a current player both conditions answer false, though they passed with the party in
    // place.
    Logic::LogicContext::SetPlayer(nullptr);
    EXPECT_FALSE(dialog.JudgeResult());
    EXPECT_FALSE(count.CheckResult());
}

TEST_F(Records, AuxStarsAndBuddhaLevels)
{
    AstEveData event;
    event.AstEveType = AstEveType::Small;
    event.ResultType = AstEveResultType::Bad;
    // The same Bad result gives a different star by event size: Normal for Small, VeryBad for
    // Large.
    EXPECT_EQ(event.GetAuxStarType(), AuxStarType::Normal);
    event.AstEveType = AstEveType::Large;
    EXPECT_EQ(event.GetAuxStarType(), AuxStarType::VeryBad);

    PartnerLogic partner;
    partner.KillCount = 12;
    BuddhaData buddha;
    buddha.ConditionType = BuddhaConditionType::KillCount;
    buddha.Conditions.resize(2);
    // 12 kills satisfy both entries, and the one listed first, Middle, is returned. With 1 kill
    // neither fits, and the Low in the pair means nothing because the flag is false.
    buddha.Conditions[0] = {{"中"}, BuddhaLevel::Middle, CompareType::MoreEqual, 10};
    buddha.Conditions[1] = {{"低"}, BuddhaLevel::Low, CompareType::MoreEqual, 5};
    EXPECT_EQ(buddha.GetLevel(&partner), (std::pair<bool, BuddhaLevel>{true, BuddhaLevel::Middle}));
    partner.KillCount = 1;
    EXPECT_EQ(buddha.GetLevel(&partner), (std::pair<bool, BuddhaLevel>{false, BuddhaLevel::Low}));
    buddha.ConditionType = BuddhaConditionType::DefeatAimEnemy;
    buddha.Conditions[1].Value = 0;
    buddha.Conditions[1].CompareType = CompareType::More;
    EXPECT_FALSE(buddha.GetLevel(player.get()).first);
    // No entry has level High, so the name is empty. Middle has a single name, which makes the
    // random pick certain.
    EXPECT_EQ(buddha.GetRandName(BuddhaLevel::High), "");
    EXPECT_EQ(buddha.GetRandName(BuddhaLevel::Middle), "中");
}

TEST_F(Records, CompositionBonusUsesTheParty)
{
    const auto high1 = Member(1, MonsterType::High);
    Member(2, MonsterType::High);

    MonsTypeSkillData skill;
    skill.type = MonsterType::High;
    skill.Value = 5;
    skill.ExtraRateByType = true;
    skill.FightAttrType = FightAttrType::Atk;
    // The value is multiplied by the number of High partners: 5 * 2 = 10.
    EXPECT_EQ(skill.ComputeAmount(), 10);
    skill.TakeEffect(high1.get(), true, false);
    EXPECT_EQ(Extra(*high1, FightAttrType::Atk), 10);
    skill.TakeEffect(high1.get(), false, false);
    EXPECT_EQ(Extra(*high1, FightAttrType::Atk), 0);

    // With NeedSameType set, one Primary partner in the party brings the whole bonus to 0.
    skill.NeedSameType = true;
    Member(3, MonsterType::Primary);
    EXPECT_EQ(skill.ComputeAmount(), 0);
}

TEST_F(Records, PartnerExtraRateAndDistancePayouts)
{
    const auto a = Member(1);
    Member(2);
    Member(3);
    // The rate counts the other partners: 4 * (3 - 1) = 8. After the party is cut to one, the
    // second call adds 4 * 0, so the shield stays at 8.
    FightAttrEffectData effect{FightAttrType::Defence, 4, true, true};
    effect.TakeEffect(a.get(), true);
    EXPECT_EQ(a->curDefence, 8); // a fight-only shield
    player->partners.resize(1);
    effect.TakeEffect(a.get(), true);
    EXPECT_EQ(a->curDefence, 8); // a fight-only shield

    GetAttrSkillData payout;
    payout.Value = 2;
    payout.AttrType = Logic::AttrType::Wish;
    EXPECT_TRUE(payout.CheckDistance(2500, a.get(), 1));
    EXPECT_FALSE(payout.CheckDistance(2500, a.get(), 2));
    // Only the accepted call paid, adding Value once. The refused one left Wish unchanged.
    EXPECT_EQ(a->GetAttr(Logic::AttrType::Wish), 2);
    // A Distance of zero or below never pays, even with a count of 0.
    payout.Distance = -1;
    EXPECT_FALSE(payout.CheckDistance(2500, a.get(), 0));
    payout.Distance = 0;
    EXPECT_FALSE(payout.CheckDistance(2500, a.get(), 0));
}

TEST_F(Records, LimitConditions)
{
    const auto a = Member(1);
    a->SetFightAttr(FightAttrType::HpLimit, 100, false, false);
    LimitCondition hp;
    hp.ConditionType = LimitConditionType::LimitAttr;
    hp.FightAttrType = FightAttrType::Hp;
    hp.CompareType = CompareType::Less;
    // Less is strict: 49 passes and 50 does not.
    hp.Value = 50;
    a->CurFightHp = 49;
    EXPECT_TRUE(hp.JudgeCondition(0, a.get()));
    a->CurFightHp = 50;
    EXPECT_FALSE(hp.JudgeCondition(0, a.get()));
    hp.FightAttrType = FightAttrType::Atk;
    EXPECT_FALSE(hp.JudgeCondition(0, a.get()));

    FightLimitSkillData always;
    // With no conditions listed the skill passes, even for a null character.
    EXPECT_TRUE(always.JudgeCondition(0, nullptr));
    EXPECT_TRUE(always.JudgeTriggerOnce());
    always.EffectRole = EffectRole::Self;
    always.FightAttrDatas = {{FightAttrType::Atk, 3, false, false}};
    always.TakeEffect(a.get(), true, true);
    EXPECT_EQ(Extra(*a, FightAttrType::Atk), 3);
    always.TakeEffect(a.get(), false, true);
    EXPECT_EQ(Extra(*a, FightAttrType::Atk), 0);

    LimitCondition rate;
    rate.ConditionType = LimitConditionType::Rate;
    rate.Rate = 30;
    // The scripted rolls are used up in order. A roll equal to the rate succeeds, so 30.0 passes
    // and 30.5 fails, on a range of 0 to 100.
    random.engine.floats = {30.0f, 30.5f};
    EXPECT_TRUE(rate.JudgeCondition(0, nullptr));
    EXPECT_FALSE(rate.JudgeCondition(0, nullptr));
    EXPECT_EQ(random.engine.floatCalls[0], (std::pair<float, float>{0.0f, 100.0f}));
}

TEST(EffectRecords, AuthoringPredicatesAndNames)
{
    EffectData effect;
    effect.EffectType = EffectType::AimPartnerFightAttr;
    EXPECT_TRUE(effect.CheckCurDataHasPartnerIdConfig());
    EXPECT_TRUE(effect.CheckCurDataHasValue());
    EXPECT_FALSE(effect.CheckIsTitleEffectType());
    effect.EffectType = EffectType::GetFAttrAfterBattleWin;
    // This effect type keeps its amount in the ZF value, so the plain value check is false while
    // the ZF check is true.
    EXPECT_FALSE(effect.CheckCurDataHasValue());
    EXPECT_TRUE(effect.CheckCurDataHasValueZF());
    effect.AttrType = Logic::AttrType::FatigueLimit;
    effect.FightAttrType = FightAttrType::OriAtkProcess;
    EXPECT_EQ(effect.GetAttrName(), "体力上限");
    EXPECT_EQ(effect.GetFightAttrName(), "起始攻击条进度");
}
