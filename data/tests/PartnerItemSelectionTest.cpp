/*
 * Checks how the config manager picks one record among several: names, chat groups, dialogs,
 * skills, formulas, products, shop goods and rewards. The fixtures load small JSON tables in
 * SetUp, and the tests check which record comes back. Draws are scripted through two separate
 * sources, random.engine and random.shared, so a value has to be queued in the one the picker
 * reads, before the call. The last two tests build their own managers from other tables.
 */
#include "LogicTestSupport.h"

using namespace Halvek;
using Config::ItemType;

namespace {

class PartnerSelection : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        // The own name 悟空 is repeated in SpecialName and 白龙 stands there twice, to show which
        // duplicates are dropped. The second Primary level record must lose to the first.
        Asset("PartnerConfig", R"({"BaseItemList":[
            {"Id":70,"OriName":"悟空","CanBePartner":true,"SpecialName":["悟空","八戒","沙僧","白龙","白龙"]},
            {"Id":1,"OriName":"石","MonsterType":"God"},
            {"Id":5,"OriName":"熊","CanBePartner":true}],
            "GradeNames":[],"HasAniPartners":[1],
            "LvInfoDatas":[{"Type":"Primary","NameDatas":[{"MinLv":0,"Name":"幼"},{"MinLv":5,"Name":"成"}]},
                           {"Type":"Primary","NameDatas":[{"MinLv":0,"Name":"别"}]}]})");
        Asset("ChatConfig", R"({"BaseItemList":[{"GroupId":1},{"GroupId":2,"NeedAimPartner":true,"PartnerIds":[1]},
            {"GroupId":3,"NeedAimPartner":true,"PartnerIds":[1,5]},{"GroupId":4,"NeedAimPartner":true,"PartnerIds":[1,9]},
            {"GroupId":5,"NeedAimPartner":true,"PartnerIds":[1,1]}]})");
        Asset("PartnerDialogConfig", R"({"BaseItemList":[{"Id":1},{"Id":2}]})");
        Asset("PrimarySkillConfig", R"({"$class":"TrainSkillConfig","BaseItemList":[
            {"Id":1},{"Id":2},{"Id":10,"IsLimit":true,"CharacterId":70},{"Id":11,"IsLimit":true,"CharacterId":5}]})");
    }
};

} // namespace

TEST_F(PartnerSelection, NamesStartWithTheOwnNameAndSkipUsedOnes)
{
    const std::vector<std::string> used{"八戒", "沙僧"};
    const auto names = config.GetPartnerNames(&used, 4, 70);
    // Only the two copies of 白龙 remain; a name authored twice can be offered twice.
    EXPECT_EQ(names, (std::vector<std::string>{"悟空", "白龙", "白龙"}));
    // One draw for each 白龙: the own name goes first without a draw.
    EXPECT_EQ(random.engine.intCalls.size(), 2u);

    EXPECT_EQ(config.GetPartnerNames(nullptr, 1, 70), (std::vector<std::string>{"悟空"}));
    // The own name leaves the pool before the draw: index 2 of 八戒, 沙僧, 白龙, 白龙 is 白龙, while with 悟空
    // still in front it would be 沙僧.
    random.engine.ints = {2};
    EXPECT_EQ(config.GetPartnerNames(nullptr, 2, 70), (std::vector<std::string>{"悟空", "白龙"}));
    EXPECT_TRUE(config.GetPartnerNames(nullptr, 4, 99).empty());
}

TEST_F(PartnerSelection, CountsGradesAndLevelNames)
{
    EXPECT_EQ(config.GetCanBePartnerCount(), 2);
    EXPECT_TRUE(config.JudgeHasAni(1));
    EXPECT_FALSE(config.JudgeHasAni(5));
    EXPECT_TRUE(config.CheckAimPartnerIsGod(1));
    EXPECT_FALSE(config.CheckAimPartnerIsGod(5));
    EXPECT_FALSE(config.CheckAimPartnerIsGod(99));
    // GradeNames is empty here, so 悟 is a fallback and has to come out the same on all three
    // calls.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(config.GetRandPartnerGrade(), "悟");
    }
    // Level 6 takes the name with the highest MinLv it reaches, 5. The overload without a level
    // lists the first Primary record alone, so 别 is absent.
    EXPECT_EQ(config.GetLvName(Config::MonsterType::Primary, 6), "成");
    EXPECT_EQ(config.GetLvName(Config::MonsterType::Primary), (std::vector<std::string>{"幼", "成"}));
    EXPECT_EQ(config.GetLvName(Config::MonsterType::God, 6), "");
    EXPECT_TRUE(config.GetLvName(Config::MonsterType::God).empty());
}

