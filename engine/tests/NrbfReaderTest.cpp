/*
 * Feeds byte streams to the NRBF reader and checks either the object graph it returns or the error
 * it gives. The streams come from a sample file, from a Mono process started on the spot, and from
 * a small builder that spells out records byte by byte. Damaged streams must end in an error or a
 * readable graph, and never in a crash. The last group is about object ids: any 32-bit id is
 * allowed, none may be defined twice, and large ones must not cost memory.
 */
#include "engine/serial/NrbfReader.h"

#include "NrbfSample.h"
#include "engine/io/AtomicFile.h"
#include "engine/tests/servers/MonoPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Engine::NrbfLimits;
using Engine::NrbfReader;

namespace {

const std::filesystem::path kData = std::filesystem::path(HALVEK_TEST_DATA_DIR) / "nrbf";

// Reads at most 1 << 20 bytes, that is 1 MiB. It returns a value, so a fatal ASSERT cannot be used
// here; a failure is recorded and an empty vector returned, which the reader then refuses for lack
// of a header.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path)
{
    auto file = Engine::AtomicFile::Read(path, 1 << 20);
    EXPECT_TRUE(file.ok()) << file.error().message;
    if (!file.ok()) return {};
    return file.value();
}

std::string TextFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stream from pieces: records spelled out in the tests below.
struct Stream {
    // The stream so far. Every method below appends to it and returns the object, so that records
    // can be written as one chain.
    std::vector<std::uint8_t> bytes;
    Stream& U8(int v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Writes the lowest byte first, as the format wants: 1000 is 0x3E8 and becomes E8 03 00 00.
    // The shift works on the unsigned value, so negative ids come out as their two's complement
    // bytes, -1 as four times FF.
    Stream& I32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Writes the length as a single byte, so s must stay under 128 bytes: the format uses the top
    // bit to say that another length byte follows.
    Stream& Text(const std::string& s)
    {
        U8(static_cast<int>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Record 0 with the root's id, a header id of -1 and version 1.0. The root is object 1 unless
    // a test says otherwise.
    Stream& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Stream& End() { return U8(11); }
    // An object array `id` of strings with the given ids, each referenced once more at the end.
    Stream& Strings(std::int32_t id, const std::vector<std::int32_t>& ids)
    {
        // Record 16 is an object array, and its length is twice the ids because each string is
        // defined (record 6) and later referenced (record 9). For {2, 3} the four items are "s2",
        // "s3", a reference to 2 and a reference to 3.
        U8(16).I32(id).I32(static_cast<std::int32_t>(ids.size() * 2));
        for (std::int32_t s : ids) U8(6).I32(s).Text("s" + std::to_string(s));
        for (std::int32_t s : ids) U8(9).I32(s);
        return *this;
    }
};

} // namespace

TEST(NrbfReader, ReadsTheSampleMonoWroteIntoTheFixture)
{
    const auto result = NrbfReader::Read(Bytes(kData / "mono_sample.bin"));
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(NrbfSample::Describe(result.value()->Root()), TextFile(kData / "mono_sample.txt"));
}

TEST(NrbfReader, ReadsWhatMonoWritesNow)
{
    // Brings peer into scope, or skips the test where the peer is not available.
    HALVEK_MONO_PEER_OR_SKIP(peer);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("halvek-nrbf-mono-" + std::to_string(::getpid()));
    const auto written = peer->Execute({"write", file.string()});
    ASSERT_EQ(written.exitCode, 0) << written.error;
    // The peer describes the same sample it has just written, so the expected text comes from Mono
    // itself and not from a stored file.
    const auto expected = peer->Execute({"describe"});
    const auto result = NrbfReader::Read(Bytes(file));
    std::filesystem::remove(file);
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(NrbfSample::Describe(result.value()->Root()), expected.out);
}

TEST(NrbfReader, EveryCutOfARealStreamIsAnErrorNotACrash)
{
    const auto bytes = Bytes(kData / "mono_sample.bin");
    // Every cut in the header and first records, then a sample of the rest (the fuzz target does all).
    for (std::size_t n = 0; n < bytes.size(); n += n < 600 ? 1 : 7) {
        // Looks at the first n bytes without copying them. The loop stops short of the full
        // length, which would be a valid stream, so every prefix tried has to fail.
        const auto result = NrbfReader::Read(std::span(bytes.data(), n));
        ASSERT_FALSE(result.ok()) << "a prefix of " << n << " bytes was accepted";
    }
}

TEST(NrbfReader, FlippedBytesNeverCrash)
{
    auto bytes = Bytes(kData / "mono_sample.bin");
    // A sample of positions, alternating a low-bit and a full flip; the fuzz target does the rest.
    for (std::size_t i = 0; i < bytes.size(); i += 9) {
        // Position 0 gets the full flip, 9 the low bit, 18 the full flip again, and so on.
        const std::uint8_t flip = (i / 9) % 2 ? 0x01 : 0xFF;
        bytes[i] ^= flip;
        const auto result = NrbfReader::Read(bytes);
        // Success is allowed: a changed letter inside a string, for instance, still leaves a valid
        // stream. It only has to come with a graph.
        if (result.ok()) {
            EXPECT_NE(result.value(), nullptr);
        }
        // The same XOR undoes the flip, so every round differs from the real stream in exactly one
        // byte.
        bytes[i] ^= flip;
    }
}

TEST(NrbfReader, RefusesHostileStreamsWithAClearError)
{
    struct Case {
        const char* name;
        Stream stream;
        const char* error;
    };
    // An array in an array, 101 levels with ids 1 to 101, each having the next as its only item.
    // The stream stops there, so the reader has to give up because of the depth before it notices
    // that the data is over.
    Stream deep;
    deep.Header().U8(16).I32(1).I32(1);
    for (int i = 0; i < 100; ++i) deep.U8(16).I32(i + 2).I32(1);
    // Each stream is sound up to the one thing its name mentions, so the message shows which check
    // caught it. The primitive array, for example, claims 1000 values of type 8 (four bytes each)
    // with only the end record behind it, and the null run covers 3 places in an array of 2.
    const std::vector<Case> cases = {
        {"empty", Stream{}, "no header record"},
        {"not a header", Stream{}.U8(1).I32(0), "no header record"},
        {"wrong version", Stream{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "unsupported format version 2.0"},
        {"method call record", Stream{}.Header().U8(21).End(), "unknown record type 21"},
        {"unknown record", Stream{}.Header().U8(99), "unknown record type 99"},
        {"null at top level", Stream{}.Header().U8(10).End(), "outside an object"},
        {"missing root", Stream{}.Header(5).U8(6).I32(1).Text("x").End(), "the root object 5 is missing"},
        {"dangling reference", Stream{}.Header().U8(16).I32(1).I32(1).U8(9).I32(77).End(), "object 77"},
        {"duplicate id", Stream{}.Header().U8(6).I32(1).Text("a").U8(6).I32(1).Text("b").End(), "appears twice"},
        {"negative length", Stream{}.Header().U8(15).I32(1).I32(-1).U8(8).End(), "negative length"},
        {"array over the limit", Stream{}.Header().U8(16).I32(1).I32(2'000'000).End(), "longer than the limit"},
        {"primitive array past the data", Stream{}.Header().U8(15).I32(1).I32(1000).U8(8).End(), "ends in the middle"},
        {"null run past the end", Stream{}.Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(), "passes the end"},
        {"null run in a class", Stream{}.Header().U8(4).I32(1).Text("C").I32(1).Text("a").U8(2).U8(13).U8(2).End(),
         "run of nulls inside a class"},
        {"unknown metadata", Stream{}.Header().U8(1).I32(1).I32(9).End(), "metadata that was not declared"},
        {"undeclared library", Stream{}.Header().U8(5).I32(1).Text("C").I32(0).I32(3).End(), "library id 3"},
        {"unknown primitive", Stream{}.Header().U8(15).I32(1).I32(1).U8(4).End(), "unknown primitive type 4"},
        {"rectangular array", Stream{}.Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(0).U8(8).End(), "multi-dimensional"},
        {"nesting too deep", deep, "deeper than the limit"},
        {"data after the end", Stream{}.Header().U8(6).I32(1).Text("x").End().U8(0), "data follows the end record"},
        {"string length past five bytes", Stream{}.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(1),
         "past five bytes"},
    };
    for (const Case& c : cases) {
        const auto result = NrbfReader::Read(c.stream.bytes);
        EXPECT_FALSE(result.ok()) << c.name;
        // Compares a part of the message only, so the wording around it can change freely.
        EXPECT_NE(result.error().message.find(c.error), std::string::npos) << c.name << ": " << result.error().message;
    }
}

TEST(NrbfReader, CapsTheValuesAShortStreamCanClaim)
{
    // Runs of nulls cost five bytes for any count: the total of slots is what stops them.
    NrbfLimits limits;
    limits.maxValues = 1000;
    Stream s;
    // Two arrays of 600 places, each filled by a single run of nulls. Either one is below 1000,
    // and only the sum of 1200 goes over, so the count has to run across the whole stream.
    s.Header().U8(16).I32(1).I32(600).U8(14).I32(600).U8(16).I32(2).I32(600).U8(14).I32(600).End();
    const auto result = NrbfReader::Read(s.bytes, limits);
    EXPECT_NE(result.error().message.find("more values than the limit"), std::string::npos) << result.error().message;
}

TEST(NrbfReader, ResolvesForwardReferencesAndCycles)
{
    // Two objects of one class pointing at each other; the second reuses the first's metadata.
    Stream s;
    // Library 2 comes first, then class record 5 for object 1 with the members next (type 4, a
    // class) and name (type 1, a string). Its values are a reference to object 3, not yet seen,
    // and string 4. Record 1 then makes object 3 with the layout of object 1, pointing back to 1
    // and sharing string 4.
    s.Header()
        .U8(12)
        .I32(2)
        .Text("Lib")
        .U8(5)
        .I32(1)
        .Text("N")
        .I32(2)
        .Text("next")
        .Text("name")
        .U8(4)
        .U8(1)
        .Text("N")
        .I32(2)
        .I32(2)
        .U8(9)
        .I32(3)
        .U8(6)
        .I32(4)
        .Text("first")
        .U8(1)
        .I32(3)
        .I32(1)
        .U8(9)
        .I32(1)
        .U8(9)
        .I32(4)
        .End();
    const auto result = NrbfReader::Read(s.bytes);
    ASSERT_TRUE(result.ok()) << result.error().message;
    const Engine::NrbfClass* first = result.value()->Root().AsClass();
    ASSERT_NE(first, nullptr);
    const Engine::NrbfClass* second = first->Member("next")->AsClass();
    ASSERT_NE(second, nullptr);
    // The same pointer, not an equal copy: the cycle really closes on the first object.
    EXPECT_EQ(second->Member("next")->AsClass(), first);
    EXPECT_EQ(*second->Member("name")->AsString(), "first");
    // The second object never names a library itself; it gets "Lib" through the layout it shares.
    EXPECT_EQ(second->Layout().library, "Lib");
}

TEST(NrbfReaderIds, AnyIdIsFoundAndNoIdIsTakenTwice)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids; // string ids in the root array (id 1)
        bool ok;
    };
    // Covers small ids, ids far beyond any table, and negative ones, with repeats of each kind,
    // since a reader may well store near and far ids differently.
    const std::vector<Case> cases =
        {
            {"ids in order", {2, 3, 4, 5}, true},
            {"ids far apart", {2, 2'000'000'000, 70'000, -5, -2'000'000'000}, true},
            {"a far id twice", {2, 1'500'000'000, 1'500'000'000}, false},
            {"a near id twice", {3, 2, 3}, false},
            {"a negative id twice", {-1, -1}, false},
            // Seen far away first, then near enough once the table has grown over it.
            {"an id first far then near",
             [] {
        std::vector<std::int32_t> ids = {5000};
        // Defines 2 to 4099 between the two uses of 5000, 4100 strings in all. The repeat must be
        // caught although the first 5000 was stored when the table was still small.
        for (std::int32_t i = 2; i < 4100; ++i) ids.push_back(i);
        ids.push_back(5000);
        return ids;
             }(),
             false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = NrbfReader::Read(Stream{}.Header().Strings(1, c.ids).End().bytes);
        EXPECT_EQ(result.ok(), c.ok) << result.error().message;
        if (!c.ok) {
            EXPECT_NE(result.error().message.find("appears twice"), std::string::npos) << result.error().message;
            // A refused stream has no graph to look into.
            continue;
        }
        if (!result.ok()) continue;
        const auto* root = result.value()->Root().AsArray();
        ASSERT_NE(root, nullptr);
        // Each reference at the end found its string.
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            // The strings fill the first half and the references the second, so the reference to
            // ids[i] sits at size + i. With {2, 3, 4, 5}, item 4 refers to 2 and must read "s2".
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
    // The ids run 1000, 2001, 3002, 5004 and then roughly double each time. Both counters are
    // 64-bit because size passes the 32-bit range near the end, while each id stays below two
    // billion and fits the cast.
    for (std::int64_t id = 1000; id < 2'000'000'000; id = size + 1000) {
        ids.push_back(static_cast<std::int32_t>(id));
        size = std::max(id + 1, size * 2);
    }
    // Guards the test itself: with only a few ids the growth it is about would never build up.
    ASSERT_GT(ids.size(), 15u);
    const auto result = NrbfReader::Read(Stream{}.Header().Strings(1, ids).End().bytes);
    ASSERT_TRUE(result.ok()) << result.error().message;
    // The last item is the reference to the last and largest id, so it shows that even this one
    // can be looked up.
    EXPECT_EQ(*result.value()->Root().AsArray()->Items().back().AsString(), "s" + std::to_string(ids.back()));
}

TEST(NrbfReaderIds, AReadAfterAFailedOneStartsClean)
{
    // The reader keeps its tables between reads: a refused stream leaves nothing behind.
    const auto bad = NrbfReader::Read(Stream{}.Header().Strings(1, {2, 2}).End().bytes);
    EXPECT_FALSE(bad.ok());
    // Uses id 2 again on purpose: if the failed read had left it behind, this one would be refused
    // as appearing twice.
    const auto good = NrbfReader::Read(Stream{}.Header().Strings(1, {2, 3}).End().bytes);
    EXPECT_TRUE(good.ok()) << good.error().message;
}
