// What the journey's fights are set up with (our side, the enemy waves and their level rules), the
// strength estimates, the conditions of a triggered event and the travel statistic; the screen's own
// methods of the same names hand over to them.

#include "journey/FightSetup.h"
#include "journey/MainPanel.h"
#include "journey/TravelEventChecks.h"

#include "challenges/FightPara.h"

#include "data/config/EffectRecords.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/Log.h"
#include "events/nodes/FightNodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Halvek;
using Logic::FightAttrType;

namespace {

// Checks the fight setup, the event conditions and the travel statistic against a small
// configuration held in memory. The fixture installs that configuration and a new player as the
// current instances, and the code under test reads them from there, so a test sets the player's
// progress, party or area before it calls. Most tests walk a table of cases on one player, so each
// case first resets the state it depends on. The small helpers at the top turn enemy waves into
// plain id lists that can be compared and printed.
constexpr const char* kPartners = R"({"BaseItemList":[
  {"Id":3,"Name":"石","MonsterType":"Primary","FightAttr":{"HpLimit":30,"Atk":3,"AtkSpeed":5}},
  {"Id":7,"Name":"鬃","MonsterType":"Primary","FightAttr":{"HpLimit":30,"Atk":3,"AtkSpeed":5}},
  {"Id":8,"Name":"鳅","MonsterType":"Primary","FightAttr":{"HpLimit":30,"Atk":3,"AtkSpeed":5}},
  {"Id":20,"Name":"神","MonsterType":"God","FightAttr":{"HpLimit":100,"Atk":10,"AtkSpeed":10,"Defence":2}},
  {"Id":21,"Name":"熊","MonsterType":"High",
   "FightAttr":{"HpLimit":70,"Atk":8,"AtkSpeed":11,"Defence":3,"Crit":5,"AtkAimCount":2}},
  {"Id":22,"Name":"鼠","MonsterType":"Primary","FightAttr":{"HpLimit":40,"Atk":6,"AtkSpeed":8}},
  {"Id":23,"Name":"徒","MonsterType":"Person","FightAttr":{"HpLimit":45,"Atk":7,"AtkSpeed":9}},
  {"Id":50,"Name":"五十","MonsterType":"Primary","FightAttr":{"HpLimit":50,"Atk":1,"AtkSpeed":1}},
  {"Id":250,"Name":"二百五十","MonsterType":"Primary","FightAttr":{"HpLimit":250,"Atk":1,"AtkSpeed":1}}
]})";

// Record 2 is the NPC that the travel statistic must leave out, and there is no record 3, so its
// counts cover the ids 1, 4, 5 and 6. Only record 1 carries events, two of them, which is where
// the expected number of distinct events comes from.
constexpr const char* kTravel = R"({"BaseItemList":[
  {"ID":1,"Name":"岔路","TravelItemType":"Branch","Weight":2,
   "Events":[{"Guid":"evt-fork"},{"Guid":"evt-temple"}]},
  {"ID":2,"Name":"过路人","TravelItemType":"Npc","Weight":5},
  {"ID":4,"Name":"前方地界","TravelItemType":"Area","Weight":1},
  {"ID":5,"Name":"路边拾得","TravelItemType":"Item","Weight":4,"ExtraWeight":0.5},
  {"ID":6,"Name":"路边小店","TravelItemType":"Building","Weight":2}
]})";

using Wave = FightPara::Wave;
using WaveIds = std::optional<std::vector<int>>;

// Wraps a list as a wave that is set, so W({}) means a wave without enemies and differs from
// std::nullopt, a wave that was never set.
WaveIds W(std::vector<int> ids)
{
    return ids;
}

// Keeps an unset wave apart from an empty one, because the tests expect both. Every entry is
// dereferenced, so a wave must not hold a null pointer.
WaveIds Ids(const std::optional<Wave>& wave)
{
    if (!wave) return std::nullopt;
    std::vector<int> ids;
    for (const auto& c : *wave) ids.push_back(c->Id());
    return ids;
}

