/*
 * Runs the duel between a row of partners and a bottle monster on a simulated clock. After Start
 * or a new stage the order is stage text, partner lines, then a firing loop whose words take a
 * point from the partner they hit; partners answer with shouts or a shield. Update moves all this
 * forward, so most waits go through RunUntil with a condition, and UntilFiring comes before checks
 * on volleys. Wins and losses arrive through onOver and pile up in ends until a test clears it.
 */
#include "challenges/BottleDuel.h"

#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using State = BottleDuel::State;

constexpr float kDt = 1.f / 60.f;

class BottleDuelTest : public ::testing::Test {
protected:
    // Both stage lookups have texts for stages 0 to 3 and return empty strings beyond that, which
    // the stage 4 case relies on.
    BottleDuelTest()
        : duel({[] { return std::string("吃我一句"); },
                [](int s) { return s >= 0 && s <= 3 ? "stage " + std::to_string(s) : std::string(); },
                [](int s) { return s >= 0 && s <= 3 ? "tip " + std::to_string(s) : std::string(); }})
    {
        duel.onOver = [this](bool won) { ends.push_back(won); };
    }

    // Runs the duel's clock until `done` holds; false when it has not within `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, float limit = 30.f)
    {
        // The condition is tested before each step, so one that already holds costs no time, and
        // once more after the last step.
        for (float t = 0.f; t < limit; t += kDt) {
            if (done()) return true;
            duel.Update(kDt);
        }
        return done();
    }
    void Run(float seconds)
    {
        // Comparing half a step ahead keeps rounding in t from adding or dropping an update: 0.5 s
        // gives 30 of them, the last at t = 29/60.
        for (float t = 0.f; t + kDt / 2.f < seconds; t += kDt) duel.Update(kDt);
    }
    // Runs until `n` more monster words have been fired and have all arrived; their targets in order.
    std::vector<int> TargetsOfNextWords(int n)
    {
        std::vector<std::pair<int, int>> seen; // id, target
        int lastId = 0;
        for (const auto& w : duel.MonsterWords()) lastId = std::max(lastId, w.id);
        RunUntil([&] {
            for (const auto& w : duel.MonsterWords()) {
                // The target is noted on first sight because a word leaves the list later. lastId
                // rises with each find, so the list has to hold its words in ascending id order,
                // or one would be skipped.
                if (w.id > lastId && static_cast<int>(seen.size()) < n) {
                    lastId = w.id;
                    seen.emplace_back(w.id, w.target);
                }
            }
            if (static_cast<int>(seen.size()) < n) return false;
            for (const auto& w : duel.MonsterWords()) {
                for (const auto& s : seen) {
                    // A word that has left the list counts as arrived, just like one that has
                    // stopped moving.
                    if (w.id == s.first && w.moving) return false;
                }
            }
            return true;
        });
        // On a timeout fewer than n targets may come back, so a caller sees the failure in the
        // length of the list.
        std::vector<int> targets;
        for (const auto& s : seen) targets.push_back(s.second);
        return targets;
    }
    const BottleDuel::Figure& Figure(int i) const { return duel.Figures()[static_cast<std::size_t>(i)]; }
    int Points(int i) const { return Figure(i).points; }
    // Waits for the stage text and the partner lines, until the monster may fire.
    bool UntilFiring()
    {
        return RunUntil([this] { return duel.CanBottleShoot(); });
    }
    bool AnySpeaks() const
    {
        for (const auto& f : duel.Figures()) {
            if (!f.canShoot) return true;
        }
        return false;
    }

    // Declared before duel, so the scripted source is in place when the duel is built and outlives
    // it.
    ScopedRandom random;
    BottleDuel duel;
    std::vector<bool> ends;
};

} // namespace

TEST_F(BottleDuelTest, EveryFourPointsOfDamageBeginAStageWithItsTextAndSomePartnersSpeakingItsLine)
{
    struct Case {
        int hits;
        int stage;
        const char* text;
        int speakers;
        const char* line;
    };
    // The bottle starts with 20 points, and the stage is the damage divided by 4, rounded down: 3
    // hits stay in stage 0, 4 reach stage 1 and 16 reach stage 4.
    const Case cases[] = {
        {3, 0, "stage 0", 1, "tip 0"},
        {4, 1, "stage 1", 2, "tip 1"},
        {8, 2, "stage 2", 1, "tip 2"},
        {12, 3, "stage 3", 1, "tip 3"},
        {16, 4, "", 4, ""}, // the last stage has no texts and picks every partner
    };
    for (const Case& c : cases) {
        duel.Start({"甲", "乙", "丙", "丁"});
        for (int i = 0; i < c.hits; ++i) duel.BottleHurt();
        EXPECT_EQ(duel.Stage(), c.stage) << c.hits;
        EXPECT_EQ(duel.CurHp(), 20 - c.hits);
        EXPECT_EQ(duel.RimText(), c.text) << c.hits;
        EXPECT_FALSE(duel.CanBottleShoot());
        Run(BottleDuel::kRimFade);
        EXPECT_FLOAT_EQ(duel.RimAlpha(), 1.f);
        ASSERT_TRUE(RunUntil([this] { return AnySpeaks(); })) << c.hits;
        EXPECT_FLOAT_EQ(duel.RimAlpha(), 0.f) << "the lines follow the stage text";
        EXPECT_EQ(static_cast<int>(duel.Chosen().size()), c.speakers) << c.hits;
        for (int i : duel.Chosen()) EXPECT_EQ(Figure(i).bubbleText, c.line);
        ASSERT_TRUE(UntilFiring());
    }
}

