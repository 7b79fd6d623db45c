/*
 * Checks how configuration tables turn into picks, lookups and titles, using JSON assets small
 * enough to work out the expected results by hand. A fixture or the test itself loads a table, the
 * test may queue values in random.engine, and then it queries config; a queued integer serves as
 * the index of the candidate to take. Several tests ask for more entries than exist, to pin down
 * that the result gets shorter instead of failing.
 */
#include "LogicTestSupport.h"

#include <algorithm>
#include <set>
#include <tuple>

using namespace Halvek;
using Config::ItemQuality;

namespace {

// Keeps the order of the picks, so the tests compare order as well as content. Entries must not be
// null.
std::vector<int> Ids(const std::vector<const Config::TalentData*>& talents)
{
    std::vector<int> ids;
    for (const auto* t : talents) {
        ids.push_back(t->Id);
    }
    return ids;
}

// Talents 1 and 2 are plain White, 3 is limited by an ad, 4, 5, 7 and 8 need an unlock, and 6
// belongs to role 2. White and Blue have equal weights that add up to 2; Red has none. Talents 7
// and 8 both carry PlayGameCount, in second and in first place.
class TalentSelection : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        Asset("TalentConfig", R"({"QualityWeights":[{"Quality":"White","Weight":1},{"Quality":"Blue","Weight":1}],
            "BaseItemList":[
            {"Id":1,"ItemQuality":"White"},{"Id":2,"ItemQuality":"White"},
            {"Id":3,"ItemQuality":"White","IsAdLimit":true},
            {"Id":4,"ItemQuality":"Blue","NeedUnlock":true},
            {"Id":5,"ItemQuality":"Red","NeedUnlock":true},
            {"Id":6,"ItemQuality":"White","IsRoleLimit":true,"LimitCharacterId":2},
            {"Id":7,"ItemQuality":"Blue","NeedUnlock":true,
             "UnlockConditions":[{"ConditionType":"FinishGameCount"},{"ConditionType":"PlayGameCount"}]},
            {"Id":8,"ItemQuality":"Blue","NeedUnlock":true,"UnlockConditions":[{"ConditionType":"PlayGameCount"}]}]})");
    }
};

} // namespace

// Talent 6 is White too, but its role limit keeps it out of these results.
TEST_F(TalentSelection, PicksFallBackToAnyUnlockedTalentAndNeverRepeat)
{
    // Every quality draw gives White (draw 0); once 1 and 2 are taken the fallback allows the ad talent
    // 3, and then nothing is left: the list is shorter than asked.
    EXPECT_EQ(Ids(config.GetRandTalentByCount(4, nullptr)), (std::vector<int>{1, 2, 3}));

    // The query now admits 4. The draws still give White, so 4 arrives through the fallback, after
    // 3.
    config.SetTalentUnlockedQuery([](int id) { return id == 4; });
    EXPECT_EQ(Ids(config.GetRandTalentByCount(4, nullptr)), (std::vector<int>{1, 2, 3, 4}));

    // Drawing Blue: talent 4 is a candidate once unlocked.
    random.engine.floats = {2.0f};
    EXPECT_EQ(Ids(config.GetRandTalentByCount(1, nullptr)), (std::vector<int>{4}));
}

// An exclusion differs from an earlier pick. Picked talents leave the candidates and so open the
// fallback, as in the test above, while excluded ones still count as candidates and block it.
TEST_F(TalentSelection, ExcludedTalentsAreNeverPickedAndDoNotTriggerTheFallback)
{
    // After 2 is picked, the White candidate 1 is excluded; the fallback does not run, so the ad
    // talent 3 is never reached.
    const std::vector<int> one{1};
    EXPECT_EQ(Ids(config.GetRandTalentByCount(3, &one)), (std::vector<int>{2}));
    // Both White candidates are excluded: the fallback does not run and the pick adds nothing.
    const std::vector<int> both{1, 2};
    EXPECT_TRUE(config.GetRandTalentByCount(1, &both).empty());
}

