#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

struct Ipv4Endpoint {
    std::uint32_t address = 0; // host byte order
    std::uint16_t port = 0;
};

// IPv4 only, so a name whose answer lists IPv6 first still finds its IPv4 address. error (when given)
// says why nothing was found.
std::optional<Ipv4Endpoint> ResolveIpv4(const std::string& host, std::uint16_t port, std::string* error = nullptr);

// How a name becomes an address: ResolveIpv4 unless a test puts a stand-in in its place.
using Ipv4Resolver = std::function<std::optional<Ipv4Endpoint>(const std::string& host, std::uint16_t port, std::string* error)>;

// A lookup its caller can walk away from. The system's resolver cannot be interrupted and may sit in
// its own time-outs for seconds, so with a cancel flag the lookup runs on a helper thread of its own
// while the caller waits, looking at the flag every 50 ms. Once the flag is set the caller returns at
// once with error "cancelled"; the helper finishes alone and its late answer is dropped. Without a flag
// it is a plain call on the caller's thread. An empty resolver means ResolveIpv4.
std::optional<Ipv4Endpoint> ResolveIpv4(const std::string& host, std::uint16_t port, std::string* error,
                                        const std::atomic<bool>* cancel, const Ipv4Resolver& resolver);

// A connected IPv4 UDP socket over POSIX, closed with the object.
class UdpSocket {
public:
    enum class Status { Ok, Timeout, Error, Cancelled };

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool Connect(const Ipv4Endpoint& peer);
    bool Send(const void* data, std::size_t size);
    // Waits up to timeout for one datagram; received is its size (truncated to capacity). A pending
    // ICMP "port unreachable" shows as Error. cancel, when given, is checked every 50 ms.
    Status Receive(void* buffer, std::size_t capacity, std::size_t& received, std::chrono::milliseconds timeout,
                   const std::atomic<bool>* cancel = nullptr);
    void Close();

    const std::string& LastError() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

} // namespace Engine
