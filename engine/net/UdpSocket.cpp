#include "engine/net/UdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Engine {

std::optional<Ipv4Endpoint> ResolveIpv4(const std::string& host, std::uint16_t port, std::string* error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        if (error) *error = rc != 0 ? gai_strerror(rc) : "no IPv4 address";
        return std::nullopt;
    }
    Ipv4Endpoint endpoint;
    endpoint.address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    endpoint.port = port;
    freeaddrinfo(found);
    return endpoint;
}

UdpSocket::~UdpSocket()
{
    Close();
}

void UdpSocket::Close()
{
    if (fd_ >= 0) ::close(fd_);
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
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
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
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (cancel && cancel->load()) return Status::Cancelled;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error_ = "timed out";
            return Status::Timeout;
        }
        pollfd p{fd_, POLLIN, 0};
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
        received = static_cast<std::size_t>(n);
        return Status::Ok;
    }
}

} // namespace Engine