TEST_F(BottleDuelTest, TheFirstVolleyOfAStageAimsAtThePickedPartnerInItsPasses)
{
    struct Case {
        int hits;
        std::vector<int> draws; // engine source: the speakers, then a random target if any
        int words;
        int target;
    };
    // In the rows with a random target it differs from the speakers, so a mix-up would show: at 4
    // hits, draws 1 and 0 pick the speakers and 2 the target. At 8 hits partner 1 is picked and
    // takes three words, ending at 5 - 3 = 2 points.
    const Case cases[] = {
        {0, {1, 2}, 1, 2},    // stage 0: one word at a random partner with points
        {4, {1, 0, 2}, 1, 2}, // stage 1 picks two speakers; its first volley is still one random word
        {8, {1}, 3, 1},       // stage 2: three passes at the picked partner
        {12, {2}, 1, 2},      // stage 3: one pass at the picked partner
    };
    for (const Case& c : cases) {
        duel.Start({"甲", "乙", "丙"});
        random.engine.ints.assign(c.draws.begin(), c.draws.end());
        for (int i = 0; i < c.hits; ++i) duel.BottleHurt();
        ASSERT_TRUE(UntilFiring());
        const std::vector<int> targets = TargetsOfNextWords(c.words);
        EXPECT_EQ(targets, std::vector<int>(static_cast<std::size_t>(c.words), c.target)) << c.hits;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Points(i), i == c.target ? 5 - c.words : 5) << c.hits << " figure " << i;
    }
}

TEST_F(BottleDuelTest, TheMonsterFiresEveryOneAndAHalfSecondsWithOneLoopAtATime)
{
    duel.Start({"甲", "乙"});
    ASSERT_TRUE(UntilFiring());
    const float begun = duel.Now();
    EXPECT_EQ(duel.FiringLoops(), 1);
    // Lines shown again by the bus key start the loop afresh rather than beside the running one.
    duel.ShowPartnerInfo(1);
    // Waits past the hold time of the lines, so that the restarted loop is running when loops are
    // counted. A second one beside it would double the rate of fire.
    ASSERT_TRUE(RunUntil([&] { return duel.Now() > begun + BottleDuel::kLinesHold + 0.1f; }));
    EXPECT_EQ(duel.FiringLoops(), 1);

    int fired = 0;
    int lastId = 0;
    for (const auto& w : duel.MonsterWords()) lastId = std::max(lastId, w.id);
    const float from = duel.Now();
    // New words are counted by id because they vanish after landing. Volleys 1.5 s apart give 6 /
    // 1.5 = 4, and in stage 0 a volley is one word.
    while (duel.Now() < from + 6.f && !duel.IsOver()) {
        duel.Update(kDt);
        for (const auto& w : duel.MonsterWords()) {
            if (w.id > lastId) {
                lastId = w.id;
                ++fired;
            }
        }
    }
    EXPECT_EQ(fired, 4) << "six seconds hold four volleys of one word";
}

TEST_F(BottleDuelTest, AShieldAbsorbsOneWordThenASecondWordInTheSameSecondHits)
{
    duel.Start({"甲"});
    ASSERT_TRUE(UntilFiring());
    // Stage 2's volley: three words half a second apart at the one partner.
    for (int i = 0; i < 8; ++i) duel.BottleHurt();
    ASSERT_TRUE(UntilFiring());
    ASSERT_TRUE(RunUntil([this] { return !duel.MonsterWords().empty(); }));
    // The shield goes up while the first word is still in flight. The next word follows half a
    // second later, well inside the two second cooldown, so the shield cannot be raised again in
    // time.
    ASSERT_TRUE(RunUntil([this] { return duel.MonsterWords().front().flown > 0.3f; }));
    ASSERT_TRUE(duel.Operate(0, State::Def));
    EXPECT_EQ(Figure(0).state, State::Def);
    EXPECT_FLOAT_EQ(Figure(0).shieldAlpha, 1.f);
    ASSERT_TRUE(RunUntil([this] { return !duel.MonsterWords().front().moving; }));
    EXPECT_EQ(Points(0), 5) << "absorbed";
    EXPECT_EQ(Figure(0).state, State::Normal);
    EXPECT_FLOAT_EQ(Figure(0).shieldAlpha, 0.f);
    ASSERT_TRUE(RunUntil([this] { return Points(0) < 5; }, 1.f));
    EXPECT_EQ(Points(0), 4);
    EXPECT_TRUE(Figure(0).isCd) << "the second word came within the cooldown";
}

