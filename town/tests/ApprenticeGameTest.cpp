/*
 * Checks the catching game's counting, clock, ending and retry rules, and the order and position
 * of falling leaves. The game is driven by direct calls with no real time passing, and random
 * draws come from a scripted source, so each run gives the same result.
 */
#include "town/ApprenticeGame.h"

#include "data/mgr/RandomSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

// Hands out the given whole numbers in turn.
class ScriptedDraws : public Mgr::RandomSource {
public:
    explicit ScriptedDraws(std::vector<int> draws) : draws_(std::move(draws)) {}
    int Range(int minInclusive, int maxExclusive) override
    {
        // Starts over when the script runs out; the script must not be empty, or the modulo would
        // divide by zero.
        const int v = draws_[next_++ % draws_.size()];
        // Each scripted number must lie in the range the caller asks for, so a test also fails
        // when that range is too narrow.
        EXPECT_GE(v, minInclusive);
        EXPECT_LT(v, maxExclusive);
        return v;
    }
    float Range(float minInclusive, float) override { return minInclusive; }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

} // namespace

TEST(ApprenticeGameTest, CatchesCountTowardSevenNeverBelowNothingAndTheBarIsFullFromSix)
{
    struct Case {
        const char* name;
        int begin;
        std::vector<int> catches;
        int count;
        bool wins; // the last catch wins the round
        float bar;
    };
    const Case cases[] = {
        {"seven golden leaves from nothing", 0, {1, 1, 1, 1, 1, 1, 1}, 7, true, 1.f},
        {"a plain leaf sets one back", 0, {1, 1, -1, 1}, 2, false, 2.f / 6.f},
        {"plain leaves at nothing stay at nothing", 0, {-1, -1}, 0, false, 0.f},
        {"a head start of three: the first golden leaf shows four", 3, {1}, 4, false, 4.f / 6.f},
        {"six is a full bar but no win", 0, {1, 1, 1, 1, 1, 1}, 6, false, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApprenticeGame game;
        game.Reset(c.begin);
        bool won = false;
        // Overwritten by each catch, so `won` tells about the last one alone.
        for (int n : c.catches) won = game.Catch(n);
        EXPECT_EQ(game.Count(), c.count);
        EXPECT_EQ(game.CountText(), std::to_string(c.count) + "/7");
        EXPECT_EQ(won, c.wins);
        EXPECT_FLOAT_EQ(game.BarFill(), c.bar);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(game.MarkFinished(i), i < c.count) << "mark " << i;
    }
}

TEST(ApprenticeGameTest, SeventeenSecondsRunOutIntoALossAndLeavesStopWithThreeLeft)
{
    ApprenticeGame game;
    game.Reset(0);
    int leaves = 0;
    bool lost = false;
    for (int second = 0; second < 17; ++second) {
        // Asked before the tick, so it sees 17 seconds left on the first pass and 1 on the last;
        // 17 down to 4 makes 14 leaves.
        if (game.LeavesGoOn()) ++leaves;
        lost = game.Tick();
        if (second < 16) {
            EXPECT_FALSE(lost) << "second " << second;
        }
    }
    EXPECT_TRUE(lost);
    EXPECT_EQ(game.SecondsLeft(), 0);
    EXPECT_EQ(leaves, 14) << "one a second from 17 down to 4 left";
    // Still true after the last tick, so running out of time only reports the loss and End is what
    // closes the round.
    EXPECT_TRUE(game.End(false));
    EXPECT_FALSE(game.Tick()) << "a finished round counts no more seconds";
}

TEST(ApprenticeGameTest, TheFirstEndStandsAndCatchesAfterItMoveOnlyTheCount)
{
    ApprenticeGame game;
    game.Open();
    game.Reset(6);
    ASSERT_TRUE(game.Catch(1));
    EXPECT_TRUE(game.End(true));
    EXPECT_FALSE(game.End(false));
    EXPECT_FALSE(game.Catch(1)) << "won once";
    game.Catch(-1);
    game.Catch(-1);
    // From 7, one catch up and two down give 8, 7, 6: the count is not capped at seven, and
    // dropping below it does not undo the win.
    EXPECT_EQ(game.Count(), 6);
    EXPECT_TRUE(game.IsWon());
    EXPECT_FALSE(game.OffersRetry()) << "a won round is left";
    EXPECT_FALSE(game.LeavesGoOn());
}

TEST(ApprenticeGameTest, ALostRoundOffersOneRetryPerOpening)
{
    ApprenticeGame game;
    game.Open();
    game.Reset(0);
    EXPECT_FALSE(game.OffersRetry()) << "not before the end";
    game.End(false);
    ASSERT_TRUE(game.OffersRetry());
    game.SpendRetry();
    // Reset starts another round but does not give the retry back; only Open does, as the last
    // lines check.
    game.Reset(0);
    game.End(false);
    EXPECT_FALSE(game.OffersRetry()) << "the retry is spent";
    game.Open();
    game.Reset(0);
    game.End(false);
    EXPECT_TRUE(game.OffersRetry()) << "a new opening brings it back";
}

TEST(ApprenticeGameTest, TwoOrThreeGoldenLeavesComeBetweenPlainOnesAndTheFirstIsGolden)
{
    // The draws: 3 golden first, then 2, then 3.
    ScriptedDraws draws({3, 2, 3});
    LeafSchedule schedule(draws);
    std::string fall;
    // Eleven calls cover three runs, each closed by one plain leaf: 3 + 1, 2 + 1 and 3 + 1.
    for (int i = 0; i < 11; ++i) fall += schedule.NextIsPlain() ? 'P' : 'G';
    EXPECT_EQ(fall, "GGGPGGPGGGP");
}

TEST(ApprenticeGameTest, ALeafStartsOnAWholeXAcrossThePlayArea)
{
    // Both ends are tried: the source rejects a draw equal to the exclusive limit, so the range
    // asked for must reach past kMaxX.
    for (int x : {LeafSchedule::kMinX, 0, LeafSchedule::kMaxX}) {
        ScriptedDraws draws({x});
        EXPECT_EQ(LeafSchedule::DrawX(draws), x);
    }
}

} // namespace Halvek::Testing
