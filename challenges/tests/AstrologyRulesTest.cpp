/*
 * Checks the rules behind the astrology game without a UI: how a fortune looks, what a star's text
 * says, which side star is auspicious, how four cards are dealt around the aim, and whether a
 * chosen fortune meets it. Dealing is tested in two ways: one test scripts the draws to pin down
 * the exact order, the other seeds the generator and checks properties over many deals.
 */
#include "challenges/AstrologyRules.h"

#include "data/mgr/RandomSource.h"
#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace Halvek::Testing {
namespace {

using Config::AuxStarType;
using Config::MainStarType;

TEST(AstrologyRules, EachFortuneShowsItsNameColourFrameAndPictureAndAnyOtherValueNone)
{
    struct Case {
        AuxStarType type;
        const char* name;
        const char* colour;
        bool good;
        int picture;
    };
    // 中吉 and 末吉 share colour, frame and picture, as do 平 and 凶, so the name alone tells the two of
    // a pair apart.
    const Case cases[] = {
        {AuxStarType::VeryGood, "大吉", "#e04429", true, 0},   {AuxStarType::MiddleGood, "中吉", "#d8715f", true, 1},
        {AuxStarType::LittleGood, "末吉", "#d8715f", true, 1}, {AuxStarType::Normal, "平", "#65acab", false, 2},
        {AuxStarType::Bad, "凶", "#65acab", false, 2},         {AuxStarType::VeryBad, "大凶", "#3c8392", false, 3},
    };
    for (const Case& c : cases) {
        const auto look = AstrologyRules::LookOf(c.type);
        ASSERT_TRUE(look.has_value()) << c.name;
        EXPECT_STREQ(look->name, c.name);
        EXPECT_STREQ(look->colour, c.colour) << c.name;
        EXPECT_EQ(look->goodFrame, c.good) << c.name;
        EXPECT_EQ(look->infoPicture, c.picture) << c.name;
    }
    // Value 6 is outside the six fortunes and must give an empty optional, not a default look.
    EXPECT_FALSE(AstrologyRules::LookOf(static_cast<AuxStarType>(6)).has_value());
}

TEST(AstrologyRules, AMainStarGovernsWhatItsKindNamesAndAnUnknownKindOddJobs)
{
    EXPECT_EQ(AstrologyRules::MainStarInfo(MainStarType::Treasure), "主管财富");
    EXPECT_EQ(AstrologyRules::MainStarInfo(MainStarType::Reputation), "主管名声");
    EXPECT_EQ(AstrologyRules::MainStarInfo(MainStarType::Strength), "主管力量");
    EXPECT_EQ(AstrologyRules::MainStarInfo(static_cast<MainStarType>(7)), "主管杂事");
}

TEST(AstrologyRules, TheNearerAuxiliaryStarIsAuspiciousAndATieFavoursTheRightOne)
{
    struct Case {
        int main, left, right;
        int leftDistance, rightDistance;
        bool leftAuspicious;
    };
    // Distance is the absolute difference of the positions, and the left star wins only if it is
    // strictly nearer: with main 5, left 3 and right 7 are both 2 away, so the right one is
    // auspicious.
    const Case cases[] = {
        {5, 3, 9, 2, 4, true},  // left nearer
        {5, 9, 4, 4, 1, false}, // right nearer
        {5, 3, 7, 2, 2, false}, // the same distance on both sides: the right one
        {5, 2, 2, 3, 3, false}, // one star drawn twice
        {0, 0, 5, 0, 5, true},  // a star on the main star itself
    };
    for (const Case& c : cases) {
        const AstrologyRules::StarReading reading = AstrologyRules::Read(c.main, c.left, c.right);
        EXPECT_EQ(reading.leftDistance, c.leftDistance) << c.main << " " << c.left << " " << c.right;
        EXPECT_EQ(reading.rightDistance, c.rightDistance) << c.main << " " << c.left << " " << c.right;
        EXPECT_EQ(reading.leftAuspicious, c.leftAuspicious) << c.main << " " << c.left << " " << c.right;
        EXPECT_NE(reading.leftAuspicious, reading.rightAuspicious());
    }
    EXPECT_EQ(AstrologyRules::AuxStarInfo(2, true), "距离主星2丈，是为祥瑞");
    EXPECT_EQ(AstrologyRules::AuxStarInfo(3, false), "距离主星3丈，是为不详");
}

TEST(AstrologyRules, TheAimIsDealtAtTheDrawnPositionAmongThreeDistinctOtherFortunes)
{
    // Three picks without repeats from the five fortunes left (from pools of 5, 4, 3), then the position.
    for (int at = 0; at < AstrologyRules::kCardCount; ++at) {
        // A fresh source per pass lets intCalls start empty, so its size can be compared with
        // four.
        ScopedRandom random;
        // Without 平 the pool is 大吉, 中吉, 末吉, 凶, 大凶. Draw 4 takes 大凶, 0 takes 大吉, and 1 takes 末吉
        // from the remaining 中吉, 末吉, 凶. The pool must keep its order after a removal, or the third
        // draw would hit another fortune.
        random.engine.ints = {4, 0, 1, at};
        const auto cards = AstrologyRules::DealCards(AuxStarType::Normal);
        std::vector<AuxStarType> others = {AuxStarType::VeryBad, AuxStarType::VeryGood, AuxStarType::LittleGood};
        others.insert(others.begin() + at, AuxStarType::Normal);
        EXPECT_TRUE(std::equal(cards.begin(), cards.end(), others.begin())) << "aim at " << at;
        ASSERT_EQ(random.engine.intCalls.size(), 4u);
        EXPECT_EQ(random.engine.intCalls[0], std::make_pair(0, 5));
        EXPECT_EQ(random.engine.intCalls[2], std::make_pair(0, 3));
        EXPECT_EQ(random.engine.intCalls[3], std::make_pair(0, 4)) << "the position is drawn from all four";
    }
}

TEST(AstrologyRules, OverManyDealsEveryPositionHoldsTheAimAndTheOtherCardsNeverRepeatIt)
{
    Mgr::GameRandom::SeedStandIns(46);
    const AuxStarType aims[] = {AuxStarType::VeryGood, AuxStarType::Bad, AuxStarType::VeryBad};
    for (const AuxStarType aim : aims) {
        std::set<int> positions;
        // With even draws, the chance that a given position stays unused is 0.75 to the power of
        // 200, so the check on the positions does not depend on luck.
        for (int deal = 0; deal < 200; ++deal) {
            const auto cards = AstrologyRules::DealCards(aim);
            ASSERT_EQ(std::count(cards.begin(), cards.end(), aim), 1);
            EXPECT_EQ(std::set<AuxStarType>(cards.begin(), cards.end()).size(), 4u) << "four distinct fortunes";
            positions.insert(static_cast<int>(std::find(cards.begin(), cards.end(), aim) - cards.begin()));
        }
        EXPECT_EQ(positions, (std::set<int>{0, 1, 2, 3}));
    }
}

TEST(AstrologyRules, OnlyTheAimedFortuneMeetsTheOmen)
{
    // 0 means that the omen is met and 1 that it is not. A better fortune does not help: 大吉 paired
    // with 凶 still gives 1.
    EXPECT_EQ(AstrologyRules::Result(AuxStarType::Bad, AuxStarType::Bad), 0);
    EXPECT_EQ(AstrologyRules::Result(AuxStarType::VeryGood, AuxStarType::Bad), 1);
    EXPECT_EQ(AstrologyRules::Result(AuxStarType::Normal, AuxStarType::VeryBad), 1);
}

} // namespace
} // namespace Halvek::Testing
