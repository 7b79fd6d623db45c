#pragma once

#include "engine/net/UdpSocket.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

// One SNTP query (RFC 5905 client mode, version 3) over UDP. The request carries a random nonce in
// its transmit field and only a reply that echoes it as its originate field, from a synchronised
// server (mode 4, leap indicator not 3, stratum 1 to 15, non-zero transmit time), is believed.
class NtpClient {
public:
    static constexpr std::uint16_t kPort = 123;
    static constexpr std::size_t kPacketSize = 48;
    static constexpr std::int64_t kUnixEpochIn1900Ms = 2'208'988'800'000LL;

    struct Result {
        bool ok = false;
        std::int64_t unixMilliseconds = 0; // the server's transmit time, ms since 1970-01-01 UTC
        std::string error;                 // why not, for the log
    };

    static std::array<std::uint8_t, kPacketSize> BuildRequest(std::uint64_t nonce);
    // The transmit time of a valid reply in ms since 1970 UTC. Seconds whose top bit is clear are
    // read as the era after 2036.
    static std::optional<std::int64_t> DecodeReply(const std::uint8_t* data, std::size_t size, std::uint64_t nonce,
                                                   std::string* why = nullptr);

    // Blocking: resolve (IPv4), send, wait up to timeout. For a worker thread. With a cancel flag every
    // wait, the name lookup's included, ends within 50 ms of the flag being set (error "cancelled").
    // resolver replaces the system's lookup (tests).
    static Result Query(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                        const std::atomic<bool>* cancel = nullptr, const Ipv4Resolver& resolver = {});
};

} // namespace Engine
