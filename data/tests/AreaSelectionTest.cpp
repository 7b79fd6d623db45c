/*
 * Checks how ConfigDataMgr picks areas, travel events, item types and weather at random. Draws are
 * scripted on two sources: the shared one answers plain picks from a list, and the engine one
 * answers the percentage roll for partner areas and the weighted draws. The tests compare the
 * chosen Id and often the recorded range as well, because the upper bound tells how many
 * candidates or how much weight was left after filtering. A draw must be queued on the right
 * source before the pick that uses it.
 */
#include "LogicTestSupport.h"

#include "data/logic/PartnerLogic.h"
#include "data/logic/TalentLogic.h"
#include "engine/core/Log.h"

using namespace Halvek;
using Config::EveTag;

namespace {

// Four partner areas of continent 0 and two ordinary areas.
class AreaSelection : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        // Finished areas are named as ContinentId_TerId, so Id 6 is 2_3. It shares terrain 3 with
        // Id 3 but lies on another continent, which makes the continent part necessary.
        Asset("EveLvConfig", R"({"FirstLvEvents":[
            {"Id":1,"ContinentId":0,"TerId":0,"Tags":["Partner"]},
            {"Id":2,"ContinentId":0,"TerId":1,"Tags":["Partner"]},
            {"Id":3,"ContinentId":0,"TerId":3,"Tags":["Partner"]},
            {"Id":4,"ContinentId":0,"TerId":5,"Tags":["Partner"]},
            {"Id":5,"ContinentId":1,"TerId":2},
            {"Id":6,"ContinentId":2,"TerId":3,"Tags":["EasyDie"]}],
            "SecondLvEvents":[{"Id":7,"ContinentId":3,"TerId":0}],
            "ThirdLvEvents":[{"Id":8,"ContinentId":4,"TerId":0}]})");
        Asset("PartnerConfig", R"({"BaseItemList":[{"Id":5,"Name":"五"},{"Id":9,"Name":"九"}]})");
        // Partner 9 stands before 5 in this list, and the talent route tries the ids in that
        // order.
        Asset("TalentConfig", R"({"BaseItemList":[{"Id":40,"Name":"引",
            "EffectData":[{"EffectType":"AimPartnerFightAttr","PartnerIds":[9,5]}]}]})");
    }
    // Turns a null answer into -1, which is no Id in the table, so one comparison covers both
    // outcomes.
    int Pick(Config::EveLvType type, const std::vector<EveTag>* tags, const std::vector<EveTag>* ignore = nullptr)
    {
        const auto* data = config.GetRandEveLvData(type, tags, ignore);
        return data != nullptr ? data->Id : -1;
    }
    const std::vector<EveTag> partnerTag{EveTag::Partner};
};

} // namespace

TEST_F(AreaSelection, DifficultyChoosesTheListAndAnUnknownOneAnswersNull)
{
    const std::vector<EveTag> none;
    random.shared.ints = {0, 0, 0};
    // Middle still reads FirstLvEvents. Hard reads the second list and Hardest the third.
    EXPECT_EQ(Pick(Config::EveLvType::Middle, nullptr), 1);
    EXPECT_EQ(Pick(Config::EveLvType::Hard, nullptr), 7);
    EXPECT_EQ(Pick(Config::EveLvType::Hardest, nullptr), 8);
    EXPECT_EQ(Pick(static_cast<Config::EveLvType>(9), nullptr), -1);
}

