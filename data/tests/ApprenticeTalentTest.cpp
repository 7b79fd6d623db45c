/*
 * Exercises the player's party with scripted data: apprentices join, are captured and come back,
 * talents change their numbers, and gods are summoned. The fixture loads four small JSON tables
 * before each test, which then builds records by id, acts on the player and reads the result from
 * its fields. Random answers are queued before the call that draws them, and interface calls are
 * counted through services. The expected sums come from the tables in SetUp, so changing a value
 * there shifts results in several tests.
 */
#include "LogicTestSupport.h"

#include "data/logic/GodLogic.h"

using namespace Halvek;
using namespace Halvek::Logic;

namespace {

class Apprentices : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        // Partner 70 has two SpecialName words. Partner 71 has none and is also absent from the
        // god's ReinDatas, so it serves as the character that a capture passes over.
        Asset("PartnerConfig", R"({"BaseItemList":[
            {"Id":1,"Name":"石","FightAttr":{"HpLimit":50,"Atk":5}},
            {"Id":2,"Name":"熊","FightAttr":{"HpLimit":50,"Atk":5}},
            {"Id":70,"Name":"徒","OriName":"徒","SpecialName":["乙","丙"]},
            {"Id":71,"Name":"无","OriName":"名"}]})");
        // Talents 1 and 2 share the averaging effect, which lets a test check the order kept
        // between equals.
        Asset("TalentConfig", R"({"BaseItemList":[
            {"Id":1,"Name":"均","EffectData":[{"EffectType":"SetAverageAttr","AverageAttrTypes":["Wish","Luck"]}]},
            {"Id":2,"Name":"均二","EffectData":[{"EffectType":"SetAverageAttr","AverageAttrTypes":["Wish"]}]},
            {"Id":3,"Name":"愿","EffectData":[{"EffectType":"Attribute","AttrType":"Wish","Value":4}]},
            {"Id":4,"Name":"众","EffectData":[{"EffectType":"AllPartnerFightAttr","FightAttrType":"Atk","Value":2}]},
            {"Id":5,"Name":"首","EffectData":[{"EffectType":"FirstPartnerFightAttr","FightAttrType":"HpLimit","Value":10}]},
            {"Id":6,"Name":"耗十","EffectData":[{"EffectType":"GetAttrByConsumeTi","Value":10}]},
            {"Id":7,"Name":"耗十五","EffectData":[{"EffectType":"GetAttrByConsumeTi","Value":15}]},
            {"Id":8,"Name":"分身","EffectData":[{"EffectType":"CopySelf"}]},
            {"Id":9,"Name":"点名","EffectData":[{"EffectType":"AimPartnerFightAttr","FightAttrType":"Atk","Value":1,"PartnerIds":[2,2]}]}]})");
        // Need 10 asks for partner 9, who is not in the partner table, so need 11, at index 1, is
        // the one the tests satisfy.
        Asset("GodConfig", R"({"BaseItemList":[
            {"Id":1,"Name":"天王","AppearRound":2,
             "NpcNeedDatas":[{"Id":10,"PartnerIds":[9]},{"Id":11,"PartnerIds":[1],"ItemNeedData":[{"ItemTypeData":{"Type":"Food","Id":5},"Count":3}]}],
             "FightEffects":[{"ExtraFightAttr":"RemoveDefence","Value":5}],
             "ReinDatas":[{"CharacterId":1,"ReinRate":1},{"CharacterId":2,"ReinRate":1}]}]})");
        Asset("FoodConfig", R"({"BaseItemList":[{"ID":5,"Name":"香"}]})");
        player->CurPartnerGrade = "甲";
    }
    std::vector<int> TalentIds() const
    {
        std::vector<int> ids;
        for (const auto& t : player->talents) {
            ids.push_back(t->id);
        }
        return ids;
    }
};

} // namespace

