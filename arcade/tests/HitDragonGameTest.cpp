#include "arcade/HitDragonGame.h"

#include "data/mgr/RandomSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace Halvek::Testing {
namespace {

using T = DragonAreaType;
// A binary fraction, so that whole seconds add up exactly.
constexpr float kDt = 1.f / 64.f;

// A game whose holes stand in a row 400 apart; nothing comes up by itself until StartGame.
class HitDragonGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < HitDragonGame::kHoleCount; ++i)
            game.Holes()[static_cast<std::size_t>(i)].position = {-800.f + 400.f * static_cast<float>(i), 0.f};
        game.hooks.onOver = [this](bool isSuc) { overs.push_back(isSuc); };
        game.hooks.onWarning = [this] { ++warnings; };
        game.ResetPara();
    }
    DragonHole& Hole(int i) { return game.Holes()[static_cast<std::size_t>(i)]; }
    void Step(float seconds)
    {
        for (int n = static_cast<int>(seconds / kDt + 0.5f); n > 0; --n) game.Update(kDt);
    }
    // A head of `type` up in hole `i`, hit by a swing on it, and the shake let run out.
    HitDragonGame::SwingResult Whack(int i, T type)
    {
        Hole(i).ShowMonster(type, 0.f);
        const auto result = game.CheckHit(Hole(i).position);
        Step(DragonHole::kShakeDura + kDt);
        return result;
    }

    HitDragonGame game;
    std::vector<bool> overs;
    int warnings = 0;
};

} // namespace

TEST_F(HitDragonGameTest, AHeadRisesShowsItsTipAndSinksASecondAfterItCameUp)
{
    Hole(2).ShowMonster(T::Head, 0.f);
    EXPECT_TRUE(Hole(2).IsShowing());
    Step(0.125f);
    EXPECT_GT(Hole(2).IconY(), DragonHole::kDownY);
    EXPECT_LT(Hole(2).IconY(), DragonHole::kUpY);
    EXPECT_FALSE(Hole(2).HitTipShown());
    Step(0.25f);
    EXPECT_EQ(Hole(2).IconY(), DragonHole::kUpY);
    EXPECT_TRUE(Hole(2).HitTipShown());
    Step(0.5f);
    EXPECT_EQ(Hole(2).IconY(), DragonHole::kUpY) << "up for a second from its coming";
    Step(0.25f);
    EXPECT_FALSE(Hole(2).HitTipShown()) << "the tip goes as the head begins to sink";
    EXPECT_LT(Hole(2).IconY(), DragonHole::kUpY);
    Step(0.25f);
    EXPECT_FALSE(Hole(2).IsShowing());
    EXPECT_EQ(Hole(2).IconY(), DragonHole::kDownY);

    // A jellyfish never shows the tip of a head to hit.
    Hole(1).ShowMonster(T::Jellyfish, 0.f);
    Step(0.5f);
    EXPECT_FALSE(Hole(1).HitTipShown());
}

