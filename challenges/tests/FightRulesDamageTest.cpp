// How one strike and one hit resolve: defence rate, the 2:1 defence, near death, guard, immunity,
// crits, the type bonus, the defence gained from striking, and how many strikes a volley makes.

#include "FightFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Halvek;
using namespace Halvek::Testing;
using Config::SpecialFightAttr;
using Logic::FightAttrType;

namespace {

class FightDamage : public FightTest {};

// Calls Hurt directly, so no attack, bar or random draw takes part. One point of defence absorbs
// two of damage: against defence 5 a hit of 8 uses up 4 points and leaves 1, while a hit of 13
// loses 10 to the shield and takes 3 HP, 20 to 17. A defence rate of 50 turns 7 into 3.5, rounded
// up to 4. HP is not held at zero: 4 minus 10 gives -6.
TEST_F(FightDamage, HitsOnAnEnemyFollowTheDefenceRules)
{
    struct Case {
        const char* name;
        int defence;
        int defRate;
        int hp;
        bool nearDeath;
        std::vector<int> hits;
        int hpAfter;
        int defenceAfter;
        bool dead;
        float shown;
    };
    const Case cases[] = {
        {"defence 5, hit 8: the shield takes it", 5, 0, 20, false, {8}, 20, 1, false, 8},
        {"defence 5, hit 13: 3 get through", 5, 0, 20, false, {13}, 17, 0, false, 13},
        {"defence rate 50 halves first, rounding up", 0, 50, 20, false, {7}, 16, 0, false, 4},
        {"defence rate 100: nothing, the last number stays", 0, 100, 20, false, {9}, 20, 0, false, 3},
        {"near death keeps 1 HP once", 0, 0, 4, true, {10}, 1, 0, false, 10},
        {"near death spent: the next killing hit kills", 0, 0, 4, true, {10, 1}, 0, 0, true, 1},
        {"without near death the hit kills", 0, 0, 4, false, {10}, -6, 0, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The player outlives a case, so partners of the last one would shift the indexes used
        // below.
        player->partners.clear();
        Ally(Stats{.hp = 50});
        auto wave = Wave({Stats{.hp = c.hp, .def = c.defence, .defRate = c.defRate}});
        if (c.nearDeath) wave[0]->SpecialFightAttrs.push_back(SpecialFightAttr::NearDeath);
        OpenPlaced(FightPara().SetLeft(Ours()).SetRight(wave));
        auto& enemy = Right(0);
        // A marker from before the hits: the case with defence rate 100 expects it untouched,
        // which shows that a fully blocked hit writes no number.
        enemy.curHurtValue = 3;
        for (const int hit : c.hits) enemy.Hurt(hit, &Left(0));
        EXPECT_EQ(wave[0]->CurFightHp, c.hpAfter);
        EXPECT_EQ(wave[0]->curDefence, c.defenceAfter);
        EXPECT_EQ(wave[0]->IsDead(), c.dead);
        EXPECT_EQ(enemy.curHurtValue, c.shown);
        EXPECT_EQ(View(enemy).hp, c.hpAfter);
        EXPECT_EQ(View(enemy).falls, c.dead ? 1 : 0);
        field.Close();
    }
}

// With a hit of 10 both take 5, so 30 HP become 25. The guard pays its half fully from HP and
// still ends with 3 defence, so the gain comes after the hit; gained earlier, it would have
// absorbed the 5.
TEST_F(FightDamage, AGuardTakesHalfOfEveryHitOnOurOthers)
{
    struct Case {
        int hit;
        int guardHp;
        int guardDefence;
        int hitHp;
        float guardShown;
    };
    // A hit of 1 halves to 0 for both; the guard still gains its 3 defence.
    const Case cases[] = {{1, 30, 3, 30, 0}, {10, 25, 3, 25, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit);
        player->partners.clear();
        auto hit = Ally(Stats{.hp = 30}, 100);
        auto guard = Ally(Stats{.hp = 30}, 101);
        guard->SpecialFightAttrs.push_back(SpecialFightAttr::Guard);
        OpenPlaced(FightPara().SetLeft(Ours()).SetRight(Wave({Stats{}})));
        Left(0).Hurt(c.hit, &Right(0));
        EXPECT_EQ(guard->CurFightHp, c.guardHp);
        EXPECT_EQ(guard->curDefence, c.guardDefence);
        EXPECT_EQ(hit->CurFightHp, c.hitHp);
        // Calling back() on an empty list is undefined, so the test stops here if no number was
        // shown.
        ASSERT_FALSE(View(Left(1)).hurtNumbers.empty());
        EXPECT_EQ(View(Left(1)).hurtNumbers.back(), c.guardShown);
        field.Close();
    }
}

// Two charges meet three hits of 5 on our side: two are blocked with a tip, the third takes 30 HP
// to 25. The enemy is hit first to show that this spends no charge.
TEST_F(FightDamage, ImmunityBlocksTwoHitsOnOurSideOnly)
{
    auto ally = Ally(Stats{.hp = 30});
    auto wave = Wave({Stats{.hp = 30}});
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(wave));
    auto immune = std::make_shared<Logic::BabelEffectLogic>();
    immune->SetValueX(2);
    Fight::FightField::BabelItemEffects()[Config::BabelEffectType::ImmuneEnemyAttack] = immune;

    Right(0).Hurt(5, &Left(0));
    EXPECT_EQ(wave[0]->CurFightHp, 25) << "hits on enemies never use it";
    for (int i = 0; i < 3; ++i) Left(0).Hurt(5, &Right(0));
    EXPECT_EQ(ally->CurFightHp, 25);
    EXPECT_EQ(immune->ValueX(), 0);
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"免疫一次敌方攻击！", "免疫一次敌方攻击！"}));
}

