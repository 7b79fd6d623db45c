// The round, wave and end machine of a fight, its rewards and bookkeeping, placing the figures, the next
// fighter and the helpers items and skills reach, run headless.

#include "FightFixture.h"

#include "data/ui/TipParas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Halvek;
using namespace Halvek::Testing;
using Config::SpecialFightAttr;
using Logic::FightAttrType;

namespace {

// Reads back who stands on either side, in figure order: ids for the right, since waves are
// numbered, and character pointers for the left, since the tests hold those objects themselves.
class FightFlow : public FightTest {
protected:
    std::vector<int> RightIds()
    {
        std::vector<int> ids;
        for (const auto& f : field.curRight) ids.push_back(f->curCharacter->Id());
        return ids;
    }
    std::vector<Logic::CharacterLogic*> LeftCharacters()
    {
        std::vector<Logic::CharacterLogic*> cs;
        for (const auto& f : field.curLeft) cs.push_back(f->curCharacter);
        return cs;
    }
};

TEST_F(FightFlow, AWholeThreeWaveFightIsWonWithItsRewards)
{
    // Attack 30 against the default 20 HP without defence fells an enemy with one strike, so
    // fifteen enemies are beaten well inside the time limit.
    for (int i = 0; i < 5; ++i) Ally(Stats{.hp = 200, .atk = 30, .speed = 60, .aim = 2}, 100 + i);
    player->talentBattleReward.Set(Logic::AttrType::Luck, 2);
    player->TalentBattleRewardFA().Set(FightAttrType::Crit, 3);
    // After one win the first value of this entry goes from 0 to 2 while the other two stay 4 and
    // 2.
    player->r_AddIncByFightWinCounts.Set(7, std::make_tuple(0, 4, 2));
    player->OverMainEves = {"a", "b", "c"};
    std::vector<FightEndState> ended;
    FightPara para;
    para.SetLeft(Ours())
        .SetRight(Wave({Stats{}, Stats{}, Stats{}, Stats{}, Stats{}}, 200))
        .SetSecondRoundEnemies(Wave({Stats{}, Stats{}, Stats{}, Stats{}, Stats{}}, 210))
        .SetThirdRoundEnemies(Wave({Stats{}, Stats{}, Stats{}, Stats{}, Stats{}}, 220))
        .SetEndAction([&](FightEndState s) { ended.push_back(s); });
    // Read before the fight, because the reward is checked as a difference of 2.
    const int luck = player->GetAttr(Logic::AttrType::Luck);
    field.Open(para);
    ASSERT_TRUE(RunUntil([&] { return !ended.empty(); }, 600));

    EXPECT_EQ(ended, std::vector<FightEndState>{FightEndState::Win});
    EXPECT_EQ(field.round, 3);
    // The last wave stays on the field after the end; closing the field is what clears both sides.
    EXPECT_EQ(RightIds(), (std::vector<int>{220, 221, 222, 223, 224}));
    EXPECT_EQ(player->curFightEndState, FightEndState::Win);
    EXPECT_EQ(player->WinCount, 1);
    EXPECT_EQ(player->r_FightWinCount, 1);
    EXPECT_EQ(player->GetAttr(Logic::AttrType::Luck), luck + 2);
    EXPECT_EQ(player->GetFightAttr(FightAttrType::Crit), 3);
    // The fixture gives the player an attack of 5, so the fight has added 4.
    EXPECT_EQ(player->GetFightAttr(FightAttrType::Atk), 9);
    EXPECT_EQ(player->r_AddIncByFightWinCounts.At(7), std::make_tuple(2, 4, 2));
    EXPECT_EQ(presenter.Results(), std::vector<FightEndState>{FightEndState::Win});

    field.Close();
    EXPECT_FALSE(field.IsOpen());
    EXPECT_EQ(field.curLeft.size() + field.curRight.size(), 0u);
    EXPECT_EQ(player->partners[0]->FightDistance, 1560);
    // One id from each wave, so a wave missing from the record of defeated enemies would show.
    for (const int id : {200, 214, 224}) {
        EXPECT_NE(std::find(player->defeatEnemy.begin(), player->defeatEnemy.end(), id), player->defeatEnemy.end()) << id;
    }
    EXPECT_EQ(Mgr::GameMgr::Instance().GetPlayerState(), Mgr::PlayerState::Normal);
}

TEST_F(FightFlow, AnEmptyMiddleWaveIsSkippedAndSkillsAimAtTheWaveOnScreen)
{
    auto ally = Ally(Stats{.hp = 50});
    FightPara para;
    para.SetLeft(Ours())
        .SetRight(Wave({Stats{}}, 200))
        .SetSecondRoundEnemies({})
        .SetThirdRoundEnemies(Wave({Stats{}, Stats{}}, 230));
    OpenPlaced(para);
    // Counts the whole fight, not the wave on screen: 1 + 0 + 2.
    EXPECT_EQ(field.GetEnemyCount(), 3);
    EXPECT_EQ(field.GetAimEmemies(ally.get()).front()->Id(), 200);

    // The developer's win in the middle brings the next kept wave instead of ending.
    field.FightOver(FightEndState::Win);
    // Gives the figures of the next wave time to appear before their ids are read.
    Run(0.6f);
    EXPECT_FALSE(field.Ended());
    EXPECT_EQ(RightIds(), (std::vector<int>{230, 231}));
    EXPECT_EQ(field.GetAimEmemies(ally.get()).front()->Id(), 230);
    // Seen from an enemy, the targets are the player first and then the partner, although the
    // player has no figure in this fight.
    EXPECT_EQ(field.GetAimEmemies(field.curRight[0]->curCharacter),
              (std::vector<Logic::CharacterLogic*>{player.get(), ally.get()}));
    // The fighter points at the field's own list rather than at a copy, so it sees the new wave
    // without being set again.
    EXPECT_EQ(Left(0).aimCharacters, &field.curRight);

    // No wave is left now, so the same call ends the fight.
    field.FightOver(FightEndState::Win);
    EXPECT_TRUE(field.Ended());
    EXPECT_EQ(player->curFightEndState, FightEndState::Win);
}

// Characters are felled directly and the check is called by hand, so no frame runs in between.
// Draw is also the value of a fight that goes on, so the result means something only together with
// Ended().
TEST_F(FightFlow, TheEndCheckFindsWinLoseOrDraw)
{
    struct Case {
        const char* name;
        bool oursFall;
        bool playerFalls;
        bool enemiesFall;
        bool ended;
        FightEndState result;
    };
    const Case cases[] = {
        {"both standing: the fight goes on", false, false, false, false, FightEndState::Draw},
        {"enemies down: won", false, false, true, true, FightEndState::Win},
        {"everybody of ours down: lost", true, true, false, true, FightEndState::Lose},
        {"nobody standing: a draw", true, true, true, true, FightEndState::Draw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->partners.clear();
        // The player is shared by the cases and has fallen in some of them.
        player->Reborn();
        auto ally = Ally(Stats{.hp = 50});
        auto wave = Wave({Stats{}});
        // The second wave is empty, so felling the single enemy leads straight to the end rather
        // than to another wave.
        OpenPlaced(FightPara().SetLeft(Ours()).SetRight(wave).SetSecondRoundEnemies({}));
        if (c.oursFall) ally->Dead();
        if (c.playerFalls) player->Dead();
        if (c.enemiesFall) wave[0]->Dead();
        field.CheckFightIsOver();
        EXPECT_EQ(field.Ended(), c.ended);
        EXPECT_EQ(field.fightEndState, c.result);
        field.Close();
    }
}

TEST_F(FightFlow, ALonePlayerFallingLosesTheFight)
{
    Set(*player, Stats{.hp = 5, .speed = 1});
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{.hp = 50, .atk = 20, .speed = 100}})));
    ASSERT_EQ(LeftCharacters(), std::vector<Logic::CharacterLogic*>{player.get()});
    // A lone fighter's place is 775, mirrored to -775 for our side; the running figure stands 500
    // further in.
    EXPECT_EQ(Left(0).pos.x, -775 + 500);
    ASSERT_TRUE(RunUntil([&] { return field.Ended(); }));
    EXPECT_EQ(field.fightEndState, FightEndState::Lose);
    EXPECT_EQ(player->curFightEndState, FightEndState::Lose);
    EXPECT_EQ(player->WinCount, 0);
}

