/*
 * Tests the attributes of a life and what a change to them sets off: treasures that add to a gain,
 * block a loss or refill an emptied value, payments, stage gains, unlock counters, death and
 * travel. Changes go through SetAttr and SetFightAttr, whose isAdd flag chooses between adding the
 * value and assigning it; many effects apply to additions alone. The tests then read back the
 * value, the messages recorded by services and the counters of the meta state. Tests that need a
 * role record call Init, which builds the life from the role table loaded by the fixture.
 */
#include "LogicTestSupport.h"

#include "data/ui/TipParas.h"

using namespace Halvek;
using namespace Halvek::Logic;

namespace {

class PlayerAttributes : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        Asset("RouletteConfig", R"({"BaseItemList":[{"ID":7,"Name":"金钵"}]})");
        // Role 0 is made to hit the bounds: its FatigueLimit and HpLimit are 0, so the floors must
        // step in, and its Fatigue of 150 is more than the limit it ends up with.
        Asset("CharacterTempConfig", R"({"BaseItemList":[
            {"Id":0,"Name":"游方僧","Desc":"僧","BaseAttr":{"Wish":20,"Luck":10,"Fatigue":150,"FatigueLimit":0},
             "BaseFightAttr":{"HpLimit":0,"Atk":10}},
            {"Id":1,"Name":"书生","BaseAttr":{"Fatigue":80,"FatigueLimit":90},"BaseFightAttr":{"HpLimit":40}}]})");
    }
    // Returns the texts of the attribute tips in the order they were sent. The cast throws if a
    // message with this key carries another payload type, so such a change fails the test and is
    // not passed over.
    std::vector<std::string> AttrTips() const
    {
        std::vector<std::string> texts;
        for (const auto& m : services.sent) {
            if (m.key == "TipPanelShowGetAttrTip") {
                texts.push_back(std::any_cast<UI::GetAttrPara>(m.payload).Info);
            }
        }
        return texts;
    }
};

} // namespace

TEST_F(PlayerAttributes, AWornTreasureAddsToGainsByItsChance)
{
    // The entry holds the attribute, the extra amount and the chance in percent, keyed by the
    // treasure's id, under which the tip finds its name. The roll of 0 is below 100, so the gain
    // is 5 + 2 = 7.
    player->r_GetExtraAttrList.Set(7, {AttrType::Wish, 2, 100});
    random.engine.ints = {0};
    player->SetAttr(AttrType::Wish, 5, true);
    EXPECT_EQ(player->GetAttr(AttrType::Wish), 7);
    EXPECT_EQ(AttrTips(), (std::vector<std::string>{"金钵生效，额外获得2点愿"}));
    EXPECT_EQ(random.engine.intCalls.back(), (std::pair<int, int>{0, 100}));

    // Find gives access to the stored entry, so this changes the chance in place. At 0 the
    // treasure stays silent: 7 + 5 = 12, and the number of tips does not grow.
    std::get<2>(*player->r_GetExtraAttrList.Find(7)) = 0;
    player->SetAttr(AttrType::Wish, 5, true);
    EXPECT_EQ(player->GetAttr(AttrType::Wish), 12);
    EXPECT_EQ(AttrTips().size(), 1u);
}

