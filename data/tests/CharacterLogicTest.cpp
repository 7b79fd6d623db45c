/*
 * Checks the number rules of a single character and the dictionary that holds such values. Most
 * tests build a bare CharacterLogic, while those that need the player or the recorded interface
 * calls use RunStateTest. In the setters a final or third flag of true usually changes the present
 * value and false replaces it, but for special attributes true supplies a percentage. Limits are
 * set before the values they cap, because the cap is applied while the value is being written.
 */
#include "LogicTestSupport.h"

#include "data/logic/NetDictionary.h"

using namespace Halvek;
using namespace Halvek::Logic;
using Halvek::Testing::RunStateTest;

TEST(NetDictionary, WalksInInsertionOrderAndReusesTheLastFreedPlace)
{
    NetDictionary<int, int> map;
    for (int k : {1, 2, 3, 4}) {
        map.Set(k, k * 10);
    }
    // Freed places form a stack. Removing 2 and then 4 leaves 4's place on top, so the next new
    // key lands there and the walk is no longer in plain insertion order.
    map.Remove(2);
    map.Remove(4);
    map.Set(5, 50); // takes 4's place (freed last)
    map.Set(6, 60); // takes 2's place
    std::vector<int> keys;
    for (const auto& e : map) {
        keys.push_back(e.key);
    }
    EXPECT_EQ(keys, (std::vector<int>{1, 6, 3, 5}));
    EXPECT_EQ(map.Count(), 4u);
    // Indexing a missing key creates it with 0, so adding 3 gives 3.
    map[7] += 3;
    EXPECT_EQ(*map.Find(7), 3);
}

TEST(CharacterLogic, LifeAttributesFloorAtZeroAndFatigueIsCappedByItsLimit)
{
    CharacterLogic c;
    c.SetAttr(AttrType::Luck, -5, true);
    EXPECT_EQ(c.GetAttr(AttrType::Luck), 0);
    // An attribute that was never set reads as 0.
    EXPECT_EQ(c.GetAttr(AttrType::Wish), 0);
    c.SetAttr(AttrType::FatigueLimit, 100, false);
    c.SetAttr(AttrType::Fatigue, 95, false);
    c.SetAttr(AttrType::Fatigue, 10, true);
    EXPECT_EQ(c.GetAttr(AttrType::Fatigue), 100);
}

TEST_F(RunStateTest, ThePlayersFatigueCapIncludesItsBonusAndIsWrittenIntoTheBase)
{
    player->r_AttrInf.Set(AttrType::FatigueLimit, 5);
    player->SetAttr(AttrType::FatigueLimit, 100, false);
    player->SetAttr(AttrType::Fatigue, 95, false);
    player->SetAttr(AttrType::Fatigue, 10, true);
    // The cap is 100 + 5 = 105, so 95 + 10 is kept whole. The stored value is read directly to
    // show that the bonus has gone into the base.
    EXPECT_EQ(*player->_attrs.Find(AttrType::Fatigue), 105);
    // A title bonus is added on reading: 3 is set and 5 comes back.
    player->titleInfAttr.Set(AttrType::Luck, 2);
    player->SetAttr(AttrType::Luck, 3, false);
    EXPECT_EQ(player->GetAttr(AttrType::Luck), 5);
}

TEST(CharacterLogic, HpIsCappedByHpLimitAndZeroHpKills)
{
    CharacterLogic c;
    c.SetFightAttr(FightAttrType::HpLimit, 10, false, false);
    c.SetFightAttr(FightAttrType::Hp, 15, false, false);
    EXPECT_EQ(c.GetFightAttr(FightAttrType::Hp), 10);
    EXPECT_FALSE(c.IsDead());
    // Hp stops at 0 instead of going negative, and reaching 0 is what marks the character dead.
    c.SetFightAttr(FightAttrType::Hp, -3, false, false);
    EXPECT_EQ(c.GetFightAttr(FightAttrType::Hp), 0);
    EXPECT_TRUE(c.IsDead());
    c.Reborn();
    EXPECT_FALSE(c.IsDead());
}

