/*
 * Tests how the number of finished main events drives difficulty, dice targets, enemy counts and
 * the partner limit, and how the stage summary, the placeholder names, the unlocked events and the
 * NPC list keep their contents. The fixture loads small partner and food tables, and Progressed
 * sets the area progress by filling the event list. Random results are scripted through
 * random.engine: a test queues the values to be drawn, calls the player, then reads the recorded
 * calls to see which range was asked for.
 */
#include "LogicTestSupport.h"

using namespace Halvek;
using namespace Halvek::Logic;

namespace {

class Progress : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        // 1 and 2 are ordinary apprentices; 70 is here for the limit test, which needs one that
        // takes up less room.
        Asset("PartnerConfig", R"({"BaseItemList":[{"Id":1,"Name":"石"},{"Id":2,"Name":"熊"},{"Id":70,"Name":"徒"}]})");
        Asset("FoodConfig", R"({"BaseItemList":[{"ID":5,"Name":"香"}]})");
    }
    // Replaces the list, so a case starts from exactly n distinct events whatever ran before. It
    // writes the list directly and not through AddOverMainEve, so the level has to be refreshed by
    // hand.
    void Progressed(int n)
    {
        player->OverMainEves.clear();
        for (int i = 0; i < n; ++i) {
            player->OverMainEves.push_back("e" + std::to_string(i));
        }
        player->RefreshEveLv();
    }
};

} // namespace

TEST_F(Progress, DiceTargetsFollowAreaProgressWithinTheirRandomRanges)
{
    // offset is the number the engine will draw, so expected is the base plus offset: at 0 events
    // Luck has a base of 40 (37 and 42) and Fatigue 90 (88 and 91), at 20 events Fatigue has 15
    // (13 and 16). Luck at 20 events is 100 even with the lowest offset.
    struct Case {
        int n;
        AttrType type;
        int offset;
        int expected;
    };
    // Offsets at both ends of each range; the integer range excludes its maximum.
    for (const Case k : {Case{0, AttrType::Luck, -3, 37}, Case{0, AttrType::Luck, 2, 42}, Case{0, AttrType::Fatigue, -2, 88},
                         Case{0, AttrType::Fatigue, 1, 91}, Case{0, AttrType::Wish, 0, 10}, Case{20, AttrType::Fatigue, -2, 13},
                         Case{20, AttrType::Fatigue, 1, 16}, Case{20, AttrType::Luck, -3, 100}}) {
        Progressed(k.n);
        random.engine.ints = {k.offset};
        // Cleared so that back() below can only be a call made by this case.
        random.engine.intCalls.clear();
        EXPECT_EQ(player->GetDiceAimValue(k.type), k.expected) << k.n << " " << static_cast<int>(k.type);
        if (k.type == AttrType::Fatigue) {
            EXPECT_EQ(random.engine.intCalls.back(), (std::pair<int, int>{-2, 2}));
        } else if (k.type == AttrType::Luck) {
            EXPECT_EQ(random.engine.intCalls.back(), (std::pair<int, int>{-3, 3}));
        }
    }
    // The influence is added on top of the target: 10 + 5 = 15.
    player->influenceDiceValue = 5;
    Progressed(0);
    EXPECT_EQ(player->GetDiceAimValue(AttrType::Wish), 15);
}

TEST_F(Progress, EnemyCountsAndDifficulty)
{
    struct Case {
        int n;
        Config::EveLvType level;
        int count;
    };
    // 2 and 5 events share the Middle level but give 1 and 2 enemies, so the count follows the
    // number of events and not the level alone.
    for (const Case k :
         {Case{0, Config::EveLvType::Normal, 1}, Case{2, Config::EveLvType::Middle, 1}, Case{5, Config::EveLvType::Middle, 2},
          Case{7, Config::EveLvType::Hard, 4}, Case{13, Config::EveLvType::Hardest, 8}}) {
        Progressed(k.n);
        EXPECT_EQ(player->CurEveLvType(), k.level) << k.n;
        EXPECT_EQ(player->GetEnemyCount(), k.count) << k.n;
    }
    EXPECT_EQ(PlayerLogic::GetEveLvName(Config::EveLvType::Hardest), "三级");
    EXPECT_EQ(PlayerLogic::GetEveLvName(Config::EveLvType::Normal), "保姆");
}

TEST_F(Progress, MainEventsCountOnceAndRaiseTheDifficulty)
{
    player->AddOverMainEve("a");
    player->AddOverMainEve("a");
    EXPECT_EQ(player->GetFinishedEveCount(), 1);
    EXPECT_EQ(player->CurEveLvType(), Config::EveLvType::Normal);
    player->AddOverMainEve("b");
    EXPECT_EQ(player->CurEveLvType(), Config::EveLvType::Middle);
    // Both events are filed under Normal: b was added while Normal was still in force, and the
    // level rose to Middle only with it.
    EXPECT_EQ(*player->FinishEveLvCounts.Find(Config::EveLvType::Normal), 2);
    EXPECT_EQ(player->ShowFinishEveLvInfo(), "保姆难度事件：2个");
    player->RemoveMainEve("b");
    EXPECT_EQ(player->CurEveLvType(), Config::EveLvType::Normal);
    player->ResetContinentInfo();
    EXPECT_EQ(player->GetFinishedEveCount(), 0);
    // A reset does not leave this map empty; one level entry remains.
    EXPECT_EQ(player->FinishEveLvCounts.Count(), 1u);
}