TEST_F(PartnerSelection, ChatGroupsNeedAllTheirPartners)
{
    const std::vector<int> ids{1, 5};
    std::vector<int> offered;
    for (int i = 0; i < 3; ++i) {
        random.shared.ints = {i};
        offered.push_back(config.GetRandChatGroup(&ids)->GroupId);
    }
    // Group 4 falls out because partner 9 is missing, and group 5 because its repeated 1 is not
    // met by the single 1 in ids. The recorded range 0 to 3 has an exclusive end: three
    // candidates, indexes 0 to 2.
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 3}));

    const std::vector<int> none;
    EXPECT_EQ(config.GetRandChatGroup(&none)->GroupId, 1);
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 1}));
    EXPECT_FALSE(Mgr::ConfigDataMgr::JudgeListIntersectHelp(&ids, nullptr));
}

TEST_F(PartnerSelection, DialogsSkipThoseAlreadyPlayed)
{
    player->SetOverPartnerDialog(1);
    // The player holds the list of played dialogs and the config manager's pick respects it,
    // leaving one candidate.
    EXPECT_EQ(config.GetRandPartnerDialog()->Id, 2);
    player->SetOverPartnerDialog(2);
    EXPECT_EQ(config.GetRandPartnerDialog(), nullptr);
}

TEST_F(PartnerSelection, SkillsComeFromTheOwnPoolThenTheCommonOne)
{
    // Skill 10 is limited to character 70 and comes before the common pool, although that pool is
    // not empty.
    EXPECT_EQ(config.GetRandSkillData(70, nullptr)->Id, 10);
    const std::vector<int> ownHeld{10};
    random.shared.ints = {1};
    EXPECT_EQ(config.GetRandSkillData(70, &ownHeld)->Id, 2);
    const std::vector<int> allHeld{1, 2, 10};
    // Skill 11 is still free but belongs to character 5, so neither overload may offer it and both
    // give null.
    EXPECT_EQ(config.GetRandSkillData(70, &allHeld), nullptr);
    EXPECT_EQ(config.GetRandSkillData(&allHeld), nullptr);
}

namespace {

class ItemSelection : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        Asset("FormulaConfig",
              R"({"BaseItemList":[{"ID":0,"Name":"渣"},{"ID":1,"Name":"丹"},{"ID":2,"Name":"丸"},{"ID":4,"Name":"散"}],
            "Datas":[{"Id":1,"NeedDatas":[{"ItemTypeData":{"Type":"MedicinalMat","Id":5}}]},
                     {"Id":2,"NeedDatas":[{"ItemTypeData":{"Type":"MedicinalMat","Id":5}}]},
                     {"Id":4}]})");
        Asset("WorkshopConfig", R"({"BaseItemList":[{"ID":1,"ItemQualities":["White"]},
                {"ID":2,"ItemQualities":["Blue"],"NeedDatas":[{"ItemTypeData":{"Type":"Food","Id":7},"Count":2}]}],
            "LvDatas":[{"WorkshopLv":"Normal","ItemQuaWeights":[{"ItemQuality":"White","Weight":0},{"ItemQuality":"Blue"}]}]})");
        Asset("ShopConfig", R"({"BaseItemList":[{"Id":1,"ItemLv":1,"Weight":100,"BuildingType":["Inn"]},
            {"Id":2,"ItemLv":1,"Weight":1,"BuildingType":["Shop","Inn"]},{"Id":3,"ItemLv":2,"Weight":1,"BuildingType":["Shop"]}]})");
        Asset("BabelConfig", R"({"BaseItemList":[{"ID":1,"BabelItemType":"Props"},{"ID":2,"BabelItemType":"Help"},
            {"ID":3,"BabelItemType":"Props"},{"ID":4,"BabelItemType":"Props"}]})");
        Asset("ManualRewardConfig", R"({"BaseItemList":[{"ID":1,"ManualItemType":"Partner","CollectCount":9},
            {"ID":2,"ManualItemType":"Partner","CollectCount":10},{"ID":3,"ManualItemType":"Title","CollectCount":10}]})");
        Asset("PrayConfig", R"({"BaseItemList":[{"ID":4,"Name":"祈"},{"ID":6,"Name":"福"}],
            "PrayGroups":[{"Weight":5,"Items":[]},{"Weight":0,"Items":[4]},{"Weight":1,"Items":[6,8]}]})");
        Asset("FoodConfig", R"({"BaseItemList":[{"ID":7,"Name":"饼","Quality":"Blue"}]})");
        Asset("BegConfig",
              R"({"ItemTypeDatas":[{"Type":"Food","Id":7,"Quality":"Blue"},{"Type":"Food","Id":99,"Quality":"White"}]})");
    }
    // Each entry is id, type and used count; a count of 0 stands for one unit.
    const std::vector<Config::ItemEntryView> herb{{5, ItemType::MedicinalMat, 0}};
};

} // namespace