TEST(CharacterLogic, ShieldAbsorbsTwoPointsOfDamageEach)
{
    struct Case {
        int shield;
        int hp;
        int damage;
        bool nearDeath;
        int shieldAfter;
        int hpAfter;
        bool dead;
    };
    // Five shield points absorb 10, so damage of 12 takes the last 2 from Hp: 20 - 2 = 18. Damage
    // of 3 costs two points, since half a point is rounded up. With NearDeath set, a blow that
    // would bring Hp to 0 leaves 1 instead.
    for (const Case k :
         {Case{5, 20, 12, false, 0, 18, false}, Case{5, 20, 10, false, 0, 20, false}, Case{5, 20, 3, false, 3, 20, false},
          Case{0, 4, 4, true, 0, 1, false}, Case{0, 4, 4, false, 0, 0, true}}) {
        CharacterLogic c;
        c.curDefence = k.shield;
        c.CurFightHp = k.hp;
        c.NearDeath = k.nearDeath;
        c.HurtInFight(k.damage);
        EXPECT_EQ(c.curDefence, k.shieldAfter) << k.damage;
        EXPECT_EQ(c.CurFightHp, k.hpAfter) << k.damage;
        EXPECT_EQ(c.IsDead(), k.dead) << k.damage;
        // The flag is used up by the blow it survives, so it saves the character once.
        EXPECT_FALSE(c.NearDeath);
    }
}

TEST_F(RunStateTest, ExtraFightAttributesOfShieldAndHpRedrawTheFigure)
{
    CharacterLogic c;
    c.SetFightAttr(FightAttrType::HpLimit, 10, false, false);
    // The fighting Hp is held to the HpLimit of 10 as well.
    c.SetExtraFightAttr(FightAttrType::Hp, 25, false);
    EXPECT_EQ(c.CurFightHp, 10);
    c.SetExtraFightAttr(FightAttrType::Defence, 3, true);
    c.SetExtraFightAttr(FightAttrType::Atk, 4, true);
    c.SetExtraFightAttr(FightAttrType::Atk, 1, true);
    EXPECT_EQ(c.curDefence, 3);
    EXPECT_EQ(c.GetFightAttr(FightAttrType::Atk), 5);
    // Hp and Defence redraw the figure once each; the two Atk changes do not.
    EXPECT_EQ(services.Count("FightPanelRefreshCharacterHpInfo"), 2);
    c.ResetExtraFightAttr();
    EXPECT_EQ(c.GetFightAttr(FightAttrType::Atk), 0);
}

TEST(CharacterLogic, SpecialEffectValuesAndFoodFinds)
{
    CharacterLogic c;
    EXPECT_EQ(c.GetSpecialEffectValue(Config::SpecialEffectType::FindFoodCount), 0);
    c.SetSpecialAttr(Config::SpecialEffectType::FindFoodCount, 2, false);
    // With true the 50 is a percentage on top of the plain value: 2 * 1.5 = 3.
    c.SetSpecialAttr(Config::SpecialEffectType::FindFoodCount, 50, true);
    EXPECT_FLOAT_EQ(c.GetSpecialEffectValue(Config::SpecialEffectType::FindFoodCount), 3);
    c.ResetFoundFoodCount();
    EXPECT_EQ(c.foundFoodCount, 3);
    CharacterLogic d;
    // A fraction is rounded up, so 1.2 gives 2 finds.
    d.SetSpecialAttr(Config::SpecialEffectType::FindFoodCount, 1.2f, false);
    d.ResetFoundFoodCount();
    EXPECT_EQ(d.foundFoodCount, 2);
}

TEST(CharacterLogic, AttackCountsRoundsAndRoleAnimations)
{
    CharacterLogic c;
    c.SetFightAttr(FightAttrType::AtkAimCount, 2, false, false);
    // A first-round value of -1 leaves the count at the AtkAimCount of 2 and is not subtracted.
    c.SetFightAttr(FightAttrType::FirstRoundAim, -1, false, false);
    c.ResetFirstAtkCount();
    EXPECT_EQ(c.CurAtkCount, 2);
    c.SetSpecialEffect(Config::SpecialFightAttr::AtkTwice);
    // Setting the same effect again adds no second entry, and AtkTwice gives two rounds, not more.
    c.SetSpecialEffect(Config::SpecialFightAttr::AtkTwice);
    EXPECT_EQ(c.SpecialFightAttrs.size(), 1u);
    c.ResetAtkRound();
    EXPECT_EQ(c.AtkRound, 2);
    EXPECT_TRUE(CharacterLogic::JudgeHasAni(3, false));
    EXPECT_FALSE(CharacterLogic::JudgeHasAni(4, false));
    EXPECT_EQ(c.GetIconAddress(), "PlayerIcon_0");
}
