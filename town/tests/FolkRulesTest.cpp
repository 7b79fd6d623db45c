/*
 * Checks the begging and trading rules without opening their panels. A beg compares a random draw
 * with the candidate's rate, then picks the food from the partner's groups, the begging
 * configuration or, when that is empty, any food; a trade swaps one prayer item for a random food.
 * Draws are queued before each call in the order the rules take them, and results are read from
 * the items held and the tips.
 */
#include "town/tests/TownFixture.h"

#include "town/FolkRules.h"

#include "data/config/ConfigAssets.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::ItemType;

TEST(FolkRules, ABegSucceedsWhenTheDrawIsAtMostTheRate)
{
    struct Draw {
        float rate, draw;
        bool success;
    };
    // The edges matter most: a draw equal to the rate succeeds, 0.35 against 0.35, while 0.3501
    // fails. By the same comparison a rate of 0 still succeeds on a draw of exactly 0.
    const Draw draws[] = {{1.f, 1.f, true},   {1.f, 0.f, true}, {0.35f, 0.35f, true}, {0.35f, 0.3501f, false},
                          {0.35f, 0.f, true}, {0.f, 0.f, true}, {0.f, 0.01f, false},  {0.5f, 0.99f, false}};
    for (const Draw& d : draws) EXPECT_EQ(FolkRules::BegSucceeds(d.rate, d.draw), d.success) << d.rate << " " << d.draw;
}

class FolkRulesTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        Player().ClearItem();
        Player().partners.clear();
    }
};

TEST_F(FolkRulesTest, TheRateIsThePlayersWholeChanceOrThePartnersBegRate)
{
    const auto stone = Join(1, 0.35f, "悟石");
    const auto horse = Join(5, 0.5f, "悟鬃");
    const auto crane = Join(13, 0.666f, "悟鹤");
    struct Case {
        const Logic::CharacterLogic* candidate;
        int percent;
        const char* text;
    };
    // No candidate counts as 0 and the player as 100. The rate 0.666 is 66.6 percent and must be
    // rounded to 67, not cut to 66.
    const Case cases[] = {{nullptr, 0, "<color=#865243>成功率</color> 0%"},
                          {&Player(), 100, "<color=#865243>成功率</color> 100%"},
                          {stone.get(), 35, "<color=#865243>成功率</color> 35%"},
                          {horse.get(), 50, "<color=#865243>成功率</color> 50%"},
                          {crane.get(), 67, "<color=#865243>成功率</color> 67%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FolkRules::RatePercent(c.candidate), c.percent);
        EXPECT_EQ(FolkRules::RateText(c.candidate), c.text);
    }
    // The player comes first and the partners follow in the order they joined; the panel's slot
    // numbers depend on this.
    EXPECT_EQ(FolkRules::Candidates(Player()),
              (std::vector<Logic::CharacterLogic*>{&Player(), stone.get(), horse.get(), crane.get()}));
}

TEST_F(FolkRulesTest, OnlyBeggingHelpEquipmentHelpsBegging)
{
    Give(ItemType::Food, 0, 2);
    Give(ItemType::Equip, 0, 1);
    Give(ItemType::Equip, 1, 1);
    Give(ItemType::Equip, 2, 1);
    Give(ItemType::Pray, 1, 1);
    const auto help = FolkRules::BegHelpItems(Player());
    // Three pieces of equipment are held, and the food and the prayer item are ignored as well;
    // only the equipment of id 1 remains.
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0]->Name(), "紫金钵");
    Player().ClearItem();
    EXPECT_TRUE(FolkRules::BegHelpItems(Player()).empty());
}