// The partner has 1 HP and falls to the first strike of 5, after which the player takes a place on
// the left. His speed is 1 against the enemy's 100, so striking first has to come from the full
// bar he arrives with.
TEST_F(FightFlow, ThePlayerStepsInWithAFullBarWhenThePartnersHaveFallen)
{
    Ally(Stats{.hp = 1, .speed = 1});
    Set(*player, Stats{.hp = 100, .atk = 1, .speed = 1});
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{.hp = 500, .atk = 5, .speed = 100}})));
    ASSERT_TRUE(RunUntil([&] { return !field.curLeft.empty() && Left(0).curCharacter == player.get(); }));
    ASSERT_TRUE(RunUntil([&] { return Left(0).fill >= 1; }, 2));
    ASSERT_TRUE(RunUntil([&] { return field._isAtk; }, 1));
    EXPECT_EQ(field.curAtkCharacter, &Left(0)) << "the player strikes first";
}

TEST_F(FightFlow, ALonePlayerWithTheCopySelfTalentFightsBehindTwoClones)
{
    // Talent 8 is the CopySelf entry from the fixture's configuration.
    player->AddTalent(8, false);
    Set(*player, Stats{.hp = 41, .atk = 6, .def = 2, .speed = 1, .aim = 2});
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{}})));
    ASSERT_EQ(field.curLeft.size(), 3u);
    // The clones take the first two places, so the player is the third figure, at the place for
    // index 2 of 3: 905, mirrored and moved in by 500.
    EXPECT_EQ(Left(2).curCharacter, player.get());
    EXPECT_EQ(Left(2).prePos.x, -905 + 500);
    // A clone keeps the attack of 6 and the two targets, but its HP limit is 25 where the player
    // has 41, and it starts at that full 25.
    for (const std::size_t i : {0u, 1u}) {
        auto* clone = Left(i).curCharacter;
        EXPECT_NE(clone, player.get());
        EXPECT_EQ(clone->Name(), "行者(分身)");
        EXPECT_EQ(clone->GetFightAttr(FightAttrType::HpLimit), 25);
        EXPECT_EQ(clone->CurFightHp, 25);
        EXPECT_EQ(clone->GetFightAttr(FightAttrType::Atk), 6);
        EXPECT_EQ(clone->GetFightAttr(FightAttrType::AtkAimCount), 2);
    }
}

