#pragma once

#include "engine/io/Gzip.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct SaveContainerDecode {
    bool hasHeader = false;
    bool signatureOk = false;
    std::int32_t signature = 0;
    std::int32_t mainVersion = 0;
    std::int32_t subVersion = 0;
    std::vector<std::uint8_t> payload; // the graph's bytes, decompressed when the payload was gzip
    std::string error;                 // empty on success

    bool Ok() const { return error.empty(); }
};

// The byte layout of a save file: little-endian int32 signature, main version, sub version and
// payload length N, then N bytes of gzip around the graph (a raw graph is read too). Bytes after the
// payload are never read. Policy (refusing old versions, logging, upgrades) is the caller's.
class SaveContainer {
public:
    static constexpr std::int32_t kSignature = 0x2C30560F;
    static constexpr std::size_t kHeaderBytes = 16;
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    static constexpr std::size_t kMaxGraphBytes = 64u << 20;

    // zlib's fastest level: saves are written after every event step, and the smallest level
    // buys only a few percent on these graphs for four times the time.
    static constexpr int kGzipLevel = 1;

    // Header plus the gzip of `graph`; fails only when compression does.
    static Result<std::vector<std::uint8_t>> Encode(std::int32_t mainVersion, std::int32_t subVersion,
                                                    std::span<const std::uint8_t> graph, int gzipLevel = kGzipLevel);
    // The same under another signature (the save service's is set on its scene object).
    static Result<std::vector<std::uint8_t>> Encode(std::int32_t signature, std::int32_t mainVersion, std::int32_t subVersion,
                                                    std::span<const std::uint8_t> graph, int gzipLevel = kGzipLevel);
    // A wrong signature is reported in signatureOk (against kSignature; compare `signature` with another), not as an error: the file is still read.
    static SaveContainerDecode Decode(std::span<const std::uint8_t> file, std::size_t maxGraphBytes = kMaxGraphBytes);
    // Only the header, for probing a file's versions.
    static SaveContainerDecode DecodeHeader(std::span<const std::uint8_t> file);
    // A save file, a bare gzip stream or a bare graph, told apart by their first bytes (for tools).
    static SaveContainerDecode DecodeAny(std::span<const std::uint8_t> file, std::size_t maxGraphBytes = kMaxGraphBytes);
};

} // namespace Engine