TEST_F(AreaSelection, FiltersByTagsIgnoreAndFinishedAreasThenWidens)
{
    const std::vector<EveTag> easy{EveTag::EasyDie};
    // Without tags all six qualify; the shared pick walks the stored order.
    random.shared.ints = {5};
    // The draw is a zero-based index, so 5 selects the sixth area. The upper bound in the recorded
    // range is exclusive and equals the number of candidates.
    EXPECT_EQ(Pick(Config::EveLvType::Normal, nullptr), 6);
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 6}));

    // Ignoring the partner tag leaves the two ordinary areas.
    random.shared.ints = {1};
    EXPECT_EQ(Pick(Config::EveLvType::Normal, nullptr, &partnerTag), 6);
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 2}));

    random.shared.ints = {0};
    EXPECT_EQ(Pick(Config::EveLvType::Normal, &easy), 6);
    // A single candidate is still drawn for, with the range 0 to 1.
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 1}));

    // Once 2_3 is finished no area carries EasyDie: the choice widens to every unfinished area.
    player->OverMainEves.push_back("2_3");
    // Areas 1 to 5 remain after the widening, and index 4 is Id 5. The finished area itself must
    // not come back.
    random.shared.ints = {4};
    EXPECT_EQ(Pick(Config::EveLvType::Normal, &easy), 5);
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 5}));
    // The engine source stays untouched because the percentage bands belong to requests for the
    // partner tag.
    EXPECT_TRUE(random.engine.intCalls.empty());
}

TEST_F(AreaSelection, PartnerBandsFollowTheRollAndTheRates)
{
    // Four candidates: g = 25. Each band is half-open; a roll at a band's end falls into the next band.
    struct Case {
        int roll;
        int r1;
        int r5;
        int expected;
    };
    // With no rates the bands start at 0, 25, 50 and 75. A rate of 10 for partner 1 moves the end
    // of the first band from 25 to 35, so 34 still gives area 1 and 35 gives area 2. A further 10
    // for partner 5 widens the second band to 35 points, which puts its end at 70.
    for (const Case c : {Case{0, 0, 0, 1}, Case{24, 0, 0, 1}, Case{25, 0, 0, 2}, Case{50, 0, 0, 3}, Case{99, 0, 0, 4},
                         Case{34, 10, 0, 1}, Case{35, 10, 0, 2}, Case{69, 10, 10, 2}, Case{70, 10, 10, 3}}) {
        // Both rates are written for every case, since the player lives through the whole loop and
        // would otherwise keep those of the case before.
        player->RIncAimPartnerEveRate().Set(1, c.r1);
        player->RIncAimPartnerEveRate().Set(5, c.r5);
        random.engine.ints = {c.roll};
        EXPECT_EQ(Pick(Config::EveLvType::Normal, &partnerTag), c.expected) << c.roll << " " << c.r1 << " " << c.r5;
        EXPECT_EQ(random.engine.intCalls.back(), (std::pair<int, int>{0, 100}));
    }
}

TEST_F(AreaSelection, FallbackKeepsTheTerrainOneAreaAndDropsTheOtherPartnerAreas)
{
    // 0_0 finished: three candidates, a roll in band 1 names a missing area, so the fallback picks among
    // what is left without 0_3 and 0_5.
    player->OverMainEves.push_back("0_0");
    random.engine.ints = {0};
    random.shared.ints = {0};
    EXPECT_EQ(Pick(Config::EveLvType::Normal, &partnerTag), 2);
    // A range of one shows that 0_3 and 0_5 were removed, which leaves 0_1 alone.
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 1}));

    // Every partner area finished: the choice widens to the ordinary areas and still runs the bands.
    player->OverMainEves = {"0_0", "0_1", "0_3", "0_5"};
    // Two ordinary areas remain, so 10 falls in the first band. That band names 0_0, which is not
    // a candidate, and the fallback takes index 1, Id 6.
    random.engine.ints = {10};
    random.shared.ints = {1};
    EXPECT_EQ(Pick(Config::EveLvType::Normal, &partnerTag), 6);
    EXPECT_EQ(random.engine.intCalls.size(), 2u);
}

TEST_F(AreaSelection, SingleCandidateCoversTheWholeRoll)
{
    // Only 0_0 is left, so g is 100 and even the highest roll, 99, lies in the first band.
    player->OverMainEves = {"0_1", "0_3", "0_5"};
    random.engine.ints = {99};
    EXPECT_EQ(Pick(Config::EveLvType::Normal, &partnerTag), 1);
}

