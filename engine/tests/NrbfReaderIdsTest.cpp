#include "engine/serial/NrbfReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using Engine::NrbfReader;

namespace {

struct Stream {
    std::vector<std::uint8_t> bytes;
    Stream& U8(int v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Stream& I32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& Text(const std::string& s)
    {
        U8(static_cast<int>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Stream& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Stream& End() { return U8(11); }
    // An object array `id` of strings with the given ids, each referenced once more at the end.
    Stream& Strings(std::int32_t id, const std::vector<std::int32_t>& ids)
    {
        U8(16).I32(id).I32(static_cast<std::int32_t>(ids.size() * 2));
        for (std::int32_t s : ids) U8(6).I32(s).Text("s" + std::to_string(s));
        for (std::int32_t s : ids) U8(9).I32(s);
        return *this;
    }
};

} // namespace

TEST(NrbfReaderIds, AnyIdIsFoundAndNoIdIsTakenTwice)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids; // string ids in the root array (id 1)
        bool ok;
    };
    const std::vector<Case> cases = {
        {"ids in order", {2, 3, 4, 5}, true},
        {"ids far apart", {2, 2'000'000'000, 70'000, -5, -2'000'000'000}, true},
        {"a far id twice", {2, 1'500'000'000, 1'500'000'000}, false},
        {"a near id twice", {3, 2, 3}, false},
        {"a negative id twice", {-1, -1}, false},
        // Seen far away first, then near enough once the table has grown over it.
        {"an id first far then near", [] {
             std::vector<std::int32_t> ids = {5000};
             for (std::int32_t i = 2; i < 4100; ++i) ids.push_back(i);
             ids.push_back(5000);
             return ids;
         }(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = NrbfReader::Read(Stream{}.Header().Strings(1, c.ids).End().bytes);
        EXPECT_EQ(result.Ok(), c.ok) << result.error;
        if (!c.ok) {
            EXPECT_NE(result.error.find("appears twice"), std::string::npos) << result.error;
            continue;
        }
        if (!result.Ok()) continue;
        const auto* root = result.graph->Root().AsArray();
        ASSERT_NE(root, nullptr);
        // Each reference at the end found its string.
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(*root->Items()[c.ids.size() + i].AsString(), "s" + std::to_string(c.ids[i]));
        }
    }
}

TEST(NrbfReaderIds, IdsThatRunAheadCostNoMoreThanTheirRecords)
{
    // Each id just past the end of a table that doubles to take it (and within a fixed slack of it):
    // an id-indexed table that follows would ask for billions of places after a few dozen records.
    std::vector<std::int32_t> ids;
    std::int64_t size = 2;
    for (std::int64_t id = 1000; id < 2'000'000'000; id = size + 1000) {
        ids.push_back(static_cast<std::int32_t>(id));
        size = std::max(id + 1, size * 2);
    }
    ASSERT_GT(ids.size(), 15u);
    const auto result = NrbfReader::Read(Stream{}.Header().Strings(1, ids).End().bytes);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(*result.graph->Root().AsArray()->Items().back().AsString(), "s" + std::to_string(ids.back()));
}

TEST(NrbfReaderIds, AReadAfterAFailedOneStartsClean)
{
    // The reader keeps its tables between reads: a refused stream leaves nothing behind.
    const auto bad = NrbfReader::Read(Stream{}.Header().Strings(1, {2, 2}).End().bytes);
    EXPECT_FALSE(bad.Ok());
    const auto good = NrbfReader::Read(Stream{}.Header().Strings(1, {2, 3}).End().bytes);
    EXPECT_TRUE(good.Ok()) << good.error;
}
