#pragma once

#include "engine/net/NtpClient.h"
#include "engine/net/NtpPacer.h"
#include "framework/build/BuildConfiguration.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
class Settings;
}

namespace Halvek {

// The process-wide network clock: asks public time servers over NTP on a worker thread and from then on
// counts forward on the device's monotonic clock. The game reads whether the device is online
// (HasInternet) and the current time (the minors' evening hour, mail dates).
//
// A fetch tries the hosts in order; the first believable answer wins. The server time is paired with a
// monotonic reading taken when the reply arrived, so neither the fetch's own duration nor a change of the
// device clock afterwards moves it. Without a server time the current time is the device's own.
// At most one fetch runs and at most one more waits behind it; further refreshes join the waiting one.
// Configure, the refreshes and Shutdown belong to the main thread; the readers may run anywhere.
//
// The begin page refreshes every 0.1 s while offline, so how often a server is asked is not the
// callers' business: a fetch asks only the hosts whose wait has passed (Engine::NtpPacer, on a steady
// clock), and a refresh while every host still waits asks nothing and leaves the clock as it is:
// offline, or synchronised when the host that answered last may not be asked again yet (its answer
// stands). The built-in hosts, and pool.ntp.org names from the settings, are public servers and wait
// the longer interval.
class NetworkTime {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    struct Options {
        // Host names (or dotted IPv4 addresses) tried in order, each optionally with its own ":port";
        // empty: the market platform's public list.
        std::vector<std::string> hosts;
        std::uint16_t port = 123;
        std::chrono::milliseconds timeout{3000};
    };

    // The local settings that replace the defaults: ntp.hosts (comma-separated), ntp.port, ntp.timeoutMs.
    static constexpr const char* kHostsSetting = "ntp.hosts";
    static constexpr const char* kPortSetting = "ntp.port";
    static constexpr const char* kTimeoutSetting = "ntp.timeoutMs";

    // What a fetch sends and the clock its pacing reads: the NTP client and the steady clock unless a
    // test puts stand-ins in their place (an empty member keeps the real one).
    struct Transport {
        std::function<Engine::NtpClient::Result(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                                                const std::atomic<bool>* cancel)>
            query;
        std::function<std::chrono::steady_clock::time_point()> now;
    };

    static NetworkTime& GetInstance();

    // The public host lists: 7 for the markets AndroidDomestic and IOS, 11 for every other market.
    static std::vector<std::string> DomesticHosts();
    static std::vector<std::string> ForeignHosts();
    static std::vector<std::string> HostsFor(CorvaleBuild::Runtime::MarketPlatform market);
    // The options from the local settings (absent keys keep the defaults).
    static Options OptionsFrom(const Engine::Settings& settings);

    // Which hosts, port and timeout the next fetches use, and the market whose list applies when the
    // options name no host.
    void Configure(Options options, CorvaleBuild::Runtime::MarketPlatform market);
    // Tests: the query and clock of the next fetches; Transport{} puts the real ones back.
    void SetTransport(Transport transport);
    // A host of the built-in lists or of the pool.ntp.org family.
    static bool IsPublicHost(const std::string& host);

    // Marks the clock offline and starts a fetch, when a host may be asked (above).
    void RefreshTime();
    // The same; returns at once.
    void GetNetworkTime();

    bool HasInternet() const { return hasInternet_.load(); }
    void SetHasInternet(bool value) { hasInternet_.store(value); }

    // The server time of the last successful fetch plus the monotonic time since its reply; the
    // device's time when no fetch has succeeded.
    TimePoint GetCurrentTime() const;
    // GetCurrentTime() as UTC plus 8 hours (China time).
    TimePoint GetCurUtcTime() const;
    // Local midnight of GetCurrentTime()'s day plus day days.
    TimePoint GetDay(int day) const;
    // The local hour (0-23) of GetCurrentTime().
    int GetCurrentHour() const;

    // The low 32 bits of x with their byte order reversed.
    static std::uint32_t swapEndian(std::uint64_t x);

    // Stops the waiting fetch, cancels the running one and joins the worker, which every wait of a
    // query, the name lookup's included, lets go within 50 ms: quitting never waits for the network.
    // The game calls it before exit; the clock can be configured and used again afterwards (tests). It
    // also forgets the server time and every host's wait, so the clock starts again as never fetched.
    void Shutdown();
    // Tests: true while a fetch runs or waits.
    bool IsBusy() const;
    // Tests: waits until no fetch runs or waits; false on timeout.
    bool WaitIdle(std::chrono::milliseconds timeout) const;
    // Tests: how many fetches have started since the last Shutdown (a refresh that asks nothing starts none).
    int FetchesStarted() const;

    ~NetworkTime();

private:
    // One fetch's result, published as a whole.
    struct Reading {
        bool ok = false;
        TimePoint serverTime{};
        std::chrono::steady_clock::time_point reference{};
        std::string answeredBy; // the pacing key of the host that answered
    };
    struct Plan {
        std::vector<std::string> hosts;
        std::uint16_t port = 123;
        std::chrono::milliseconds timeout{3000};
        bool configured = false;
    };

    NetworkTime() = default;
    NetworkTime(const NetworkTime&) = delete;
    NetworkTime& operator=(const NetworkTime&) = delete;

    // Whether a fetch would ask anyone now: Ask; Stands when the last answer's host may not be asked
    // again yet; Wait when every host still waits. With mutex_ held.
    enum class Due { Ask, Stands, Wait };
    Due Assess(const Plan& plan) const;
    std::chrono::steady_clock::time_point Now() const; // with mutex_ held

    void RequestFetch();
    void WorkerLoop();
    Plan CurrentPlan() const; // with mutex_ held
    // Runs one fetch over the plan's hosts; the outcome line for the log in summary. paced: every host
    // still waited, so nobody was asked and the reading says nothing.
    Reading Fetch(const Plan& plan, std::string& summary, bool& paced);
    void LogOutcome(const std::string& summary);

    std::atomic<bool> hasInternet_{false};
    std::atomic<bool> cancel_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable idle_;
    Options options_;
    CorvaleBuild::Runtime::MarketPlatform market_ = CorvaleBuild::Runtime::MarketPlatform::None;
    bool configured_ = false;
    Reading reading_;
    bool running_ = false;
    bool pending_ = false;
    int fetchesStarted_ = 0;
    std::thread worker_;
    Engine::NtpPacer pacer_;
    Transport transport_;

    // Worker only: the last outcome logged, so that the same failure again does not repeat the line.
    // Logged under mutex_, so that nothing is logged once Shutdown has cancelled.
    std::string lastLogged_;
    std::chrono::steady_clock::time_point lastLoggedAt_{};
    int repeats_ = 0;
};

} // namespace Halvek