// Gives failure messages a readable form: the ids 3 and 7 print as "[3 7 ]", an empty wave as "[]"
// and a missing one as "unset".
std::string Show(const WaveIds& ids)
{
    if (!ids) return "unset";
    std::string text = "[";
    for (const int id : *ids) text += std::to_string(id) + " ";
    return text + "]";
}

// A small partner and travel configuration and a fresh current player.
class FightBuild : public ::testing::Test {
protected:
    FightBuild() : config(res)
    {
        Asset("PartnerConfig", kPartners);
        Asset("TravelConfig", kTravel);
        Mgr::ConfigDataMgr::SetInstance(&config);
        player = std::make_shared<Logic::PlayerLogic>();
        Mgr::GameMgr::Instance().SetPlayer(player);
        // A constant seed before each test lets the random draws repeat from run to run.
        Mgr::GameRandom::SeedStandIns(20261228);
    }
    ~FightBuild() override
    {
        // The managers outlive the test while the configuration is a member of the fixture, so its
        // pointer must be withdrawn here or it would dangle. The player and the player state are
        // reset too, so that nothing carries over into the next test.
        Mgr::GameMgr::Instance().SetPlayer(nullptr);
        Mgr::GameMgr::Instance().ChangePlayerState(Mgr::PlayerState::Normal);
        Mgr::ConfigDataMgr::SetInstance(nullptr);
    }

    void Asset(const std::string& kind, const std::string& json)
    {
        std::vector<Engine::DataError> errors;
        EXPECT_TRUE(res.IndexConfigAsset(kind, json, &errors)) << kind;
        EXPECT_TRUE(errors.empty()) << kind;
    }
    // The finished main events of the area and its level, which give the enemy count.
    void SetProgress(int finished, Config::EveLvType level)
    {
        // Clearing first makes the call set the progress rather than add to it, which the case
        // tables need when they call it repeatedly on one player.
        player->OverMainEves.clear();
        for (int i = 0; i < finished; ++i) player->OverMainEves.push_back("main-" + std::to_string(i));
        player->_curEveLvType = level;
    }
    // A partner with plain fight values: life h, attack and speed 1, t targets, crit c with damage k.
    std::shared_ptr<Logic::PartnerLogic> AddPartner(int h = 10, int t = 1, int c = 0, int k = 0)
    {
        auto p = std::make_shared<Logic::PartnerLogic>();
        Logic::NetDictionary<FightAttrType, int> attrs;
        attrs.Set(FightAttrType::HpLimit, h);
        attrs.Set(FightAttrType::Atk, 1);
        attrs.Set(FightAttrType::AtkSpeed, 1);
        attrs.Set(FightAttrType::AtkAimCount, t);
        attrs.Set(FightAttrType::Crit, c);
        attrs.Set(FightAttrType::CritDamage, k);
        p->SetFightAttr(attrs);
        // The player and the caller share the same object, so a test can later compare its address
        // with the fighters in a fight. Partners keep the order in which they were added.
        player->partners.push_back(p);
        return p;
    }

    // The configuration is built on the resource manager, so this member has to stay declared
    // before it: members are constructed in this order and destroyed in reverse.
    Mgr::ResMgr res;
    Mgr::ConfigDataMgr config;
    std::shared_ptr<Logic::PlayerLogic> player;
};

