#include "engine/io/Gzip.h"

#include <gtest/gtest.h>

#include <string>

using Engine::Gzip;

namespace {

std::vector<std::uint8_t> Text(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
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

    const auto none = Gzip::Decompress(Gzip::Compress({}).value());
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());
}

TEST(Gzip, TheHeaderNeedsBothMagicBytes)
{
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
    both.insert(both.end(), second.begin(), second.end());
    const auto result = Gzip::Decompress(both);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(std::string(result.value().begin(), result.value().end()), "first second");
}
