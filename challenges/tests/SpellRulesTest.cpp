/*
 * Steps the spell game and the card's bar by fixed frames, without a UI, and compares times and
 * values with worked schedules. The fixture indexes a small spell config and installs it as the
 * shared config instance. Open starts a countdown, then play begins and the bubbles fade in; four
 * tapped lines form a volley that holds the bar, hits it and brings a new board. Listener
 * callbacks record the events. Some tests reopen one game object for several cases, so each case
 * sets its own listener before opening.
 */
#include "challenges/SpellRules.h"

#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Event::SpellEndState;
using SpellRules::SpellGame;

constexpr float kDt = 0.02f;

// Two scriptures of four lines exactly fill a board of eight, so the dealt lines are known in
// advance. The differing ExtraValue numbers let a bonus sum show which scriptures it counted.
const char* const kSpells = R"({"ChangeSpeed": 20, "BaseItemList": [
  {"Id": 0, "Name": "A", "SpellInfos": ["a0", "a1", "a2", "a3"], "ExtraValue": 2},
  {"Id": 1, "Name": "B", "SpellInfos": ["b0", "b1", "b2", "b3"], "ExtraValue": 3}]})";

class SpellRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<Engine::DataError> errors;
        ASSERT_TRUE(res.IndexConfigAsset("SpellConfig", kSpells, &errors));
        Mgr::ConfigDataMgr::SetInstance(&config);
    }
    // The shared instance points at this fixture's own config, so it is cleared before the fixture
    // is destroyed.
    void TearDown() override { Mgr::ConfigDataMgr::SetInstance(nullptr); }

    // Steps the game by fixed frames for `seconds`.
    void Run(double seconds)
    {
        // kDt as a float is slightly under 0.02, so ten steps add up to just under 0.2. Without
        // the small margin Run(0.2) would take an eleventh step.
        for (double t = 0; t < seconds - 1e-6; t += kDt) game.Update(kDt);
    }
    // Steps until `done`, at most `limit` seconds; the seconds it took.
    double RunUntil(const std::function<bool()>& done, double limit = 30)
    {
        double t = 0;
        while (!done() && t < limit) {
            game.Update(kDt);
            t += kDt;
        }
        return t;
    }
    // Opens the game and plays through the countdown to the first board.
    void Start(float speed = 20)
    {
        // Play begins before the bubbles can be tapped, so the clock has already run for the
        // length of the fade when this returns, and so has the bar unless its speed is 0.
        game.Open(speed, 0.2f);
        RunUntil([this] { return game.IsPlaying(); });
        RunUntil([this] { return game.Tappable(0); });
    }
    // The bubbles holding lines of scripture `id`, board order.
    std::vector<int> BubblesOf(int id)
    {
        std::vector<int> out;
        for (int i = 0; i < game.Shown(); ++i) {
            if (game.BubblePara(i).Id == id) out.push_back(i);
        }
        return out;
    }
    void TapAll(const std::vector<int>& bubbles)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        for (int i : bubbles) ASSERT_TRUE(game.Tap(i)) << i;
    }

    Mgr::ResMgr res;
    Mgr::ConfigDataMgr config{res};
    ScopedRandom random;
    SpellGame game;
};