TEST_F(HitDragonGameTest, EachKindOfHitChangesTheDragonTheRechargeAndTheMoraleByItsRule)
{
    struct Case {
        T type;
        int hp;
        int recharge;
        int morale;
        int combo;
        int warnings;
    };
    const Case cases[] = {
        {T::Head, 19, 3, 5, 1, 0},
        {T::BrokenHead, 18, 3, 5, 1, 0},
        {T::Jellyfish, 20, 0, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        game.ResetPara();
        warnings = 0;
        game.AddRechargeValue(2);
        Hole(0).ShowMonster(c.type, 0.f);
        ASSERT_EQ(game.CheckHit(Hole(0).position), HitDragonGame::SwingResult::Hit);
        EXPECT_EQ(game.MonsterHp(), 20) << "the hit counts once the shake is over";
        Step(DragonHole::kShakeDura + kDt);
        EXPECT_EQ(game.MonsterHp(), c.hp);
        EXPECT_EQ(game.Recharge(), c.recharge);
        EXPECT_EQ(game.Morale(), c.morale);
        EXPECT_EQ(game.ComboCount(), c.combo);
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(game.CheckHit(Hole(0).position), HitDragonGame::SwingResult::Empty) << "a head counts once";
        Step(DragonHole::kMoveDura + kDt);
        EXPECT_FALSE(Hole(0).IsShowing());
    }
}

TEST_F(HitDragonGameTest, ASwingFarFromEveryHoleResetsTheRechargeAndOneOnAnEmptyHoleKeepsIt)
{
    game.AddRechargeValue(3);
    EXPECT_EQ(game.CheckHit({-800.f + 120.f, 200.f}), HitDragonGame::SwingResult::Empty);
    EXPECT_EQ(game.Recharge(), 3);
    // 259 away from hole 0 is still on it; 260 away from the nearest hole is a miss.
    EXPECT_EQ(game.CheckHit({-800.f, 259.f}), HitDragonGame::SwingResult::Empty);
    EXPECT_EQ(game.Recharge(), 3);
    EXPECT_EQ(game.CheckHit({-800.f, 260.f}), HitDragonGame::SwingResult::Miss);
    EXPECT_EQ(game.Recharge(), 0);
    // Half way between two holes the first of them is the nearest.
    Hole(1).ShowMonster(T::Head, 0.f);
    Hole(0).ShowMonster(T::Head, 0.f);
    EXPECT_EQ(game.CheckHit({-600.f, 0.f}), HitDragonGame::SwingResult::Hit);
    EXPECT_TRUE(Hole(0).IsClicked());
    EXPECT_FALSE(Hole(1).IsClicked());
}

TEST_F(HitDragonGameTest, FiveHeadHitsStartAFeverOfOneAndAHalfSecondsInWhichAHeldHeadHitsAgain)
{
    int fevers = 0;
    int feverEnds = 0;
    game.hooks.onFeverStart = [&] { ++fevers; };
    game.hooks.onFeverEnd = [&] { ++feverEnds; };
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Whack(i, T::Head), HitDragonGame::SwingResult::Hit);
    EXPECT_EQ(game.Recharge(), 4);
    EXPECT_FALSE(game.IsIntensify());
    Whack(4, T::Head);
    EXPECT_TRUE(game.IsIntensify());
    EXPECT_EQ(fevers, 1);
    EXPECT_EQ(game.Recharge(), 0);
    EXPECT_EQ(game.MonsterHp(), 15);

    // A head hit in the fever stays up for 2 s and every swing on it counts, without recharging.
    Step(DragonHole::kMoveDura);
    Hole(0).ShowMonster(T::BrokenHead, 0.f);
    for (int swing = 0; swing < 3; ++swing) {
        ASSERT_EQ(game.CheckHit(Hole(0).position), HitDragonGame::SwingResult::Hit) << swing;
        Step(0.2f);
    }
    EXPECT_TRUE(Hole(0).IsHang());
    EXPECT_EQ(game.MonsterHp(), 9);
    EXPECT_EQ(game.Recharge(), 0);
    // The fever is over 1.5 s after it began; the head is still held until 2 s after its first hit.
    Step(0.8f);
    EXPECT_FALSE(game.IsIntensify());
    EXPECT_EQ(feverEnds, 1);
    EXPECT_TRUE(Hole(0).IsHang());
    Step(0.5f);
    EXPECT_TRUE(Hole(0).IsHang());
    Step(0.15f);
    EXPECT_FALSE(Hole(0).IsHang());
    Step(DragonHole::kMoveDura + kDt);
    EXPECT_FALSE(Hole(0).IsShowing());
}

TEST_F(HitDragonGameTest, AJellyfishOrAMissBreaksTheRunOfHeadsBeforeTheFever)
{
    for (int i = 0; i < 4; ++i) Whack(i, T::Head);
    Whack(4, T::Jellyfish);
    EXPECT_EQ(game.Recharge(), 0);
    Step(DragonHole::kMoveDura + kDt);
    for (int i = 0; i < 4; ++i) Whack(i, T::Head);
    game.CheckHit({0.f, 900.f});
    EXPECT_EQ(game.Recharge(), 0);
    Step(DragonHole::kMoveDura + kDt);
    Whack(0, T::Head);
    EXPECT_FALSE(game.IsIntensify());
}