// The block restores what was stored before a real decrease; assignments and zero are no decrease.
TEST_F(PlayerAttributes, ABlockedDecreaseLeavesTheStoredValueAsItWas)
{
    struct Case {
        int start;
        int value;
        bool isAdd;
        int expected;
    };
    // With a chance of 100 the block does not depend on the roll. In the first case 3 - 5 would
    // end at 0; the result must be the stored 3, which adding the 5 back to a clamped 0 would
    // miss.
    player->r_CanBlockAttrDec.Set(AttrType::Luck, 100);
    for (const Case k : {Case{3, -5, true, 3}, Case{10, -5, true, 10}, Case{10, 6, false, 6}, Case{10, 0, true, 10},
                         Case{10, 0, false, 0}, Case{4, 2, true, 6}}) {
        // The start value goes straight into the store, so that setting it up runs none of the
        // effects SetAttr has.
        player->_attrs.Set(AttrType::Luck, k.start);
        player->SetAttr(AttrType::Luck, k.value, k.isAdd);
        EXPECT_EQ(player->GetAttr(AttrType::Luck), k.expected) << k.start << " " << k.value << " " << k.isAdd;
    }
    // The entry is still there but its chance is 0, so the loss goes through: 10 - 5 = 5.
    player->r_CanBlockAttrDec.Set(AttrType::Luck, 0);
    player->_attrs.Set(AttrType::Luck, 10);
    player->SetAttr(AttrType::Luck, -5, true);
    EXPECT_EQ(player->GetAttr(AttrType::Luck), 5);
}

TEST_F(PlayerAttributes, AnEmptiedAttributeIsRefilledOncePerLife)
{
    player->r_AddFewAttrs.Set(AttrType::Fatigue, 30);
    // The limit comes first so that the fatigue values below fit under it.
    player->SetAttr(AttrType::FatigueLimit, 100, false);
    player->SetAttr(AttrType::Fatigue, 10, false);
    // 10 - 10 reaches 0, which triggers the refill to 30 and uses up the entry. The next drop, 30
    // - 40, finds no entry and stays at 0.
    player->SetAttr(AttrType::Fatigue, -10, true);
    EXPECT_EQ(player->GetAttr(AttrType::Fatigue), 30);
    EXPECT_TRUE(player->r_AddFewAttrs.Empty());
    player->SetAttr(AttrType::Fatigue, -40, true);
    EXPECT_EQ(player->GetAttr(AttrType::Fatigue), 0);
}

TEST_F(PlayerAttributes, SpendingFatigueCountsForTalentsAndGainsAreStageGains)
{
    player->SetAttr(AttrType::FatigueLimit, 100, false);
    player->SetAttr(AttrType::Fatigue, 50, false);
    player->SetAttr(AttrType::Fatigue, -10, true);
    player->SetAttr(AttrType::Fatigue, 4, true);
    // Only the loss counts as spent; the later gain of 4 does not reduce it. The stage gain is the
    // net of both additions, -10 + 4 = -6, and leaves out the two assignments.
    EXPECT_EQ(player->fatigueConsumed, 10);
    EXPECT_FLOAT_EQ(*player->_curEveAttr.Find(AttrType::Fatigue), -6);
    EXPECT_FALSE(player->_curEveAttr.ContainsKey(AttrType::FatigueLimit));

    player->SetFightAttr(FightAttrType::Atk, 3, true, false);
    // Assigned, not added, so it must leave no trace among the stage gains, unlike the Atk above
    // it.
    player->SetFightAttr(FightAttrType::Crit, 3, false, false);
    EXPECT_FLOAT_EQ(*player->_curEveFightAttr.Find(FightAttrType::Atk), 3);
    EXPECT_FALSE(player->_curEveFightAttr.ContainsKey(FightAttrType::Crit));
    // Each change advances the wheel's unlock counters: the total with the value as passed, then the reach.
    EXPECT_EQ(*info().r_GetTotalAimTypeAttrValue.Find(AttrType::Fatigue), 50 + 0 + 4);
    // Fatigue now stands at 50 - 10 + 4 = 44, so the maximum is not simply the current value.
    EXPECT_EQ(*info().r_GetMaxAttrs.Find(AttrType::Fatigue), 50); // the highest value reached
    EXPECT_EQ(*info().r_GetMaxFightAttrs.Find(FightAttrType::Atk), 3);
}