TEST_F(ItemSelection, FurnaceTakesTheFirstFormulaAndFallsBackToRefinedItemZero)
{
    // Formula 2 has the same need, so only the order decides. The product is the item whose ID
    // equals the formula's Id.
    EXPECT_EQ(config.GetAimFormulaData(herb)->Id, 1);
    EXPECT_EQ(config.GetAimFormulaItem(herb)->Name, "丹");
    // Formula 4 has no needs, so it suits anything that no earlier formula takes.
    const std::vector<Config::ItemEntryView> other{{9, ItemType::Food, 0}};
    EXPECT_EQ(config.GetAimFormulaData(other)->Id, 4);
    EXPECT_EQ(config.GetAimFormulaItem(other)->Name, "散");
    ASSERT_EQ(config.GetNormalFormulaDatas().size(), 1u);
    EXPECT_EQ(config.GetRandNormalFormulaData()->Id, 4);
}

TEST_F(ItemSelection, WorkshopDrawsTheQualityOnceThenMatchesNeeds)
{
    const std::vector<Config::ItemEntryView> bread{{7, ItemType::Food, 2}};
    const std::vector<Config::ItemEntryView> crumb{{7, ItemType::Food, 1}};
    // The level only ever gives Blue: the White product never comes out, even when nothing else suits.
    for (const float draw : {0.0f, 1.0f}) {
        // 0.0 is the draw at which a loose comparison would let the zero-weight White through.
        random.engine.floats = {draw};
        EXPECT_EQ(config.GetRandWorkshopQuality(Config::WorkshopLv::Normal), Config::ItemQuality::Blue);
    }
    // Bread has the 2 units product 2 needs, crumb only 1. The quality is settled first, so crumb
    // cannot fall back to product 1, which has no needs but is White.
    EXPECT_EQ(config.GetWorkshopData(bread, Config::WorkshopLv::Normal)->ID, 2);
    EXPECT_EQ(config.GetWorkshopData(crumb, Config::WorkshopLv::Normal), nullptr);
    // A level without a record draws White.
    EXPECT_EQ(config.GetRandWorkshopQuality(Config::WorkshopLv::High), Config::ItemQuality::White);
    EXPECT_EQ(config.GetWorkshopData(crumb, Config::WorkshopLv::High)->ID, 1);
}

TEST_F(ItemSelection, ShopsBabelManualPrayAndBegging)
{
    // The heavy record 1 is no shop good.
    random.engine.floats = {0.0f};
    EXPECT_EQ(config.GetRandShopItemData(1, Config::EveBuildingType::Shop)->Id, 2);
    // Inn goods of level 1 weigh 100 and 1. A draw of 50 out of 101 falls within record 1's share.
    random.engine.floats = {50.0f};
    EXPECT_EQ(config.GetRandShopItemData(1, Config::EveBuildingType::Inn)->Id, 1);
    EXPECT_EQ(config.GetRandShopItemData(3, Config::EveBuildingType::Shop), nullptr);

    // Props are 1, 3 and 4. Index 2 takes 4, then index 0 takes 1 from what is left and index 0
    // again takes 3. An item comes once at most, so asking for 5 gives 3.
    random.engine.ints = {2, 0, 0};
    std::vector<int> ids;
    for (const auto* item : config.GetRandBabelItem(5, Config::BabelItemType::Props)) {
        ids.push_back(item->ID);
    }
    EXPECT_EQ(ids, (std::vector<int>{4, 1, 3}));

    // CollectCount must match exactly: 11 does not fall back to the reward for 10. Record 3 also
    // has 10 but is a Title.
    EXPECT_EQ(config.GetManualRewards(UI::ManualItemType::Partner, 10)->ID, 2);
    EXPECT_EQ(config.GetManualRewards(UI::ManualItemType::Partner, 11), nullptr);

    // The empty group is no candidate and the weight-0 group is never chosen.
    for (const float draw : {0.0f, 1.0f}) {
        random.engine.floats = {draw};
        // The float picks the group and the shared int picks the item inside it; index 0 of the
        // last group is item 6.
        random.shared.ints = {0};
        EXPECT_EQ(config.GetRandPrayItem()->Name, "福") << draw;
    }
    random.engine.floats = {1.0f};
    // Index 1 is item 8, which has no record, so the pick ends in null without a second try.
    random.shared.ints = {1};
    EXPECT_EQ(config.GetRandPrayItem(), nullptr);

    // Blue leads to food 7. White is listed only for food 99, which has no record, and Red is not
    // listed, so both give null.
    EXPECT_EQ(config.GetItemByQuality(Config::ItemQuality::Blue)->Name, "饼");
    EXPECT_EQ(config.GetItemByQuality(Config::ItemQuality::White), nullptr);
    EXPECT_EQ(config.GetItemByQuality(Config::ItemQuality::Red), nullptr);
    EXPECT_EQ(config.GetRandBegItemType()->Id, 7);

    EXPECT_EQ(Mgr::ConfigDataMgr::GetConfigPathByType(ItemType::Food), "Assets/Config/ItemConfig/FoodConfig.asset");
    EXPECT_EQ(Mgr::ConfigDataMgr::GetConfigPathByType(ItemType::Sutra), "");
}