TEST_F(FightDamage, AStrikeCritsAddsTheTypeBonusAndGainsDefence)
{
    struct Case {
        const char* name;
        int crit;
        float draw;
        int getDef;
        int damage;
        int defenceGained;
    };
    const Case cases[] = {
        {"crit 0 never crits", 0, 0, 0, 10, 0},
        {"crit 100 crits below 100", 100, 99.9f, 0, 15, 0},
        {"crit 100 misses on a draw of exactly 100", 100, 100, 0, 10, 0},
        {"get-def 50 of 7 rounds up to 4", 0, 0, 50, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->partners.clear();
        auto striker = Ally(Stats{.hp = 30, .atk = c.getDef > 0 ? 7 : 10, .crit = c.crit, .critDamage = 150});
        if (c.getDef > 0) {
            striker->SpecialFightAttrs.push_back(SpecialFightAttr::GetDef);
            striker->GetDefValue = static_cast<float>(c.getDef);
        }
        auto wave = Wave({Stats{.hp = 100}});
        static_cast<Logic::PartnerLogic&>(*wave[0])._monsterType = Config::MonsterType::God;
        OpenPlaced(FightPara().SetLeft(Ours()).SetRight(wave));
        // Queued after the opening, so that a draw made while the fight opens cannot take it.
        if (c.crit > 0) random.engine.floats.push_back(c.draw);
        // Set by hand because no attack round has chosen a target.
        Left(0)._curAimCharacter = &Right(0);
        // Two events are sent but the expected HP allows for one strike. The kill test below sends
        // the lower-case name alone and it does strike.
        Left(0).AtkEvent("Attack");
        Left(0).AtkEvent("attack");
        EXPECT_EQ(wave[0]->CurFightHp, 100 - c.damage);
        EXPECT_EQ(striker->curDefence, c.defenceGained);
        field.Close();
    }
}

TEST_F(FightDamage, AKillCountsForTheStrikerAndTheTeamAndTheFallOnce)
{
    auto striker = Ally(Stats{.hp = 30, .atk = 10});
    auto other = Ally(Stats{.hp = 30}, 101);
    auto wave = Wave({Stats{.hp = 5}, Stats{.hp = 50}});
    OpenPlaced(FightPara().SetLeft(Ours()).SetRight(wave));
    // A baseline, so the check below measures this kill alone.
    const int before = Defeats();
    Left(0)._curAimCharacter = &Right(0);
    Left(0).AtkEvent("attack");
    ASSERT_TRUE(wave[0]->IsDead());
    // The second hit comes from the other partner and lands on a figure that has already fallen;
    // the counts must stay at one.
    Right(0).Hurt(5, &Left(1));
    EXPECT_EQ(striker->KillCount, 1);
    EXPECT_EQ(other->TeamKill, 1);
    EXPECT_EQ(player->_teamKill, 1);
    EXPECT_EQ(Defeats() - before, 1) << "a fallen figure hit again is not counted again";
    EXPECT_EQ(View(Right(0)).falls, 1);
}

// Strikes of our first fighter over its first and second attack round.
TEST_F(FightDamage, VolleysStrikeTheirCountOfTargets)
{
    // Against three enemies the first round makes 2 + 1 = 3 strikes and the second 2. Against a
    // single enemy both rounds make 2, so the first-round extra is not added there.
    struct Case {
        const char* name;
        int enemies;
        bool shadow;
        int firstRound;
        int secondRound;
    };
    const Case cases[] = {
        {"aim 2 + first 1 against three", 3, false, 3, 2},
        {"aim 2 + first 1 against one strikes it twice", 1, false, 2, 2},
        {"a shadow strikes its first-round extra only", 3, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->partners.clear();
        auto fighter = Ally(Stats{.hp = 500, .atk = 0, .speed = 100, .aim = 2, .firstAim = 1}, 30);
        // Attack 0 and 500 HP keep everybody standing, so the number of targets stays the same
        // over both rounds.
        std::vector<Stats> foes(static_cast<std::size_t>(c.enemies), Stats{.hp = 500, .atk = 0, .speed = 1});
        FightPara::Wave wave;
        for (std::size_t i = 0; i < foes.size(); ++i) wave.push_back(Wave({foes[i]}, 200 + static_cast<int>(i))[0]);
        if (c.shadow) {
            fighter->SpecialFightAttrs.push_back(SpecialFightAttr::Shadow);
            // These values leave the fighter with a first-round aim of 0, so the shadow's one
            // extra strike cannot come from them.
            Set(*fighter, Stats{.hp = 500, .atk = 0, .speed = 1});
        }
        field.Open(FightPara().SetLeft(Ours()).SetRight(wave));
        // A shadow stands as a second figure on our side, so that case waits for two.
        ASSERT_TRUE(RunUntil([&] { return field.curLeft.size() == (c.shadow ? 2u : 1u) && !field.curRight.empty(); }));
        auto& striker = c.shadow ? Left(1) : Left(0);
        if (c.shadow) {
            EXPECT_EQ(striker.curCharacter->GetFightAttr(FightAttrType::AtkAimCount), 0);
        }
        ASSERT_TRUE(RunUntil([&] { return striker.curCharacter->AtkRound == 1; }));
        // Each finished attack round spends one of the fighter's rounds.
        auto roundOver = [&](int left) {
            // ASSERT_TRUE needs a function returning void and leaves just this lambda on failure.
            // Waiting for _isAtk to clear as well makes sure the round has ended before strikes
            // are counted.
            ASSERT_TRUE(RunUntil([&] { return striker.curCharacter->AtkRound == left && !field._isAtk; }));
        };
        roundOver(0);
        EXPECT_EQ(View(striker).strikes, c.firstRound);
        roundOver(-1);
        // The view counts strikes over the whole fight, hence the sum of both rounds.
        EXPECT_EQ(View(striker).strikes, c.firstRound + c.secondRound);
        field.Close();
    }
}

} // namespace