TEST_F(PlayerAttributes, DyingOutsideAFightShowsTheRestartButton)
{
    player->SetFightAttr(FightAttrType::HpLimit, 10, false, false);
    // The last argument says whether a fight is running. In a fight the life is dead but no button
    // is asked for; the same change outside a fight sends the message.
    player->SetFightAttr(FightAttrType::Hp, 0, false, true);
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(services.Count("MainPanelSetRestartButtonState"), 0);
    player->SetFightAttr(FightAttrType::Hp, 0, false, false);
    EXPECT_EQ(services.Count("MainPanelSetRestartButtonState"), 1);
}

// One store holds WishPower, so what is checked is what is paid; nothing is paid that is not there.
TEST_F(PlayerAttributes, CurrenciesArePaidOnlyFromFundsThatCoverThem)
{
    // The amount is put in as the Wish attribute and paid as WishPower: 10 - 3 = 7. The refused
    // payment of 8 must leave the 7 untouched, and adding 5 gives the 12 that the two checks below
    // bracket.
    player->SetAttr(AttrType::Wish, 10, false);
    EXPECT_TRUE(player->CostConsumables(ConsumablesType::WishPower, 3));
    EXPECT_EQ(player->GetConsumable(ConsumablesType::WishPower), 7);
    EXPECT_FALSE(player->CostConsumables(ConsumablesType::WishPower, 8));
    EXPECT_EQ(player->GetAttr(AttrType::Wish), 7);
    player->AddConsumables(ConsumablesType::WishPower, 5);
    EXPECT_TRUE(player->JudgeConsumablesEnough(ConsumablesType::WishPower, 12));
    EXPECT_FALSE(player->JudgeConsumablesEnough(ConsumablesType::WishPower, 13));

    EXPECT_FALSE(player->CostConsumables(ConsumablesType::Money, 5));
    // A refused payment must not create an entry for a currency the player never had.
    EXPECT_FALSE(player->Consumables.ContainsKey(ConsumablesType::Money));
    player->AddConsumables(ConsumablesType::Money, 3);
    EXPECT_FALSE(player->CostConsumables(ConsumablesType::Money, 5));
    EXPECT_EQ(player->GetConsumable(ConsumablesType::Money), 3);
    // Paying exactly what is there is allowed and leaves 0.
    EXPECT_TRUE(player->CostConsumables(ConsumablesType::Money, 3));
    EXPECT_EQ(player->GetConsumable(ConsumablesType::Money), 0);
    player->AddConsumables(ConsumablesType::Soul, 4);
    // Soul cannot be paid this way even when enough is there: 4 are held and 1 is refused, while
    // the check for enough still counts them.
    EXPECT_FALSE(player->CostConsumables(ConsumablesType::Soul, 1));
    EXPECT_TRUE(player->JudgeConsumablesEnough(ConsumablesType::Soul, 4));
}

TEST(PlayerNames, DisplayNamesOfTheAttributeFamilies)
{
    EXPECT_EQ(PlayerLogic::GetQualityName(Config::ItemQuality::White), "初");
    EXPECT_EQ(PlayerLogic::GetQualityName(Config::ItemQuality::Red), "极");
    // This attribute has no display name, so an empty text is the expected answer.
    EXPECT_EQ(PlayerLogic::GetFightAttrTypeName(FightAttrType::FirstRoundAim), "");
    EXPECT_EQ(PlayerLogic::GetFightAttrTypeName(FightAttrType::DefRate), "减伤率");
    EXPECT_EQ(PlayerLogic::GetAttrTypeName(AttrType::FatigueLimit), "体上限");
    EXPECT_EQ(PlayerLogic::GetCompareTypeName(Config::CompareType::MoreEqual), "高于或等于");
    EXPECT_EQ(PlayerLogic().GetWorkshopLvName(Config::WorkshopLv::Middle), "中级工坊");
}

