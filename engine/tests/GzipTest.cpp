/*
 * Checks gzip compression and decompression by round trips, by damaged input and by comparison
 * with a newly made libdeflate compressor. Failures come back as results with an error text, which
 * the tests search for a key phrase. Several tests call in sequence or from several threads,
 * because state kept between calls must not affect the output.
 */
#include "engine/io/Gzip.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using Engine::Gzip;

namespace {

std::vector<std::uint8_t> Text(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// What a compressor made for this one input writes (zlib's default level is 6).
std::vector<std::uint8_t> FreshGzip(const std::vector<std::uint8_t>& input, int level)
{
    // A negative level stands for the default, so the -1 case below must match level 6 byte for
    // byte.
    libdeflate_compressor* c = libdeflate_alloc_compressor(level < 0 ? 6 : level);
    EXPECT_NE(c, nullptr);
    // The bound is the worst case for this input size, so compression cannot run out of room. The
    // buffer is then cut to the length written.
    std::vector<std::uint8_t> out(libdeflate_gzip_compress_bound(c, input.size()));
    out.resize(libdeflate_gzip_compress(c, input.data(), input.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// Text that compresses like a save: repeats, but not one byte over and over.
std::vector<std::uint8_t> SaveLike(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps, so a given seed yields the same bytes on every run.
        seed = seed * 1664525u + 1013904223u;
        // In each block of 64 bytes the first 40 repeat the 32-character text and the other 24
        // take the generator's top byte, which compresses poorly.
        out[i] = static_cast<std::uint8_t>((i % 64 < 40) ? "Halvek.Logic.ItemLogic_usedCount"[i % 32] : (seed >> 24));
    }
    return out;
}

} // namespace

TEST(Gzip, RoundTripsAndMarksItsOutputAsGzip)
{
    const auto input = Text(std::string(10000, 'a') + "取经之路，自此向西");
    const auto packed = Gzip::Compress(input);
    ASSERT_TRUE(packed.ok());
    EXPECT_TRUE(Gzip::IsGzipHeader(packed.value()));
    EXPECT_LT(packed.value().size(), input.size() / 10);
    const auto unpacked = Gzip::Decompress(packed.value());
    ASSERT_TRUE(unpacked.ok()) << unpacked.error();
    EXPECT_EQ(unpacked.value(), input);

    // Empty input still gives a complete gzip stream, which unpacks to nothing.
    const auto none = Gzip::Decompress(Gzip::Compress({}).value());
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());
}

TEST(Gzip, TheHeaderNeedsBothMagicBytes)
{
    // A single byte is too short to hold the mark and must give false.
    EXPECT_FALSE(Gzip::IsGzipHeader(std::vector<std::uint8_t>{0x1F}));
    EXPECT_FALSE(Gzip::IsGzipHeader(std::vector<std::uint8_t>{0x1F, 0x8C}));
    EXPECT_TRUE(Gzip::IsGzipHeader(std::vector<std::uint8_t>{0x1F, 0x8B}));
}

TEST(Gzip, BadStreamsGiveErrors)
{
    const auto packed = Gzip::Compress(Text(std::string(5000, 'x') + "tail")).value();
    auto cut = packed;
    cut.resize(packed.size() / 2);
    auto damaged = packed;
    // The plain gzip header takes 10 bytes, so index 12 hits the compressed data and the stream
    // still looks like gzip.
    damaged[12] ^= 0xFF;
    auto trailing = packed;
    trailing.push_back(0x42);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"not gzip", Text("plain"), "not a gzip stream"},
        {"cut short", cut, "cut short"},
        {"damaged", damaged, "damaged"},
        {"trailing bytes", trailing, "data follows"},
    };
    for (const Case& c : cases) {
        const auto result = Gzip::Decompress(c.bytes);
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_NE(result.error().find(c.error), std::string::npos) << c.name << ": " << result.error();
    }
}

TEST(Gzip, StopsAtTheCapInsteadOfInflatingABomb)
{
    // 8 MiB of zeros pack to under 64 KiB. A 1 MiB limit must stop the unpacking, while a limit of
    // exactly 8 MiB lets it through.
    const auto bomb = Gzip::Compress(std::vector<std::uint8_t>(8u << 20, 0)).value();
    ASSERT_LT(bomb.size(), 64u * 1024);
    const auto result = Gzip::Decompress(bomb, 1u << 20);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("beyond the limit"), std::string::npos);
    EXPECT_TRUE(Gzip::Decompress(bomb, 8u << 20).ok());
}

TEST(Gzip, ReadsConcatenatedMembers)
{
    auto both = Gzip::Compress(Text("first ")).value();
    const auto second = Gzip::Compress(Text("second")).value();
    // The gzip format allows members back to back, and their contents are joined. The stray byte
    // in the earlier test begins no member and is an error.
    both.insert(both.end(), second.begin(), second.end());
    const auto result = Gzip::Decompress(both);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(std::string(result.value().begin(), result.value().end()), "first second");
}