TEST_F(AreaSelection, TalentRouteSkipsHeldPartnersAndSendsPartnerFiveToTerrainThree)
{
    auto talent = std::make_shared<Logic::TalentLogic>();
    // The talent object carries just its id; the effect with its partner list is found in
    // TalentConfig.
    talent->id = 40;
    player->talents.push_back(talent);
    player->partners.push_back(Partner(9));
    // The roll would name band 1; the talent answers before the bands.
    random.engine.ints = {0};
    // Partner 9 is already held, so the route goes on to 5 and terrain 3. In the bands the rate of
    // partner 5 belongs to terrain 1 instead, so the two pairings must be kept apart.
    EXPECT_EQ(Pick(Config::EveLvType::Normal, &partnerTag), 3);

    // Without partner 9 in the party, id 9 comes first and leads to terrain 1.
    player->partners.clear();
    random.engine.ints = {0};
    EXPECT_EQ(Pick(Config::EveLvType::Normal, &partnerTag), 2);
}

TEST(AreaSelectionHelp, GroupFindsAGuidInEitherList)
{
    Config::EventGroup group;
    group.MainEventGroup.resize(1);
    group.MainEventGroup[0].Guid = "main";
    // The match sits in the second entry, so the search has to go beyond the first one.
    group.NormalEvents.resize(2);
    group.NormalEvents[1].Guid = "side";
    EXPECT_TRUE(Mgr::ConfigDataMgr::JudgeGroupHasEve(group, "main"));
    EXPECT_TRUE(Mgr::ConfigDataMgr::JudgeGroupHasEve(group, "side"));
    EXPECT_FALSE(Mgr::ConfigDataMgr::JudgeGroupHasEve(group, "other"));
}

namespace {

class TravelSelection : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        // The zero weights matter. Record 3 gains weight through ExtraWeight for each finished
        // main event, while Equip and weather 1 must never be drawn.
        Asset("TravelConfig", R"({"BaseItemList":[
            {"ID":1,"TravelItemType":"Item","Weight":2},
            {"ID":2,"TravelItemType":"Branch","Weight":1,"Events":[{"Guid":"b1"},{"Guid":"b2"}]},
            {"ID":3,"TravelItemType":"Npc","Weight":0,"ExtraWeight":1},
            {"ID":4,"TravelItemType":"Area","Weight":1}],
            "ItemTypeWeights":[{"CurType":"Equip","Weight":0},{"CurType":"MedicinalMat","Weight":3}],
            "WeatherWeights":[{"Type":1,"Desc":"雨","Weight":0},{"Type":2,"Desc":"雪","Weight":1}]})");
    }
};

} // namespace

TEST_F(TravelSelection, WeightedTravelItemSkipsIgnoredTypesAndExhaustedBranches)
{
    const std::vector<Config::TravelItemType> ignore{Config::TravelItemType::Area};
    const std::vector<std::string> occurred{"b1", "b2"};
    // Candidates 1 and 3; record 3 has weight 0 until a main event is finished.
    random.engine.floats = {2.0f};
    const auto* pick = config.GetRandTravelEveData(&ignore, &occurred);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->ID, 1);
    EXPECT_EQ(random.engine.floatCalls.back(), (std::pair<float, float>{0.0f, 2.0f}));

    // One branch event left: the branch stays in.
    const std::vector<std::string> half{"b1"};
    // Records 1, 2 and 3 weigh 2, 1 and 0, so 2.5 lies past the first share and inside the second.
    random.engine.floats = {2.5f};
    EXPECT_EQ(config.GetRandTravelEveData(&ignore, &half)->ID, 2);

    // The trial weights: after 3 finished events record 3 weighs 3.
    random.engine.floats = {2.5f};
    // The given count replaces the player's own progress: 0 + 1 * 3 = 3. With record 1 the total
    // is 5, and 2.5 lies past the first 2.
    EXPECT_EQ(config.GetRandTravelEveData(&ignore, 3, &occurred)->ID, 3);
    EXPECT_EQ(random.engine.floatCalls.back(), (std::pair<float, float>{0.0f, 5.0f}));

    // Without a list the player's travelled events decide.
    player->TraveledEvents = {"b1", "b2"};
    // The branch is used up and record 3 weighs 0, so after the 2 of record 1 the draw of 2.5
    // reaches the area.
    random.engine.floats = {2.5f};
    EXPECT_EQ(config.GetRandTravelEveData(nullptr, nullptr)->ID, 4);
}