TEST_F(BottleDuelTest, AnActionIsRefusedWithoutPointsWhileItsLineShowsDuringItsCooldownOrInTheSameState)
{
    struct Case {
        const char* what;
        std::function<void(BottleDuel&)> before;
        State asked;
        bool allowed;
    };
    const Case cases[] = {
        {"a fresh figure attacks", [](BottleDuel&) {}, State::Atk, true},
        {"a fresh figure defends", [](BottleDuel&) {}, State::Def, true},
        {"defending while in Def", [](BottleDuel& d) { d.Operate(1, State::Def); }, State::Def, false},
        {"attacking in the cooldown", [](BottleDuel& d) { d.Operate(1, State::Atk); }, State::Atk, false},
        {"attacking while its line shows", [](BottleDuel& d) { d.ShowPartnerInfo(-1); }, State::Atk, false},
        {"asking for the state it is in", [](BottleDuel&) {}, State::Normal, false},
    };
    for (const Case& c : cases) {
        duel.Start({"甲", "乙"});
        ASSERT_TRUE(UntilFiring());
        // Figure 1 may have been picked as a speaker, so its line has to be gone before the action
        // is tried.
        ASSERT_TRUE(RunUntil([this] { return Figure(1).canShoot && !Figure(1).isCd; }));
        c.before(duel);
        // Counted after the preparation, since one of those steps sends a shout itself.
        const std::size_t shouts = duel.PartnerWords().size();
        EXPECT_EQ(duel.Operate(1, c.asked), c.allowed) << c.what;
        if (c.allowed) {
            EXPECT_TRUE(Figure(1).isCd) << c.what;
            EXPECT_FLOAT_EQ(Figure(1).CdFill(), 1.f);
            EXPECT_EQ(duel.PartnerWords().size(), shouts + (c.asked == State::Atk ? 1u : 0u)) << c.what;
            EXPECT_EQ(Figure(1).state, c.asked == State::Def ? State::Def : State::Normal) << "an attack keeps Normal";
        }
    }
    // The cooldown runs out after two seconds; a figure at 0 points does nothing.
    duel.Start({"甲"});
    ASSERT_TRUE(UntilFiring());
    ASSERT_TRUE(RunUntil([this] { return Figure(0).canShoot; }));
    ASSERT_TRUE(duel.Operate(0, State::Atk));
    Run(1.f);
    // One of two seconds has passed, so half the fill is left; the tolerance covers frame
    // rounding.
    EXPECT_NEAR(Figure(0).CdFill(), 0.5f, 0.02f);
    Run(1.f + kDt);
    EXPECT_FALSE(Figure(0).isCd);
    EXPECT_FLOAT_EQ(Figure(0).CdFill(), 0.f);
    // With no further action the partner loses its remaining points to the monster, so the refusal
    // below is checked at 0 points.
    ASSERT_TRUE(RunUntil([this] { return duel.IsOver(); }));
    EXPECT_EQ(Points(0), 0);
    EXPECT_FALSE(duel.Operate(0, State::Def));
}

TEST_F(BottleDuelTest, AShoutHitsTheBottleAndOneThatMeetsAMonsterWordInFlightVanishesWithIt)
{
    duel.Start({"甲"});
    ASSERT_TRUE(UntilFiring());
    ASSERT_TRUE(RunUntil([this] { return Figure(0).canShoot; }));
    ASSERT_TRUE(duel.Operate(0, State::Atk));
    ASSERT_EQ(duel.PartnerWords().size(), 1u);
    EXPECT_EQ(duel.PartnerWords()[0].text, "乌拉乌拉");
    // The width is 36 for each of the four characters plus 10, so 154. It follows the characters,
    // not the bytes of the UTF-8 string.
    EXPECT_FLOAT_EQ(duel.PartnerWords()[0].Size().x, 36.f * 4 + 10.f);
    ASSERT_TRUE(RunUntil([this] { return duel.CurHp() < 20; }, 1.f));
    EXPECT_EQ(duel.CurHp(), 19);
    EXPECT_GT(duel.BottleShakeLeft(), 0.f);

    // A shout sent as the monster's word leaves meets it head-on.
    ASSERT_TRUE(RunUntil([this] { return Figure(0).canShoot && !Figure(0).isCd; }));
    ASSERT_TRUE(RunUntil([this] {
        const auto& words = duel.MonsterWords();
        // Less than one and a half steps of flight means that the word has moved for one update at
        // most.
        return !words.empty() && words.back().moving && words.back().flown < 1.5f * kDt;
    }));
    // Earlier words may have hit during the waits, so the points are compared with this value and
    // not with 5.
    const int points = Points(0);
    ASSERT_TRUE(duel.Operate(0, State::Atk));
    ASSERT_TRUE(RunUntil([this] { return duel.MonsterWords().empty() && duel.PartnerWords().empty(); }, 1.f));
    EXPECT_EQ(Points(0), points);
    EXPECT_EQ(duel.CurHp(), 19);
}

