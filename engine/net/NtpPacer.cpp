/*
 * Spaces out queries to time servers with a map that holds, per key, the earliest time of the next
 * query. A caller gets its key from KeyOf, passes it to MayAsk, and after sending reports the
 * outcome through Asked, which sets that time. MayAsk records nothing, so a query that isn't
 * reported is not paced.
 */
#include "engine/net/NtpPacer.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

constexpr std::string_view kPool = "pool.ntp.org";

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool NtpPacer::IsPoolHost(std::string_view host)
{
    if (!host.empty() && host.back() == '.') host.remove_suffix(1); // the fully qualified spelling
    if (host.size() < kPool.size()) return false;
    const std::string_view tail = host.substr(host.size() - kPool.size());
    if (!EqualsIgnoringCase(tail, kPool)) return false;
    // A longer name must have a dot right before the suffix, so one that merely ends in the same
    // letters is not the pool.
    return host.size() == kPool.size() || host[host.size() - kPool.size() - 1] == '.';
}

std::string NtpPacer::KeyOf(std::string_view host, std::uint16_t port)
{
    if (IsPoolHost(host)) return std::string(kPool);
    std::string key(host);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key + ":" + std::to_string(port);
}

bool NtpPacer::MayAsk(const std::string& key, Clock::time_point now) const
{
    const auto found = servers_.find(key);
    return found == servers_.end() || now >= found->second.next;
}

void NtpPacer::Asked(const std::string& key, Clock::time_point sentAt, bool answered, bool isPublic)
{
    Server& server = servers_[key];
    Clock::duration wait = isPublic ? kPublicMinInterval : kMinInterval;
    if (answered) {
        server.failures = 0;
    } else {
        ++server.failures;
        Clock::duration backoff = kFirstBackoff;
        // Failures in a row give 5, 10, 20, 40 and 80 s; the eighth reaches 640 s and is cut to
        // 600. Stopping at the cap also keeps a long run of failures from overflowing the
        // duration.
        for (int i = 1; i < server.failures && backoff < kMaxBackoff; ++i) backoff *= 2;
        wait = std::max(wait, std::min(backoff, kMaxBackoff));
    }
    server.next = sentAt + wait;
}

} // namespace Engine
