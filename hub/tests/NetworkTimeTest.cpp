// The network clock against chronyd on loopback: a serving instance, a silent one (it drops every
// request), a closed port, and one whose clock starts from a fixed date; a loopback socket that answers
// garbage; and stand-in queries and lookups. The pacing clock is moved by hand throughout.

#include "hub/NetworkTime.h"

#include "engine/core/Log.h"
#include "engine/net/NtpClient.h"
#include "engine/net/NtpPacer.h"
#include "engine/settings/Settings.h"
#include "engine/tests/servers/BlockingResolver.h"
#include "engine/tests/servers/TestServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <future>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Halvek;
using namespace std::chrono_literals;
using Market = CorvaleBuild::Runtime::MarketPlatform;
using Clock = std::chrono::system_clock;

namespace {

std::string Loopback(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

long long MsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(a - b).count();
}

std::size_t LinesWith(const Engine::LogCapture& log, const std::string& text)
{
    std::size_t n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos;
    return n;
}

// The pacing's steady clock, moved by hand, and a query that answers as told and notes whom it was
// asked and when.
class FakeNet {
public:
    using Steady = std::chrono::steady_clock;
    struct Asked {
        std::string host;
        long long atMs; // on the hand-moved clock
        bool operator==(const Asked&) const = default;
        friend void PrintTo(const Asked& asked, std::ostream* out) { *out << asked.host << " at " << asked.atMs << " ms"; }
    };

    void Advance(std::chrono::milliseconds by) { nowMs_ += by.count(); }
    void SetAnswer(bool answer) { answer_ = answer; }
    std::vector<Asked> Queries() const
    {
        std::lock_guard lock(mutex_);
        return queries_;
    }

    // The real NTP client, timed by this clock.
    NetworkTime::Transport ClockOnly()
    {
        NetworkTime::Transport transport;
        transport.now = [this] { return Now(); };
        return transport;
    }
    // Nothing leaves the process: the query is this object's.
    NetworkTime::Transport Everything()
    {
        NetworkTime::Transport transport = ClockOnly();
        transport.query = [this](const std::string& host, std::uint16_t, std::chrono::milliseconds, const std::atomic<bool>*) {
            std::lock_guard lock(mutex_);
            queries_.push_back({host, nowMs_.load()});
            Engine::NtpClient::Result result;
            result.ok = answer_.load();
            result.unixMilliseconds = 1'704'141'000'000LL; // 2024-01-01 20:30:00 UTC
            if (!result.ok) result.error = "timed out";
            return result;
        };
        return transport;
    }

private:
    Steady::time_point Now() const { return Steady::time_point{} + std::chrono::milliseconds(nowMs_.load()); }

    std::atomic<long long> nowMs_{0};
    std::atomic<bool> answer_{false};
    mutable std::mutex mutex_;
    std::vector<Asked> queries_;
};

// Answers every datagram on a loopback port with 48 bytes that are no NTP reply, and counts them.
class GarbageServer {
public:
    GarbageServer()
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
            port_ = ntohs(addr.sin_port);
        if (port_ != 0) thread_ = std::thread([this] { Serve(); });
    }
    ~GarbageServer()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int Port() const { return port_; }
    int Received() const { return received_.load(); }

private:
    void Serve()
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            unsigned char request[512];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n = ::recvfrom(fd_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (n < 0) continue;
            ++received_; // counted before the answer, so a query that has returned is counted
            unsigned char garbage[48];
            std::fill(std::begin(garbage), std::end(garbage), 0xFF);
            ::sendto(fd_, garbage, sizeof garbage, 0, reinterpret_cast<sockaddr*>(&from), size);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> received_{0};
    std::thread thread_;
};

class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.Shutdown();
        clock.SetTransport(net.ClockOnly());
    }
    void TearDown() override
    {
        clock.Shutdown();
        clock.SetTransport({});
    }

    // chronyd binds its port a moment before it answers: wait until it does, outside the clock.
    static void WaitServing(const Engine::Testing::ChronyServer& server)
    {
        bool ok = false;
        for (int attempt = 0; attempt < 40 && !ok; ++attempt)
            ok = Engine::NtpClient::Query("127.0.0.1", static_cast<std::uint16_t>(server.Port()), 250ms).ok;
        ASSERT_TRUE(ok) << "chronyd does not answer";
    }

    void Use(std::vector<std::string> hosts, std::chrono::milliseconds timeout)
    {
        NetworkTime::Options options;
        options.hosts = std::move(hosts);
        options.timeout = timeout;
        clock.Configure(options, Market::None);
    }

    // One refresh, waited for.
    void Fetch()
    {
        clock.RefreshTime();
        ASSERT_TRUE(clock.WaitIdle(10s));
    }

    // The begin page's loop while offline: a refresh every 0.1 s for span, each one's fetch waited for.
    void RefreshEveryTenthOfASecond(std::chrono::milliseconds span)
    {
        for (auto t = 0ms; t < span; t += 100ms) {
            clock.RefreshTime();
            ASSERT_TRUE(clock.WaitIdle(10s));
            net.Advance(100ms);
        }
    }

    NetworkTime& clock = NetworkTime::GetInstance();
    FakeNet net;
    Engine::Testing::TempDir dir{"halvek-clock"};
    Engine::LogCapture log;
};

} // namespace