// The main enemies all come along, and extras are drawn only while the mains fall short of the
// enemy count. The joined list, extras first, is cut into waves of three, and whatever goes beyond
// the ninth enemy is dropped.
TEST_F(FightBuild, MultiWaveEnemiesComeInWavesOfThreeWithTheDrawnExtrasFirst)
{
    struct Case {
        const char* name;
        int finished;
        Config::EveLvType level;
        int enemyCount;
        std::vector<int> mains;
        std::vector<int> extras;
        WaveIds first, second, third;
    };
    using Config::EveLvType;
    // Later waves without enemies are expected to be set but empty, whereas a first wave without
    // enemies stays unset.
    const WaveIds none = W({});
    // In the first case the count is 6 and there are two mains, so four extras are drawn, each of
    // them 3 as the only choice. The list 3 3 3 3 7 8 then splits into 3 3 3 and 3 7 8.
    const Case cases[] = {
        {"extras fill up to the count", 10, EveLvType::Hardest, 6, {7, 8}, {3}, W({3, 3, 3}), W({3, 7, 8}), none},
        {"enough mains draw no extra", 5, EveLvType::Normal, 2, {7, 8}, {3}, W({7, 8}), none, none},
        {"seven mains", 5, EveLvType::Normal, 2, {3, 7, 8, 3, 7, 8, 21}, {}, W({3, 7, 8}), W({3, 7, 8}), W({21})},
        {"a tenth main is dropped",
         5,
         EveLvType::Normal,
         2,
         {3, 7, 8, 3, 7, 8, 3, 7, 8, 21},
         {},
         W({3, 7, 8}),
         W({3, 7, 8}),
         W({3, 7, 8})},
        {"no enemy at all", 0, EveLvType::Normal, 1, {}, {}, std::nullopt, none, none},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetProgress(k.finished, k.level);
        // The expected waves rest on this count, so a changed count rule stops the test here
        // instead of showing up as puzzling wave differences.
        ASSERT_EQ(player->GetEnemyCount(), k.enemyCount);
        Event::MulFightNode node;
        node.MainEnemies = k.mains;
        node.ExtraEnemies = k.extras;

        const FightPara para = FightSetup::MakeMulFightPara(node);

        EXPECT_EQ(para.leftCharacter, FightPara::Side{player.get()});
        EXPECT_EQ(Ids(para.rightCharacters), k.first) << Show(Ids(para.rightCharacters));
        EXPECT_EQ(Ids(para.SecondEnemies), k.second) << Show(Ids(para.SecondEnemies));
        EXPECT_EQ(Ids(para.ThirdEnemies), k.third) << Show(Ids(para.ThirdEnemies));
    }
}

TEST_F(FightBuild, ABeginnerMeetsWeakEnemiesUntilThePartyHasAMember)
{
    struct Case {
        const char* name;
        int finished;
        int partners;
        int hpLimit, hp, atk, speed, aims, crit, defence, curFightHp;
    };
    // Enemy 21 has 70 life and attack 8 in its record, but a player with three finished main
    // events and no partner meets it with 15 life and attack 5. Either one partner or a fourth
    // main event is enough to bring the record values back.
    const Case cases[] = {
        {"beginner", 3, 0, 15, 15, 5, 25, 1, 0, 0, 15},
        {"one partner", 3, 1, 70, 70, 8, 11, 2, 5, 3, 70},
        {"four main events", 4, 0, 70, 70, 8, 11, 2, 5, 3, 70},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetProgress(k.finished, Config::EveLvType::Middle);
        player->partners.clear();
        for (int i = 0; i < k.partners; ++i) AddPartner();

        // The same id given twice must yield two enemies, so duplicates are not merged.
        const auto enemies = FightSetup::GetEnemyHelp({21, 21});

        ASSERT_EQ(enemies.size(), 2u);
        for (const auto& e : enemies) {
            EXPECT_EQ(e->GetFightAttr(FightAttrType::HpLimit), k.hpLimit);
            EXPECT_EQ(e->GetFightAttr(FightAttrType::Hp), k.hp);
            EXPECT_EQ(e->GetFightAttr(FightAttrType::Atk), k.atk);
            EXPECT_EQ(e->GetFightAttr(FightAttrType::AtkSpeed), k.speed);
            EXPECT_EQ(e->GetFightAttr(FightAttrType::AtkAimCount), k.aims);
            EXPECT_EQ(e->GetFightAttr(FightAttrType::Crit), k.crit);
            EXPECT_EQ(e->GetFightAttr(FightAttrType::Defence), k.defence);
            EXPECT_EQ(e->CurFightHp, k.curFightHp);
        }
    }
    EXPECT_TRUE(FightSetup::GetEnemyHelp({}).empty());
}