TEST_F(HitDragonGameTest, FiveJellyfishLoseTheGameAndTheDragonNeverGoesBelowNothing)
{
    for (int n = 0; n < 5; ++n) {
        Whack(n, T::Jellyfish);
        Step(DragonHole::kMoveDura + kDt);
    }
    EXPECT_EQ(game.Morale(), 0);
    EXPECT_EQ(overs, (std::vector<bool>{false}));

    game.ResetPara();
    overs.clear();
    for (int n = 0; n < 10; ++n) game.HitMonster(T::BrokenHead);
    EXPECT_EQ(game.MonsterHp(), 0);
    EXPECT_EQ(overs, (std::vector<bool>{true}));
    // A hit that arrives after the end still lowers the dragon but ends nothing.
    game.HitMonster(T::Jellyfish);
    game.HitMonster(T::Head);
    EXPECT_EQ(game.MonsterHp(), 0);
    EXPECT_EQ(overs, (std::vector<bool>{true}));
}

TEST_F(HitDragonGameTest, TheClockLosesTheGameAtTwentyFiveSecondsAndHeadsComeUpOnlyInFreeHoles)
{
    Mgr::GameRandom::SeedStandIns(47);
    int shows = 0;
    game.hooks.onShowMonster = [&](int hole) {
        ++shows;
        EXPECT_TRUE(Hole(hole).IsShowing());
    };
    game.StartGame();
    Step(3.f);
    EXPECT_GE(shows, 3);
    EXPECT_EQ(game.Duration(), 22);

    // Every hole held up: no new head until one is down again.
    for (int i = 0; i < HitDragonGame::kHoleCount; ++i) {
        Hole(i).ResetPara();
        Hole(i).ShowMonster(T::Head, 30.f);
    }
    const int before = shows;
    Step(21.9f);
    EXPECT_EQ(shows, before);
    EXPECT_TRUE(overs.empty());
    EXPECT_EQ(game.Duration(), 1);
    Step(0.11f);
    EXPECT_EQ(game.Duration(), 0);
    EXPECT_EQ(overs, (std::vector<bool>{false}));
    EXPECT_FALSE(game.IsRunning());
}

TEST_F(HitDragonGameTest, ASettlementPaysOnlyTheHeadHitsSinceTheOneBefore)
{
    game.SetComboReward(5, 10);
    // Ten head hits against the dragon: two settlements in a row pay them once.
    for (int n = 0; n < 10; ++n) game.HitMonster(T::Head);
    ASSERT_EQ(game.ComboCount(), 10);
    ASSERT_FALSE(game.IsOver());
    EXPECT_EQ(game.CheckHit({0.f, 900.f}), HitDragonGame::SwingResult::Miss);
    EXPECT_EQ(game.ComboMoney(), 5);
    EXPECT_EQ(game.CheckHit({0.f, 900.f}), HitDragonGame::SwingResult::Miss);
    EXPECT_EQ(game.ComboMoney(), 5);
    // A jellyfish settles too; nine more heads are not a whole combo.
    for (int n = 0; n < 9; ++n) game.HitMonster(T::Head);
    game.HitMonster(T::Jellyfish);
    EXPECT_EQ(game.ComboMoney(), 5);
    EXPECT_EQ(game.GetReward(1000, 20, 200), 1005);
}

TEST_F(HitDragonGameTest, AWonBuildingGameOfEightHeadsPaysTheBaseRewardAndTheItemsPicked)
{
    game.SetComboReward(5, 10);
    game.HitMonster(12);
    for (int n = 0; n < 8; ++n) game.HitMonster(T::Head);
    EXPECT_EQ(overs, (std::vector<bool>{true}));
    EXPECT_EQ(game.GetReward(1000, 20, 200), 1000);
    game.PickItem();
    game.PickItem();
    EXPECT_EQ(game.GetReward(1000, 20, 200), 1040);
}

TEST_F(HitDragonGameTest, ADamageBonusIsRoundedUpUntilItsTimeIsOver)
{
    Config::HitDraEffectData data;
    data.EffectType = Config::HitDraEffectType::Damage;
    data.Value = 0.5f;
    data.HoldTimeType = Config::HoldTimeType::Duration;
    data.Duration = 1.f;
    Logic::HitDraEffectLogic damage;
    damage.Init(data);
    game.AddHitDraEffect(damage);
    game.HitMonster(T::Head);
    EXPECT_EQ(game.MonsterHp(), 18);
    Mgr::GameRandom::SeedStandIns(3);
    game.StartGame();
    Step(1.05f);
    game.HitMonster(T::Head);
    EXPECT_EQ(game.MonsterHp(), 17);
}

} // namespace Halvek::Testing
