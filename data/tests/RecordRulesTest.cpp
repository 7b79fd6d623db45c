#include "TestSupport.h"

#include "data/config/ConfigAssets.h"

#include <gtest/gtest.h>

using namespace Halvek;
using namespace Halvek::Config;
using Halvek::Logic::FightAttrType;
using Halvek::Testing::FakeBridge;
using Halvek::Testing::FakeCharacter;

TEST(CharacterRecords, PartnerDefaultsNamesAndLevelTitles)
{
    PartnerData partner;
    EXPECT_EQ(partner.GetFightAttr(FightAttrType::AtkAimCount), 1);
    EXPECT_EQ(partner.GetFightAttr(FightAttrType::Crit), 0);
    partner.OriGrade = "悟";
    partner.OriName = "空";
    EXPECT_TRUE(partner.JudgeIsOriName("悟空"));
    EXPECT_FALSE(partner.JudgeIsOriName("空"));
    EXPECT_TRUE(partner.JudgeIsOriBaseName("空"));

    PartnerLvInfoData titles;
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
    EXPECT_EQ(role.GetUnlockDesc(), "通关3次");
    EXPECT_TRUE(role.UnlockConditions[0].JudgeShowConditionValue());
    EXPECT_FALSE(role.UnlockConditions[1].JudgeShowConditionValue());
    EXPECT_EQ(role.GetAttrValue(Logic::AttrType::Luck), 0);
}

TEST(CharacterRecords, StoryConditions)
{
    FakeBridge bridge;
    FakeCharacter partner;
    partner.killCount = 4;
    auto* p = reinterpret_cast<Logic::PartnerLogic*>(&partner);
    PartnerHisData story;
    story.ConditionType = HistoryConditionType::FightAttr;
    EXPECT_TRUE(story.CheckCondition(p));
    story.AttrNeedDatas = {{FightAttrType::Atk, 5}};
    EXPECT_FALSE(story.CheckCondition(p));
    partner.fight[FightAttrType::Atk] = 5;
    EXPECT_TRUE(story.CheckCondition(p));
    story.ConditionType = HistoryConditionType::Fight;
    story.KillCount = 5;
    EXPECT_FALSE(story.CheckCondition(p));
}

TEST(ItemRecords, RecipesCountEntriesAndWorkshopsCountMarkedPieces)
{
    FormulaData recipe;
    EXPECT_TRUE(recipe.JudgeSuitCondition({}));
    recipe.NeedDatas = {{{ItemType::MedicinalMat, 3}, 2}};
    EXPECT_TRUE(recipe.JudgeSuitCondition({{3, ItemType::MedicinalMat, 0}, {3, ItemType::MedicinalMat, 0}}));
    EXPECT_FALSE(recipe.JudgeSuitCondition({{3, ItemType::MedicinalMat, 2}}));
    EXPECT_FALSE(recipe.JudgeSuitCondition({{3, ItemType::Food, 0}, {3, ItemType::Food, 0}}));

    WorkshopData product;
    EXPECT_TRUE(product.JudgeSuitNeed({{1, ItemType::Food, 0}}));
    product.NeedDatas = {{{ItemType::MedicinalMat, 1}, 3}};
    EXPECT_TRUE(product.JudgeSuitNeed({{1, ItemType::MedicinalMat, 3}}));
    EXPECT_FALSE(product.JudgeSuitNeed({{1, ItemType::MedicinalMat, 2}}));
}