TEST_F(FightBuild, TheHardestLevelStrengthensEnemiesAndStartsThemAtFullLife)
{
    struct Case {
        const char* name;
        Config::EveLvType level;
        int id;
        int atk, hpLimit, curFightHp;
    };
    using Config::EveLvType;
    // The sums are written as record value plus bonus: God and High gain 9 attack and 45 life,
    // Primary and Person 6 attack and 27 life. Enemy 21 thus ends at 17 attack and 115 life. On
    // Hard the record values stay as they are.
    const Case cases[] = {
        {"god", EveLvType::Hardest, 20, 10 + 9, 100 + 45, 145},
        {"high", EveLvType::Hardest, 21, 8 + 9, 70 + 45, 115},
        {"primary", EveLvType::Hardest, 22, 6 + 6, 40 + 27, 67},
        {"person", EveLvType::Hardest, 23, 7 + 6, 45 + 27, 72},
        {"god below the hardest level", EveLvType::Hard, 20, 10, 100, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The party is empty here, so the progress must lie past the beginner's three main events,
        // or the weak values would replace the ones under test.
        SetProgress(12, k.level);

        const auto enemies = FightSetup::GetEnemyHelp({k.id});

        ASSERT_EQ(enemies.size(), 1u);
        const auto& e = *enemies.front();
        EXPECT_EQ(e.GetFightAttr(FightAttrType::Atk), k.atk);
        EXPECT_EQ(e.GetFightAttr(FightAttrType::HpLimit), k.hpLimit);
        // Both the life attribute and the current fight life must follow the raised limit.
        // Otherwise the god would enter the fight with 100 of its 145 life.
        EXPECT_EQ(e.GetFightAttr(FightAttrType::Hp), k.hpLimit);
        EXPECT_EQ(e.CurFightHp, k.curFightHp);
    }
}

TEST_F(FightBuild, AFightNodeSetsThePartyOrThePlayerAgainstOneEnemyWithItsRecordValues)
{
    // A beginner on the hardest level: neither rule touches the single enemy.
    SetProgress(0, Config::EveLvType::Hardest);
    Event::FightNode node;
    node.EnemyId = 21;
    // The event runner asks the screen, which hands over to FightSetup.
    const MainPanel panel;

    FightPara alone = panel.MakeFightPara(node);
    EXPECT_EQ(alone.leftCharacter, FightPara::Side{player.get()});
    ASSERT_EQ(Ids(alone.rightCharacters), W({21}));
    // Attack 8 and life 70 are the plain record values. The beginner rule would give 5 and 15, the
    // hardest level 17 and 115.
    EXPECT_EQ(alone.rightCharacters->front()->GetFightAttr(FightAttrType::Atk), 8);
    EXPECT_EQ(alone.rightCharacters->front()->GetFightAttr(FightAttrType::HpLimit), 70);
    // A single fight leaves the later waves unset, unlike a multi-wave fight, which sets them even
    // when they are empty.
    EXPECT_FALSE(alone.SecondEnemies.has_value());
    EXPECT_FALSE(alone.ThirdEnemies.has_value());

    const auto first = AddPartner();
    const auto second = AddPartner();
    const FightPara party = panel.MakeFightPara(node);
    // Once there are partners they fight in the player's place, in the order they joined, and the
    // player is no longer on the left side.
    EXPECT_EQ(party.leftCharacter, (FightPara::Side{first.get(), second.get()}));

    // An enemy without a record is left out with a warning; the fight screen deals with an empty wave.
    Engine::LogCapture log;
    node.EnemyId = 999;
    // The wave is set but empty, not unset, when its only enemy has no record.
    EXPECT_EQ(Ids(panel.MakeFightPara(node).rightCharacters), W({}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "999"));
}

TEST_F(FightBuild, TheStrengthEstimateComparesThePartyWithTheEnemies)
{
    struct Case {
        const char* name;
        bool hasPartner;
        int hp, aims, crit, critDamage;
        std::vector<float> reduce;
        std::vector<int> enemies;
        std::vector<float> rightReduce;
        bool wins;
        float ratio;
    };
    // The ratio is the enemies' strength divided by ours, and it is 0 when we lose. Halving our
    // 200 life gives 50 / 100 = 0.5, and halving their 250 gives 125 / 200 = 0.625. A crit chance
    // of 50 with damage 200 lifts our 200 to 300. Enemies without a record count for nothing, so
    // even an empty party wins against them.
    const Case cases[] = {
        {"200 against 50", true, 200, 1, 0, 0, {}, {50}, {}, true, 0.25f},
        {"200 against 250", true, 200, 1, 0, 0, {}, {250}, {}, false, 0.f},
        {"no enemies", true, 200, 1, 0, 0, {}, {}, {}, true, 0.f},
        {"our life halved", true, 200, 1, 0, 0, {0.5f}, {50}, {}, true, 0.5f},
        {"their life halved", true, 200, 1, 0, 0, {}, {250}, {0.5f}, true, 0.625f},
        {"crits", true, 200, 1, 50, 200, {}, {50}, {}, true, 50.f / 300.f},
        {"two targets against two", true, 200, 2, 0, 0, {}, {50, 50}, {}, true, 0.25f},
        {"nobody against unknown enemies", false, 0, 0, 0, 0, {}, {999}, {}, true, 0.f},
        {"nobody against an enemy", false, 0, 0, 0, 0, {}, {50}, {}, false, 0.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        player->partners.clear();
        if (k.hasPartner) AddPartner(k.hp, k.aims, k.crit, k.critDamage);

        const auto [wins, ratio] = FightSetup::JudgeEnemyFightHelp(k.enemies, k.reduce, 1, k.rightReduce);

        EXPECT_EQ(wins, k.wins);
        // Ratios such as 50 / 300 have no exact float value, so the comparison allows for
        // rounding.
        EXPECT_FLOAT_EQ(ratio, k.ratio);
    }

    player->partners.clear();
    const auto p = AddPartner(200, 2);
    // With two targets the partner is worth 200 against one opponent, since the second target
    // finds nobody. An opponent count of 0 lifts that limit and gives 200 x 2 = 400.
    EXPECT_FLOAT_EQ(FightSetup::GetFightValueHelp(*p, 1, {}), 200.f);
    EXPECT_FLOAT_EQ(FightSetup::GetFightValueHelp(*p, 0, {}), 400.f);
    EXPECT_TRUE(FightSetup::JudgeFightResult({}, {{250}}));
}

TEST_F(FightBuild, TriggeredEventConditionsChainOnAttributesAndStopAtTheFirstOtherKind)
{
    using Config::CompareType;
    using Config::ConditionType;
    const auto attribute = [](int value, CompareType compare) {
        Config::ConditionData c;
        c.ConditionType = ConditionType::Attribute;
        c.AttrType = Logic::AttrType::Wish;
        c.Value = value;
        c.CompareType = compare;
        return c;
    };
    const auto weather = [](WeatherType type) {
        Config::ConditionData c;
        c.ConditionType = ConditionType::Weather;
        c.WeatherType = type;
        return c;
    };
    const auto rate = [](float value) {
        Config::ConditionData c;
        c.ConditionType = ConditionType::Rate;
        c.Rate = value;
        return c;
    };
    // These two are named for the Wish value of 10 set below: 10 is more than 5, but does not
    // reach 50.
    const auto passed = attribute(5, CompareType::More);
    const auto failed = attribute(50, CompareType::MoreEqual);
    struct Case {
        const char* name;
        std::vector<Config::ConditionData> conditions;
        bool holds;
    };
    // A failed attribute ends the check with false, and a passed one moves on to the next
    // condition. A weather or rate condition gives the final answer on the spot, which is why a
    // failed attribute behind matching weather does no harm. The rates 100 and -1 make the outcome
    // independent of the draw.
    const Case cases[] = {
        {"no condition", {}, true},
        {"passed, weather mismatched, failed", {passed, weather(WeatherType::Snow), failed}, false},
        {"passed, weather matched, failed", {passed, weather(WeatherType::Drizzle), failed}, true},
        {"failed before the weather", {failed, weather(WeatherType::Drizzle)}, false},
        {"only attributes passed", {passed, passed}, true},
        {"a sure rate", {rate(100.f), failed}, true},
        {"an impossible rate", {rate(-1.f), passed}, false},
    };
    player->_attrs.Set(Logic::AttrType::Wish, 10);
    player->CurWeatherType = WeatherType::Drizzle;
    for (const Case& k : cases) {
        EXPECT_EQ(TravelEventChecks::JudgeTriEventCondition(k.conditions), k.holds) << k.name;
    }
}

TEST_F(FightBuild, TheTravelStatisticLeavesTheLiveAreaStateAndLogsItsCounts)
{
    // Each field gets a recognisable value, so that a simulation that resets or extends the live
    // state without restoring it shows up in the comparisons below.
    player->CurContinentId = 2;
    player->TerrainId = 3;
    player->_curEveLvType = Config::EveLvType::Hard;
    player->OverMainEves = {"main-a", "main-b"};
    player->TraveledEvents = {"evt-fork"};
    player->_finishedEveGuid = {"guid-a"};
    player->OverPartnerDialog = {7};
    Engine::LogCapture log;

    TravelEventChecks::SimulateRollResult();

    // The current player must be the very same object afterwards, not merely one with equal
    // values.
    EXPECT_EQ(Mgr::GameMgr::Instance().Player(), player.get());
    EXPECT_EQ(player->CurContinentId, 2);
    EXPECT_EQ(player->TerrainId, 3);
    EXPECT_EQ(player->_curEveLvType, Config::EveLvType::Hard);
    EXPECT_EQ(player->OverMainEves, (std::vector<std::string>{"main-a", "main-b"}));
    EXPECT_EQ(player->TraveledEvents, std::vector<std::string>{"evt-fork"});
    EXPECT_EQ(player->_finishedEveGuid, std::vector<std::string>{"guid-a"});
    EXPECT_EQ(player->OverPartnerDialog, std::vector<int>{7});

    // The ratio line, the distinct events, then one count per drawn record (never the NPC); every one of
    // the 10,000 x 56 steps draws a record.
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    // The lines are read from the end, so anything logged earlier does not matter. The size is
    // unsigned, and with fewer than six lines the subtractions below would wrap around.
    ASSERT_GE(lines.size(), 6u);
    const std::string& ratio = lines[lines.size() - 6];
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(ratio.rfind("小机会(", 0), 0u) << ratio;
    EXPECT_NE(ratio.find(":中机会("), std::string::npos) << ratio;
    EXPECT_NE(ratio.find(":大机会("), std::string::npos) << ratio;
    EXPECT_NE(ratio.find("(1)"), std::string::npos) << "the smallest of the three is the unit: " << ratio;
    EXPECT_EQ(lines[lines.size() - 5], "触发过的事件数：2");
    int total = 0;
    const int ids[] = {1, 4, 5, 6};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& line = lines[lines.size() - 4 + i];
        const std::string head = "数据id:" + std::to_string(ids[i]) + "，触发";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        // The closing character takes three bytes in UTF-8 and the line break one, hence the four
        // bytes compared.
        ASSERT_EQ(line.substr(line.size() - 4), "次\n") << line;
        // The number starts right after the head, and the conversion stops at the first character
        // that is not a digit.
        total += std::stoi(line.substr(head.size()));
    }
    // Every step adds one to exactly one of the four counts, so a sum of 560,000 shows that no
    // step was lost or went to the NPC.
    EXPECT_EQ(total, 10000 * 56);
}

} // namespace