TEST(NetworkTimeOptions, ReadFromTheSettingsWithBadValuesKeepingTheDefaults)
{
    struct Case {
        const char* json;
        std::vector<std::string> hosts;
        int port;
        long timeoutMs;
        const char* warnedKey; // the setting named in the warning, or nullptr
    };
    const std::vector<Case> cases = {
        {R"({})", {}, 123, 3000, nullptr},
        {R"({"ntp": {"hosts": " a.example , 10.0.0.1:1234,, b ", "port": "1123", "timeoutMs": "250"}})",
         {"a.example", "10.0.0.1:1234", "b"},
         1123,
         250,
         nullptr},
        {R"({"ntp.hosts": "good.example, bad host"})", {}, 123, 3000, "ntp.hosts"},
        {R"({"ntp.hosts": " , "})", {}, 123, 3000, "ntp.hosts"},
        {R"({"ntp.hosts": "h:0"})", {}, 123, 3000, "ntp.hosts"},
        {R"({"ntp.hosts": "h;rm"})", {}, 123, 3000, "ntp.hosts"},
        {R"({"ntp.port": "70000"})", {}, 123, 3000, "ntp.port"},
        {R"({"ntp.port": "12x"})", {}, 123, 3000, "ntp.port"},
        {R"({"ntp.timeoutMs": "0"})", {}, 123, 3000, "ntp.timeoutMs"},
        {R"({"ntp.timeoutMs": "-5"})", {}, 123, 3000, "ntp.timeoutMs"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        const auto options = NetworkTime::OptionsFrom(Engine::Settings::FromJson(c.json));
        EXPECT_EQ(options.hosts, c.hosts) << c.json;
        EXPECT_EQ(options.port, c.port) << c.json;
        EXPECT_EQ(options.timeout.count(), c.timeoutMs) << c.json;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warnedKey ? 1u : 0u) << c.json;
        if (c.warnedKey) {
            EXPECT_TRUE(log.Contains(c.warnedKey)) << c.json;
            // Only the key is named, never the value.
            for (const char* value : {"bad host", "70000", "12x", "-5", "h;rm"}) EXPECT_FALSE(log.Contains(value)) << c.json;
        }
    }
}

TEST(NetworkTimeOptions, SevenHostsForTheDomesticMarketsElevenForTheOthers)
{
    const std::set<Market> domestic = {Market::AndroidDomestic, Market::IOS};
    for (int m = static_cast<int>(Market::None); m <= static_cast<int>(Market::TapLib); ++m) {
        const auto market = static_cast<Market>(m);
        const auto hosts = NetworkTime::HostsFor(market);
        EXPECT_EQ(hosts.size(), domestic.count(market) ? 7u : 11u) << m;
        EXPECT_EQ(std::set<std::string>(hosts.begin(), hosts.end()).size(), hosts.size()) << "no host twice";
        // Every built-in name passes the same check as a name from the settings.
        std::string joined;
        for (const auto& host : hosts) joined += host + ",";
        Engine::LogCapture log;
        const auto parsed = NetworkTime::OptionsFrom(Engine::Settings::FromJson(R"({"ntp.hosts": ")" + joined + R"("})"));
        EXPECT_EQ(parsed.hosts, hosts) << m;
    }
}