TEST_F(TalentSelection, LookupsByFlagRoleAndFirstUnlockCondition)
{
    // Talent 5 needs an unlock and none is granted here, so this lookup takes locked talents too.
    // A quality without talents gives null.
    EXPECT_EQ(config.GetRandAimQualityTalent(ItemQuality::Red)->Id, 5);
    EXPECT_EQ(config.GetRandAimQualityTalent(ItemQuality::Orange), nullptr);
    EXPECT_EQ(Ids(config.GetAllAdTalents()), (std::vector<int>{3}));
    EXPECT_EQ(Ids(config.GetRoleLimitTalentDatas(2)), (std::vector<int>{6}));
    EXPECT_TRUE(config.CheckAimTalentIsRoleLimit(6));
    EXPECT_FALSE(config.CheckAimTalentIsRoleLimit(1));
    // An id without a record counts as not limited.
    EXPECT_FALSE(config.CheckAimTalentIsRoleLimit(99));
    // The role comes first, the talent second.
    EXPECT_TRUE(config.CheckAimTalentIsAimRoleLimit(2, 6));
    EXPECT_FALSE(config.CheckAimTalentIsAimRoleLimit(1, 6));
    // Talent 7 carries PlayGameCount as well, but in second place, so it is listed under
    // FinishGameCount alone.
    EXPECT_EQ(Ids(config.GetUnlockTalentsByConditionType(Config::UnlockConditionType::PlayGameCount)), (std::vector<int>{8}));
    EXPECT_EQ(Ids(config.GetUnlockTalentsByConditionType(Config::UnlockConditionType::FinishGameCount)), (std::vector<int>{7}));
}

namespace {

class GameConfig : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        Asset("SpellConfig", R"({"BaseItemList":[{"Id":1},{"Id":2}],"ChangeSpeed":12})");
        Asset("BottleInfoConfig", R"({"BottleAtkInfo":["攻"],"SecondStageInfo":["二"],"PlayerAtkInfo":["甲","乙","丙"]})");
        Asset("ReasoningNpcConfig", R"({"BaseItemList":[{"Id":1}],"UnUsefulWords":[{"Id":1,"Words":"嗯"}]})");
    }
    // Kept out of SetUp because the tests that read this asset need different star lists.
    void Stars(const std::string& stars)
    {
        // Row Bad holds VeryBad at column VeryGood; row VeryGood holds MiddleGood at column Bad.
        Asset("AstrologyConfig", R"({"AuxStarDatas":)" + stars + R"(,
            "MainStarDatas":[{"Id":1,"MainStarType":"Treasure"},{"Id":2,"MainStarType":"Strength"}],
            "LabledMatrix":[[0,0,0,0,1,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0],[5,0,0,0,0,0],[0,0,0,0,0,0]]})");
    }
};

} // namespace

TEST_F(GameConfig, AuxStarsClampTheCountAndTheMatrixIsReadRightThenLeft)
{
    Stars(R"([{"Id":1,"AuxStarType":"Bad"}])");
    // Two stars are asked for and one record exists, so the count drops to 1.
    EXPECT_EQ(config.GetRandAuxStars(2).size(), 1u);

    using Config::AuxStarType;
    // The first argument picks the column and the second the row: VeryGood with Bad reads row Bad,
    // column VeryGood. Swapping them reads the other filled cell.
    EXPECT_EQ(config.GetAuxStarType(AuxStarType::VeryGood, AuxStarType::Bad), AuxStarType::VeryBad);
    EXPECT_EQ(config.GetAuxStarType(AuxStarType::Bad, AuxStarType::VeryGood), AuxStarType::MiddleGood);
    // 6 lies past the six rows and columns and gives Normal instead of reading out of range.
    EXPECT_EQ(config.GetAuxStarType(static_cast<AuxStarType>(6), AuxStarType::VeryGood), AuxStarType::Normal);
    EXPECT_EQ(config.GetMainStarByType(Config::MainStarType::Strength)->Id, 2);
    EXPECT_EQ(config.GetMainStarByType(Config::MainStarType::Reputation), nullptr);
}

