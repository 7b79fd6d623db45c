/*
 * Wraps a graph's bytes in a header and gzip, and takes them out again. Encoding compresses first,
 * because the header carries the compressed length. Decoding checks the header, cuts the payload
 * to the bytes present and hands it to Inflate, which Decode and DecodeAny share. Failures while
 * decoding travel in the result's error text, so fields read before the failure stay available to
 * the caller.
 */
#include "engine/serial/SaveContainer.h"

#include <algorithm>

namespace Engine {

namespace {

// Lowest byte first on any host: 0x2C30560F is written as 0F 56 30 2C.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Does no bounds check: the caller must know that at + 4 bytes are there.
std::int32_t GetInt32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Bytes without a gzip header are copied as a raw graph, under the same size limit as a
// decompressed one.
void Inflate(SaveContainerDecode& result, std::span<const std::uint8_t> payload, std::size_t maxGraphBytes)
{
    if (!Gzip::IsGzipHeader(payload)) {
        if (payload.size() > maxGraphBytes) {
            result.error = "the save's graph is larger than the limit";
            return;
        }
        result.payload.assign(payload.begin(), payload.end());
        return;
    }
    Result<std::vector<std::uint8_t>> inflated = Gzip::Decompress(payload, maxGraphBytes);
    if (!inflated.ok()) {
        result.error = inflated.error();
        return;
    }
    result.payload = std::move(inflated).value();
}

} // namespace

Result<std::vector<std::uint8_t>> SaveContainer::Encode(std::int32_t mainVersion, std::int32_t subVersion,
                                                        std::span<const std::uint8_t> graph, int gzipLevel)
{
    return Encode(kSignature, mainVersion, subVersion, graph, gzipLevel);
}

Result<std::vector<std::uint8_t>> SaveContainer::Encode(std::int32_t signature, std::int32_t mainVersion, std::int32_t subVersion,
                                                        std::span<const std::uint8_t> graph, int gzipLevel)
{
    Result<std::vector<std::uint8_t>> compressed = Gzip::Compress(graph, gzipLevel);
    if (!compressed.ok()) return compressed;
    const std::vector<std::uint8_t>& body = compressed.value();
    // The length field is a signed int32; a larger body would wrap to a negative length, which
    // Decode refuses.
    if (body.size() > 0x7FFFFFFF) return Fail("the save is too large for its header");
    std::vector<std::uint8_t> file;
    file.reserve(kHeaderBytes + body.size());
    PutInt32(file, signature);
    PutInt32(file, mainVersion);
    PutInt32(file, subVersion);
    PutInt32(file, static_cast<std::int32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

SaveContainerDecode SaveContainer::DecodeHeader(std::span<const std::uint8_t> file)
{
    SaveContainerDecode result;
    if (file.size() < kHeaderBytes) {
        result.error = "the save file is shorter than its header";
        return result;
    }
    result.hasHeader = true;
    result.signature = GetInt32(file, 0);
    result.signatureOk = result.signature == kSignature;
    result.mainVersion = GetInt32(file, 4);
    result.subVersion = GetInt32(file, 8);
    return result;
}

SaveContainerDecode SaveContainer::Decode(std::span<const std::uint8_t> file, std::size_t maxGraphBytes)
{
    SaveContainerDecode result = DecodeHeader(file);
    // Only a short file fails here, so the length field at offset 12 can be read below.
    if (!result.Ok()) return result;
    const std::int32_t length = GetInt32(file, 12);
    // Tested before the cast to size_t, where -1 would become a huge length and take in the whole
    // rest of the file.
    if (length < 0) {
        result.error = "the save's payload length is negative";
        return result;
    }
    // A file that ends sooner gives what it has; the graph reader then reports the cut.
    const std::size_t available = std::min<std::size_t>(static_cast<std::size_t>(length), file.size() - kHeaderBytes);
    // A 100-byte file has 84 bytes after the header: a stated length of 200 gives those 84, and a
    // length of 50 gives 50 and leaves 34 unread.
    Inflate(result, file.subspan(kHeaderBytes, available), maxGraphBytes);
    return result;
}

SaveContainerDecode SaveContainer::DecodeAny(std::span<const std::uint8_t> file, std::size_t maxGraphBytes)
{
    // A first byte of 0 marks a bare graph; a header under kSignature starts with 0F. Whatever is
    // not recognised goes to Decode, so an empty file is reported as too short. On this branch
    // hasHeader stays false and the versions stay 0.
    if (Gzip::IsGzipHeader(file) || (!file.empty() && file[0] == 0 && (file.size() < 4 || GetInt32(file, 0) != kSignature))) {
        SaveContainerDecode result;
        Inflate(result, file, maxGraphBytes);
        return result;
    }
    return Decode(file, maxGraphBytes);
}

} // namespace Engine
