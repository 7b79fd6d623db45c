/*
 * Checks the workshop's rules without its screen: choosing and freeing units, drawing a recipe and
 * using up what was chosen. Units are marked on the player's own stacks and listed in the rules
 * object; refining turns that list into an outcome, takes the units from the bag and adds the made
 * item. The draws are fixed where one result is wanted and seeded where shares are measured, and
 * the random hooks are cleared after each test.
 */
#include "town/tests/TownFixture.h"

#include "town/WorkshopRules.h"

#include "data/logic/PlayerLogic.h"
#include "data/logic/WorkshopLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::ItemQuality;
using Config::ItemType;
using Config::WorkshopLv;
using ItemPtr = std::shared_ptr<Logic::BaseItemLogic>;

// The weighted roll is the float given; uniform picks hand out the whole number given.
class FixedDraws : public Mgr::RandomSource {
public:
    FixedDraws(float roll, int pick) : roll_(roll), pick_(pick) {}
    // The clamp keeps the pick inside the candidates: pick 1 gives 1 among two, but 0 when there
    // is just one. The upper end is exclusive here and inclusive in the float version.
    int Range(int minInclusive, int maxExclusive) override { return std::clamp(pick_, minInclusive, maxExclusive - 1); }
    float Range(float minInclusive, float maxInclusive) override { return std::clamp(roll_, minInclusive, maxInclusive); }

private:
    float roll_;
    int pick_;
};

// The default pack: at the plain level White weighs 6 and Blue 1; 草鞋 (White, Blue) needs two units of
// 止血草 (herb 0), 斗笠 (Blue and up) needs nothing.
class WorkshopRulesTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        Player().ClearItem();
        Player().WorkshopLv = WorkshopLv::Normal;
    }
    // Tests install draws that live in their own bodies, so the hooks are cleared here, which also
    // happens when an assertion ends a test early.
    void TearDown() override
    {
        Mgr::GameRandom::SetEngine(nullptr);
        Mgr::GameRandom::SetShared(nullptr);
        TownFixture::TearDown();
    }
    ItemPtr Herbs(int count)
    {
        EXPECT_NE(Player().GetItemByType(ItemType::MedicinalMat, 0, count, false), "");
        return Player().GetPlayerItem(0, ItemType::MedicinalMat);
    }
    // An item missing from the bag counts as 0, so a used-up stack can be compared like any other.
    int Held(ItemType type, int id)
    {
        const ItemPtr item = Player().GetPlayerItem(id, type);
        return item != nullptr ? item->Count() : 0;
    }
    WorkshopRules rules;
};

} // namespace

TEST_F(WorkshopRulesTest, ARecipeIsDrawnByTheLevelsQualityAmongThoseTheChosenUnitsMeet)
{
    struct Case {
        const char* name;
        WorkshopLv level;
        float roll;       // the weighted roll over the level's weights
        int pick;         // the uniform pick among the candidates
        int herbs;        // units of herb 0 chosen
        const char* made; // "" for nothing
    };
    // At the plain level the weights add up to 7: a roll of 0 falls in White's first 6, and 6.5
    // falls past them in Blue. With two herbs Blue has two candidates, 草鞋 then 斗笠, so the pick
    // decides; with one herb 草鞋 drops out and pick 0 gives 斗笠.
    const Case cases[] = {
        {"white, two herbs", WorkshopLv::Normal, 0.f, 0, 2, "草鞋"},
        {"white, one herb is short of the need", WorkshopLv::Normal, 0.f, 0, 1, ""},
        {"blue, two herbs, first candidate", WorkshopLv::Normal, 6.5f, 0, 2, "草鞋"},
        {"blue, two herbs, second candidate", WorkshopLv::Normal, 6.5f, 1, 2, "斗笠"},
        {"blue, one herb: only the recipe without needs", WorkshopLv::Normal, 6.5f, 0, 1, "斗笠"},
        {"middle level, purple", WorkshopLv::Middle, 3.5f, 0, 2, "斗笠"},
        {"high level, purple", WorkshopLv::High, 0.f, 0, 1, "斗笠"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Herbs left over and items made in the case before would spoil the counts below. The
        // rules object is shared too, but each refining empties it.
        Player().ClearItem();
        Player().WorkshopLv = c.level;
        FixedDraws draws(c.roll, c.pick);
        Mgr::GameRandom::SetEngine(&draws);
        Mgr::GameRandom::SetShared(&draws);
        // Three herbs are more than any case chooses, so the stack stays in the bag and the rest
        // can be counted: two chosen leave 1.
        const ItemPtr herbs = Herbs(3);
        for (int i = 0; i < c.herbs; ++i) ASSERT_TRUE(rules.AddUnit(herbs));
        const auto outcome = rules.Refine(Player(), 0);
        // An outcome without a made item is a failed attempt, which still costs the units. No
        // outcome at all means that nothing was chosen.
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->made != nullptr ? std::string(outcome->made->Name()) : "", c.made);
        EXPECT_EQ(Held(ItemType::Workshop, outcome->made != nullptr ? outcome->made->Id() : 0), outcome->made != nullptr ? 1 : 0);
        // Made or not, the chosen units are used up.
        EXPECT_EQ(Held(ItemType::MedicinalMat, 0), 3 - c.herbs);
        EXPECT_TRUE(rules.PreparedItems().empty());
    }
}