TEST_F(BottleDuelTest, TheDuelEndsOnceAsWonAtTheLastBottlePointOrLostOnTheWordThatEmptiesThePartners)
{
    duel.Start({"甲", "乙"});
    for (int i = 0; i < 20; ++i) duel.BottleHurt();
    EXPECT_EQ(duel.Result(), 0);
    // After the last point, further damage and an explicit loss must change nothing: the bottle
    // stays at 0 and onOver has fired once.
    duel.BottleHurt();
    duel.BottleOver(false);
    EXPECT_EQ(duel.CurHp(), 0);
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    Run(10.f);
    EXPECT_TRUE(duel.MonsterWords().empty()) << "nothing fires once over";

    // One partner with one point left, at stage 2: the first of three words ends the duel, the two
    // still to come end nothing.
    ends.clear();
    duel.Start({"甲"});
    ASSERT_TRUE(UntilFiring());
    ASSERT_TRUE(RunUntil([this] { return Points(0) == 1; }, 60.f));
    for (int i = 0; i < 8; ++i) duel.BottleHurt();
    ASSERT_TRUE(RunUntil([this] { return duel.IsOver(); }));
    EXPECT_EQ(duel.Result(), 1);
    EXPECT_EQ(Points(0), 0);
    // Waiting until no words are left gives late ones time to land; a second end would then show
    // in the list.
    ASSERT_TRUE(RunUntil([this] { return duel.MonsterWords().empty(); }));
    EXPECT_EQ(ends, (std::vector<bool>{false}));
}

TEST_F(BottleDuelTest, WithoutAPartnerTheDuelIsLostAfterTheStageText)
{
    duel.Start({});
    // By now the text has faded in and been held but has not faded out. The loss comes after that
    // fade, so the alpha is 0 at the end.
    Run(BottleDuel::kRimFade + BottleDuel::kRimHold);
    EXPECT_FALSE(duel.IsOver());
    ASSERT_TRUE(RunUntil([this] { return duel.IsOver(); }, 1.f));
    EXPECT_EQ(duel.Result(), 1);
    EXPECT_FLOAT_EQ(duel.RimAlpha(), 0.f);
}

TEST_F(BottleDuelTest, PartnersStandAQuarterThousandApartFromTheLeft)
{
    duel.Start({"1", "2", "3", "4", "5", "6"});
    // Position i is -400 + 250 * i, so the sixth partner stands at 850.
    const float xs[] = {-400.f, -150.f, 100.f, 350.f, 600.f, 850.f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(Figure(i).prePos.x, xs[i]);
        EXPECT_FLOAT_EQ(Figure(i).prePos.y, 285.f);
        EXPECT_EQ(Figure(i).points, 5);
    }
}

TEST_F(BottleDuelTest, BoxesTouchByTheirTurnedOutlines)
{
    struct Case {
        Engine::Vector2 b;
        float degA;
        float degB;
        bool touch;
    };
    // The 45 degree rows need a test along the turned sides. At (50, 50) the second box lies along
    // the first one's long axis, 70.7 away with a half-length of 50 each, so they touch. At (60,
    // -60) it lies across that axis, 84.9 away with half-widths of 10, so they do not, although
    // upright bounding boxes, about 85 wide, would overlap.
    const Case cases[] = {
        {{90.f, 0.f}, 0.f, 0.f, true},    // 100 wide each: edges overlap
        {{110.f, 0.f}, 0.f, 0.f, false},  // a gap
        {{0.f, 60.f}, 90.f, 90.f, true},  // turned upright: 100 tall now
        {{60.f, 0.f}, 90.f, 90.f, false}, // upright and 60 apart sideways: 20 wide each
        {{50.f, 50.f}, 45.f, 45.f, true}, {{60.f, -60.f}, 45.f, 45.f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BottleDuel::BoxesTouch({0.f, 0.f}, {100.f, 20.f}, c.degA, c.b, {100.f, 20.f}, c.degB), c.touch)
            << c.b.x << "," << c.b.y << " at " << c.degA;
    }
}

} // namespace Halvek::Testing
