#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct GzipResult {
    std::vector<std::uint8_t> bytes;
    std::string error; // empty on success

    bool Ok() const { return error.empty(); }
};

// gzip streams (RFC 1952) over zlib. Decompression stops with an error, not an allocation, when the
// output would pass its cap, so a small hostile file cannot expand into memory exhaustion.
class Gzip {
public:
    static constexpr std::size_t kDefaultMaxOutput = 64u << 20;

    // True when the bytes begin with the gzip magic 0x1F 0x8B.
    static bool IsGzipHeader(std::span<const std::uint8_t> bytes);
    // level: zlib's 1 (fastest) to 9 (smallest), or -1 for zlib's default.
    static GzipResult Compress(std::span<const std::uint8_t> bytes, int level = -1);
    // Accepts concatenated members; any other data after the stream is an error.
    static GzipResult Decompress(std::span<const std::uint8_t> bytes, std::size_t maxOutput = kDefaultMaxOutput);
};

} // namespace Engine