TEST(NetworkTimeCalendar, HelpersOnTheDeviceTime)
{
    Engine::Testing::UtcZone utc;
    EXPECT_EQ(NetworkTime::swapEndian(0x1122334455667788ULL), 0x88776655u);
    EXPECT_EQ(NetworkTime::swapEndian(0x000000FFu), 0xFF000000u);

    auto& clock = NetworkTime::GetInstance();
    clock.Shutdown(); // never fetched: the device's time
    const auto before = Clock::now();
    const auto now = clock.GetCurrentTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, Clock::now());
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::minutes>(clock.GetCurUtcTime() - clock.GetCurrentTime()).count(), 8 * 60);

    const auto today = clock.GetDay(0);
    const std::time_t seconds = Clock::to_time_t(today);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    EXPECT_EQ(parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec, 0) << "midnight";
    EXPECT_LE(today, now);
    EXPECT_GT(today + 24h, now);
    EXPECT_EQ(clock.GetDay(3) - today, 72h);
    EXPECT_EQ(clock.GetDay(-1) - today, -24h);
}

TEST_F(NetworkTimeTest, AServingHostGivesItsTime)
{
    Engine::Testing::ChronyServer serving;
    ASSERT_TRUE(serving.Start(dir.Path()));
    ASSERT_NO_FATAL_FAILURE(WaitServing(serving));
    Use({Loopback(serving.Port())}, 1000ms);
    Fetch();
    EXPECT_TRUE(clock.HasInternet());
    EXPECT_LT(std::llabs(MsBetween(clock.GetCurrentTime(), Clock::now())), 1000); // chronyd follows this clock
    EXPECT_EQ(LinesWith(log, "network clock: time from 127.0.0.1:" + std::to_string(serving.Port())), 1u);

    // Once the server may be asked again, a refresh marks the clock offline until its own fetch has answered.
    net.Advance(std::chrono::duration_cast<std::chrono::milliseconds>(Engine::NtpPacer::kMinInterval));
    clock.RefreshTime();
    EXPECT_FALSE(clock.HasInternet());
    ASSERT_TRUE(clock.WaitIdle(10s));
    EXPECT_TRUE(clock.HasInternet());
}

TEST_F(NetworkTimeTest, WithoutAnAnswerTheClockIsTheDevicesOwn)
{
    Engine::Testing::ChronyServer silent;
    ASSERT_TRUE(silent.Start(dir.Path(), /*silent*/ true));
    struct Case {
        const char* name;
        std::string host;
        std::chrono::milliseconds least, most; // the fetch's duration
    };
    const std::vector<Case> cases = {
        {"silent host", Loopback(silent.Port()), 290ms, 2000ms},
        {"closed port", Loopback(Engine::Testing::FreeUdpPort()), 0ms, 250ms},
    };
    for (const Case& c : cases) {
        clock.Shutdown();
        log.Clear();
        Use({c.host}, 300ms);
        const auto start = std::chrono::steady_clock::now();
        Fetch();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, c.least) << c.name;
        EXPECT_LE(took, c.most) << c.name;
        EXPECT_FALSE(clock.HasInternet()) << c.name;
        const auto before = Clock::now();
        const auto now = clock.GetCurrentTime();
        EXPECT_LE(before, now) << c.name << ": not ahead of the device by the failed fetch";
        EXPECT_LE(now, Clock::now()) << c.name;
        EXPECT_EQ(LinesWith(log, "network clock: no time server answered (" + c.host), 1u) << c.name;
    }
}

// The second host answers after the first has failed; the time is paired with the moment of the answer,
// so the second spent waiting on a silent host does not put the clock ahead.
TEST_F(NetworkTimeTest, TheFirstHostFailsAndTheSecondAnswers)
{
    Engine::Testing::ChronyServer serving, silent;
    ASSERT_TRUE(serving.Start(dir.Path()));
    ASSERT_TRUE(silent.Start(dir.Path(), /*silent*/ true));
    ASSERT_NO_FATAL_FAILURE(WaitServing(serving));
    for (const std::string& first : {Loopback(silent.Port()), Loopback(Engine::Testing::FreeUdpPort())}) {
        clock.Shutdown();
        log.Clear();
        Use({first, Loopback(serving.Port())}, 1000ms);
        Fetch();
        EXPECT_TRUE(clock.HasInternet()) << first;
        EXPECT_LT(std::llabs(MsBetween(clock.GetCurrentTime(), Clock::now())), 400) << first;
        EXPECT_EQ(LinesWith(log, "network clock: time from " + Loopback(serving.Port()) + " (before it: " + first), 1u) << first;
    }
}

