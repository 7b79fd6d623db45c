#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// When a time server may be asked again. A caller that retries while offline would otherwise ask as
// often as it loops, and public servers ask their clients for restraint: never more than one query in
// a few seconds, less after a first answer, and backing off when unanswered.
//
// Every server keeps kMinInterval between two queries, a public one kPublicMinInterval. Each failure in
// a row doubles the wait from kFirstBackoff up to kMaxBackoff (the interval above still being the
// least); an answer ends the back-off. The names of the pool.ntp.org family lead to the same volunteers'
// servers, so they share one allowance: a list naming several of them still asks the pool once.
// Times are a steady clock's, handed in, so tests run it by hand. Not thread-safe.
class NtpPacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration kMinInterval = std::chrono::seconds(4);
    static constexpr Clock::duration kPublicMinInterval = std::chrono::seconds(60);
    static constexpr Clock::duration kFirstBackoff = std::chrono::seconds(5);
    static constexpr Clock::duration kMaxBackoff = std::chrono::minutes(10);

    // pool.ntp.org itself or a name under it (0.pool.ntp.org, cn.pool.ntp.org), in any case.
    static bool IsPoolHost(std::string_view host);
    // The name a server's allowance is kept under: one for the whole pool, else host and port.
    static std::string KeyOf(std::string_view host, std::uint16_t port);

    bool MayAsk(const std::string& key, Clock::time_point now) const;
    // A query to key was sent at sentAt; answered tells whether it brought a time.
    void Asked(const std::string& key, Clock::time_point sentAt, bool answered, bool isPublic);
    // Forgets every server: all may be asked at once.
    void Clear() { servers_.clear(); }

private:
    struct Server {
        Clock::time_point next{};
        int failures = 0; // in a row
    };
    std::unordered_map<std::string, Server> servers_;
};

} // namespace Engine