// The fight is already over when Open returns, before any frame. The end action is checked after
// half a second, must have run once, and no figure may have been made by then.
TEST_F(FightFlow, AFightWithoutEnemiesIsWonAtOnce)
{
    Ally(Stats{});
    std::vector<FightEndState> ended;
    field.Open(FightPara().SetLeft(Ours()).SetRight({}).SetSecondRoundEnemies({}).SetThirdRoundEnemies({}).SetEndAction(
        [&](FightEndState s) { ended.push_back(s); }));
    EXPECT_TRUE(field.Ended());
    // With three empty waves the count is 1, not 0.
    EXPECT_EQ(field.GetEnemyCount(), 1);
    Run(0.5f);
    EXPECT_EQ(ended, std::vector<FightEndState>{FightEndState::Win});
    EXPECT_EQ(presenter.FiguresMade(), 0);
    EXPECT_EQ(player->curFightEndState, FightEndState::Win);
}

// Covers two ways in which a round could stay open: its attacker dies on the way, or its target
// index lies outside the list. In both, _isAtk and the pause must be lifted, or the bars would
// stand still for good.
TEST_F(FightFlow, ARoundStillEndsWhenItsAttackerFallsOrHasNoTarget)
{
    auto first = Ally(Stats{.hp = 50, .atk = 0, .speed = 100}, 100);
    Ally(Stats{.hp = 50, .atk = 0, .speed = 1}, 101);
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{.hp = 500, .atk = 0}})));
    ASSERT_TRUE(RunUntil([&] { return field._isAtk; }));
    // An item from the bag fells the attacker during its walk.
    first->Dead();
    ASSERT_TRUE(RunUntil([&] { return !field._isAtk; }, 3));
    EXPECT_FALSE(field.LeftIsPause);
    EXPECT_FALSE(field.Ended());

    // A volley start past the end of the targets ends the round as well.
    field._isAtk = true;
    field.ChangePauseState(true, true);
    // There is one enemy, so index 7 points past the end of the targets.
    Left(1)._curAtkIndex = 7;
    Left(1).SetAddForceState(true, true);
    EXPECT_FALSE(field._isAtk);
    EXPECT_FALSE(field.rightIsPause);
}

