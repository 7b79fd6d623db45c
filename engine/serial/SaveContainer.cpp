#include "engine/serial/SaveContainer.h"

#include <algorithm>

namespace Engine {

namespace {

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

std::int32_t GetInt32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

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
    GzipResult inflated = Gzip::Decompress(payload, maxGraphBytes);
    if (!inflated.Ok()) {
        result.error = inflated.error;
        return;
    }
    result.payload = std::move(inflated.bytes);
}

} // namespace

GzipResult SaveContainer::Encode(std::int32_t mainVersion, std::int32_t subVersion, std::span<const std::uint8_t> graph,
                                 int gzipLevel)
{
    return Encode(kSignature, mainVersion, subVersion, graph, gzipLevel);
}

GzipResult SaveContainer::Encode(std::int32_t signature, std::int32_t mainVersion, std::int32_t subVersion,
                                 std::span<const std::uint8_t> graph, int gzipLevel)
{
    GzipResult compressed = Gzip::Compress(graph, gzipLevel);
    if (!compressed.Ok()) return compressed;
    GzipResult result;
    if (compressed.bytes.size() > 0x7FFFFFFF) {
        result.error = "the save is too large for its header";
        return result;
    }
    result.bytes.reserve(kHeaderBytes + compressed.bytes.size());
    PutInt32(result.bytes, signature);
    PutInt32(result.bytes, mainVersion);
    PutInt32(result.bytes, subVersion);
    PutInt32(result.bytes, static_cast<std::int32_t>(compressed.bytes.size()));
    result.bytes.insert(result.bytes.end(), compressed.bytes.begin(), compressed.bytes.end());
    return result;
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
    if (!result.Ok()) return result;
    const std::int32_t length = GetInt32(file, 12);
    if (length < 0) {
        result.error = "the save's payload length is negative";
        return result;
    }
    // A file that ends sooner gives what it has; the graph reader then reports the cut.
    const std::size_t available = std::min<std::size_t>(static_cast<std::size_t>(length), file.size() - kHeaderBytes);
    Inflate(result, file.subspan(kHeaderBytes, available), maxGraphBytes);
    return result;
}

SaveContainerDecode SaveContainer::DecodeAny(std::span<const std::uint8_t> file, std::size_t maxGraphBytes)
{
    if (Gzip::IsGzipHeader(file) || (!file.empty() && file[0] == 0 && (file.size() < 4 || GetInt32(file, 0) != kSignature))) {
        SaveContainerDecode result;
        Inflate(result, file, maxGraphBytes);
        return result;
    }
    return Decode(file, maxGraphBytes);
}

} // namespace Engine
