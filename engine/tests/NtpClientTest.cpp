/*
 * Tests the time client at three levels: the packet bytes it builds and decodes, whole queries
 * against a local chronyd, and queries that end by timeout, refusal or cancellation. Packet tests
 * start from one valid 48-byte reply and need no network. The nonce ties a reply to its request:
 * it leaves in the request's transmit field and must come back in the reply's originate field.
 */
#include "engine/net/NtpClient.h"

#include "engine/net/UdpSocket.h"
#include "servers/BlockingResolver.h"
#include "servers/TestServers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// Builds a reply that decodes correctly as it stands, so a test can spoil one field and know that
// this field caused the rejection. Multi-byte fields are big-endian.
std::array<std::uint8_t, 48> Reply(std::uint64_t nonce, std::uint32_t seconds, std::uint32_t fraction)
{
    std::array<std::uint8_t, 48> r{};
    r[0] = 0x1C; // leap 0, version 3, mode 4
    r[1] = 2;
    // Bytes 24 to 31 are the originate timestamp, where a server echoes the request's transmit
    // time. The first pass shifts by 56 and stores the nonce's top byte.
    for (int i = 0; i < 8; ++i) r[24 + i] = static_cast<std::uint8_t>(nonce >> (56 - 8 * i));
    // The transmit timestamp: whole seconds in bytes 40 to 43, then the fraction in bytes 44 to
    // 47, counted in units of 1/2^32 second.
    for (int i = 0; i < 4; ++i) {
        r[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        r[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
    }
    return r;
}

} // namespace

TEST(NtpClient, TheRequestIsAClientPacketCarryingTheNonce)
{
    auto request = NtpClient::BuildRequest(0x0102030405060708ULL);
    // 0x1B is 00 011 011 in bits: leap 0, version 3, mode 3 for a client.
    EXPECT_EQ(request[0], 0x1B);
    for (int i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << i;
    // The nonce fills bytes 40 to 47 with its highest byte first, so 01 opens the field and 08
    // closes it.
    EXPECT_EQ(request[40], 0x01);
    EXPECT_EQ(request[47], 0x08);
}

TEST(NtpClient, DecodesTheTransmitTimeIncludingTheNextEra)
{
    const std::uint64_t nonce = 0xABCDEF;
    // NTP counts from 1900, 2,208,988,800 seconds before the Unix epoch: 3,913,056,000 less that
    // is 1,704,067,200. The fraction 0x80000000 is one half and adds 500 ms.
    auto r = Reply(nonce, 3'913'056'000u, 0x80000000u);
    EXPECT_EQ(NtpClient::DecodeReply(r.data(), r.size(), nonce), 1'704'067'200'500LL); // 2024-01-01 00:00:00.500 UTC
    // 2036-02-07 06:28:16 UTC wraps the seconds to 0; a small value is the next era.
    auto wrapped = Reply(nonce, 10u, 0);
    EXPECT_EQ(NtpClient::DecodeReply(wrapped.data(), wrapped.size(), nonce), (4'294'967'296LL + 10) * 1000 - 2'208'988'800'000LL);
}

TEST(NtpClient, RepliesThatCannotBeTrustedAreRejected)
{
    const std::uint64_t nonce = 77;
    struct Case {
        const char* name;
        void (*spoil)(std::array<std::uint8_t, 48>&);
        // The length passed to the decoder. The "short" case leaves the bytes alone and only
        // claims 47 of them.
        std::size_t size;
    };
    // 0x1B changes the mode from 4 to 3, and 0xDC is 11 011 100, which is leap 3 with version and
    // mode still right. Flipping the low bit of byte 31 alters the last byte of the echoed nonce.
    const Case cases[] = {
        {"short", [](auto&) {}, 47},
        {"client mode", [](auto& r) { r[0] = 0x1B; }, 48},
        {"leap 3", [](auto& r) { r[0] = 0xDC; }, 48},
        {"kiss of death", [](auto& r) { r[1] = 0; }, 48},
        {"stratum 16", [](auto& r) { r[1] = 16; }, 48},
        {"wrong originate", [](auto& r) { r[31] ^= 1; }, 48},
        {"no transmit time", [](auto& r) { std::fill(r.begin() + 40, r.end(), 0); }, 48},
    };
    for (const Case& c : cases) {
        auto r = Reply(nonce, 3'913'056'000u, 0);
        c.spoil(r);
        std::string why;
        EXPECT_FALSE(NtpClient::DecodeReply(r.data(), c.size, nonce, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(NtpClient, RoundTripAgainstALoopbackChronyd)
{
    Testing::TempDir dir;
    Testing::ChronyServer chrony;
    ASSERT_TRUE(chrony.Start(dir.Path())) << "chronyd did not start";
    // Carries the outcome of the last attempt out of the loop, which stops at the first success or
    // after 20 queries of up to 250 ms, about five seconds in all.
    NtpClient::Result result;
    // chronyd binds its port a moment before it answers.
    for (int attempt = 0; attempt < 20 && !result.ok; ++attempt)
        result = NtpClient::Query("127.0.0.1", static_cast<std::uint16_t>(chrony.Port()), 250ms);
    ASSERT_TRUE(result.ok) << result.error;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    EXPECT_LT(std::llabs(result.unixMilliseconds - now.count()), 5000); // a local server follows this clock
}

TEST(NtpClient, ASilentServerTimesOutAndAClosedPortFails)
{
    Testing::TempDir dir;
    Testing::ChronyServer silent;
    ASSERT_TRUE(silent.Start(dir.Path(), /*silent*/ true));
    const auto start = std::chrono::steady_clock::now();
    NtpClient::Result quiet = NtpClient::Query("127.0.0.1", static_cast<std::uint16_t>(silent.Port()), 300ms);
    EXPECT_FALSE(quiet.ok);
    EXPECT_EQ(quiet.error, "timed out");
    // Proves that the query really waited; the bound sits 10 ms under the timeout to allow for
    // timer slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);

    // Nothing listens on this port, so the query must fail with an error of its own instead of
    // using up its two seconds.
    const int closedPort = Testing::FreeUdpPort();
    NtpClient::Result refused = NtpClient::Query("127.0.0.1", static_cast<std::uint16_t>(closedPort), 2000ms);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error, "timed out");
}

TEST(NtpClient, ResolvesLoopbackNamesToIpv4)
{
    for (const char* host : {"127.0.0.1", "localhost"}) {
        auto endpoint = ResolveIpv4(host, 123);
        ASSERT_TRUE(endpoint) << host;
        // The address is in host order with the first octet on top, so any 127.x.x.x address
        // passes.
        EXPECT_EQ(endpoint->address >> 24, 127u);
        EXPECT_EQ(endpoint->port, 123);
    }
}

// A lookup stuck in the resolver does not hold up a cancelled query: the query gives up at once and the
// lookup is left to end on its own.
TEST(NtpClient, ACancelledQueryReturnsWhileItsLookupIsStillBlocked)
{
    Testing::BlockingResolver resolver;
    std::atomic<bool> cancel{false};
    // The future is declared after the resolver and the flag it captures by reference. Its
    // destructor waits for the task, so both outlive the query.
    auto query = std::async(std::launch::async, [&] {
        return NtpClient::Query("time.example", NtpClient::kPort, 3000ms, &cancel, resolver.Resolver());
    });
    // Cancelling before the lookup has begun would test a different path.
    ASSERT_TRUE(resolver.WaitEntered(10s));
    cancel.store(true);
    // The result is stored rather than asserted here, so that the lookup is released even when the
    // query failed to return.
    const bool returned = query.wait_for(10s) == std::future_status::ready;
    // Must be read before the release, since after it the lookup is free to finish.
    EXPECT_EQ(resolver.Finished(), 0) << "the lookup was still blocked";
    resolver.Release();
    ASSERT_TRUE(returned) << "the query waited for its lookup";
    const NtpClient::Result result = query.get();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "cancelled");
    // The abandoned lookup still uses the resolver, so it has to end before the test goes on.
    ASSERT_TRUE(resolver.WaitAllFinished(10s));

    // Without a cancel flag the lookup is a plain call, and its failure is the query's.
    const NtpClient::Result plain = NtpClient::Query("time.example", NtpClient::kPort, 3000ms, nullptr, resolver.Resolver());
    EXPECT_FALSE(plain.ok);
    EXPECT_EQ(plain.error, "released unresolved");
}