TEST_F(FightFlow, ItemsChangeTheRunningFightOnLivingFigures)
{
    auto ally = Ally(Stats{.hp = 30, .def = 2});
    auto wave = Wave({Stats{.hp = 20, .def = 8}, Stats{.hp = 20, .def = 8}});
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(wave));

    // Lowered first, so the heal has room: 10 plus 50.7 would pass the limit of 30 and stops
    // there.
    ally->CurFightHp = 10;
    field.SetCurChoosePartnerFightAttr(FightAttrType::Hp, 50.7f);
    field.SetCurChoosePartnerFightAttr(FightAttrType::Defence, 5);
    EXPECT_EQ(ally->CurFightHp, 30) << "healed up to the limit";
    // The gain goes to the shield of this fight, 2 + 5 = 7, while the attribute keeps its 2.
    EXPECT_EQ(ally->curDefence, 7);
    EXPECT_EQ(ally->GetFightAttr(FightAttrType::Defence), 2) << "no lasting gain";
    EXPECT_EQ(View(Left(0)).hp, 30);
    EXPECT_EQ(View(Left(0)).defence, 7);

    // A rate of 0.5 halves the shield of 8 to 4. The count of 5 is larger than the two enemies,
    // and both are reached.
    field.TakeEffectByType(Config::BabelEffectType::BreakEnemyShield, 5, 0.5f);
    EXPECT_EQ(wave[0]->curDefence, 4);
    EXPECT_EQ(wave[1]->curDefence, 4);
    EXPECT_EQ(wave[0]->GetFightAttr(FightAttrType::Defence), 8);

    // The scripted draw picks index 1, the second enemy.
    random.engine.ints = {1};
    field.TakeEffectByType(Config::BabelEffectType::ReduceRandEnemyHp, 1, 25);
    // The 25 goes past the shield: 4 defence would absorb 8 and leave 17, not enough for 20 HP.
    // The Hp attribute stays 20, since just the HP of the running fight changes.
    EXPECT_TRUE(wave[1]->IsDead());
    EXPECT_FALSE(wave[0]->IsDead());
    EXPECT_EQ(wave[1]->GetFightAttr(FightAttrType::Hp), 20);
    EXPECT_EQ(View(Right(1)).falls, 1);

    // Items pick standing enemies: the fallen one is neither hit nor counted again.
    const int defeats = Defeats();
    field.TakeEffectByType(Config::BabelEffectType::HurtRandEnemy, 1, 10);
    // This item does respect the shield: 4 defence absorbs 8 of the 10, so 20 HP become 18.
    EXPECT_EQ(wave[0]->CurFightHp, 18);
    EXPECT_EQ(Defeats(), defeats);
    EXPECT_EQ(View(Right(1)).falls, 1);

    // Asks for five enemies while one is standing; that one is frozen for 2 seconds and the fallen
    // one is left out.
    field.PauseRandCountEnemyAction(5, 2);
    EXPECT_EQ(Right(0).PauseActionLeftTime(), 2);
    EXPECT_EQ(Right(1).PauseActionLeftTime(), 0);
}