TEST_F(Progress, ApprenticeEventsRespectTheLimitWhereTheSpecialApprenticeCountsLess)
{
    Progressed(3);
    EXPECT_EQ(player->GetPartnerLimit(), 2);
    player->partners = {Partner(1), Partner(2)};
    // A roll of 0 would pass if it were drawn, so the false result and the empty call list show
    // that a full party is refused before the dice are touched.
    random.engine.floats = {0.0f};
    EXPECT_FALSE(player->JudgeTriggerPartnerEve());
    EXPECT_TRUE(random.engine.floatCalls.empty());
    player->partners = {Partner(1), Partner(70)};
    // With 70 in place of 2 there is room again and the chance decides: 0.5 still passes, 0.51
    // does not.
    random.engine.floats = {0.5f, 0.51f};
    EXPECT_TRUE(player->JudgeTriggerPartnerEve());
    EXPECT_FALSE(player->JudgeTriggerPartnerEve());
    EXPECT_EQ(random.engine.floatCalls.back(), (std::pair<float, float>{0.0f, 1.0f}));
    // The treasure's whole-number bonus on a 0-1 chance, as the game adds it.
    player->r_PartnerEveRate = 1;
    random.engine.floats = {1.0f};
    EXPECT_TRUE(player->JudgeTriggerPartnerEve());
}

TEST_F(Progress, TheStageSummaryNamesEveryGain)
{
    player->SetAttr(AttrType::FatigueLimit, 100, false);
    // Only additions are reported. Luck is assigned 5 and then loses 2, and the text says a loss
    // of 2, not a net gain of 3; the added Fatigue does not appear.
    player->SetAttr(AttrType::Wish, 3, true);
    player->SetAttr(AttrType::Luck, 5, false);
    player->SetAttr(AttrType::Luck, -2, true);
    player->SetAttr(AttrType::Fatigue, 1, true);
    player->GetItemByType(Config::ItemType::Food, 5, 1, false);
    EXPECT_EQ(player->GetCurEveRewardInfo(), "获得3点愿，失去2点缘，获得香");
    player->SetFightAttr(FightAttrType::Defence, 2, true, false);
    player->SetFightAttr(FightAttrType::Atk, 1, true, false);
    auto p = Partner(1);
    player->SetCurEvePartner(p);
    // Set twice on purpose: the partner is named once. The text goes by kind, not by time, so the
    // fight attributes stand before the food that was granted earlier.
    player->SetCurEvePartner(p);
    EXPECT_EQ(player->GetCurEveRewardInfo(), "获得3点愿，失去2点缘，获得2点护盾，获得1点攻击力，获得香，获得石");
    player->ResetCurEveReward();
    EXPECT_EQ(player->GetCurEveRewardInfo(), "");
}

TEST_F(Progress, PlaceholdersMapDistinctApprentices)
{
    player->partners = {Partner(1), Partner(2)};
    // Two placeholders with the same number make one entry, and a key that is not an apprentice
    // placeholder makes none, so 8 has no name.
    player->SetRdPartners({{"徒弟1", 7}, {"徒弟2", 7}, {"别的", 8}});
    EXPECT_EQ(player->rdPartnerIds.Count(), 1u);
    EXPECT_EQ(player->GetRdPartnerName(7), "石");
    EXPECT_EQ(player->GetRdPartnerName(8), "");
    // Three placeholders meet a party of two, so only two can be mapped; no apprentice is used
    // twice.
    player->SetRdPartners({{"徒弟1", 1}, {"徒弟2", 2}, {"徒弟3", 3}});
    EXPECT_EQ(player->rdPartnerIds.Count(), 2u);
    // The name depends on who is in the party when it is asked for, so an emptied party gives an
    // empty text.
    player->partners.clear();
    EXPECT_EQ(player->GetRdPartnerName(1), "");
}

TEST_F(Progress, UnlockedEventsChoicesDialoguesAndNpcs)
{
    player->AddUnlockEvent("a");
    player->AddUnlockEvent("a");
    EXPECT_EQ(player->GetUnlockEvent(), "a");
    // Afterwards the list holds b once despite the repeat, and no longer the a that was handed out
    // before.
    player->AddUnlockEvent(std::vector<std::string>{"b", "c", "b"});
    EXPECT_EQ(player->_unlockedEvents, (std::vector<std::string>{"b", "c"}));
    player->RemoveUnlockEvent("b");
    EXPECT_EQ(player->GetUnlockEvent(), "c");
    player->AddChoice("g1");
    player->AddChoice("g1");
    EXPECT_TRUE(player->JudgeChoiceIsOver("g1"));
    EXPECT_EQ(player->OverChoice.size(), 1u);
    player->SetOverPartnerDialog(3);
    EXPECT_TRUE(player->CheckOverPartnerDialog(3));

    const auto npc = player->AddNpc("樵夫", 12);
    npc->SetAttr(EventEditor::Task::Action::NpcAttrType::Favorability, 5, true);
    npc->SetAttr(EventEditor::Task::Action::NpcAttrType::Favorability, 5, true);
    // The NPC returned by AddNpc is the one the player keeps: both changes made through npc show
    // up here, 5 + 5 = 10.
    EXPECT_EQ(player->GetNpcById(12)->GetNpcAttr(EventEditor::Task::Action::NpcAttrType::Favorability), 10);
    EXPECT_TRUE(npc->CheckAttr(EventEditor::Task::Action::NpcAttrType::Favorability, 10, Config::CompareType::MoreEqual));
    EXPECT_EQ(npc->Name(), "樵夫");
    player->ClearNpc();
    EXPECT_EQ(player->GetNpcById(12), nullptr);
}