TEST(TravelRecords, WeightsAndOccurrence)
{
    FakeBridge bridge;
    TravelEveData travel;
    travel.Weight = 1;
    travel.ExtraWeight = -0.5f;
    bridge.finishedEveCount = 3;
    EXPECT_FLOAT_EQ(travel.GetRealWeight(), 0.0f);
    EXPECT_FLOAT_EQ(travel.GetTestWeight(1), 0.5f);

    EXPECT_TRUE(travel.JudgeHasOccurOver(nullptr));
    travel.Events.resize(2);
    travel.Events[0].Guid = "a";
    travel.Events[1].Guid = "b";
    bridge.traveled = {"a"};
    EXPECT_FALSE(travel.JudgeHasOccurOver(nullptr));
    const std::vector<std::string> both{"b", "a"};
    EXPECT_TRUE(travel.JudgeHasOccurOver(&both));
    Testing::ScopedRandom random;
    EXPECT_EQ(travel.GetRandUsefulEveIndex(), 1);
    bridge.hasPlayer = false;
    EXPECT_FALSE(travel.JudgeHasOccurOver(nullptr));
    EXPECT_EQ(travel.GetRandUsefulEveIndex(), -1);
}

TEST(TravelRecords, EmptyStepsContinueAtOnce)
{
    FakeBridge bridge;
    int continued = 0;
    TravelEveData branch;
    branch.TravelItemType = TravelItemType::Branch;
    branch.TakeEffect([&] { ++continued; }, -1);
    TravelEveData item;
    item.TravelItemType = TravelItemType::Item;
    item.TakeEffect([&] { ++continued; }, 0);
    TravelEveData area;
    area.TravelItemType = TravelItemType::Area;
    area.TakeEffect([&] { ++continued; }, 0);
    EXPECT_EQ(continued, 3);
}

TEST(TravelRecords, PartnerAndDialogConditions)
{
    FakeBridge bridge;
    FakeCharacter a;
    a.id = 1;
    FakeCharacter b;
    b.id = 5;
    bridge.party = {&a, &b};
    PartnerCondition aim;
    aim.PartnerConType = PartnerConType::AimGroup;
    EXPECT_TRUE(aim.CheckResult());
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
    bridge.hasPlayer = false;
    EXPECT_FALSE(dialog.JudgeResult());
    EXPECT_FALSE(count.CheckResult());
}

TEST(MetaRecords, AuxStarsAndBuddhaLevels)
{
    AstEveData event;
    event.AstEveType = AstEveType::Small;
    event.ResultType = AstEveResultType::Bad;
    EXPECT_EQ(event.GetAuxStarType(), AuxStarType::Normal);
    event.AstEveType = AstEveType::Large;
    EXPECT_EQ(event.GetAuxStarType(), AuxStarType::VeryBad);

    FakeBridge bridge;
    FakeCharacter partner;
    partner.killCount = 12;
    BuddhaData buddha;
    buddha.ConditionType = BuddhaConditionType::KillCount;
    buddha.Conditions.resize(2);
    buddha.Conditions[0] = {{"中"}, BuddhaLevel::Middle, CompareType::MoreEqual, 10};
    buddha.Conditions[1] = {{"低"}, BuddhaLevel::Low, CompareType::MoreEqual, 5};
    EXPECT_EQ(buddha.GetLevel(FakeBridge::C(partner)), (std::pair<bool, BuddhaLevel>{true, BuddhaLevel::Middle}));
    partner.killCount = 1;
    EXPECT_EQ(buddha.GetLevel(FakeBridge::C(partner)), (std::pair<bool, BuddhaLevel>{false, BuddhaLevel::Low}));
    buddha.ConditionType = BuddhaConditionType::DefeatAimEnemy;
    buddha.Conditions[1].Value = 0;
    buddha.Conditions[1].CompareType = CompareType::More;
    EXPECT_FALSE(buddha.GetLevel(FakeBridge::C(bridge.player)).first);
    EXPECT_EQ(buddha.GetRandName(BuddhaLevel::High), "");
    Testing::ScopedRandom random;
    EXPECT_EQ(buddha.GetRandName(BuddhaLevel::Middle), "中");
}