TEST_F(TravelSelection, ByTypeItemTypeAndWeather)
{
    player->TraveledEvents = {"b1", "b2"};
    EXPECT_EQ(config.GetTravelEveDataByType(Config::TravelItemType::Branch), nullptr);
    // A lookup by type does not go by weight, so a record that weighs 0 is still returned.
    EXPECT_EQ(config.GetTravelEveDataByType(Config::TravelItemType::Npc)->ID, 3);
    EXPECT_EQ(config.GetTravelEveDataByType(Config::TravelItemType::Building), nullptr);

    // The draws cover both ends of the range. At 0 the weightless Equip entry comes first in the
    // list and must still be skipped.
    for (const float draw : {0.0f, 1.5f, 3.0f}) {
        random.engine.floats = {draw};
        EXPECT_EQ(config.GetRandTravelItemType(), Config::ItemType::MedicinalMat) << draw;
    }
    random.engine.floats = {0.0f};
    EXPECT_EQ(config.GetRandWeatherWeight()->Desc, "雪");

    Engine::LogCapture log;
    // Only MedicinalMat has weight, so the tally does not depend on the values drawn. The log
    // capture has to exist before the call to receive its output.
    random.engine.floats.clear();
    config.TestCalculateTravelItem();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "MedicinalMat : 100000\n"));
}

TEST(TravelSelectionEmpty, MissingWeightsAnswerFoodAndNull)
{
    Testing::ScopedRandom random;
    Mgr::ResMgr res;
    // The table loads but holds no records and no weight lists. The area table is not loaded at
    // all, and the area pick then answers null.
    ASSERT_TRUE(res.IndexConfigAsset("TravelConfig", R"({"BaseItemList":[]})"));
    Mgr::ConfigDataMgr config(res);
    EXPECT_EQ(config.GetRandTravelItemType(), Config::ItemType::Food);
    EXPECT_EQ(config.GetRandTravelEveData(nullptr, nullptr), nullptr);
    EXPECT_EQ(config.GetRandWeatherWeight(), nullptr);
    EXPECT_EQ(config.GetRandEveLvData(Config::EveLvType::Normal, nullptr, nullptr), nullptr);
}

TEST_F(AreaSelection, RollPastTheLastBandGoesToTheFallback)
{
    std::vector<Config::EveLvData> datas(5);
    const int areas[5][2] = {{0, 0}, {0, 1}, {0, 3}, {0, 5}, {3, 0}};
    for (int i = 0; i < 5; ++i) {
        datas[static_cast<std::size_t>(i)].Id = i;
        datas[static_cast<std::size_t>(i)].ContinentId = areas[i][0];
        datas[static_cast<std::size_t>(i)].TerId = areas[i][1];
        datas[static_cast<std::size_t>(i)].Tags = {EveTag::Partner};
    }
    // Five candidates: g = 20, so the bands end at 80.
    random.engine.ints = {79};
    // Bands of 20 put 79 in the fourth one, which names 0_5, here Id 3.
    EXPECT_EQ(config.GetRandEveLvDataHelp(datas, &partnerTag, nullptr)->Id, 3);
    random.engine.ints = {80};
    // The roll of 80 is past the four bands. The fallback keeps 0_1 and 3_0, so index 1 is Id 4.
    random.shared.ints = {1};
    EXPECT_EQ(config.GetRandEveLvDataHelp(datas, &partnerTag, nullptr)->Id, 4);
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 2}));
}