TEST_F(GameConfig, AuxStarsMayRepeat)
{
    Stars(R"([{"Id":1},{"Id":2}])");
    // Both draws take index 1, so Id 2 comes twice: a picked star stays among the candidates.
    random.engine.ints = {1, 1};
    const auto stars = config.GetRandAuxStars(2);
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0]->Id, 2);
    EXPECT_EQ(stars[1]->Id, 2);
}

TEST_F(GameConfig, VersesLinesAndWords)
{
    // Verses, unlike stars, do not repeat: index 1 takes Id 2, then index 0 of what is left takes
    // Id 1. Asking for 5 yields the two that exist.
    random.engine.ints = {1, 0};
    const auto verses = config.GetSpellDataByCount(5);
    ASSERT_EQ(verses.size(), 2u);
    EXPECT_EQ(verses[0]->Id, 2);
    EXPECT_EQ(verses[1]->Id, 1);
    EXPECT_FLOAT_EQ(config.GetSpellChangeSpeed(), 12.0f);

    EXPECT_EQ(config.GetRandBottleAtkInfo(), "攻");
    EXPECT_EQ(config.GetBottleStageInfo(1), "二");
    // Text that the asset does not supply comes back as nullopt, not as an empty string; a
    // negative index is answered the same way.
    EXPECT_EQ(config.GetBottleStageInfo(0), std::nullopt);
    EXPECT_EQ(config.GetBottleTip(4), std::nullopt);
    EXPECT_EQ(config.GetBottleTip(-1), std::nullopt);
    const auto lines = config.GetPlayerAtkInfo(5);
    // Compared as a set because the order of the lines is not part of the rule. Asking for 5 gives
    // the three on record.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), (std::set<std::string>{"甲", "乙", "丙"}));
    EXPECT_TRUE(config.GetUnusefulInfo(2).empty());
    EXPECT_EQ(config.GetReasoningNpcData(3).size(), 1u);
    EXPECT_EQ(config.GetRandUnUsefulWord(), "嗯");
}

namespace {

// Partner records 0..6 (Id = position) and player records 7..9. A condition on Wish == 0 holds for a
// fresh character; one on Wish == 999 never does.
class BuddhaTitle : public Testing::RunStateTest {
protected:
    // Builds one record as JSON. Its name part is N plus the id and its reason D plus the id, so a
    // title shows which record each piece came from. With met true the condition asks for Wish
    // equal to 0, otherwise for 999; the given level counts when the condition holds, and a record
    // that fails is rated Low.
    static std::string Record(int id, bool isPlayer, bool isLimit, const std::string& level, bool met,
                              const std::string& extraLevel = "")
    {
        std::string conditions = R"({"Names":["N)" + std::to_string(id) + R"("],"BuddhaLevel":")" + level +
            R"(","CompareType":"Equal","Value":)" + (met ? "0" : "999") + "}";
        if (!extraLevel.empty()) {
            conditions += R"(,{"Names":["L)" + std::to_string(id) + R"("],"BuddhaLevel":")" + extraLevel +
                R"(","CompareType":"Equal","Value":999})";
        }
        return R"({"Id":)" + std::to_string(id) + R"(,"Desc":"D)" + std::to_string(id) + R"(","IsPlayer":)" +
            (isPlayer ? "true" : "false") + R"(,"IsLimit":)" + (isLimit ? "true" : "false") +
            R"(,"ConditionType":"Attr","AttrType":"Wish","Conditions":[)" + conditions + "]}";
    }
    void Records(const std::vector<std::string>& records)
    {
        std::string list;
        for (const auto& r : records) {
            list += (list.empty() ? "" : ",") + r;
        }
        Asset("BuddhaConfig", R"({"BaseItemList":[)" + list + "]}");
    }
    std::shared_ptr<Logic::PartnerLogic> partner = std::make_shared<Logic::PartnerLogic>();
};

} // namespace

