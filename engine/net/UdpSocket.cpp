/*
 * Looks up IPv4 addresses and exchanges datagrams with one peer over a POSIX socket. A caller
 * resolves a name to an Ipv4Endpoint, passes it to Connect, then uses Send and Receive; failures
 * leave a text in error_. Both the cancellable lookup and Receive wait in slices of at most 50 ms
 * and look at the caller's flag in between. The socket functions share fd_, where -1 means there
 * is no socket.
 */
#include "engine/net/UdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace Engine {

std::optional<Ipv4Endpoint> ResolveIpv4(const std::string& host, std::uint16_t port, std::string* error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One socket type is named so that an address isn't listed once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        if (error) *error = rc != 0 ? gai_strerror(rc) : "no IPv4 address";
        return std::nullopt;
    }
    Ipv4Endpoint endpoint;
    // Only the first address is used. No service was passed to getaddrinfo, so the port is filled
    // in separately.
    endpoint.address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    endpoint.port = port;
    freeaddrinfo(found);
    return endpoint;
}

std::optional<Ipv4Endpoint> ResolveIpv4(const std::string& host, std::uint16_t port, std::string* error,
                                        const std::atomic<bool>* cancel, const Ipv4Resolver& resolver)
{
    // The lambda selects the three-argument overload, as the bare name would be ambiguous here.
    const Ipv4Resolver resolve = resolver
        ? resolver
        : Ipv4Resolver([](const std::string& name, std::uint16_t p, std::string* why) { return ResolveIpv4(name, p, why); });
    if (!cancel) return resolve(host, port, error);
    if (cancel->load()) {
        if (error) *error = "cancelled";
        return std::nullopt;
    }

    // Shared with the helper, which may outlive this call: it owns its copy of everything it reads.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<Ipv4Endpoint> endpoint;
        std::string error;
    };
    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, resolve, host, port] {
            std::string why;
            // The lookup runs before the lock is taken; holding the mutex meanwhile would keep the
            // caller from waking to check its flag.
            auto endpoint = resolve(host, port, &why);
            std::lock_guard lock(lookup->mutex);
            lookup->endpoint = endpoint;
            lookup->error = std::move(why);
            lookup->finished = true;
            lookup->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the lookup is made here, uncancellable, rather than not at all.
        return resolve(host, port, error);
    }

    std::unique_lock lock(lookup->mutex);
    // The wait yields false only when 50 ms pass without a result, so a finished lookup wins over
    // a flag set at the same moment.
    while (!lookup->done.wait_for(lock, std::chrono::milliseconds(50), [&] { return lookup->finished; })) {
        if (cancel->load()) {
            if (error) *error = "cancelled";
            // This releases only the caller's share of the Lookup; the helper's share keeps it
            // alive until the helper is done.
            return std::nullopt;
        }
    }
    if (!lookup->endpoint && error) *error = lookup->error;
    return lookup->endpoint;
}

UdpSocket::~UdpSocket()
{
    Close();
}

void UdpSocket::Close()
{
    if (fd_ >= 0) ::close(fd_);
    // Resetting to -1 makes a second Close, such as the destructor's, do nothing.
    fd_ = -1;
}

bool UdpSocket::Connect(const Ipv4Endpoint& peer)
{
    Close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(peer.address);
    addr.sin_port = htons(peer.port);
    // On UDP this sends nothing. It fixes the peer, so send needs no address, datagrams from other
    // senders are not delivered, and ICMP errors reach this socket.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // The text is taken before Close, which may change errno.
        error_ = std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool UdpSocket::Send(const void* data, std::size_t size)
{
    if (fd_ < 0) {
        error_ = "not connected";
        return false;
    }
    const ssize_t sent = ::send(fd_, data, size, MSG_NOSIGNAL);
    if (sent != static_cast<ssize_t>(size)) {
        error_ = sent < 0 ? std::strerror(errno) : "short send";
        return false;
    }
    return true;
}

UdpSocket::Status UdpSocket::Receive(void* buffer, std::size_t capacity, std::size_t& received, std::chrono::milliseconds timeout,
                                     const std::atomic<bool>* cancel)
{
    received = 0;
    if (fd_ < 0) {
        error_ = "not connected";
        return Status::Error;
    }
    // The deadline is set once, so interrupted calls and empty slices do not lengthen the total
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (cancel && cancel->load()) return Status::Cancelled;
        // The cast drops fractions, so less than 1 ms left counts as timed out. A timeout of zero
        // returns Timeout without looking for a datagram.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error_ = "timed out";
            return Status::Timeout;
        }
        pollfd p{fd_, POLLIN, 0};
        // With a flag, a 120 ms timeout is waited in slices of about 50, 50 and 20 ms; without
        // one, in a single poll.
        const int slice = static_cast<int>(cancel ? std::min<long long>(left.count(), 50) : left.count());
        const int ready = ::poll(&p, 1, slice);
        if (ready < 0) {
            if (errno == EINTR) continue;
            error_ = std::strerror(errno);
            return Status::Error;
        }
        if (ready == 0) continue;
        const ssize_t n = ::recv(fd_, buffer, capacity, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            error_ = std::strerror(errno);
            return Status::Error;
        }
        // An empty datagram is valid too: Ok with received at 0.
        received = static_cast<std::size_t>(n);
        return Status::Ok;
    }
}

} // namespace Engine
