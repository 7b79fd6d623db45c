#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// gzip streams (RFC 1952), whole buffers through libdeflate; a stream it refuses is inflated again by
// zlib, which says what is wrong with it. Decompression stops with an error, not an allocation, when the
// output would pass its cap, so a small hostile file cannot expand into memory exhaustion. Each thread
// keeps its own compressor and decompressor.
class Gzip {
public:
    static constexpr std::size_t kDefaultMaxOutput = 64u << 20;

    // True when the bytes begin with the gzip magic 0x1F 0x8B.
    static bool IsGzipHeader(std::span<const std::uint8_t> bytes);
    // level: 0 (stored), 1 (fastest) to 9 (smallest), or -1 for the default (6), as zlib counts them.
    static Result<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> bytes, int level = -1);
    // Accepts concatenated members; any other data after the stream is an error.
    static Result<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes,
                                                        std::size_t maxOutput = kDefaultMaxOutput);
};

} // namespace Engine