TEST(TrainSkillRecords, CompositionBonusUsesTheParty)
{
    FakeBridge bridge;
    FakeCharacter high1;
    high1.type = MonsterType::High;
    FakeCharacter high2;
    high2.type = MonsterType::High;
    FakeCharacter primary;
    bridge.party = {&high1, &high2};

    MonsTypeSkillData skill;
    skill.type = MonsterType::High;
    skill.Value = 5;
    skill.ExtraRateByType = true;
    skill.FightAttrType = FightAttrType::Atk;
    EXPECT_EQ(skill.ComputeAmount(), 10);
    skill.TakeEffect(FakeBridge::C(high1), true, false);
    EXPECT_EQ(high1.extra[FightAttrType::Atk], 10);
    skill.TakeEffect(FakeBridge::C(high1), false, false);
    EXPECT_EQ(high1.extra[FightAttrType::Atk], 0);

    skill.NeedSameType = true;
    bridge.party.push_back(&primary);
    EXPECT_EQ(skill.ComputeAmount(), 0);
}

TEST(TrainSkillRecords, PartnerExtraRateAndDistancePayouts)
{
    FakeBridge bridge;
    FakeCharacter a;
    FakeCharacter b;
    FakeCharacter c;
    bridge.party = {&a, &b, &c};
    FightAttrEffectData effect{FightAttrType::Defence, 4, true, true};
    effect.TakeEffect(FakeBridge::C(a), true);
    EXPECT_EQ(a.extra[FightAttrType::Defence], 8);
    bridge.party = {&a};
    effect.TakeEffect(FakeBridge::C(a), true);
    EXPECT_EQ(a.extra[FightAttrType::Defence], 8);

    GetAttrSkillData payout;
    payout.Value = 2;
    payout.AttrType = Logic::AttrType::Wish;
    EXPECT_TRUE(payout.CheckDistance(2500, FakeBridge::C(a), 1));
    EXPECT_FALSE(payout.CheckDistance(2500, FakeBridge::C(a), 2));
    EXPECT_EQ(a.attrs[Logic::AttrType::Wish], 2);
    payout.Distance = -1;
    EXPECT_FALSE(payout.CheckDistance(2500, FakeBridge::C(a), 0));
    payout.Distance = 0;
    EXPECT_FALSE(payout.CheckDistance(2500, FakeBridge::C(a), 0));
}

TEST(TrainSkillRecords, LimitConditions)
{
    FakeBridge bridge;
    FakeCharacter a;
    a.fight[FightAttrType::HpLimit] = 100;
    LimitCondition hp;
    hp.ConditionType = LimitConditionType::LimitAttr;
    hp.FightAttrType = FightAttrType::Hp;
    hp.CompareType = CompareType::Less;
    hp.Value = 50;
    a.hp = 49;
    EXPECT_TRUE(hp.JudgeCondition(0, FakeBridge::C(a)));
    a.hp = 50;
    EXPECT_FALSE(hp.JudgeCondition(0, FakeBridge::C(a)));
    hp.FightAttrType = FightAttrType::Atk;
    EXPECT_FALSE(hp.JudgeCondition(0, FakeBridge::C(a)));

    FightLimitSkillData always;
    EXPECT_TRUE(always.JudgeCondition(0, nullptr));
    EXPECT_TRUE(always.JudgeTriggerOnce());
    always.EffectRole = EffectRole::Self;
    always.FightAttrDatas = {{FightAttrType::Atk, 3, false, false}};
    always.TakeEffect(FakeBridge::C(a), true, true);
    EXPECT_EQ(a.extra[FightAttrType::Atk], 3);
    always.TakeEffect(FakeBridge::C(a), false, true);
    EXPECT_EQ(a.extra[FightAttrType::Atk], 0);

    Testing::ScopedRandom random;
    LimitCondition rate;
    rate.ConditionType = LimitConditionType::Rate;
    rate.Rate = 30;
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
    EXPECT_FALSE(effect.CheckCurDataHasValue());
    EXPECT_TRUE(effect.CheckCurDataHasValueZF());
    effect.AttrType = Logic::AttrType::FatigueLimit;
    effect.FightAttrType = FightAttrType::OriAtkProcess;
    EXPECT_EQ(effect.GetAttrName(), "体力上限");
    EXPECT_EQ(effect.GetFightAttrName(), "起始攻击条进度");
}
