/*
 * Turns NTP answers into a clock that readers can query from other threads. A refresh first clears
 * hasInternet_, then RequestFetch decides through Assess, under mutex_, whether a worker thread is
 * started. The worker copies a Plan, runs Fetch host by host with the mutex free during the
 * network queries, and publishes the Reading under the mutex again. Readers copy that Reading and
 * add the steady time that has passed since its reply. Configure has to come first, because an
 * unconfigured fetch asks nobody, and Shutdown cancels and joins the worker.
 */
#include "hub/NetworkTime.h"

#include "engine/core/Log.h"
#include "engine/net/NtpClient.h"
#include "engine/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <optional>
#include <string_view>

namespace Halvek {

using Market = CorvaleBuild::Runtime::MarketPlatform;
using namespace std::chrono_literals;

namespace {

// The same outcome is written again at most this often; in between it is only counted.
constexpr auto kRepeatLogInterval = 60s;
// Upper limit for the timeout setting only; Configure does not apply it to options built in code.
constexpr long kMaxTimeoutMs = 60'000;

// Returns a view into the caller's text, so that text must outlive the result. The casts matter
// because isspace is undefined for negative char values.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A host name or dotted address: letters, digits, dots, hyphens and underscores, at most 253 of them.
bool IsHostName(std::string_view host)
{
    // The empty check is needed on its own, since all_of is true for an empty range.
    if (host.empty() || host.size() > 253) return false;
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'; });
}

// Parses a whole decimal number within low and high, both included. With the range 1 to 65535, "
// 123 " gives 123, while "123ms", "70000" and an empty text give nothing.
std::optional<long> ParseNumber(std::string_view text, long low, long high)
{
    // from_chars does not skip leading blanks, so they are removed first.
    text = Trim(text);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking end rejects trailing characters, and a value too large for long arrives here as an
    // error.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

// A missing port means that the plan's port applies, which is why it is kept apart from any
// number.
struct HostEntry {
    std::string host;
    std::optional<std::uint16_t> port;
};

// "name" or "name:port"; nothing when the name or the port is not valid.
std::optional<HostEntry> ParseHostEntry(std::string_view entry)
{
    entry = Trim(entry);
    HostEntry parsed;
    // The last colon splits the entry: "clock:8123" becomes "clock" and 8123. For "a:1:2" the
    // remaining name is "a:1", which IsHostName refuses, so an IPv6 address is not accepted
    // either.
    if (const auto colon = entry.rfind(':'); colon != std::string_view::npos) {
        const std::string_view digits = entry.substr(colon + 1);
        // ParseNumber trims its text, so without this check "clock: 123" would pass. A colon with
        // nothing behind it is refused as well.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const auto port = ParseNumber(digits, 1, 65535);
        if (!port) return std::nullopt;
        parsed.port = static_cast<std::uint16_t>(*port);
        entry = entry.substr(0, colon);
    }
    if (!IsHostName(entry)) return std::nullopt;
    parsed.host = std::string(entry);
    return parsed;
}

// Uses localtime_r because it fills the caller's own struct; the readers may run on several
// threads at once.
std::tm LocalTime(NetworkTime::TimePoint time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

} // namespace

NetworkTime& NetworkTime::GetInstance()
{
    // Created on first use; the language guarantees one instance across threads.
    static NetworkTime instance;
    return instance;
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here
// even when nobody called Shutdown.
NetworkTime::~NetworkTime()
{
    Shutdown();
}

// The order is the order of asking. Both lists also feed IsPublicHost, so a host added here is
// paced as a public server too.
std::vector<std::string> NetworkTime::DomesticHosts()
{
    return {"ntp.aliyun.com",  "ntp.tencent.com",  "ntp.ntsc.ac.cn", "cn.ntp.org.cn",
            "ntp1.aliyun.com", "ntp2.tencent.com", "cn.pool.ntp.org"};
}

std::vector<std::string> NetworkTime::ForeignHosts()
{
    return {"time.google.com", "time.cloudflare.com", "pool.ntp.org",   "time.apple.com", "time.windows.com", "time.nist.gov",
            "ntp.ubuntu.com",  "0.pool.ntp.org",      "1.pool.ntp.org", "2.pool.ntp.org", "3.pool.ntp.org"};
}

std::vector<std::string> NetworkTime::HostsFor(Market market)
{
    return market == Market::AndroidDomestic || market == Market::IOS ? DomesticHosts() : ForeignHosts();
}

// Each setting is checked on its own: a bad one is logged and leaves its default in place, without
// affecting the other two.
NetworkTime::Options NetworkTime::OptionsFrom(const Engine::Settings& settings)
{
    Options options;
    if (settings.Has(kHostsSetting)) {
        std::vector<std::string> hosts;
        bool valid = true;
        // Kept in a named string because rest and host are views into it.
        const std::string text = settings.Get(kHostsSetting);
        std::string_view rest = text;
        while (valid) {
            const auto comma = rest.find(',');
            const std::string_view host = Trim(rest.substr(0, comma));
            if (!host.empty()) {
                // One invalid entry rejects the whole list, while blank entries are skipped: "a,
                // ,b:124" yields "a" and "b:124", but "a,b:x" yields the default.
                valid = ParseHostEntry(host).has_value();
                hosts.emplace_back(host);
            }
            // Must come before the remove_prefix: npos + 1 wraps to 0, so the last entry would be
            // read again forever.
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (valid && !hosts.empty()) {
            options.hosts = std::move(hosts);
        } else {
            Engine::Log::Warning(std::string("setting ") + kHostsSetting +
                                 " is not a comma-separated list of host names; the public time servers are used");
        }
    }
    if (settings.Has(kPortSetting)) {
        if (auto port = ParseNumber(settings.Get(kPortSetting), 1, 65535)) {
            options.port = static_cast<std::uint16_t>(*port);
        } else {
            Engine::Log::Warning(std::string("setting ") + kPortSetting + " is not a port from 1 to 65535; port " +
                                 std::to_string(options.port) + " is used");
        }
    }
    if (settings.Has(kTimeoutSetting)) {
        if (auto ms = ParseNumber(settings.Get(kTimeoutSetting), 1, kMaxTimeoutMs)) {
            options.timeout = std::chrono::milliseconds(*ms);
        } else {
            Engine::Log::Warning(std::string("setting ") + kTimeoutSetting + " is not a number of milliseconds from 1 to " +
                                 std::to_string(kMaxTimeoutMs) + "; " + std::to_string(options.timeout.count()) + " ms is used");
        }
    }
    return options;
}

// A fetch already running keeps the plan it copied; the new values reach the next one.
void NetworkTime::Configure(Options options, Market market)
{
    // A list of blanks becomes empty here, so that CurrentPlan falls back to the market's list.
    // Other unusable entries stay and are reported by Fetch.
    std::erase_if(options.hosts, [](const std::string& host) { return Trim(host).empty(); });
    if (options.port == 0) options.port = Engine::NtpClient::kPort;
    if (options.timeout <= 0ms) options.timeout = Options{}.timeout;
    std::lock_guard lock(mutex_);
    options_ = std::move(options);
    market_ = market;
    configured_ = true;
}

void NetworkTime::SetTransport(Transport transport)
{
    std::lock_guard lock(mutex_);
    transport_ = std::move(transport);
}

// Expects the bare name without a port. The answer tells the pacer whether the host counts as a
// public server.
bool NetworkTime::IsPublicHost(const std::string& host)
{
    if (Engine::NtpPacer::IsPoolHost(host)) return true;
    for (const auto& list : {DomesticHosts(), ForeignHosts()}) {
        if (std::find(list.begin(), list.end(), host) != list.end()) return true;
    }
    return false;
}

std::chrono::steady_clock::time_point NetworkTime::Now() const
{
    return transport_.now ? transport_.now() : std::chrono::steady_clock::now();
}

NetworkTime::Due NetworkTime::Assess(const Plan& plan) const
{
    // Unconfigured, or with no host name in the list, a fetch asks nobody and only logs why: it runs.
    if (!plan.configured) return Due::Ask;
    // A single reading of the clock serves all the comparisons below, so every host is judged at
    // the same moment.
    const auto now = Now();
    // Checked before the host list, so a standing answer prevents a new fetch even when other
    // hosts are free to be asked.
    if (reading_.ok && !reading_.answeredBy.empty() && !pacer_.MayAsk(reading_.answeredBy, now)) return Due::Stands;
    bool anyHost = false;
    for (const std::string& host : plan.hosts) {
        const auto entry = ParseHostEntry(host);
        if (!entry) continue;
        anyHost = true;
        if (pacer_.MayAsk(Engine::NtpPacer::KeyOf(entry->host, entry->port.value_or(plan.port)), now)) return Due::Ask;
    }
    return anyHost ? Due::Wait : Due::Ask;
}

void NetworkTime::RefreshTime()
{
    // Cleared before the request, not after it: RequestFetch may set the flag again at once when
    // the last answer stands, and a quick worker may do so too.
    hasInternet_.store(false);
    RequestFetch();
}

void NetworkTime::GetNetworkTime()
{
    hasInternet_.store(false);
    RequestFetch();
}

void NetworkTime::RequestFetch()
{
    std::lock_guard lock(mutex_);
    // Any number of requests during one fetch collapse into this one flag.
    if (running_) {
        // The waiting fetch, if any, answers this request too.
        pending_ = true;
        return;
    }
    // A finished worker has nothing left to do but return.
    if (worker_.joinable()) worker_.join();
    // The join above cannot deadlock under the mutex: the worker clears running_ in its last
    // locked section and takes no lock afterwards. It is also required, because assigning to a
    // joinable std::thread ends the program.
    switch (Assess(CurrentPlan())) {
    case Due::Ask: break;
    case Due::Stands: hasInternet_.store(true); return;
    case Due::Wait: return;
    }
    // Set under the mutex before the thread exists, so a further request joins this fetch instead
    // of starting a second worker.
    running_ = true;
    pending_ = false;
    worker_ = std::thread([this] { WorkerLoop(); });
}

// Returns copies, so that Fetch can work through the hosts without holding the mutex.
NetworkTime::Plan NetworkTime::CurrentPlan() const
{
    Plan plan;
    plan.configured = configured_;
    plan.hosts = options_.hosts.empty() ? HostsFor(market_) : options_.hosts;
    plan.port = options_.port;
    plan.timeout = options_.timeout;
    return plan;
}

// Runs fetches until no request is left that may ask a host. running_ stays true across the
// repeats, so waiting for idle covers the pending fetch as well.
void NetworkTime::WorkerLoop()
{
    for (;;) {
        Plan plan;
        {
            std::lock_guard lock(mutex_);
            plan = CurrentPlan();
            ++fetchesStarted_;
        }
        std::string summary;
        bool paced = false;
        const Reading reading = Fetch(plan, summary, paced);

        std::lock_guard lock(mutex_);
        // Shutdown sets the flag under the same mutex, so a result is either published before the
        // cancel or dropped entirely.
        const bool cancelled = cancel_.load();
        // A paced fetch asked nobody, so it must not replace the reading or add a log line.
        if (!cancelled && !paced) {
            LogOutcome(summary);
            reading_ = reading;
            hasInternet_.store(reading.ok);
        }
        // The clock may have been marked offline while the worker was busy, so the state is
        // assessed anew. After a successful fetch the answering host usually has to wait, which
        // gives Stands: the pending request is then met without another query.
        if (!cancelled && (paced || pending_)) {
            const Due due = Assess(CurrentPlan());
            if (due == Due::Stands) hasInternet_.store(true);
            // Fetches again only if some host is free; otherwise the pending request is dropped
            // below.
            if (pending_ && due == Due::Ask) {
                pending_ = false;
                continue;
            }
        }
        pending_ = false;
        running_ = false;
        idle_.notify_all();
        return;
    }
}

// Asks the hosts in order and returns at the first good answer. Called without the mutex, it takes
// it only briefly around the pacer and the transport, so readers are not held up for the length of
// a timeout.
NetworkTime::Reading NetworkTime::Fetch(const Plan& plan, std::string& summary, bool& paced)
{
    Reading reading;
    paced = false;
    if (!plan.configured) {
        summary = "network clock: not configured, no time server asked";
        return reading;
    }
    std::string failures;
    bool anyHost = false, anyAsked = false;
    for (const std::string& host : plan.hosts) {
        if (cancel_.load()) break;
        const auto entry = ParseHostEntry(host);
        if (!entry) {
            if (!failures.empty()) failures += "; ";
            failures += "an entry that is not a host name";
            continue;
        }
        anyHost = true;
        const std::uint16_t port = entry->port.value_or(plan.port);
        const std::string key = Engine::NtpPacer::KeyOf(entry->host, port);
        Transport transport;
        std::chrono::steady_clock::time_point sentAt;
        {
            std::lock_guard lock(mutex_);
            // Taken before the query, so the host's wait is counted from the sending and not from
            // the end of a slow reply.
            sentAt = Now();
            // Waiting out its interval, or asked already in this fetch under another name of its pool.
            if (!pacer_.MayAsk(key, sentAt)) continue;
            // A copy lets SetTransport replace the member while this query is still running.
            transport = transport_;
        }
        anyAsked = true;
        const auto result = transport.query ? transport.query(entry->host, port, plan.timeout, &cancel_)
                                            : Engine::NtpClient::Query(entry->host, port, plan.timeout, &cancel_);
        {
            std::lock_guard lock(mutex_);
            // Recorded for failed queries too, so a silent host is also known to have been asked.
            pacer_.Asked(key, sentAt, result.ok, IsPublicHost(entry->host));
        }
        if (result.ok) {
            // The reference is read at the reply, so the time spent on silent hosts before it does not count.
            reading.reference = std::chrono::steady_clock::now();
            // system_clock counts from the Unix epoch, so the milliseconds need no offset.
            reading.serverTime =
                TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(result.unixMilliseconds)));
            reading.ok = true;
            reading.answeredBy = key;
            // LogOutcome recognises success by the start of this text, so the two must change
            // together. With a failed first host "a" the line reads "network clock: time from
            // b:123 (before it: a: failed)".
            summary = "network clock: time from " + entry->host + ":" + std::to_string(port);
            if (!failures.empty()) summary += " (before it: " + failures + ")";
            return reading;
        }
        if (!failures.empty()) failures += "; ";
        failures += host + ": " + (result.error.empty() ? std::string("failed") : result.error);
    }
    // Needs at least one usable host: a list of invalid entries is a failure to be logged, not a
    // wait.
    paced = anyHost && !anyAsked && !cancel_.load();
    summary =
        plan.hosts.empty() ? "network clock: no time server to ask" : "network clock: no time server answered (" + failures + ")";
    return reading;
}

// Suppresses repeats of one outcome. If it comes at 0, 10, 20 and 70 s, the first is written, the
// next two are counted, and the last is written with "2 more times". A different outcome is
// written at once and carries the count of the one before it.
void NetworkTime::LogOutcome(const std::string& summary)
{
    const auto now = std::chrono::steady_clock::now();
    if (summary == lastLogged_ && now - lastLoggedAt_ < kRepeatLogInterval) {
        ++repeats_;
        return;
    }
    std::string line = summary;
    if (repeats_ > 0) line += " [the previous outcome came " + std::to_string(repeats_) + " more times]";
    if (summary.rfind("network clock: time from ", 0) == 0) {
        Engine::Log::Info(line);
    } else {
        Engine::Log::Warning(line);
    }
    lastLogged_ = summary;
    lastLoggedAt_ = now;
    repeats_ = 0;
}

// For a server time of 12:00:00 with a reference of 500 s, a call at 590 s on the steady clock
// returns 12:01:30.
NetworkTime::TimePoint NetworkTime::GetCurrentTime() const
{
    Reading reading;
    {
        std::lock_guard lock(mutex_);
        // Copied as a whole, so the server time and its reference come from the same fetch.
        reading = reading_;
    }
    if (!reading.ok) return std::chrono::system_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - reading.reference;
    return reading.serverTime + std::chrono::duration_cast<TimePoint::duration>(elapsed);
}

// The result is a shifted time point, meant to be broken down as UTC: 20:00 UTC reads 04:00 on the
// next day. Converting it to local time would add the zone offset a second time.
NetworkTime::TimePoint NetworkTime::GetCurUtcTime() const
{
    return GetCurrentTime() + std::chrono::hours(8);
}

// day may be negative. On 31 January, 1 makes the day of the month 32, which becomes 1 February.
NetworkTime::TimePoint NetworkTime::GetDay(int day) const
{
    std::tm local = LocalTime(GetCurrentTime());
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_mday += day; // normalised by mktime, across months and daylight-saving changes
    // Lets mktime work out daylight saving for the target day instead of reusing today's state.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

int NetworkTime::GetCurrentHour() const
{
    return LocalTime(GetCurrentTime()).tm_hour;
}

// For 0x11223344 the four terms are 0x44000000, 0x00330000, 0x2200 and 0x11, together 0x44332211.
std::uint32_t NetworkTime::swapEndian(std::uint64_t x)
{
    const auto v = static_cast<std::uint32_t>(x);
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

// Safe to repeat: a second call finds no thread to join. The options, market and transport are
// kept.
void NetworkTime::Shutdown()
{
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        pending_ = false;
        cancel_.store(true);
        // The thread is moved out so that it can be joined without the mutex, which the worker
        // still needs to finish; joining under the lock would deadlock.
        worker = std::move(worker_);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex_);
    // Reset only after the join, or the worker could miss the cancel.
    cancel_.store(false);
    running_ = false;
    pending_ = false;
    reading_ = {};
    pacer_.Clear();
    fetchesStarted_ = 0;
    lastLogged_.clear();
    repeats_ = 0;
    hasInternet_.store(false);
    idle_.notify_all();
}

bool NetworkTime::IsBusy() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

bool NetworkTime::WaitIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wake-ups, and its final value is returned when the
    // time runs out.
    return idle_.wait_for(lock, timeout, [this] { return !running_; });
}

int NetworkTime::FetchesStarted() const
{
    std::lock_guard lock(mutex_);
    return fetchesStarted_;
}

} // namespace Halvek