TEST_F(Apprentices, TheSpecialApprenticeIsRenamedFromTheGradeWord)
{
    // The queued 1 is an index into SpecialName and selects 丙, which then follows the grade word
    // 甲.
    random.shared.ints = {1};
    const auto p = Partner(70);
    player->AddPartner(p, nullptr, true);
    EXPECT_EQ(p->Name(), "甲丙");
    ASSERT_EQ(services.forms.size(), 1u);
    EXPECT_EQ(services.forms[0].key, "GiveNamePanel");
    EXPECT_EQ(player->_curEvePartner.size(), 1u);
    EXPECT_EQ(services.Count("MainPanelRefreshCharacter"), 1);
}

using BareRecords = Testing::RunStateTest;

TEST_F(BareRecords, WithoutSpecialNamesTheSpecialApprenticeTakesTheGradeAndItsOwnName)
{
    // Name and OriName differ, so the result shows which one is used: 甲 is followed by 名, not 徒.
    Asset("PartnerConfig", R"({"BaseItemList":[{"Id":70,"Name":"徒","OriName":"名"}]})");
    player->CurPartnerGrade = "甲";
    const auto p = Partner(70);
    player->AddPartner(p, nullptr, false);
    EXPECT_EQ(p->Name(), "甲名");
}

TEST_F(Apprentices, CaptureAndRescueMoveApprenticesBetweenTheLists)
{
    const auto a = Partner(1);
    const auto b = Partner(2);
    player->AddPartner(a, nullptr, false);
    player->AddPartner(b, nullptr, false);
    // Five is more than the two apprentices held, so the call takes both and stops. The interface
    // hears of the capture once, not once per apprentice.
    player->CatchPartner(5, false);
    EXPECT_TRUE(player->partners.empty());
    EXPECT_EQ(player->caughtPartner.size(), 2u);
    EXPECT_TRUE(a->IsCaught());
    EXPECT_EQ(services.Count("MainPanelCatchPartner"), 1);
    // With true the call works in the other direction and brings captives back; a count of 0 moves
    // nobody.
    player->CatchPartner(0, true);
    EXPECT_EQ(player->caughtPartner.size(), 2u);
    player->RescuePartnerById(2);
    EXPECT_EQ(player->partners, (std::vector<std::shared_ptr<PartnerLogic>>{b}));
    EXPECT_FALSE(b->IsCaught());
    // One captive is left after b's rescue. The first call returns a, and the second meets an
    // empty list and changes nothing.
    player->CatchPartner(1, true);
    player->CatchPartner(1, true);
    EXPECT_EQ(player->partners.size(), 2u);
    EXPECT_TRUE(player->caughtPartner.empty());

    player->CatchParterById(1);
    EXPECT_TRUE(a->IsCaught());
    // The form that takes a list moves b into caughtPartner without setting its caught flag, so
    // membership in that list and IsCaught do not have to agree.
    player->CatchPartnerById({2});
    EXPECT_FALSE(b->IsCaught());
    EXPECT_EQ(player->caughtPartner.size(), 2u);
}

TEST_F(Apprentices, TalentsReachANewcomerAsTheirTypesSay)
{
    // The talents are taken while the party is empty, so their bonuses can reach an apprentice
    // only when it joins.
    player->AddTalent(std::vector<int>{4, 5, 9});
    const auto first = Partner(1);
    player->AddPartner(first, nullptr, false);
    // Atk is the record's 5 plus 2 from talent 4. HpLimit is 50 plus 10 from talent 5, which goes
    // to the first apprentice alone.
    EXPECT_EQ(first->GetFightAttr(FightAttrType::Atk), 7);
    EXPECT_EQ(first->GetFightAttr(FightAttrType::HpLimit), 60);
    const auto second = Partner(2);
    player->AddPartner(second, nullptr, false);
    // Still 7: a second arrival must not apply the party bonus to the first apprentice again.
    EXPECT_EQ(first->GetFightAttr(FightAttrType::Atk), 7);
    EXPECT_EQ(second->GetFightAttr(FightAttrType::HpLimit), 50);
    // 2 + the named apprentice's bonus twice, once for each matching id of the list.
    EXPECT_EQ(second->GetFightAttr(FightAttrType::Atk), 5 + 2 + 2 * 2);
}

