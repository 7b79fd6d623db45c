/*
 * Checks the URL helpers against fixed inputs: percent-escaping in both directions, form encoding,
 * the loopback test on host text, and parsing into scheme, host and port.
 */
#include "engine/net/Url.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Url, EscapeLeavesOnlyUnreservedCharactersAndRoundTrips)
{
    // Escaping goes byte by byte: each Chinese character is three UTF-8 bytes, hence six %XX
    // groups for two. The explicit length 3 keeps the final NUL in the string.
    const std::pair<std::string, std::string> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},       {"a b", "a%20b"},
        {"a/b?c=d&e#f", "a%2Fb%3Fc%3Dd%26e%23f"}, {"+%", "%2B%25"},
        {"西游", "%E8%A5%BF%E6%B8%B8"},           {std::string("\r\n\0", 3), "%0D%0A%00"},
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(EscapeUrlPart(raw), escaped);
        EXPECT_EQ(UnescapeUrlPart(escaped), raw);
    }
    // A percent sign needs two hex digits after it; a short or non-hex escape yields no value.
    EXPECT_FALSE(UnescapeUrlPart("%4"));
    EXPECT_FALSE(UnescapeUrlPart("%zz"));
    EXPECT_EQ(EncodeForm({{"game", "取经 1"}, {"channel", "a&b=c"}}), "game=%E5%8F%96%E7%BB%8F%201&channel=a%26b%3Dc");
}

TEST(Url, OnlyLiteralLoopbackAddressesCountAsLoopback)
{
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},
        {"127.255.3.4", true},
        {"localhost", true},
        {"LocalHost", true},
        {"::1", true},
        {"128.0.0.1", false},
        {"10.0.0.1", false},
        {"127.0.0.1.example.com", false},
        {"localhost.example", false},
        {"::2", false},
        {"", false},
        {"0.0.0.0", false},
    };
    for (const auto& [host, loopback] : cases) EXPECT_EQ(IsLoopbackHost(host), loopback) << host;
}

TEST(Url, ParseGivesSchemeHostAndPortAndRejectsJunk)
{
    auto a = ParseUrl("HTTPS://Example.com:8443/a?b=c");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->scheme, "https");
    EXPECT_EQ(a->port, 8443);
    auto b = ParseUrl("http://[::1]:99/x");
    ASSERT_TRUE(b);
    // The brackets only fence the IPv6 colons off from the port, so the host comes back without
    // them.
    EXPECT_EQ(b->host, "::1");
    for (const char* bad : {"", "/relative/path", "http://", "http://a b/", "http://host/\r\nX: y"})
        EXPECT_FALSE(ParseUrl(bad)) << bad;
}
