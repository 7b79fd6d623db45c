/*
 * Checks the reasoning challenge's rules and its needle game against worked numbers. The rules are
 * called directly, mostly from case tables. The needle game keeps state instead: Start hands it
 * callbacks, Advance moves it by a fixed step, and Confirm stops the needle, spends a try and
 * begins a pause. Play wraps that cycle and records what the callbacks report. Times in the game
 * are therefore step counts times the step length, with a little room for rounding.
 */
#include "challenges/ReasoningRules.h"

#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using namespace ReasoningRules;

constexpr float kDt = 0.02f;

Config::ReasoningNpcData Suspect(std::vector<std::pair<int, bool>> dialogs)
{
    Config::ReasoningNpcData record;
    for (auto [id, info] : dialogs) {
        Config::ReasoningDialogData d;
        d.Id = id;
        d.DialogAsset = "Dialogs/d" + std::to_string(id) + ".json";
        d.HasInfo = info;
        record.NormalDialog.push_back(d);
    }
    return record;
}

TEST(ReasoningRules, EachTryNarrowsTheZoneAndQuickensTheNeedle)
{
    struct Case {
        int triesLeft;
        float width;
        float speed;
        float sweep;
    };
    const Case cases[] = {{3, 350.f, 0.5f, 2.f}, {2, 205.f, 0.7f, 1.f / 0.7f}, {1, 60.f, 0.9f, 1.f / 0.9f}};
    for (const Case& c : cases) {
        const PressureLevel level = LevelFor(c.triesLeft);
        EXPECT_FLOAT_EQ(level.zoneWidth, c.width) << c.triesLeft;
        EXPECT_FLOAT_EQ(level.speed, c.speed) << c.triesLeft;
        EXPECT_FLOAT_EQ(SweepSeconds(level.speed), c.sweep) << c.triesLeft;
    }
    // A speed of zero or less has no usable 1 / speed, so the sweep falls back to two seconds, the
    // same as at speed 0.5.
    EXPECT_FLOAT_EQ(SweepSeconds(0.f), 2.f);
    EXPECT_FLOAT_EQ(SweepSeconds(-1.f), 2.f);
}

TEST(ReasoningRules, TheNeedleSweepsThereAndBack)
{
    struct Case {
        float elapsed;
        float value;
    };
    // A two-second sweep makes a four-second cycle: at 3 s the needle is halfway back at 0.5, and
    // 4.5 s is half a second into the next cycle.
    const Case cases[] = {{0.f, 0.f}, {0.5f, 0.25f}, {2.f, 1.f}, {3.f, 0.5f}, {4.f, 0.f}, {4.5f, 0.25f}};
    for (const Case& c : cases) EXPECT_NEAR(NeedleValue(c.elapsed, 2.f), c.value, 1e-5f) << c.elapsed;
}