TEST_F(BuddhaTitle, PartnerWithOneHighAndTwoMiddleRecords)
{
    // High scores 3 and Middle 2, so the total is 3 + 2 + 2 = 7.
    Records({Record(0, false, false, "High", true), Record(1, false, false, "Middle", true),
             Record(2, false, false, "Middle", true)});
    // The High part N0 leads. The draws then take index 1 of the Middle records 1 and 2, giving
    // N2, and index 0 of what is left, giving N1.
    random.engine.ints = {1, 0};
    const auto [name, desc, score] = config.GetBuddhaName(partner.get());
    EXPECT_EQ(score, 7);
    EXPECT_EQ(name, "N0N2N1佛");
    EXPECT_EQ(desc, "D0");
}

TEST_F(BuddhaTitle, SevenFailingRecordsAreAllLowAndThreeGiveParts)
{
    std::vector<std::string> records;
    for (int id = 0; id < 7; ++id) {
        // Record 4 has no Low condition: it adds no part when drawn.
        records.push_back(Record(id, false, false, id == 4 ? "High" : "Low", false));
    }
    Records(records);
    // Index 4 of the seven draws record 4; the two zeros then take records 0 and 1. A Low record
    // scores 1, hence 7 in total.
    random.engine.ints = {4, 0, 0};
    const auto [name, desc, score] = config.GetBuddhaName(partner.get());
    EXPECT_EQ(score, 7);
    // The drawn record 4 gives no part but still gives the reason.
    EXPECT_EQ(name, "N0N1佛");
    EXPECT_EQ(desc, "D4");
}

TEST_F(BuddhaTitle, FourHighRecordsUseEveryHighPartAndNoOther)
{
    Records({Record(0, false, false, "High", true), Record(1, false, false, "High", true), Record(2, false, false, "High", true),
             Record(3, false, false, "High", true), Record(4, false, false, "Middle", true)});
    const auto [name, desc, score] = config.GetBuddhaName(partner.get());
    EXPECT_EQ(name, "N0N1N2N3佛");
    // The score includes what the name leaves out: 4 × 3 + 2 = 14, though N4 does not appear.
    EXPECT_EQ(score, 14);
}

TEST_F(BuddhaTitle, LimitedPlayerRecordLeadsTheNameAndCrowns)
{
    // Partner records are not considered for the pilgrim.
    Records({Record(0, false, false, "High", true), Record(1, true, false, "High", true), Record(2, true, true, "High", true),
             Record(3, true, false, "High", true)});
    const auto [name, desc, score] = config.GetBuddhaName(player.get());
    // Once the limited record holds, record 3 is filed at the front of the High list: 3, 1, then 2 leads.
    EXPECT_EQ(name, "N2N3N1佛祖");
    EXPECT_EQ(desc, "D2");
    // Three player records at 3 points each; the partner record 0 adds nothing.
    EXPECT_EQ(score, 9);
}

TEST_F(BuddhaTitle, NoRecordGivesTheBareSuffix)
{
    // Without records the suffix still depends on who is asked about. For a partner it also
    // depends on the score: 2 points below still give 菩萨, while 7 points gave 佛 in the tests
    // above.
    EXPECT_EQ(config.GetBuddhaName(player.get()), std::make_tuple(std::string("佛"), std::string(), 0));
    EXPECT_EQ(config.GetBuddhaName(partner.get()), std::make_tuple(std::string("菩萨"), std::string(), 0));
    Records({Record(0, false, false, "Middle", true)});
    EXPECT_EQ(config.GetBuddhaName(partner.get()), std::make_tuple(std::string("N0菩萨"), std::string("D0"), 2));
}
