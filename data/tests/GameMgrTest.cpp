#include "TestSupport.h"

#include "data/mgr/GameMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Halvek;
using Halvek::Config::CompareType;
using Halvek::Mgr::GameMgr;

TEST(GameMgr, WeightedPickWalksPositiveWeightsAndNeverAnswersAZeroWeight)
{
    Testing::ScopedRandom random;
    const std::vector<float> weights{0, 2, 0, 1};
    struct Case {
        float draw;
        int expected;
    };
    // A draw of exactly the sum falls past every running total; it must not land on the weight-0 index 0.
    for (const Case c : {Case{0.0f, 1}, Case{1.9f, 1}, Case{2.0f, 3}, Case{2.9f, 3}, Case{3.0f, 3}}) {
        random.engine.floats = {c.draw};
        EXPECT_EQ(GameMgr::RandValueBaseWeightHelp(weights), c.expected) << "draw " << c.draw;
    }
    EXPECT_EQ(random.engine.floatCalls.back(), (std::pair<float, float>{0.0f, 3.0f}));
    EXPECT_EQ(GameMgr::RandValueBaseWeightHelp(std::vector<float>{0, 0}), 0);
    EXPECT_EQ(GameMgr::RandValueBaseWeightHelp(std::vector<float>{}), 0);
    EXPECT_EQ(GameMgr::RandValueBaseWeightHelp(nullptr), 0);
    EXPECT_TRUE(random.shared.intCalls.empty());
}

TEST(GameMgr, TalentQualityFollowsTheWeights)
{
    Testing::ScopedRandom random;
    std::vector<Config::QualityWeight> qw(3);
    qw[0] = {Config::ItemQuality::White, 6};
    qw[1] = {Config::ItemQuality::Blue, 0};
    qw[2] = {Config::ItemQuality::Orange, 1};
    random.engine.floats = {6.5f, 5.99f};
    EXPECT_EQ(GameMgr::GetRandTalentQua(qw), Config::ItemQuality::Orange);
    EXPECT_EQ(GameMgr::GetRandTalentQua(qw), Config::ItemQuality::White);
}

TEST(GameMgr, UniformPickUsesTheSharedSourceAndDefaultsOnEmpty)
{
    Testing::ScopedRandom random;
    random.shared.ints = {2};
    const std::vector<int> values{7, 8, 9};
    EXPECT_EQ(GameMgr::GetRandData(values), 9);
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 3}));
    EXPECT_EQ(GameMgr::GetRandData(std::vector<int>{}), 0);
    EXPECT_EQ(GameMgr::GetRandData<std::string>(nullptr), "");
    EXPECT_TRUE(random.engine.intCalls.empty());
}

TEST(GameMgr, MultiPickDrawsFromTheRemainingPool)
{
    Testing::ScopedRandom random;
    const std::vector<char> letters{'a', 'b', 'c'};
    random.engine.ints = {1, 1, 0};
    EXPECT_EQ(GameMgr::GetRandDatasList(5, letters, false), (std::vector<char>{'b', 'c', 'a'}));
    EXPECT_EQ(random.engine.intCalls, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}}));

    random.engine.ints = {2, 2, 2, 2};
    EXPECT_EQ(GameMgr::GetRandDatasList(5, letters, true), (std::vector<char>{'c', 'c', 'c'}));
    EXPECT_TRUE(GameMgr::GetRandDatasList(0, letters, false).empty());
    EXPECT_TRUE(GameMgr::GetRandDatasList<char>(2, nullptr, false).empty());
}