// Over many seeded draws the qualities come out in the proportion of the level's weights.
TEST_F(WorkshopRulesTest, QualitiesFollowTheLevelsWeightsOverSeededDraws)
{
    struct Case {
        WorkshopLv level;
        ItemQuality common;
        double share; // of the common quality
    };
    const Case cases[] = {
        {WorkshopLv::Normal, ItemQuality::White, 6.0 / 7.0},
        {WorkshopLv::Middle, ItemQuality::Blue, 3.0 / 4.0},
        {WorkshopLv::High, ItemQuality::PurPle, 2.0 / 3.0},
    };
    // The fixed seed makes the run repeatable, so the tolerance below cannot fail by chance on one
    // run and pass on another.
    Mgr::GameRandom::SeedRun(52);
    constexpr int kDraws = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        std::map<ItemQuality, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[Mgr::ConfigDataMgr::Instance().GetRandWorkshopQuality(c.level)];
        // Checked before the share is read, because indexing the map adds a missing quality with a
        // count of 0 and would change its size.
        EXPECT_EQ(seen.size(), 2u);
        // The tolerance of 0.04 is 80 draws out of 2000: at the plain level White is expected
        // about 1714 times, give or take 80.
        EXPECT_NEAR(static_cast<double>(seen[c.common]) / kDraws, c.share, 0.04);
    }
}

TEST_F(WorkshopRulesTest, AStackIsChosenUnitByUnitAndTakenBackOneAtATime)
{
    const ItemPtr herbs = Herbs(2);
    EXPECT_TRUE(rules.AddUnit(herbs));
    EXPECT_TRUE(rules.AddUnit(herbs));
    EXPECT_FALSE(rules.AddUnit(herbs)) << "no third unit of a stack of two";
    EXPECT_EQ(rules.PreparedItems().size(), 2u);
    EXPECT_EQ(herbs->UsedCount(), 2);
    // The stack still counts two herbs in the bag, but both are marked as used, so it has no free
    // unit to offer.
    EXPECT_TRUE(WorkshopRules::UsableItems(Player()).empty());

    EXPECT_TRUE(rules.RemoveUnit(herbs.get()));
    EXPECT_EQ(rules.PreparedItems().size(), 1u);
    EXPECT_EQ(herbs->UsedCount(), 1);
    EXPECT_EQ(WorkshopRules::UsableItems(Player()).size(), 1u);
    EXPECT_TRUE(rules.RemoveUnit(herbs.get()));
    EXPECT_FALSE(rules.RemoveUnit(herbs.get())) << "nothing of it is chosen any more";
    EXPECT_EQ(herbs->UsedCount(), 0);
}

TEST_F(WorkshopRulesTest, TheMessageSaysWhetherTheMadeItemIsTheNeededOne)
{
    // Roll 0 and pick 0 make 草鞋 on both turns, so the needed ID is what changes the message.
    FixedDraws white(0.f, 0);
    Mgr::GameRandom::SetEngine(&white);
    Mgr::GameRandom::SetShared(&white);
    for (int needId : {0, 1}) {
        SCOPED_TRACE(needId);
        // The turn before used up its whole stack, so each turn needs two new herbs.
        const ItemPtr herbs = Herbs(2);
        rules.AddUnit(herbs);
        rules.AddUnit(herbs);
        const auto outcome = rules.Refine(Player(), needId);
        ASSERT_TRUE(outcome && outcome->made != nullptr);
        EXPECT_EQ(outcome->isNeeded, needId == 0);
        EXPECT_EQ(outcome->message,
                  needId == 0 ? "成功炼制出草鞋，正是需要的道具" : "成功炼制出草鞋，但是看起来并不是需要的道具");
        EXPECT_EQ(Player().GetPlayerItem(0, ItemType::MedicinalMat), nullptr) << "a used-up stack leaves the bag";
    }
    EXPECT_EQ(Held(ItemType::Workshop, 0), 2) << "the second pair joins the first";
}

TEST_F(WorkshopRulesTest, RefiningWithNothingChosenChangesNothing)
{
    const ItemPtr herbs = Herbs(2);
    // No draws are installed, as refining is expected to stop before it rolls for a quality.
    EXPECT_FALSE(rules.Refine(Player(), 0).has_value());
    EXPECT_EQ(herbs->Count(), 2);
    EXPECT_EQ(Player().items.size(), 1u);
}

TEST_F(WorkshopRulesTest, AResetFreesEveryUnitOfThePlayersItems)
{
    const ItemPtr herbs = Herbs(2);
    rules.AddUnit(herbs);
    // A unit marked by another screen is freed too.
    EXPECT_NE(Player().GetItemByType(ItemType::Food, 0, 1, false), "");
    // The bread was added last, so it is at the back of the bag. Marking it directly leaves it out
    // of the rules' own list, so a reset that went through that list alone would miss it.
    Player().items.back()->SetUsedCount(1);
    rules.Reset(Player());
    EXPECT_TRUE(rules.PreparedItems().empty());
    for (const auto& item : Player().items) EXPECT_EQ(item->UsedCount(), 0) << item->Name();
}

} // namespace Halvek::Testing