TEST_F(Apprentices, RecoveryShieldsAndTheNextFighter)
{
    player->SetFightAttr(FightAttrType::HpLimit, 30, false, false);
    const auto a = Partner(1);
    player->AddPartner(a, nullptr, false);
    a->SetFightAttr(FightAttrType::Hp, 0, false, false);
    // The apprentice at 0 Hp is passed over, so the player is the one left to fight.
    EXPECT_EQ(player->GetNextUsefulPartner(), player.get());
    player->SetFightAttr(FightAttrType::Hp, 0, false, true);
    EXPECT_EQ(player->GetNextUsefulPartner(), nullptr);
    // Recovery also revives: both were dead, and each returns with Hp equal to its own HpLimit, 30
    // and 50.
    player->RecoverFullHp();
    EXPECT_FALSE(player->IsDead());
    EXPECT_FALSE(a->IsDead());
    EXPECT_EQ(player->GetFightAttr(FightAttrType::Hp), 30);
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Hp), 50);
    // Once both can fight, the apprentice is chosen ahead of the player.
    EXPECT_EQ(player->GetNextUsefulPartner(), a.get());
    player->AddTeamKill(2);
    EXPECT_EQ(player->_teamKill, 2);
    EXPECT_EQ(a->TeamKill, 2);
    EXPECT_FLOAT_EQ(player->GetSpecialAttr(Config::SpecialEffectType::FindFoodCount), 1);
}

TEST_F(Apprentices, ChosenTalentsAreReorderedStablyAveragingLast)
{
    // Id 99 has no record and is dropped without an error. Talent 3 moves ahead of talent 1
    // because averaging effects go last.
    player->AddTalent(std::vector<int>{1, 3, 99});
    EXPECT_EQ(TalentIds(), (std::vector<int>{3, 1}));
    player->ClearTalent();
    // Talents 1 and 2 both average and keep their given order behind 3. The list was cleared
    // first, so the ids of the earlier call do not mix in.
    player->AddTalent(std::vector<int>{1, 2, 3});
    EXPECT_EQ(TalentIds(), (std::vector<int>{3, 1, 2}));
    // An unknown id gives no talent and so no tip, while the known id 8 below is announced by
    // name.
    player->AddTalent(99, true);
    EXPECT_TRUE(services.Tips().empty());
    player->AddTalent(8, true);
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"获得天赋分身"}));
    EXPECT_TRUE(player->CheckHasCopySelfTalent());
}

TEST_F(Apprentices, TalentReactionsToSpentFatigue)
{
    player->AddTalent(std::vector<int>{6, 7});
    player->SetAttr(AttrType::FatigueLimit, 100, false);
    player->SetAttr(AttrType::Fatigue, 50, false);
    // Twelve points are spent, from 50 down to 38. That passes the 10 of talent 6 once and leaves
    // 12 - 10 = 2 on the counter, while the 15 of talent 7 is not reached.
    player->SetAttr(AttrType::Fatigue, -12, true);
    EXPECT_EQ(player->fatigueConsumed, 2);
    // Neither held talent has this effect type, so the rate stays at 0.
    player->TriggerSpTalentEffect(Config::EffectType::AddItemEffect);
    EXPECT_FLOAT_EQ(player->babelItemEffectRate, 0);
}

TEST_F(Apprentices, WheelBookkeepingSeedsTheApprenticeEventRates)
{
    EXPECT_EQ(player->GetAimPartnerEveRateByPartnerId(5), 0);
    EXPECT_EQ(player->r_IncAimPartnerEveRate.Keys(), (std::vector<int>{1, 5, 9, 13}));
    *player->r_IncAimPartnerEveRate.Find(5) = 30;
    EXPECT_EQ(player->GetAimPartnerEveRateByPartnerId(5), 30);
    // Id 2 is not among the four keys, and a missing key answers 0.
    EXPECT_EQ(player->GetAimPartnerEveRateByPartnerId(2), 0);
    // Starting at -1 makes the check fail if the callback is never run.
    int shown = -1;
    player->OnRefreshTalentCount = [&](int v) { shown = v; };
    player->SetRefreshTalentCount(2);
    EXPECT_EQ(shown, 2);
}