TEST(GameMgr, ShuffleIsAPermutationThatCanLeaveTheOrder)
{
    Mgr::GameRandom::SeedStandIns(42);
    std::set<std::vector<int>> seen;
    for (int run = 0; run < 200; ++run) {
        std::vector<int> list{1, 2, 3};
        auto& result = GameMgr::OutOfOrder(list);
        EXPECT_EQ(&result, &list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(list);
    }
    // Every one of the six orders occurs, the unchanged one included.
    EXPECT_EQ(seen.size(), 6u);
    std::vector<int> one{5};
    EXPECT_EQ(GameMgr::OutOfOrder(one), (std::vector<int>{5}));
}

TEST(GameMgr, ListTests)
{
    const std::vector<int> a{1, 2, 3};
    const std::vector<int> twoTwos{2, 2};
    const std::vector<int> twoThree{3, 2};
    const std::vector<int> empty;
    EXPECT_FALSE(GameMgr::JudgeListIntersect(&a, &twoTwos));
    EXPECT_TRUE(GameMgr::JudgeListIntersect(&a, &twoThree));
    EXPECT_TRUE(GameMgr::JudgeListIntersect<int>(nullptr, nullptr));
    EXPECT_FALSE(GameMgr::JudgeListIntersect<int>(nullptr, &empty));
    EXPECT_TRUE(GameMgr::JudgeListIntersect(&empty, &empty));
    EXPECT_TRUE(GameMgr::JudgeListHasIntersection(&a, &twoTwos));
    EXPECT_FALSE(GameMgr::JudgeListHasIntersection(&a, &empty));
    EXPECT_FALSE(GameMgr::JudgeListHasIntersection<int>(&a, nullptr));
}

TEST(GameMgr, JudgeValueComparesActualAgainstRecord)
{
    EXPECT_TRUE(GameMgr::JudgeValue(1.005f, 1.0f, CompareType::Equal));
    EXPECT_FALSE(GameMgr::JudgeValue(1.02f, 1.0f, CompareType::Equal));
    EXPECT_TRUE(GameMgr::JudgeValue(49.0f, 50.0f, CompareType::Less));
    EXPECT_TRUE(GameMgr::JudgeValue(3, 3, CompareType::MoreEqual));
    EXPECT_FALSE(GameMgr::JudgeValue(3, 3, CompareType::More));
    EXPECT_TRUE(GameMgr::JudgeValue(2, 3, CompareType::LessEqual));
    EXPECT_TRUE(GameMgr::JudgeValue(3, 3, static_cast<CompareType>(99)));
}

TEST(GameMgr, EnumHelpers)
{
    const auto attrs = GameMgr::GetFullEnum<Logic::AttrType>();
    EXPECT_EQ(attrs.size(), 5u);
    EXPECT_EQ(attrs.back(), Logic::AttrType::FatigueLimit);
    EXPECT_EQ(GameMgr::ToEnum<Config::ItemType>("Babel"), Config::ItemType::Babel);
    EXPECT_THROW(GameMgr::ToEnum<Config::ItemType>("babel"), std::invalid_argument);
}

TEST(GameMgr, DisplayNames)
{
    EXPECT_EQ(GameMgr::GetItemTypeName(Config::ItemType::Mission), "法宝");
    EXPECT_EQ(GameMgr::GetItemTypeName(Config::ItemType::Babel), "愿力道具");
    EXPECT_EQ(GameMgr::GetItemTypeName(Config::ItemType::RouletteEquip), "法宝");
    EXPECT_EQ(GameMgr::GetCharacterTypeName(static_cast<Config::CharacterType>(7)), "凡人");
    EXPECT_EQ(GameMgr::GetEquipTypeName(Config::EquipType::Help), "辅助");
    EXPECT_EQ(GameMgr::GetAchieveActionTypeName(Config::AchieveActionType::CharacterType_WinCount), "通关次数");
    EXPECT_EQ(GameMgr::GetAchieveActionTypeName(static_cast<Config::AchieveActionType>(19)), "");
    GameMgr mgr;
    EXPECT_EQ(mgr.GetChineseNumName(0), "零");
    EXPECT_EQ(mgr.GetChineseNumName(10), "");
    EXPECT_EQ(mgr.GetChineseUnitName(4), "万");
    EXPECT_EQ(mgr.GetChineseUnitName(0), "");
}

TEST(GameMgr, DictonarySortIsStableByValue)
{
    std::vector<std::pair<std::string, int>> sorted{{"old", 1}};
    GameMgr::DictonarySort({{"b", 2}, {"a", 1}, {"c", 2}, {"d", 0}}, sorted);
    EXPECT_EQ(sorted, (std::vector<std::pair<std::string, int>>{{"d", 0}, {"a", 1}, {"b", 2}, {"c", 2}}));
    EXPECT_EQ(GameMgr::GetMinValueIndex({3, 1, 1}), 1);
}
