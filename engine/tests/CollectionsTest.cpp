/*
 * Pins down the enumeration order of Dictionary and the repeatability of Random. The Dictionary
 * tests add, remove, replace and copy entries and compare the resulting key lists, because freed
 * places are reused in a fixed order that callers can observe. The Random tests run equally seeded
 * generators side by side, so every draw made on one has to be matched on the other.
 */
#include "engine/core/Dictionary.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> KeysOf(const Dictionary<std::string, int>& d)
{
    std::vector<std::string> keys;
    for (const auto& e : d) keys.push_back(e.key);
    return keys;
}

} // namespace

TEST(Dictionary, EnumeratesLikeDotNetAfterRemovalsAndReinsertions)
{
    Dictionary<std::string, int> d;
    // The value is the count before the insertion, so a to d get 0 to 3.
    for (const char* k : {"a", "b", "c", "d"}) d.Add(k, static_cast<int>(d.Count()));
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"a", "b", "c", "d"}));

    // Removing b frees place 1 and d frees place 3. Freed places are reused last first: e goes to
    // 3, f to 1 and g to the new place 4. The failed second removal of d must not free a place
    // again.
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_TRUE(d.Remove("d"));
    EXPECT_FALSE(d.Remove("d"));
    d.Add("e", 4); // takes the place freed last (d's)
    d.Add("f", 5); // then b's
    d.Add("g", 6); // then a new place at the end
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"a", "f", "c", "e", "g"}));

    d.Set("c", 30); // replacing keeps the place
    // The index operator inserts a missing key. No freed place is left, so h lands at the end.
    d["h"] = 7;
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"a", "f", "c", "e", "g", "h"}));
    EXPECT_EQ(d.At("c"), 30);
    EXPECT_THROW(d.Add("a", 1), std::invalid_argument);
    EXPECT_THROW(d.At("zz"), std::out_of_range);
    int v = 0;
    EXPECT_TRUE(d.TryGetValue("e", v));
    EXPECT_EQ(v, 4);

    // Clearing also forgets the old places, so the next entries enumerate in plain insertion
    // order.
    d.Clear();
    d.Add("z", 0);
    d.Add("y", 1);
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"z", "y"}));
}

TEST(Dictionary, RemovingTheCurrentEntryWhileWalkingIsSafe)
{
    Dictionary<std::string, int> d;
    for (int i = 0; i < 6; ++i) d.Add("k" + std::to_string(i), i);
    std::vector<int> seen;
    for (auto& e : d) {
        seen.push_back(e.value);
        // The entries 0, 2 and 4 are removed while the walk stands on them, and the walk must
        // still reach the entry after each.
        if (e.value % 2 == 0) d.Remove(e.key);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"k1", "k3", "k5"}));
}

TEST(Random, RangesAndSeeds)
{
    Random a(42), b(42), c(43);
    std::vector<int> counts(3, 0);
    bool differs = false;
    for (int i = 0; i < 3000; ++i) {
        const int x = a.Range(0, 3);
        ASSERT_EQ(x, b.Range(0, 3)) << "the same seed gives the same sequence";
        if (x != c.Range(0, 3)) differs = true;
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 3) << "the maximum is excluded";
        ++counts[static_cast<std::size_t>(x)];
        const float f = a.Range(-1.f, 1.f);
        // Drawn and thrown away to keep b in step with a. c needs no such care, as it only has to
        // differ once.
        b.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(differs);
    // 3000 draws over three values give about 1000 each, with a standard deviation near 26. The
    // seed is fixed, so the outcome does not vary between runs.
    for (int n : counts) EXPECT_NEAR(n, 1000, 100);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5) << "an empty range gives its minimum";
    EXPECT_EQ(a.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(a.Range(-3, -2), -3);
    // The span is 4294967295, too wide for a signed 32-bit int, so the range has to be computed
    // without signed overflow.
    const int wide = a.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);

    a.SetSeed(7);
    const std::uint32_t first = a.NextUInt();
    a.SetSeed(7);
    EXPECT_EQ(a.NextUInt(), first) << "reseeding restarts the sequence";
}

TEST(Random, AFixedRunSeedGivesTheGlobalSourceAndEverySourceMadeAfterItTheSameDraws)
{
    // Sources take their seeds from the run as they are made, so repeating the draws needs the
    // same order of construction after SeedRun().
    auto draws = [] {
        Random::SeedRun(20261228);
        Random madeAfter;
        Random another;
        return std::vector<std::uint32_t>{Random::Global().NextUInt(), madeAfter.NextUInt(), another.NextUInt()};
    };
    const std::vector<std::uint32_t> first = draws();
    EXPECT_EQ(draws(), first);
    EXPECT_NE(first[1], first[2]) << "each source made gets a seed of its own";
    Random::SeedRun(7);
    EXPECT_NE(Random::Global().NextUInt(), first[0]);
}

TEST(Dictionary, ACopyEnumeratesAndReusesPlacesLikeTheOriginal)
{
    Dictionary<std::string, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    // Leaves place 0 free before the copy is made. The copy has to carry that free place along, so
    // that d fills it in both and comes first.
    d.Remove("a");
    Dictionary<std::string, int> copy = d;
    copy.Add("d", 4);
    d.Add("d", 4);
    EXPECT_EQ(KeysOf(copy), KeysOf(d));
    EXPECT_EQ(KeysOf(copy), (std::vector<std::string>{"d", "b", "c"}));
}