// The speed attribute is a percentage, so 50 gives 0.5, and a starting fill of 40 gives 0.4. With
// attack turned to defence the attack of 6 becomes shield and the speed is 1, whatever the
// attribute says.
TEST_F(FightFlow, BarsRunAtTheirFightersSpeed)
{
    struct Case {
        const char* name;
        int speed;
        int ori;
        bool atkToDef;
        float atkSpeed;
        float fill;
        int defence;
    };
    const Case cases[] = {
        {"speed 50 in percent", 50, 0, false, 0.5f, 0, 0},
        {"no speed: the drawn base speed", 0, 0, false, 0.3f, 0, 0},
        {"attack to defence: speed 1 and the attack as shield", 10, 0, true, 1, 0, 6},
        {"a starting fill in percent", 50, 40, false, 0.5f, 0.4f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->partners.clear();
        auto ally = Ally(Stats{.hp = 50, .atk = 6, .speed = c.speed, .ori = c.ori});
        if (c.atkToDef) ally->SpecialFightAttrs.push_back(SpecialFightAttr::AtkToDef);
        field.Open(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{}})));
        // Stops at the first frame that has a figure, before its bar has run, so the fill is still
        // the starting one.
        ASSERT_TRUE(RunUntil([&] { return !field.curLeft.empty(); }, 1));
        EXPECT_FLOAT_EQ(Left(0).atkSpeed, c.atkSpeed);
        EXPECT_FLOAT_EQ(Left(0).fill, c.fill);
        EXPECT_EQ(ally->curDefence, c.defence);
        field.Close();
    }
}

// The enemy has speed 100 and would gain on our 20 at once, yet its bar is still 0 after the
// opening. The hold ends when our fighter's round begins, and the enemy's bar moves once that
// round is over.
TEST_F(FightFlow, DisarmHoldsTheEnemyBarsUntilItsFirstSwing)
{
    auto ally = Ally(Stats{.hp = 500, .atk = 0, .speed = 20});
    ally->SpecialFightAttrs.push_back(SpecialFightAttr::Disarm);
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{.hp = 500, .atk = 0, .speed = 100}})));
    EXPECT_TRUE(Left(0).HasDisarm);
    EXPECT_EQ(Right(0).fill, 0);
    ASSERT_TRUE(RunUntil([&] { return field._isAtk; }));
    EXPECT_FALSE(Left(0).HasDisarm);
    ASSERT_TRUE(RunUntil([&] { return !field._isAtk; }));
    Run(0.1f);
    EXPECT_GT(Right(0).fill, 0);
}

TEST_F(FightFlow, FrozenEnemiesThawOnlyWhileTheirSideRuns)
{
    Ally(Stats{.hp = 500, .atk = 0, .speed = 1});
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{.hp = 500, .atk = 0, .speed = 100}})));
    // The bar may have run during the opening, so it is emptied before the freeze to make 0 a
    // valid check.
    Right(0).ResetSpeedBar();
    Right(0).SetPauseActionLeftTime(1);
    Run(0.5f);
    EXPECT_EQ(Right(0).fill, 0) << "a frozen bar stands";
    // Half of the one second has passed; the tolerance covers a frame or two.
    EXPECT_NEAR(Right(0).PauseActionLeftTime(), 0.5f, 0.05f);
    // Pauses the right side. Its freeze must not run down meanwhile, so the same half second is
    // expected again.
    field.ChangePauseState(false, true);
    Run(0.5f);
    EXPECT_NEAR(Right(0).PauseActionLeftTime(), 0.5f, 0.05f);
}

TEST_F(FightFlow, TheChosenPartnerGetsOnlyItsTreasure)
{
    auto a = Ally(Stats{}, 100);
    auto b = Ally(Stats{}, 101);
    player->r_RandPartnerAddFAttrs.Set(1, {{Config::MonsterType::None, FightAttrType::Atk, 3}});
    player->r_RandPartnerAddFAttrs.Set(
        2, {{Config::MonsterType::None, FightAttrType::Crit, 4}, {Config::MonsterType::None, FightAttrType::HpLimit, 9}});
    // Treasure 1 goes to index 0 and treasure 2 to index 1; without the leading draw for the enemy
    // the two would shift.
    random.shared.ints = {0, 0, 1}; // the drawn enemy, then a member per treasure
    field.Open(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{}})));
    EXPECT_EQ(a->CharacterLogic::r_RandPartnerAddFAttrs.Keys(), std::vector<int>{1});
    EXPECT_EQ(b->CharacterLogic::r_RandPartnerAddFAttrs.Keys(), std::vector<int>{2});
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Crit), 0);
    EXPECT_EQ(services.Tips().size(), 2u);
    field.Close();
    // The gift lasts for the fight: closing takes it off the partner again.
    EXPECT_TRUE(a->CharacterLogic::r_RandPartnerAddFAttrs.Empty());
}

