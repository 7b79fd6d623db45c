/*
 * Asks a time server for the time over UDP and returns it as Unix milliseconds. Query resolves the
 * host, sends the packet from BuildRequest and waits until DecodeReply accepts a datagram, an
 * error ends the try or the deadline passes. A random nonce ties the two packets together: it goes
 * out in the request and must come back in the reply.
 */
#include "engine/net/NtpClient.h"

#include "engine/net/UdpSocket.h"

#include <algorithm>
#include <random>

namespace Engine {

namespace {

// Network byte order, highest byte first: 00 00 01 02 gives 258.
std::uint32_t Word(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

std::uint64_t Quad(const std::uint8_t* p)
{
    return (std::uint64_t(Word(p)) << 32) | Word(p + 4);
}

} // namespace

std::array<std::uint8_t, NtpClient::kPacketSize> NtpClient::BuildRequest(std::uint64_t nonce)
{
    std::array<std::uint8_t, kPacketSize> packet{};
    packet[0] = 0x1B; // leap 0, version 3, mode 3 (client)
    // The nonce fills the transmit time, bytes 40 to 47, highest byte first; a server copies that
    // field to bytes 24 to 31 of its reply.
    for (int i = 0; i < 8; ++i) packet[40 + i] = static_cast<std::uint8_t>(nonce >> (56 - 8 * i));
    return packet;
}

std::optional<std::int64_t> NtpClient::DecodeReply(const std::uint8_t* data, std::size_t size, std::uint64_t nonce,
                                                   std::string* why)
{
    auto Reject = [why](const char* text) -> std::optional<std::int64_t> {
        if (why) *why = text;
        return std::nullopt;
    };
    if (size < kPacketSize) return Reject("short reply");
    const int leap = data[0] >> 6;
    const int mode = data[0] & 0x07;
    const int stratum = data[1];
    if (mode != 4) return Reject("not a server reply");
    if (leap == 3) return Reject("server not synchronised");
    if (stratum < 1 || stratum > 15) return Reject("bad stratum (kiss code or unsynchronised)");
    if (Quad(data + 24) != nonce) return Reject("reply does not answer this request");
    const std::uint64_t seconds32 = Word(data + 40);
    const std::uint64_t fraction = Word(data + 44);
    if (seconds32 == 0 && fraction == 0) return Reject("no transmit time");
    // The 32-bit count of seconds from 1900 wraps in 2036. A clear top bit is read as a time after
    // the wrap, so 5 becomes 4294967301.
    const std::uint64_t seconds = (seconds32 & 0x80000000u) ? seconds32 : seconds32 + (1ULL << 32);
    // The fraction counts in units of 1/2^32 second: 0x80000000 gives 500 ms.
    const std::uint64_t ms1900 = seconds * 1000 + ((fraction * 1000) >> 32);
    return static_cast<std::int64_t>(ms1900) - kUnixEpochIn1900Ms;
}

NtpClient::Result NtpClient::Query(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                                   const std::atomic<bool>* cancel, const Ipv4Resolver& resolver)
{
    Result result;
    auto peer = ResolveIpv4(host, port, &result.error, cancel, resolver);
    if (!peer) return result;

    // One generator per thread, so queries on several threads need no lock.
    static thread_local std::mt19937_64 random{std::random_device{}() ^ (std::uint64_t(std::random_device{}()) << 32)};
    std::uint64_t nonce = random();
    if (nonce == 0) nonce = 1; // a zero originate is what a server sends when it saw no transmit time
    auto request = BuildRequest(nonce);

    UdpSocket socket;
    if (!socket.Connect(*peer) || !socket.Send(request.data(), request.size())) {
        result.error = socket.LastError();
        return result;
    }
    // One deadline covers all the waits, so stray datagrams cannot stretch the time allowed.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::array<std::uint8_t, 512> reply{};
        std::size_t received = 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const auto status =
            socket.Receive(reply.data(), reply.size(), received, std::max(left, std::chrono::milliseconds(0)), cancel);
        if (status != UdpSocket::Status::Ok) {
            result.error = status == UdpSocket::Status::Cancelled ? "cancelled" : socket.LastError();
            return result;
        }
        std::string why;
        if (auto ms = DecodeReply(reply.data(), received, nonce, &why)) {
            result.ok = true;
            result.unixMilliseconds = *ms;
            return result;
        }
        // A stray or forged datagram is not an answer; a wrong one from the server ends the try.
        result.error = why;
        // This text must match the one in DecodeReply exactly, or a stray datagram would end the
        // query.
        if (why != "reply does not answer this request") return result;
    }
}

} // namespace Engine