TEST_F(FolkRulesTest, ABegByDrawBringsWhatTheCandidateFindsOrTheFailureTip)
{
    ScopedRandom random;
    const auto stone = Join(1, 0.35f, "悟石");
    const auto mud = Join(9, 0.35f, "悟鳅");
    // No record exists under this id, so the beg has to manage without partner data.
    const auto stray = Join(4242, 0.35f, "无名");

    // A failed draw: nothing given, the tip names the candidate.
    random.engine.floats = {0.36f};
    EXPECT_FALSE(FolkRules::Beg(Player(), *stone));
    EXPECT_TRUE(Player().items.empty());
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{"没有人愿意分给悟石食物"}));

    // Partner 1's groups by weight (0 and 2 against 1 over 0..3): the draw 2.5 lands on group 1, its
    // only data the fruit.
    random.engine.floats = {0.35f, 2.5f};
    EXPECT_TRUE(FolkRules::Beg(Player(), *stone));
    // The range asked for shows that the weights were summed to 3 before the draw.
    EXPECT_EQ(random.engine.floatCalls.back(), std::make_pair(0.f, 3.f));
    EXPECT_EQ(Held(ItemType::Food, 1), 1);

    // Without groups, and without a record at all, the entries of the begging configuration: the third
    // and then the first.
    random.engine.floats = {0.f, 0.f};
    random.shared.ints = {2, 0};
    // Each beg takes one float for its success and one int for the entry: 2 gives this partner the
    // prayer item, 0 gives the next one food 0.
    EXPECT_TRUE(FolkRules::Beg(Player(), *mud));
    EXPECT_TRUE(FolkRules::Beg(Player(), *stray));
    EXPECT_EQ(Held(ItemType::Pray, 1), 1);
    EXPECT_EQ(Held(ItemType::Food, 0), 1);

    // The player's chance is whole: the highest draw still succeeds.
    random.engine.floats = {1.f};
    random.shared.ints = {1};
    EXPECT_TRUE(FolkRules::Beg(Player(), Player()));
    EXPECT_EQ(Held(ItemType::Food, 2), 1);
}

TEST_F(FolkRulesTest, AnEmptyBeggingConfigurationBringsARandomFoodNamedInTheTip)
{
    // The default pack's begging entries, emptied for this test only.
    auto* beg = const_cast<Config::BegConfig*>(Mgr::ConfigDataMgr::Instance().GetBegConfig());
    ASSERT_NE(beg, nullptr);
    // The configuration is shared by the tests that follow. The destructor puts the entries back
    // even if an assertion leaves the test early, and the copy is taken before the clear below.
    struct Restore {
        Config::BegConfig* config;
        std::vector<Config::ItemTypeQuaData> saved;
        ~Restore() { config->ItemTypeDatas = saved; }
    } restore{beg, beg->ItemTypeDatas};
    beg->ItemTypeDatas.clear();

    ScopedRandom random;
    const auto mud = Join(9, 1.f, "悟鳅");
    const auto stray = Join(4242, 1.f, "无名");
    // With rates of 1 every beg here succeeds, and the ints are used as food ids: 1, 2 and 3 for
    // the three candidates in turn.
    random.shared.ints = {1, 2, 3};
    EXPECT_TRUE(FolkRules::Beg(Player(), Player()));
    EXPECT_TRUE(FolkRules::Beg(Player(), *mud));
    EXPECT_TRUE(FolkRules::Beg(Player(), *stray));
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{"我化到了一份<野果>", "悟鳅化到了一份<素斋>", "无名化到了一份<仙桃>"}));
    EXPECT_EQ(Held(ItemType::Food, 1), 1);
    EXPECT_EQ(Held(ItemType::Food, 2), 1);
    EXPECT_EQ(Held(ItemType::Food, 3), 1);
}

TEST_F(FolkRulesTest, EachPrayerItemOfIdFourBuysOneFoodUntilNoneIsLeft)
{
    ScopedRandom random;
    Give(ItemType::Pray, 4, 3);
    Give(ItemType::Pray, 1, 1);
    random.shared.ints = {1, 1, 3};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(FolkRules::Trade(Player())) << i;
    // The fourth trade has nothing to pay with: it returns false, gives no food and sends the last
    // of the four tips.
    EXPECT_FALSE(FolkRules::Trade(Player()));
    EXPECT_EQ(Held(ItemType::Pray, 4), 0);
    // The prayer item of another id is no payment and stays untouched.
    EXPECT_EQ(Held(ItemType::Pray, 1), 1);
    // The two fruits merge into one stack.
    EXPECT_EQ(Held(ItemType::Food, 1), 2);
    EXPECT_EQ(Held(ItemType::Food, 3), 1);
    EXPECT_EQ(town.Tips(),
              (std::vector<std::string>{"消耗1个朴青，交换到1个野果", "消耗1个朴青，交换到1个野果", "消耗1个朴青，交换到1个仙桃",
                                        "没有可以用来交换的朴青"}));
}

TEST_F(FolkRulesTest, WithoutPrayerItemsOrWithOnlyOtherOnesNothingIsTraded)
{
    Give(ItemType::Pray, 0, 2);
    EXPECT_FALSE(FolkRules::Trade(Player()));
    EXPECT_EQ(Held(ItemType::Pray, 0), 2);
    // Nothing was added either: the refused trade leaves the one stack it found.
    EXPECT_EQ(Player().items.size(), 1u);
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{"没有可以用来交换的朴青"}));
}

} // namespace

} // namespace Halvek::Testing