TEST_F(FightFlow, TheSleepingDraughtSlowsOneEnemyWithItsTip)
{
    Ally(Stats{});
    // One enemy, 3 points slower: 10 becomes 7.
    player->r_DecRandEnemiesSpeed = {1, -3};
    auto wave = Wave({Stats{.speed = 10}});
    field.Open(FightPara().SetLeft(Ours()).SetRight(wave));
    EXPECT_EQ(wave[0]->GetFightAttr(FightAttrType::AtkSpeed), 7);
    bool shown = false;
    for (const auto& m : services.sent) {
        // The pointer form of any_cast gives null for messages of another type instead of
        // throwing. A later tip overwrites the result, so the last tip sent decides.
        if (const auto* tip = std::any_cast<UI::BaseTipPara>(&m.payload)) {
            shown = tip->Info == "蒙汗药生效，减慢敌200攻击速度3点";
        }
    }
    EXPECT_TRUE(shown);
}

TEST_F(FightFlow, FiguresStandByTheirNumberAndScaleByBodySize)
{
    struct Place {
        int count;
        int index;
        float x;
        float y;
    };
    // Places are given for the enemy side; ours have the same y and the opposite x. They depend on
    // the number of fighters as well as the index: index 2 stands at y 0 among three but at 240
    // among four.
    const Place places[] = {{1, 0, 775, 0},    {2, 0, 675, 165},  {2, 1, 675, -165}, {3, 2, 905, 0},     {4, 2, 905, 240},
                            {5, 4, 905, -240}, {6, 4, 905, -240}, {6, 5, 1135, 240}, {8, 7, 1135, -240}, {9, 8, 1365, 240}};
    for (const auto& p : places) {
        SCOPED_TRACE(std::to_string(p.count) + "/" + std::to_string(p.index));
        const auto enemy = Fight::FightField::PositionFor(p.count, p.index, false);
        const auto ours = Fight::FightField::PositionFor(p.count, p.index, true);
        ASSERT_TRUE(enemy && ours);
        EXPECT_EQ(enemy->x, p.x);
        EXPECT_EQ(enemy->y, p.y);
        EXPECT_EQ(ours->x, -p.x);
    }
    EXPECT_FALSE(Fight::FightField::PositionFor(0, 0, true));

    EXPECT_FLOAT_EQ(Fight::FightField::BodyScale(1), 1 / 2.4f);
    // A rate of 0.1 is already at the lower bound, so smaller, negative and not-a-number rates
    // must give the same positive scale; a zero or mirrored body would otherwise be drawn.
    const float floor = Fight::FightField::BodyScale(0.1f);
    EXPECT_GT(floor, 0);
    for (const float tiny : {0.06f, 0.0f, -2.0f, std::nanf("")}) {
        EXPECT_EQ(Fight::FightField::BodyScale(tiny), floor) << tiny;
    }
}

TEST_F(FightFlow, ClosingOrAWaveChangeMidRoundLeavesNoCallbackBehind)
{
    Ally(Stats{.hp = 500, .atk = 1, .speed = 100});
    auto wave = Wave({Stats{.hp = 500, .atk = 0}});
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(wave).SetSecondRoundEnemies(Wave({Stats{.hp = 1}}, 210)));
    ASSERT_TRUE(RunUntil([&] { return field._isAtk; }));
    // The target falls to an item while our fighter walks over: the next wave replaces it.
    field.TakeEffectByType(Config::BabelEffectType::ReduceRandEnemyHp, 1, 1000);
    // Brings the second wave in while the fighter's walk to the old target is still going on. Its
    // callbacks must not reach the figure that was replaced, and the fight has to go on to a win.
    field.CheckFightIsOver();
    ASSERT_TRUE(RunUntil([&] { return field.Ended(); }, 30));
    EXPECT_EQ(field.fightEndState, FightEndState::Win);

    field.Open(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{.hp = 500, .atk = 0}})));
    ASSERT_TRUE(RunUntil([&] { return field._isAtk; }));
    field.Close();
    // Time goes on after closing in the middle of a round; work left in the presenter would run
    // now or keep it from being idle.
    Run(3);
    EXPECT_TRUE(presenter.Idle());
}

} // namespace