TEST(ReasoningRules, TheZoneWindowOnTheTrackCountsItsEdges)
{
    struct Case {
        float value;
        float zoneX;
        float width;
        bool hit;
    };
    // Zone x is measured from the middle of an 850-wide track, so a needle value v lies at v * 850
    // - 425. With width 350 the window is -175 to 175: 0.29 gives -178.5 and 0.71 gives 178.5,
    // both just outside.
    const Case cases[] = {
        {0.5f, 0.f, 350.f, true},
        {(0.f + 425.f - 175.f) / 850.f, 0.f, 350.f, true}, // left edge
        {(0.f + 425.f + 175.f) / 850.f, 0.f, 350.f, true}, // right edge
        {0.29f, 0.f, 350.f, false},
        {0.71f, 0.f, 350.f, false},
        {(200.f + 425.f - 30.f) / 850.f, 200.f, 60.f, true},
        {0.5f, 200.f, 60.f, false},
        {(-300.f + 425.f) / 850.f, -300.f, 60.f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHit(c.value, c.zoneX, c.width), c.hit) << c.value << " " << c.zoneX;
}

TEST(ReasoningRules, TwoHitsOfThreeMakeTheSuspectTalk)
{
    EXPECT_FALSE(PressureSucceeded(0));
    EXPECT_FALSE(PressureSucceeded(1));
    EXPECT_TRUE(PressureSucceeded(2));
    EXPECT_TRUE(PressureSucceeded(3));
}

TEST(ReasoningRules, TheAccusedIsTheChosenEntryTheFirstPastTheListAndNoneWithoutSuspects)
{
    struct Case {
        int selected;
        int count;
        int accused;
    };
    // An index past the end or below zero falls back to entry 0; with no suspects there is no
    // entry to fall back to, so the answer is -1.
    const Case cases[] = {{0, 4, 0}, {3, 4, 3}, {4, 4, 0}, {7, 2, 0}, {1, 2, 1}, {-1, 3, 0}, {0, 0, -1}, {2, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(AccusedIndex(c.selected, c.count), c.accused) << c.selected << "/" << c.count;
}

TEST(ReasoningRules, ConversationsAreDrawnFromThoseNotStartedYet)
{
    ScopedRandom random;
    const Config::ReasoningNpcData record = Suspect({{0, true}, {1, false}, {2, false}});
    // Conversation 0 has started, so 1 and 2 remain; the scripted draw of 1 takes the second of
    // them, id 2. The recorded call shows that the upper limit is the number left, not the number
    // in the record.
    random.shared.ints = {1};
    const Config::ReasoningDialogData* d = PickNormalDialog(&record, {0});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Id, 2);
    ASSERT_EQ(random.shared.intCalls.size(), 1u);
    EXPECT_EQ(random.shared.intCalls[0], std::make_pair(0, 2));

    EXPECT_EQ(PickNormalDialog(&record, {0, 1, 2}), nullptr);
    EXPECT_EQ(PickNormalDialog(nullptr, {}), nullptr);
    const Config::ReasoningNpcData none;
    EXPECT_EQ(PickNormalDialog(&none, {}), nullptr);
}

TEST(ReasoningRules, TheMarkerHidesOnceEveryRevealingConversationHasStarted)
{
    struct Case {
        std::vector<std::pair<int, bool>> dialogs;
        std::vector<int> started;
        bool shows;
    };
    // Only conversations flagged as revealing count: starting 1, which is not, leaves the marker
    // up, while starting 0 takes it down. With two flagged, both must have started, in either
    // order.
    const Case cases[] = {
        {{{0, true}, {1, false}}, {}, true},
        {{{0, true}, {1, false}}, {1}, true},
        {{{0, true}, {1, false}}, {0}, false},
        {{{0, true}, {1, true}}, {0}, true},
        {{{0, true}, {1, true}}, {1, 0}, false},
        {{{0, false}, {1, false}}, {0, 1}, true}, // nothing to reveal: the marker never hides
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        const Config::ReasoningNpcData record = Suspect(c.dialogs);
        EXPECT_EQ(HasSomethingToReveal(&record, c.started), c.shows) << c.started.size();
    }
}

// Drives the game on a fixed step: each try waits until the needle reaches `stopAt` (the rising half of
// the sweep), stops it, then waits out the pause.
struct PressureRun {
    std::vector<PressureLevel> levels;
    std::vector<bool> stops;
    int chatter = 0;
    std::optional<bool> over;
};

// The callbacks hold references to the local run, so the game must not be advanced after Play has
// returned; callers only read its final state.
PressureRun Play(PressureGame& game, float zoneX, const std::vector<float>& stopAt)
{
    PressureRun run;
    game.Start(zoneX,
               {[&](const PressureLevel& l) { run.levels.push_back(l); }, [&](bool hit) { run.stops.push_back(hit); },
                [&] { ++run.chatter; }, [&](bool ok) { run.over = ok; }});
    for (float target : stopAt) {
        // The cap keeps a needle that never reaches its target from hanging the test. A stop can
        // land up to one step late: at speed 0.9 a step is 0.018, so a target of 0.5 stops by
        // about 0.518, still inside the narrowest window.
        for (int guard = 0; guard < 100000 && game.Needle() < target; ++guard) game.Advance(kDt);
        EXPECT_TRUE(game.Confirm().has_value());
        for (int guard = 0; guard < 100000 && game.Running() && !game.CanConfirm(); ++guard) game.Advance(kDt);
    }
    return run;
}

TEST(ReasoningRules, ThreeStopsEndTheGameWithTheVerdictOfTheHits)
{
    struct Case {
        std::vector<float> stops; // needle values, zone centred on 0 (hits between the zone's edges)
        int hits;
        bool succeeded;
    };
    // Zone windows with the zone at 0: [0.294, 0.706], [0.379, 0.621], [0.465, 0.535].
    const Case cases[] = {
        {{0.5f, 0.5f, 0.1f}, 2, true},  {{0.5f, 0.1f, 0.1f}, 1, false}, {{0.5f, 0.5f, 0.5f}, 3, true},
        {{0.1f, 0.1f, 0.5f}, 1, false}, {{0.1f, 0.1f, 0.1f}, 0, false},
    };
    for (const Case& c : cases) {
        PressureGame game;
        const PressureRun run = Play(game, 0.f, c.stops);
        EXPECT_TRUE(game.Over());
        EXPECT_EQ(game.Hits(), c.hits);
        ASSERT_TRUE(run.over.has_value());
        EXPECT_EQ(*run.over, c.succeeded);
        // The game plays out its third try even when two hits have already settled the verdict, as
        // in the first row, so three levels and three stops are expected throughout.
        ASSERT_EQ(run.levels.size(), 3u);
        EXPECT_FLOAT_EQ(run.levels[0].zoneWidth, 350.f);
        EXPECT_FLOAT_EQ(run.levels[1].zoneWidth, 205.f);
        EXPECT_FLOAT_EQ(run.levels[2].zoneWidth, 60.f);
        EXPECT_EQ(run.stops.size(), 3u);
    }
}

TEST(ReasoningRules, AStopDuringThePauseIsIgnoredAndTheNextTryComesAfterOneSecond)
{
    PressureGame game;
    int levels = 0;
    game.Start(0.f, {[&](const PressureLevel&) { ++levels; }, nullptr, nullptr, nullptr});
    for (int i = 0; i < 25; ++i) game.Advance(kDt); // 0.5 s: value 0.25
    ASSERT_TRUE(game.Confirm().has_value());
    EXPECT_EQ(game.TriesLeft(), 2);
    const float stoppedAt = game.Needle();
    // 49 steps are 0.98 s, just short of the pause. A refused stop must neither spend a try nor
    // restart the pause.
    for (int i = 0; i < 49; ++i) {
        game.Advance(kDt);
        EXPECT_FALSE(game.Confirm().has_value());
    }
    EXPECT_FLOAT_EQ(game.Needle(), stoppedAt); // the needle stays where it stopped
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(game.TriesLeft(), 2);
    int more = 0;
    for (; more < 10 && levels == 1; ++more) game.Advance(kDt);
    EXPECT_LE(more, 2); // the pause is one second, give or take the rounding of the step
    EXPECT_EQ(levels, 2);
    EXPECT_TRUE(game.CanConfirm());
    EXPECT_FLOAT_EQ(game.Needle(), 0.f);
}

TEST(ReasoningRules, ChatterComesAtOnceAndEveryTwoAndAHalfSecondsUntilTheEnd)
{
    PressureGame game;
    int chatter = 0;
    game.Start(0.f, {nullptr, nullptr, [&] { ++chatter; }, nullptr});
    EXPECT_EQ(chatter, 1);
    // Nobody stops the needle here, so the chatter has to keep its own time. 124 steps reach 2.48
    // s, two more reach 2.52 s, just past the first interval, and another 125 reach 5.02 s, just
    // past the second.
    for (int i = 0; i < 124; ++i) game.Advance(kDt); // 2.48 s
    EXPECT_EQ(chatter, 1);
    for (int i = 0; i < 2; ++i) game.Advance(kDt);
    EXPECT_EQ(chatter, 2);
    for (int i = 0; i < 125; ++i) game.Advance(kDt);
    EXPECT_EQ(chatter, 3);
    game.Abort();
    for (int i = 0; i < 500; ++i) game.Advance(kDt);
    EXPECT_EQ(chatter, 3);
    EXPECT_FALSE(game.Confirm().has_value());
}

} // namespace
} // namespace Halvek::Testing