TEST_F(SpellRulesTest, ABoardLaysTheEightLinesOfTwoScripturesRedThenBlueWithDistinctGlyphs)
{
    // The engine source draws the second scripture first.
    random.engine.ints = {1, 0};
    std::vector<int> counts;
    SpellGame::Listener listener;
    listener.countdown = [&](int n) { counts.push_back(n); };
    game.SetListener(listener);
    game.Open(20, 0.2f);
    RunUntil([this] { return game.IsPlaying(); });
    EXPECT_EQ(counts, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    ASSERT_EQ(game.Shown(), 8);
    // A multiset keeps repeats, so a line dealt twice would show; the glyphs go into a set, where
    // a repeat would leave fewer than eight.
    std::multiset<std::string> names;
    std::set<std::string> glyphs;
    for (int i = 0; i < 8; ++i) {
        const SpellPara& p = game.BubblePara(i);
        names.insert(p.Name);
        glyphs.insert(p.IconPath);
        // The first scripture drawn is red.
        EXPECT_EQ(p.SymbolColor, p.Id == 1 ? SpellSymbolColor::Red : SpellSymbolColor::Blue) << p.Name;
        EXPECT_EQ(p.Name[0], p.Id == 0 ? 'a' : 'b');
    }
    EXPECT_EQ(names, (std::multiset<std::string>{"a0", "a1", "a2", "a3", "b0", "b1", "b2", "b3"}));
    EXPECT_EQ(glyphs.size(), 8u);
    for (const std::string& g : glyphs) EXPECT_EQ(g.rfind("scriptures_", 0), 0u) << g;
}

TEST_F(SpellRulesTest, TheBarRisesAtTheConfiguredSpeedAndTheBubblesAnswerOnlyAfterTheirFadeIn)
{
    game.Open(20, 0.2f);
    RunUntil([this] { return game.IsPlaying(); });
    EXPECT_FALSE(game.Tap(0)) << "still fading in";
    Run(0.2);
    EXPECT_TRUE(game.Tap(0));
    EXPECT_FALSE(game.Tap(0)) << "a tapped bubble";
    Run(1.0);
    // The fade of 0.2 s and the further second make 1.2 s at 20 a second, or 24: one ready line
    // neither holds the bar nor lowers it.
    EXPECT_NEAR(game.Value(), 24.0f, 1.0f);
    EXPECT_EQ(game.Ready().size(), 1u);
}

TEST_F(SpellRulesTest, VolleysHitOnTheirScheduleHoldTheBarAndDealTheNextBoard)
{
    struct Case {
        const char* name;
        bool same;
        std::vector<double> hitTimes;
        double redealAt;
        float totalHit;
    };
    // Times count from the fourth tap. Four lines of one scripture land as a single hit of 24;
    // mixed lines hit one by one, 0.3 s apart and 12 in all. The mixed volley's new board comes at
    // 1.2 s, while its last two hits are still ahead.
    const Case cases[] = {
        {"one scripture", true, {2.1}, 1.1, -24},
        {"mixed", false, {0.7, 1.0, 1.3, 1.6}, 1.2, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> hits;
        double t = 0;
        SpellGame::Listener listener;
        // The callback runs inside Update, before t moves on, so a hit is stamped one step early;
        // the tolerance of one and a half steps covers that.
        listener.lineHit = [&](int) { hits.push_back(t); };
        listener.fullSpellHit = [&] { hits.push_back(t); };
        game.SetListener(listener);
        // With no rise of its own the bar moves only by hits, and lifting it to 50 keeps a drop of
        // 24 clear of zero.
        Start(0);
        game.ChangeEndurance(50);
        std::vector<int> taps = BubblesOf(0);
        if (!c.same) taps = {BubblesOf(0)[0], BubblesOf(0)[1], BubblesOf(1)[0], BubblesOf(0)[2]};
        TapAll(taps);
        EXPECT_TRUE(game.IsPaused());
        // Counted after the volley's taps, so the first increase marks the new deal. The extra tap
        // below goes to a bubble untouched in both cases, so its refusal comes from the four ready
        // lines, not from a used bubble.
        const int boards = game.Boards();
        // Taps while four lines are ready are ignored.
        EXPECT_FALSE(game.Tap(BubblesOf(1).back()));
        double redeal = -1;
        while (t < 3.0) {
            game.Update(kDt);
            t += kDt;
            if (redeal < 0 && game.Boards() > boards) redeal = t;
        }
        ASSERT_EQ(hits.size(), c.hitTimes.size());
        for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i], c.hitTimes[i], kDt * 1.5) << i;
        EXPECT_NEAR(redeal, c.redealAt, kDt * 1.5);
        EXPECT_FLOAT_EQ(game.Value(), 50 + c.totalHit);
        EXPECT_TRUE(game.Ready().empty());
        EXPECT_FALSE(game.IsPaused());
    }
}