// The begin page refreshes every 0.1 s while offline: while one fetch runs, every further request
// joins the single waiting one, which finds the server backing off and asks nothing; the outcome is
// logged once.
TEST_F(NetworkTimeTest, RefreshesDuringAFetchShareOneWaitingFetch)
{
    Engine::Testing::ChronyServer silent;
    ASSERT_TRUE(silent.Start(dir.Path(), /*silent*/ true));
    Use({Loopback(silent.Port())}, 1000ms);
    for (int i = 0; i < 30; ++i) {
        clock.RefreshTime();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(clock.IsBusy());
    ASSERT_TRUE(clock.WaitIdle(5s));
    EXPECT_EQ(clock.FetchesStarted(), 1);
    EXPECT_FALSE(clock.HasInternet());
    EXPECT_EQ(LinesWith(log, "network clock: no time server answered"), 1u);
}

TEST_F(NetworkTimeTest, ShutdownCancelsARunningFetchAndTheClockWorksAgain)
{
    Engine::Testing::ChronyServer silent;
    ASSERT_TRUE(silent.Start(dir.Path(), /*silent*/ true));
    const std::string host = Loopback(silent.Port());
    Use({host, host, host}, 3000ms);
    clock.RefreshTime();
    clock.RefreshTime(); // and one waiting
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(clock.IsBusy());
    const auto start = std::chrono::steady_clock::now();
    clock.Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(clock.IsBusy());
    EXPECT_EQ(LinesWith(log, "network clock:"), 0u) << "a cancelled fetch has no outcome";

    Use({Loopback(Engine::Testing::FreeUdpPort())}, 300ms);
    Fetch();
    EXPECT_EQ(clock.FetchesStarted(), 1);
    EXPECT_FALSE(clock.HasInternet());
}

// A server whose clock reads 2024-01-01 20:30 UTC: the clock follows it, not the device, and the
// hour is the server's.
TEST_F(NetworkTimeTest, TheTimeFollowsTheServerNotTheDevice)
{
    Engine::Testing::UtcZone utc;
    Engine::Testing::ChronyServer faked;
    ASSERT_TRUE(faked.Start(dir.Path(), false, "2024-01-01 20:30:00"));
    ASSERT_NO_FATAL_FAILURE(WaitServing(faked));
    Use({Loopback(faked.Port())}, 1000ms);
    Fetch();
    ASSERT_TRUE(clock.HasInternet());
    const auto served = Clock::from_time_t(1704141000); // 2024-01-01 20:30:00 UTC
    const auto now = clock.GetCurrentTime();
    EXPECT_GE(now, served);
    EXPECT_LT(now, served + 60s);
    EXPECT_EQ(clock.GetCurrentHour(), 20);
    EXPECT_EQ(clock.GetDay(1), Clock::from_time_t(1704153600)); // 2024-01-02 00:00 UTC
}

// The begin page's 0.1 s loop while offline asks each server only as its wait allows: a private one
// after 5 s, then 10 s; the pool.ntp.org names, one allowance among them, once a minute.
TEST_F(NetworkTimeTest, ARefreshEveryTenthOfASecondWhileOfflineAsksOnlyAsTheBackOffAllows)
{
    struct Case {
        const char* name;
        std::vector<std::string> hosts;
        std::chrono::milliseconds span;
        std::vector<FakeNet::Asked> asked;
    };
    const std::vector<Case> cases = {
        {"a private server", {"127.0.0.1:9"}, 22s, {{"127.0.0.1", 0}, {"127.0.0.1", 5000}, {"127.0.0.1", 15000}}},
        {"the pool under three names",
         {"0.pool.ntp.org", "1.pool.ntp.org", "pool.ntp.org"},
         130s,
         {{"0.pool.ntp.org", 0}, {"0.pool.ntp.org", 60000}, {"0.pool.ntp.org", 120000}}},
        {"a public and a private server",
         {"time.nist.gov", "127.0.0.1:9"},
         22s,
         {{"time.nist.gov", 0}, {"127.0.0.1", 0}, {"127.0.0.1", 5000}, {"127.0.0.1", 15000}}},
    };
    for (const Case& c : cases) {
        FakeNet fake;
        clock.Shutdown();
        clock.SetTransport(fake.Everything());
        Use(c.hosts, 1000ms);
        for (auto t = 0ms; t < c.span; t += 100ms) {
            clock.RefreshTime();
            ASSERT_TRUE(clock.WaitIdle(10s)) << c.name;
            EXPECT_FALSE(clock.HasInternet()) << c.name;
            fake.Advance(100ms);
        }
        EXPECT_EQ(fake.Queries(), c.asked) << c.name;
        clock.Shutdown();
        clock.SetTransport(net.ClockOnly()); // this case's stand-in is about to go
    }
}

// After an answer, a refresh before its server may be asked again asks nobody: the answer stands.
TEST_F(NetworkTimeTest, AnAnswerStandsUntilItsServerMayBeAskedAgain)
{
    struct Case {
        const char* host;
        std::chrono::milliseconds interval;
    };
    Engine::Testing::UtcZone utc;
    for (const Case c : {Case{"127.0.0.1:9", 4s}, Case{"0.pool.ntp.org", 60s}}) {
        FakeNet fake;
        fake.SetAnswer(true);
        clock.Shutdown();
        clock.SetTransport(fake.Everything());
        Use({c.host}, 1000ms);
        Fetch();
        ASSERT_TRUE(clock.HasInternet()) << c.host;

        fake.Advance(c.interval - 100ms);
        clock.RefreshTime();
        EXPECT_TRUE(clock.HasInternet()) << c.host;
        EXPECT_FALSE(clock.IsBusy()) << c.host;
        EXPECT_EQ(fake.Queries().size(), 1u) << c.host;
        EXPECT_EQ(clock.GetCurrentHour(), 20) << c.host << ": the served time";

        fake.Advance(100ms);
        Fetch();
        EXPECT_TRUE(clock.HasInternet()) << c.host;
        EXPECT_EQ(fake.Queries().size(), 2u) << c.host;
        clock.Shutdown();
        clock.SetTransport(net.ClockOnly());
    }
}

// A loopback server that answers every request with garbage, over the real socket: in 22 s of the
// begin page's loop it is sent three requests, not one per refresh.
TEST_F(NetworkTimeTest, AServerAnsweringGarbageIsSentOnlyWhatTheBackOffAllows)
{
    GarbageServer garbage;
    ASSERT_NE(garbage.Port(), 0);
    const std::string host = Loopback(garbage.Port());
    Use({host}, 1000ms);
    ASSERT_NO_FATAL_FAILURE(RefreshEveryTenthOfASecond(22s));
    EXPECT_EQ(garbage.Received(), 3);
    EXPECT_FALSE(clock.HasInternet());
    EXPECT_EQ(LinesWith(log, "network clock: no time server answered (" + host + ": not a server reply)"), 1u);
}

// A lookup stuck in the resolver (an unreachable DNS server) does not hold up Shutdown, which the game
// calls on quitting: the lookup is left to end on its own, and nothing is logged for it.
TEST_F(NetworkTimeTest, ShutdownDoesNotWaitForALookupThatHangs)
{
    Engine::Testing::BlockingResolver resolver;
    NetworkTime::Transport transport = net.ClockOnly();
    transport.query = [lookup = resolver.Resolver()](const std::string& host, std::uint16_t port,
                                                     std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
        return Engine::NtpClient::Query(host, port, timeout, cancel, lookup);
    };
    clock.SetTransport(transport);
    Use({"time.example"}, 3000ms);
    clock.RefreshTime();
    ASSERT_TRUE(resolver.WaitEntered(10s));

    auto shutdown = std::async(std::launch::async, [this] { clock.Shutdown(); });
    const bool returned = shutdown.wait_for(10s) == std::future_status::ready;
    EXPECT_EQ(resolver.Finished(), 0) << "the lookup was still blocked";
    resolver.Release();
    ASSERT_TRUE(returned) << "Shutdown waited for the lookup";
    shutdown.get();
    EXPECT_FALSE(clock.IsBusy());
    ASSERT_TRUE(resolver.WaitAllFinished(10s));
    EXPECT_EQ(LinesWith(log, "network clock:"), 0u);
}