TEST(ItemSelectionEmpty, NoFormulaGivesRefinedItemZeroAndNullWithoutIt)
{
    Mgr::ResMgr withZero;
    ASSERT_TRUE(withZero.IndexConfigAsset("FormulaConfig", R"({"BaseItemList":[{"ID":0,"Name":"渣"},{"ID":1}],
        "Datas":[{"Id":1,"NeedDatas":[{"ItemTypeData":{"Type":"Food","Id":7}}]}]})"));
    EXPECT_EQ(Mgr::ConfigDataMgr(withZero).GetAimFormulaItem({})->Name, "渣");

    Mgr::ResMgr res;
    ASSERT_TRUE(res.IndexConfigAsset("FormulaConfig", R"({"BaseItemList":[{"ID":1}],"Datas":[]})"));
    Mgr::ConfigDataMgr config(res);
    // Without item 0 the fallback itself is null, so a caller cannot count on getting an item.
    EXPECT_EQ(config.GetAimFormulaItem({}), nullptr);
    EXPECT_EQ(config.GetRandFormulaData(), nullptr);
    EXPECT_EQ(config.GetRandPrayItem(), nullptr);
    EXPECT_TRUE(config.GetRandBabelItem(3, Config::BabelItemType::Help).empty());
}

TEST(ItemSelectionFurnace, FormulasCountTheChosenUnitsOfEachStack)
{
    Mgr::ResMgr res;
    ASSERT_TRUE(
        res.IndexConfigAsset("FormulaConfig", R"({"BaseItemList":[{"ID":0,"Name":"渣"},{"ID":1,"Name":"丹"},{"ID":2,"Name":"丸"}],
        "Datas":[{"Id":1,"NeedDatas":[{"ItemTypeData":{"Type":"MedicinalMat","Id":0},"Count":2},{"ItemTypeData":{"Type":"Food","Id":1}}]},
                 {"Id":2,"NeedDatas":[{"ItemTypeData":{"Type":"MedicinalMat","Id":0},"Count":3}]}]})"));
    const Mgr::ConfigDataMgr config(res);
    const ItemType mat = ItemType::MedicinalMat;
    const ItemType food = ItemType::Food;
    // Units are summed by id and type over the entries, so 2 in one entry equals 1 and 1 in two.
    // In the fifth case there are three units in all, but material 1 cannot stand in for the
    // missing unit of material 0, and the result is item 0.
    const struct {
        const char* what;
        std::vector<Config::ItemEntryView> chosen;
        const char* made;
    } cases[] = {
        {"two units of one stack and a single", {{0, mat, 2}, {1, food, 1}}, "丹"},
        {"three units of one stack", {{0, mat, 3}}, "丸"},
        {"the stack's units listed apart", {{0, mat, 1}, {0, mat, 1}, {1, food, 1}}, "丹"},
        {"an entry without a used count is one unit", {{0, mat, 0}, {0, mat, 0}, {1, food, 0}}, "丹"},
        {"one unit short of the stack", {{0, mat, 1}, {1, food, 1}, {1, mat, 1}}, "渣"},
        {"the single of the wrong type", {{0, mat, 2}, {1, mat, 1}}, "渣"},
    };
    for (const auto& c : cases) {
        const auto* made = config.GetAimFormulaItem(c.chosen);
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(made->Name, c.made) << c.what;
    }
}