TEST_F(SpellRulesTest, TheBarIsHeldFromTheFourthTapUntilTheVolleyLetsGo)
{
    Start(20);
    const float before = game.Value();
    TapAll(BubblesOf(0));
    // The hit is due 2.1 s after the last tap: the first second falls inside the hold, and the
    // next 1.2 s end at 2.2 s, just past the hit.
    Run(1.0);
    EXPECT_FLOAT_EQ(game.Value(), before);
    Run(1.2);
    EXPECT_GT(game.Value(), before - 24.0f) << "the bar rises again after the hit";
    EXPECT_FALSE(game.IsPaused());
}

TEST_F(SpellRulesTest, TheGameEndsCalmWhenTheTimeRunsOutAndLosesControlWhenTheBarFills)
{
    struct Case {
        const char* name;
        float speed;
        SpellEndState state;
        double endsAt;
    };
    // At 6 a second the bar would need 16.7 s to reach 100, more than the 15 s on the clock; at 20
    // it needs only 5 s.
    const Case cases[] = {
        {"the clock runs out", 6.0f, SpellEndState::UnderControl, 15.0},
        {"the bar fills", 20.0f, SpellEndState::LoseControl, 5.0},
        // The last frame's rise would fill the bar; the time-out comes first.
        {"both on one frame", 100.0f / 15.0f, SpellEndState::UnderControl, 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SpellEndState> ends;
        SpellGame::Listener listener;
        listener.ended = [&](SpellEndState s) { ends.push_back(s); };
        game.SetListener(listener);
        game.Open(c.speed, 0.2f);
        RunUntil([this] { return game.IsPlaying(); });
        const double t = RunUntil([this] { return game.HasEnded(); });
        EXPECT_NEAR(t, c.endsAt, 0.05);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], c.state);
        EXPECT_EQ(game.EndState(), c.state);
        const float value = game.Value();
        game.ChangeEndurance(-30);
        Run(1.0);
        EXPECT_FLOAT_EQ(game.Value(), value) << "nothing moves the bar after the end";
        EXPECT_EQ(ends.size(), 1u);
    }
}

TEST_F(SpellRulesTest, AHoldPastTheTimeShowsZeroAndEndsCalmOnTheFirstFreeFrame)
{
    Start(0);
    // The clock is cut to half a second while the volley holds the game for about two, so time
    // runs out during the hold. The end is decided only on a free frame: the one that releases the
    // hold does not end the game, the next Update does.
    game.SetPara(0.5f, 0);
    TapAll(BubblesOf(0));
    Run(1.0);
    EXPECT_FALSE(game.HasEnded());
    EXPECT_EQ(SpellRules::TimeText(game.SecondsLeft()), "0");
    RunUntil([this] { return !game.IsPaused(); }, 3.0);
    EXPECT_FALSE(game.HasEnded());
    game.Update(kDt);
    EXPECT_TRUE(game.HasEnded());
    EXPECT_EQ(game.EndState(), SpellEndState::UnderControl);
}

TEST_F(SpellRulesTest, TheEndOverlayAnswersOnceAfterItsFadeAndASecond)
{
    game.Open(50, 0.2f);
    RunUntil([this] { return game.HasEnded(); });
    EXPECT_FALSE(game.Finish());
    const double t = RunUntil([this] { return game.CanFinish(); });
    // The overlay needs 0.2 s of fade and one second more. Finish is refused until then and
    // succeeds once, so one end is not handed back twice.
    EXPECT_NEAR(t, 1.2, kDt * 1.5);
    EXPECT_TRUE(game.Finish());
    EXPECT_FALSE(game.Finish());
}

TEST_F(SpellRulesTest, TheTrailingBarFollowsAFallOverHalfASecondAndJumpsWithARise)
{
    Start(0);
    game.ChangeEndurance(60);
    EXPECT_FLOAT_EQ(game.TrailValue(), 60);
    game.ChangeEndurance(-20);
    EXPECT_FLOAT_EQ(game.TrailValue(), 60);
    // The trail falls from 60 to 40 in half a second, so at 0.25 s it is midway at 50, and by 0.55
    // s it has caught up.
    Run(0.25);
    EXPECT_NEAR(game.TrailValue(), 50, 1.0f);
    Run(0.3);
    EXPECT_FLOAT_EQ(game.TrailValue(), 40);
}