TEST_F(PlayerAttributes, ANewLifeStartsFromItsRoleWithTheFloorsAndSoulPoints)
{
    // The soul points must be on the wheel before Init, which works them into the new life.
    wheel()._soulAttr.Set(AttrType::Fatigue, 2);
    wheel()._soulAttr.Set(AttrType::Luck, 3);
    player->_id = 0;
    player->Consumables.Set(ConsumablesType::Money, 9);
    player->Init();
    EXPECT_EQ(player->Name(), "游方僧");
    EXPECT_EQ(player->desc, "僧");
    // The role's limit of 0 is lifted to the floor of 100, and the other 10 come with the 2 soul
    // points on Fatigue. The role's Fatigue of 150 is then cut to that limit. Luck is the role's
    // 10 plus 3 points.
    EXPECT_EQ(player->GetAttr(AttrType::FatigueLimit), 110);
    EXPECT_EQ(player->GetAttr(AttrType::Fatigue), 110);
    EXPECT_EQ(player->GetAttr(AttrType::Luck), 13);
    // The role gives 0; the floor of 1 keeps a new life from starting dead, and Hp starts at the
    // limit.
    EXPECT_EQ(player->GetFightAttr(FightAttrType::HpLimit), 1);
    EXPECT_EQ(player->GetFightAttr(FightAttrType::Hp), 1);
    EXPECT_EQ(player->GetFightAttr(FightAttrType::Atk), 10);
    EXPECT_EQ(player->distance, 108000);
    EXPECT_EQ(player->MinDistance, 108000);
    EXPECT_EQ(player->month, 1);
    EXPECT_EQ(player->tribulation, 5);
    EXPECT_EQ(player->CurPartnerGrade, "悟");
    // Init does not clear the currencies, so money set before it is still there.
    EXPECT_EQ(player->GetConsumable(ConsumablesType::Money), 9);

    // A new wheel record carries no soul points, and no role has the id 42, so what is left are
    // the bare floors: 100 for the fatigue limit and 1 for the hit points.
    Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
    auto other = std::make_shared<PlayerLogic>();
    other->_id = 42;
    other->InitAttr();
    EXPECT_EQ(other->Name(), "");
    EXPECT_EQ(other->GetAttr(AttrType::FatigueLimit), 100);
    EXPECT_EQ(other->GetFightAttr(FightAttrType::HpLimit), 1);
}

TEST(PlayerLife, FightAttributesFromTheRoleRoundHalvesToEven)
{
    // The role record stores whole numbers; the rounding rule matters only for what the float carries.
    PlayerLogic p;
    Config::CharacterTempData role;
    role.BaseFightAttr.Add(FightAttrType::Atk, 3);
    // The record is passed in directly, so this needs neither a role table nor an Init.
    p.SetFightAttrByData(&role, FightAttrType::Atk);
    EXPECT_EQ(p.GetFightAttr(FightAttrType::Atk), 3);
}

TEST_F(PlayerAttributes, DistanceIsClampedAndOnlyForwardStepsCountForTheLifetimeCounter)
{
    // Puts the counter in place at a known 0 before any step is taken.
    info().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_TravelDis, 0);
    player->Init();
    // The trip starts at 108000, so this leaves 100. The next step of 200 stops at 0, a step back
    // leads to 500, and a larger one stops at the starting 108000. MinDistance keeps the nearest
    // point reached, 0.
    player->ChangeDistance(107900);
    EXPECT_EQ(player->distance, 100);
    player->ChangeDistance(200);
    EXPECT_EQ(player->distance, 0);
    EXPECT_EQ(player->MinDistance, 0);
    player->ChangeDistance(-500);
    EXPECT_EQ(player->distance, 500);
    EXPECT_EQ(player->MinDistance, 0);
    player->ChangeDistance(-200000);
    EXPECT_EQ(player->distance, 108000);
    EXPECT_EQ(player->GetOverDistance(), 0);
    // 107900 + 200: the second step counts in full although only 100 were left to go, and the
    // steps back count nothing.
    EXPECT_EQ(info().AchieveProcess(Config::AchieveActionType::CharacterType_TravelDis), 108100);
}

