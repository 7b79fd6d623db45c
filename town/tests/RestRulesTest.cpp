/*
 * Checks the rest stop's rules without opening its panel: where figures stand, when begging and
 * drops succeed, how chat lines are filled in and which food a partner brings. The first tests
 * call pure functions with tables of inputs. The later ones need the fixture, because they read
 * the party and the records or add food to the player's bag.
 */
#include "journey/tests/JourneyFixture.h"

#include "town/RestRules.h"

#include "data/logic/ItemLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

TEST(RestRules, FiguresStandInPairsRowByRowBehindThePlayer)
{
    struct Place {
        int id;
        float x, y;
    };
    // Rows lie 150 apart in y, and the two figures of a pair mirror each other in x. Even ids
    // stand on the left in the first two rows and on the right in the next two.
    const Place places[] = {{0, -330, -313}, {1, 330, -313}, {2, -130, -163}, {3, 130, -163},
                            {4, 70, -13},    {5, -70, -13},  {6, 270, 137},   {7, -270, 137}};
    for (const Place& p : places) {
        const Engine::Vector2 pos = RestRules::GetPersonPos(p.id);
        EXPECT_EQ(pos.x, p.x) << "figure " << p.id;
        EXPECT_EQ(pos.y, p.y) << "figure " << p.id;
    }
}

TEST(RestRules, AFreshPilgrimsPartnersAlwaysComeBackWithFoodATiredOnesOnlyOnAGoodDraw)
{
    struct Trip {
        int fatigue;
        float r;
        bool success;
    };
    // Up to fatigue 15 the draw is ignored. From 16 on it must be strictly above 0.5, so 0.5 fails
    // and 0.51 succeeds.
    const Trip trips[] = {{15, 0.f, true},   {15, 0.5f, true},  {0, 0.1f, true}, {16, 0.f, false},
                          {16, 0.5f, false}, {16, 0.51f, true}, {80, 1.f, true}, {80, 0.2f, false}};
    for (const Trip& t : trips) EXPECT_EQ(RestRules::BegSucceeds(t.fatigue, t.r), t.success) << t.fatigue << " " << t.r;
}

TEST(RestRules, AnItemLiesByTheRiverBelowTheDropRate)
{
    EXPECT_TRUE(RestRules::DropsAtOpening(0.f));
    EXPECT_TRUE(RestRules::DropsAtOpening(0.399f));
    // The limit itself no longer drops an item: the comparison is strict.
    EXPECT_FALSE(RestRules::DropsAtOpening(0.4f));
    EXPECT_FALSE(RestRules::DropsAtOpening(1.f));
}

TEST(RestRules, ChatLinesTakeTheNamesAndKeepWhatTheNamesCannotFill)
{
    const std::vector<std::string> two{"悟石", "悟鬃"};
    struct Case {
        const char* line;
        std::vector<std::string> names;
        const char* shown;
    };
    // Doubled braces come out as single ones and are not filled in. An index without a name, an
    // unclosed brace, a non-number and a number too long for an integer all stay as written.
    const Case cases[] = {
        {"{0}，等等{1}！", two, "悟石，等等悟鬃！"},
        {"{1}先走，{0}随后", two, "悟鬃先走，悟石随后"},
        {"{0}和{2}", two, "悟石和{2}"},
        {"{0}来了", {}, "{0}来了"},
        {"{{0}}是{0}", two, "{0}是悟石"},
        {"半个{0", two, "半个{0"},
        {"{x}与}", two, "{x}与}"},
        {"{123456789012345678901234567890}", two, "{123456789012345678901234567890}"},
        {"没有名字", two, "没有名字"},
    };
    for (const Case& c : cases) EXPECT_EQ(RestRules::FormatLine(c.line, c.names), c.shown) << c.line;
}

class RestRulesTest : public JourneyFixture {
protected:
    // Sets only the id and the name, without reading a record, so the name can differ from the
    // recorded one.
    std::shared_ptr<Logic::PartnerLogic> Partner(int id, const std::string& name)
    {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        partner->SetId(id);
        partner->Logic::CharacterLogic::SetName(name);
        Player().partners.push_back(partner);
        return partner;
    }
    int Count(Config::ItemType type, int id)
    {
        int n = 0;
        for (const auto& item : Player().items) {
            if (item->ItemType() == type && item->Id() == id) n += item->Count();
        }
        return n;
    }
};

TEST_F(RestRulesTest, NamesComeFromThePartyThenFromTheRecordsAndAMissingRecordGivesNone)
{
    Partner(1, "悟空空");
    // The unknown id gives an empty name rather than being skipped, so the names after it would
    // keep their index.
    EXPECT_EQ(RestRules::ChatNames({1, 5, 4242}, Player()), (std::vector<std::string>{"悟空空", "悟鬃", ""}));
}

TEST_F(RestRulesTest, BeggedFoodFollowsTheMendicityGroupsByRate)
{
    ScopedRandom random;
    // Partner 1 begs from group 0 (rate 2: food 0 or 2) and group 1 (rate 1: food 1); the weighted draw
    // runs over 0..3.
    random.engine.floats = {1.9f, 2.1f};
    random.shared.ints = {0, 1};
    RestRules::GrantBeggedFood(Player(), 1);
    RestRules::GrantBeggedFood(Player(), 1);
    ASSERT_EQ(random.engine.floatCalls.size(), 2u);
    EXPECT_EQ(random.engine.floatCalls[0], std::make_pair(0.f, 3.f));
    EXPECT_EQ(Count(Config::ItemType::Food, 0) + Count(Config::ItemType::Food, 2), 1);
    EXPECT_EQ(Count(Config::ItemType::Food, 1), 1);
}

TEST_F(RestRulesTest, APartnerWithoutGroupsOrWithoutARecordBringsTheFirstFood)
{
    // Two ids without a group to draw from each add one unit of food 0, and each grant sends its
    // own tip.
    for (int id : {9, 4242}) RestRules::GrantBeggedFood(Player(), id);
    EXPECT_EQ(Count(Config::ItemType::Food, 0), 2);
    EXPECT_EQ(std::count(channel.sent.begin(), channel.sent.end(), "TipPanelShowTip"), 2);
}

} // namespace

} // namespace Halvek::Testing
