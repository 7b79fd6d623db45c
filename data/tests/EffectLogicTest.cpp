/*
 * Applies single effect records to a player through EffectLogic::TakeEffectByData and reads the
 * outcome from the player and its partners. The arguments after the record are a rate, which some
 * effect types multiply by and others ignore, and an optional partner that narrows the target. The
 * fixture starts each test with two partner records and three known attributes, and the expected
 * numbers below follow from those.
 */
#include "LogicTestSupport.h"

#include "data/logic/EffectLogic.h"

using namespace Halvek;
using namespace Halvek::Logic;
using Config::EffectType;

namespace {

class Effects : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        Asset("PartnerConfig", R"({"BaseItemList":[
            {"Id":2,"Name":"熊","FightAttr":{"HpLimit":50,"Atk":5}},
            {"Id":4,"Name":"狐","FightAttr":{"HpLimit":50,"Atk":5}}]})");
        player->SetAttr(AttrType::Wish, 10, false);
        player->SetAttr(AttrType::Luck, 3, false);
        player->SetAttr(AttrType::Willpower, 4, false);
    }
    // Builds a plain EffectData, returned by value. Effects that need a derived record, such as
    // those for capture or emotion, are declared as that class in the test instead.
    static Config::EffectData Effect(EffectType type, int value = 0)
    {
        Config::EffectData data;
        data.EffectType = type;
        data.Value = value;
        return data;
    }
};

} // namespace

TEST_F(Effects, AttributeEffectsScaleWithTheRateUnlessEnemyOnly)
{
    auto wish = Effect(EffectType::Attribute, 3);
    wish.AttrType = AttrType::Wish;
    // 10 + 3 * 2 = 16. The same record marked InfEnemy then leaves the player's 16 alone, whereas
    // the dice effect below reaches the player in spite of that mark and ignores its rate of 5.
    EffectLogic::TakeEffectByData(wish, 2, nullptr);
    EXPECT_EQ(player->GetAttr(AttrType::Wish), 16);
    wish.InfEnemy = true;
    EffectLogic::TakeEffectByData(wish, 1, nullptr);
    EXPECT_EQ(player->GetAttr(AttrType::Wish), 16);
    auto dice = Effect(EffectType::InfluenceDice, 2);
    dice.InfEnemy = true;
    EffectLogic::TakeEffectByData(dice, 5, nullptr);
    EXPECT_EQ(player->influenceDiceValue, 2);
}

TEST_F(Effects, AveragingUsesTheValuesBeforeAnyChangeRoundedUp)
{
    auto average = Effect(EffectType::SetAverageAttr);
    average.AverageAttrTypes = {AttrType::Wish, AttrType::Luck, AttrType::Willpower};
    // (10 + 3 + 4) / 3 is 5.67, rounded up to 6 for all three. Were the sum taken again after Wish
    // had changed, Luck would get (6 + 3 + 4) / 3, rounded up to 5.
    EffectLogic::TakeEffectByData(average, 1, nullptr);
    for (auto t : average.AverageAttrTypes) {
        EXPECT_EQ(player->GetAttr(t), 6);
    }
}

TEST_F(Effects, PartnersJoinLeaveAndAreChangedByTheirIds)
{
    auto join = Effect(EffectType::GetPartner);
    // The repeated 4 joins twice as two separate partners, and 99 has no record and is skipped, so
    // the list becomes 4, 4, 2.
    join.PartnerIds = {4, 4, 99, 2};
    EffectLogic::TakeEffectByData(join, 1, nullptr);
    ASSERT_EQ(player->partners.size(), 3u);
    EXPECT_NE(player->partners[0], player->partners[1]);

    auto aim = Effect(EffectType::AimPartnerFightAttr, 1);
    aim.FightAttrType = FightAttrType::Atk;
    // An id listed twice applies twice: 5 + 1 + 1 = 7 for partner 2, while the partners with id 4
    // are not touched.
    aim.PartnerIds = {2, 2};
    EffectLogic::TakeEffectByData(aim, 1, nullptr);
    EXPECT_EQ(player->partners[2]->GetFightAttr(FightAttrType::Atk), 7);
    EXPECT_EQ(player->partners[0]->GetFightAttr(FightAttrType::Atk), 5);

    auto first = Effect(EffectType::FirstPartnerFightAttr, 3);
    first.FightAttrType = FightAttrType::Atk;
    EffectLogic::TakeEffectByData(first, 1, nullptr);
    EXPECT_EQ(player->partners[0]->GetFightAttr(FightAttrType::Atk), 8);

    auto all = Effect(EffectType::AllPartnerFightAttr, 1);
    all.FightAttrType = FightAttrType::HpLimit;
    // Given a partner, the effect for all partners changes that one alone: 50 + 1 = 51 for it, and
    // still 50 for the first.
    EffectLogic::TakeEffectByData(all, 1, player->partners[1].get());
    EXPECT_EQ(player->partners[1]->GetFightAttr(FightAttrType::HpLimit), 51);
    EXPECT_EQ(player->partners[0]->GetFightAttr(FightAttrType::HpLimit), 50);

    Config::RePartnerEffectData leave;
    leave.EffectType = EffectType::RemovePartner;
    leave.EmotionType = EmotionType::Fear;
    // Nobody feels Fear yet, so nobody leaves. Once two partners do, both go in a single call.
    EffectLogic::TakeEffectByData(leave, 1, nullptr);
    EXPECT_EQ(player->partners.size(), 3u);
    player->partners[1]->curEmotion.push_back(EmotionType::Fear);
    player->partners[2]->curEmotion.push_back(EmotionType::Fear);
    EffectLogic::TakeEffectByData(leave, 1, nullptr);
    ASSERT_EQ(player->partners.size(), 1u);
    EXPECT_EQ(player->partners[0]->Id(), 4);
}