TEST_F(SpellRulesTest, VerseOrderPutsEachLineAtItsFirstFreeVerse)
{
    Config::SpellData record;
    // x stands at verses 0 and 2: the first x takes 0, so the second takes 2. A line absent from
    // the record, like q, gets no verse.
    record.SpellInfos = {"x", "y", "x", "z"};
    auto para = [](const char* name) { return SpellPara().SetName(name); };
    const auto order = SpellRules::VerseOrder({para("z"), para("x"), para("x"), para("q")}, record);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 2);
    EXPECT_FALSE(order[3].has_value());
    EXPECT_EQ(SpellRules::FullSpellHit(4), -24);
}

TEST_F(SpellRulesTest, TheCardsBonusCountsAScriptureOnlyWhenAllItsLinesAreReady)
{
    auto line = [](int id) { return SpellPara().SetId(id); };
    struct Case {
        std::vector<SpellPara> ready;
        int bonus;
    };
    // Two complete scriptures add 3 + 2. Id 7 is not in the config, so even four of its lines add
    // nothing.
    const Case cases[] = {
        {{}, 0},
        {{line(0), line(0), line(0), line(0)}, 2},
        {{line(0), line(0), line(0), line(1)}, 0},
        {{line(1), line(1), line(1), line(1), line(0), line(0), line(0), line(0)}, 5},
        {{line(7), line(7), line(7), line(7)}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SpellRules::ExtraSpellValue(c.ready), c.bonus) << c.ready.size();
}

TEST(SpellCardSteps, TheCardCountsDownThenItsBarRisesInStepsToItsEnd)
{
    struct Case {
        const char* name;
        int lowerEachStep;
        SpellEndState state;
        double endsAfterFirstStep;
    };
    // Each wait is 1.2 s. The first step already shows 18, so five waits reach 100 at 6.0 s, the
    // last rise being cut to 10. Kept down, the card ends calm after ten waits, at 12.0 s.
    const Case cases[] = {
        // 18, 36, 54, 72, 90, 100: lost on the fifth wait.
        {"nothing lowers the bar", 0, SpellEndState::LoseControl, 6.0},
        {"the bar is kept down", -18, SpellEndState::UnderControl, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpellRules::SpellCardSteps card;
        std::vector<std::string> texts;
        std::vector<SpellEndState> ends;
        int spawns = 0;
        double t = 0;
        double firstStep = -1;
        double ended = -1;
        SpellRules::SpellCardSteps::Listener listener;
        listener.countdown = [&](const std::string& text) { texts.push_back(text); };
        listener.spawnSpell = [&] {
            ++spawns;
            firstStep = t;
        };
        listener.ended = [&](SpellEndState s) {
            ends.push_back(s);
            ended = t;
        };
        card.SetListener(listener);
        card.Begin();
        int lastValue = 0;
        while (t < 20) {
            card.Update(kDt);
            t += kDt;
            // A rise is spotted against the value left after the last lowering: 18 is lowered back
            // to 0, so the next 18 counts as a rise again. Saving the value before the lowering
            // would hide it.
            if (card.Stepping() && card.Value() > lastValue) card.ChangeEndurance(c.lowerEachStep);
            lastValue = card.Value();
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "开始", ""}));
        EXPECT_EQ(spawns, 1);
        EXPECT_NEAR(firstStep, 3.2, kDt * 1.5);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], c.state);
        EXPECT_NEAR(ended - firstStep, c.endsAfterFirstStep, kDt * 1.5);
    }
}

TEST(SpellRulesText, TheClockRoundsAndStopsAtZero)
{
    EXPECT_EQ(SpellRules::TimeText(15.0f), "15");
    // Halves go up, so 14.5 shows 15 while 14.49 shows 14; a negative time shows 0 rather than a
    // minus sign.
    EXPECT_EQ(SpellRules::TimeText(14.5f), "15");
    EXPECT_EQ(SpellRules::TimeText(14.49f), "14");
    EXPECT_EQ(SpellRules::TimeText(0.3f), "0");
    EXPECT_EQ(SpellRules::TimeText(-2.0f), "0");
}

} // namespace
} // namespace Halvek::Testing