TEST_F(Apprentices, GodsCaptureStripShieldsAndNameTheirNeeds)
{
    const auto* record = config.GetGodDataById(1);
    GodLogic god;
    god.Init(*record);
    EXPECT_EQ(god.AppearRound(), 2);
    EXPECT_EQ(god.CurType(), Config::CharacterType::Varnholt);
    std::vector<std::shared_ptr<CharacterLogic>> enemies{Partner(1), Partner(71), Partner(2)};
    // Characters 1 and 2 have a ReinRate of 1, so a draw of 0.5 captures both. Partner 71 stands
    // between them without a rate and appears neither in the count nor in the tip.
    random.engine.floats = {0.5f, 0.5f};
    EXPECT_TRUE(god.Rein(enemies));
    EXPECT_EQ(player->reinedCharacters.size(), 2u);
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"成功收服石熊"}));

    // The effect removes 5 points of shield: 3 stops at 0 instead of going negative, and 9 becomes
    // 4.
    enemies[0]->curDefence = 3;
    enemies[1]->curDefence = 9;
    god.TakeFightEffect({enemies[0].get(), enemies[1].get()});
    EXPECT_EQ(enemies[0]->curDefence, 0);
    EXPECT_EQ(enemies[1]->curDefence, 4);

    EXPECT_EQ(GodLogic::JudgeSummonCondition(*record), (std::pair<bool, int>{false, -1}));
    player->AddPartner(Partner(1), nullptr, false);
    player->GetItemByType(Config::ItemType::Food, 5, 1, false);
    EXPECT_EQ(GodLogic::JudgeSummonCondition(*record), (std::pair<bool, int>{true, 11}));
    // A record without needs can be summoned, and -1 then means that no need was used. Callers
    // must read the flag, since a refusal also carries -1.
    EXPECT_EQ(GodLogic::JudgeSummonCondition(Config::GodData{}), (std::pair<bool, int>{true, -1}));

    // No god record has the id 42, so the shield keeps its 4 and the capture answers false.
    GodLogic orphan;
    orphan._id = 42;
    orphan.TakeFightEffect({enemies[1].get()});
    EXPECT_EQ(enemies[1]->curDefence, 4);
    EXPECT_FALSE(orphan.Rein(enemies));
}

TEST_F(Apprentices, LeavingApprenticesReturnAfterTheirRoundsAndGodsArrive)
{
    player->GetItemByType(Config::ItemType::Food, 5, 4, false);
    const auto a = Partner(1);
    player->AddPartner(a, nullptr, false);
    const auto* record = config.GetGodDataById(1);
    // The 1 is an index into NpcNeedDatas and selects need 11: partner 1 leaves the party and 4 -
    // 3 = 1 food remains.
    player->CostNeed(record, 1);
    EXPECT_TRUE(player->partners.empty());
    EXPECT_EQ(player->items[0]->count, 1);
    auto god = std::make_shared<GodLogic>();
    god->Init(*record);
    player->calledGod.push_back(god);
    // The god's AppearRound is 2, so one round is not enough and the second call answers true. By
    // then the apprentice is back too, and each panel call has been made once.
    EXPECT_FALSE(player->RefreshFightRound(1));
    EXPECT_TRUE(player->RefreshFightRound(1));
    EXPECT_EQ(player->partners, (std::vector<std::shared_ptr<PartnerLogic>>{a}));
    EXPECT_EQ(services.Count("FightPanelResetLeftChosen"), 1);
    EXPECT_EQ(services.Count("FightPanelShowGod"), 1);
    player->ClearGod();
    EXPECT_TRUE(player->calledGod.empty());
}