TEST_F(Effects, CaptureFlagsOfThePlayer)
{
    Config::CaughtEffectData caught;
    caught.EffectType = EffectType::BeCaught;
    caught.CaughtCount = 0;
    caught.IsPlayerCaught = true;
    EffectLogic::TakeEffectByData(caught, 1, nullptr);
    EXPECT_TRUE(player->IsCaught());
    // IsPlayerCaught is still true in this record, so IsRescued must win over it.
    caught.IsRescued = true;
    EffectLogic::TakeEffectByData(caught, 1, nullptr);
    EXPECT_FALSE(player->IsCaught());
    // A record of the wrong class for its type does nothing.
    EffectLogic::TakeEffectByData(Effect(EffectType::BeCaught), 1, nullptr);
    EXPECT_FALSE(player->IsCaught());
}

TEST_F(Effects, BookkeepingTypesAndTypesAppliedElsewhere)
{
    auto leaves = Effect(EffectType::GetPartnerGameBaseCountChange, 4);
    EffectLogic::TakeEffectByData(leaves, 3, nullptr);
    EXPECT_EQ(player->beginLeafCount, 4);
    auto reward = Effect(EffectType::GetAttrAfterBattleWin, 2);
    reward.Value_Z = AttrType::Luck;
    EffectLogic::TakeEffectByData(reward, 1, nullptr);
    EffectLogic::TakeEffectByData(reward, 1, nullptr);
    EXPECT_EQ(*player->talentBattleReward.Find(AttrType::Luck), 4);
    auto fightReward = Effect(EffectType::GetFAttrAfterBattleWin, 9);
    fightReward.Value_ZF = FightAttrType::Atk;
    // The reward comes from ValueY, so 1 is stored and not the 9 in Value.
    fightReward.ValueY = 1;
    EffectLogic::TakeEffectByData(fightReward, 1, nullptr);
    EXPECT_EQ(*player->talentBattleRewardFA.Find(FightAttrType::Atk), 1);
    auto dice = Effect(EffectType::DiceOutMoreThan, 3);
    dice.ValueY = 8;
    EffectLogic::TakeEffectByData(dice, 1, nullptr);
    EXPECT_EQ(player->diceOutMoreThanPara, (std::tuple<int, int>{3, 8}));
    EffectLogic::TakeEffectByData(Effect(EffectType::DiceWinRateAdd, 5), 1, nullptr);
    EffectLogic::TakeEffectByData(Effect(EffectType::AddTravelSpeedPerMonth, 7), 2, nullptr);
    EXPECT_EQ(player->talentExtraWinRate, 5);
    EXPECT_EQ(player->addTravelSpeedPerMonth, 7);
    // These types are handled elsewhere, so applying them here must leave the player's fields as
    // they were.
    for (auto type : {EffectType::GetExtraAttr, EffectType::CopySelf, EffectType::TitleGetSoulScoreDead}) {
        EffectLogic::TakeEffectByData(Effect(type, 3), 1, nullptr);
    }
    EXPECT_TRUE(player->r_GetExtraAttrList.Empty());
    EXPECT_EQ(player->titleInfGetSoulScoreDead, 0);

    player->SetFightAttr(FightAttrType::HpLimit, 10, false, false);
    player->SetFightAttr(FightAttrType::Hp, 10, false, false);
    EffectLogic::TakeEffectByData(Effect(EffectType::PlayerDie), 1, nullptr);
    EXPECT_TRUE(player->IsDead());
}

TEST_F(Effects, EmotionsReachOneRandomPartner)
{
    player->AddPartner(Partner(2), nullptr, false);
    player->AddPartner(Partner(4), nullptr, false);
    Config::EmotionEffectData emotion;
    emotion.EffectType = EffectType::Emotion;
    emotion.EmotionType = EmotionType::Happiness;
    emotion.EmoValue = 3;
    // The scripted roll of 1 picks the second partner, whose Happiness becomes 3 * 2 = 6; the
    // first gains no entry at all.
    random.shared.ints = {1};
    EffectLogic::TakeEffectByData(emotion, 2, nullptr);
    EXPECT_EQ(*player->partners[1]->emotions.Find(EmotionType::Happiness), 6);
    EXPECT_FALSE(player->partners[0]->emotions.ContainsKey(EmotionType::Happiness));

    auto speed = Effect(EffectType::AddPartnerExpIncSpeed);
    speed.PartnerIds = {4};
    EffectLogic::TakeEffectByData(speed, 1, nullptr);
    EXPECT_FLOAT_EQ(player->partners[1]->addExpRate, 0.3f);
    EXPECT_FLOAT_EQ(player->partners[0]->addExpRate, 0);
}