TEST(Gzip, AKeptCompressorWritesWhatANewOneWrites)
{
    // Levels alternate and sizes jump, so that each call meets the state the one before left.
    struct Case {
        std::size_t size;
        int level;
    };
    const Case cases[] = {{3000, 1}, {200'000, 1}, {0, 1}, {3000, 9}, {70'000, -1}, {3000, 1}, {1, 1}, {500'000, 6}, {3000, 1}};
    std::uint32_t seed = 7;
    for (const Case& c : cases) {
        // The seed moves on with each case, so data left over from an earlier call would not
        // match.
        const auto input = SaveLike(c.size, seed++);
        const auto packed = Gzip::Compress(input, c.level);
        ASSERT_TRUE(packed.ok()) << packed.error();
        EXPECT_EQ(packed.value(), FreshGzip(input, c.level)) << c.size << " bytes at level " << c.level;
        const auto unpacked = Gzip::Decompress(packed.value());
        ASSERT_TRUE(unpacked.ok()) << unpacked.error();
        EXPECT_EQ(unpacked.value(), input);
    }
}

TEST(Gzip, AKeptDecompressorStartsCleanAfterADamagedStream)
{
    const auto input = SaveLike(50'000, 3);
    const auto packed = Gzip::Compress(input, 1).value();
    auto damaged = packed;
    damaged[packed.size() / 2] ^= 0x55;
    auto cut = packed;
    // Cuts off the 8-byte trailer and the last byte of the compressed data.
    cut.resize(packed.size() - 9);
    // The good stream is unpacked after each bad one, so leftovers from either kind of failure
    // would show.
    for (const auto* bad : {&damaged, &cut}) {
        EXPECT_FALSE(Gzip::Decompress(*bad).ok());
        const auto again = Gzip::Decompress(packed);
        ASSERT_TRUE(again.ok()) << again.error();
        EXPECT_EQ(again.value(), input);
    }
}

TEST(Gzip, TheTrailersSizeIsOnlyAHint)
{
    const auto input = SaveLike(100'000, 11);
    const auto packed = Gzip::Compress(input, 1).value();
    // The trailer's last four bytes hold the size; a wrong one must cost neither data nor memory.
    struct Case {
        const char* name;
        std::uint32_t claimed;
        bool ok;
    };
    const Case cases[] = {
        {"true", 100'000, true},
        {"too small", 10, false},
        {"far too large", 0xFFFFFFF0u, false},
    };
    for (const Case& c : cases) {
        auto bytes = packed;
        // The size is stored with its lowest byte first: 100,000 is 0x000186A0 and is written as
        // A0 86 01 00.
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.claimed >> (8 * i));
        const auto result = Gzip::Decompress(bytes);
        // zlib checks the trailer's size after inflating: a wrong one is a damaged stream.
        EXPECT_EQ(result.ok(), c.ok) << c.name;
        if (c.ok) EXPECT_EQ(result.value(), input) << c.name;
        else EXPECT_NE(result.error().find("damaged"), std::string::npos) << c.name << ": " << result.error();
    }
}

TEST(Gzip, TheCapIsInclusive)
{
    const auto input = SaveLike(10'000, 5);
    const auto packed = Gzip::Compress(input, 1).value();
    // A limit of 10,000 admits exactly 10,000 bytes, and 9,999 is one too few.
    EXPECT_TRUE(Gzip::Decompress(packed, input.size()).ok());
    const auto over = Gzip::Decompress(packed, input.size() - 1);
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.error().find("beyond the limit of 9999 bytes"), std::string::npos) << over.error();
}

TEST(Gzip, EachThreadHasItsOwnCompressor)
{
    constexpr int kThreads = 3;
    std::vector<std::vector<std::uint8_t>> inputs;
    // Sizes and seeds differ by thread, so output mixed up between threads could not pass as a
    // match.
    for (int t = 0; t < kThreads; ++t) inputs.push_back(SaveLike(40'000 + 1000 * static_cast<std::size_t>(t), 100 + t));
    // Sized before the threads start. Each thread writes only its own element, and the totals are
    // read after the joins, so no lock is needed.
    std::vector<int> good(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // Alternates between levels 1 and 2, so each thread also changes level from call
                // to call.
                const auto packed = Gzip::Compress(inputs[t], 1 + round % 2);
                // A failed round is not counted, so it shows up as a total below 20.
                if (!packed.ok()) continue;
                const auto unpacked = Gzip::Decompress(packed.value());
                if (unpacked.ok() && unpacked.value() == inputs[t]) ++good[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(good[t], 20) << "thread " << t;
}
