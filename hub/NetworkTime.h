#pragma once

#include "framework/build/BuildConfiguration.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

    // Marks the clock offline and starts a fetch.
    void RefreshTime();
    // Starts a fetch and returns at once.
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

    // Stops the waiting fetch, cancels the running one and joins the workers. The game calls it before
    // exit; the clock can be configured and used again afterwards (tests). It also forgets the server
    // time, so the clock starts again as never fetched.
    void Shutdown();
    // Tests: true while a fetch runs or waits.
    bool IsBusy() const;
    // Tests: waits until no fetch runs or waits; false on timeout.
    bool WaitIdle(std::chrono::milliseconds timeout) const;
    // Tests: how many fetches have started since the last Shutdown.
    int FetchesStarted() const;

    ~NetworkTime();

private:
    // One fetch's result, published as a whole.
    struct Reading {
        bool ok = false;
        TimePoint serverTime{};
        std::chrono::steady_clock::time_point reference{};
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

    void RequestFetch();
    void WorkerLoop();
    Plan CurrentPlan() const; // with mutex_ held
    // Runs one fetch over the plan's hosts; the outcome line for the log in summary.
    Reading Fetch(const Plan& plan, std::string& summary);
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

    // Worker only: the last outcome logged, so that a clock retried every 0.1 s while offline does not
    // repeat the same line.
    std::string lastLogged_;
    std::chrono::steady_clock::time_point lastLoggedAt_{};
    int repeats_ = 0;
};

} // namespace Halvek