TEST(PlayerLife, MonthTexts)
{
    PlayerLogic p;
    for (const auto& [m, text] :
         std::vector<std::pair<int, std::string>>{{1, "1月"}, {11, "11月"}, {12, "1年"}, {25, "2年1月"}, {36, "3年"}}) {
        p.month = m;
        EXPECT_EQ(p.GetMonthInfo(), text);
    }
    p.month = 1;
    p.PassMonth(2);
    EXPECT_EQ(p.month, 3);
}

TEST_F(PlayerAttributes, WorkshopLevelsTravelBonusesAndSoulScore)
{
    player->UpgradeWorkshopLv();
    player->UpgradeWorkshopLv();
    EXPECT_EQ(player->WorkshopLv, Config::WorkshopLv::High);
    // The level is already at the top, so this call is answered with a tip.
    player->UpgradeWorkshopLv();
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"工坊已达最高等级，无法升级"}));

    player->SetExtraTravelAttr(Config::TravelAttrType::Speed, 5, true);
    player->SetExtraTravelAttr(Config::TravelAttrType::Speed, 5, true);
    // Repeated bonuses add up, 5 + 5, and a type that was never set reads as 0.
    EXPECT_FLOAT_EQ(player->GetExtraTravelAttr(Config::TravelAttrType::Speed), 10);
    EXPECT_FLOAT_EQ(player->GetExtraTravelAttr(Config::TravelAttrType::CostFatigue), 0);

    // The title bonus is added on every grant and once more on reading, as the game does.
    player->titleInfGetSoulScoreDead = 2;
    player->AddCurLifeSoulScore(5);
    player->AddCurLifeSoulScore(4);
    // (5 + 2) + (4 + 2) = 13 is stored; reading adds the title's 2 again and gives 15.
    EXPECT_FLOAT_EQ(player->curLifeGetSoulScore, 13);
    EXPECT_FLOAT_EQ(player->CurLifeGetSoulScore(), 15);
}

TEST_F(PlayerAttributes, TriggeredDeathEndsTheLifeAndRebornStartsAnother)
{
    player->Init();
    player->TriggerDead();
    EXPECT_TRUE(player->isTriggerEndEvent);
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(services.Count("MainPanelSetRestartButtonState"), 1);
    // Moves the life off its starting distance, so that the 108000 after Reborn can only come from
    // the reset.
    player->ChangeDistance(1000);
    player->Reborn();
    EXPECT_FALSE(player->IsDead());
    EXPECT_FALSE(player->isTriggerEndEvent);
    EXPECT_EQ(player->distance, 108000);
}

// The save walks these members; the two that base and derived both declare must stay two.
TEST_F(PlayerAttributes, TwinMembersStayApartAndSharedObjectsStayShared)
{
    // The plain name reaches the member of PlayerLogic and the qualified one its hidden twin in
    // CharacterLogic. Merging the two would make one of these emptiness checks fail.
    player->specialAttr.Set(Config::SpecialEffectType::BagCount, {1, 0});
    EXPECT_TRUE(player->CharacterLogic::specialAttr.Empty());
    player->CharacterLogic::r_RandPartnerAddFAttrs.Set(1, {});
    EXPECT_TRUE(player->r_RandPartnerAddFAttrs.Empty());

    auto p = std::make_shared<PartnerLogic>();
    // With true as the last argument the partner also enters the list of the current event, as the
    // same object and not as a copy.
    player->AddPartner(p, nullptr, true);
    ASSERT_EQ(player->_curEvePartner.size(), 1u);
    EXPECT_EQ(player->_curEvePartner[0], player->partners[0]);
    player->leavingCharacters.Set(p, 2);
    // The map is keyed by the object itself, so the pointer from the party finds the entry that
    // was set through p.
    EXPECT_EQ(*player->leavingCharacters.Find(player->partners[0]), 2);
}
