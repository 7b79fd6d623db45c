#include "engine/io/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace Engine {

namespace {

constexpr int kGzipWindowBits = 15 + 16;
constexpr std::size_t kChunk = 64 * 1024;

} // namespace

bool Gzip::IsGzipHeader(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

GzipResult Gzip::Compress(std::span<const std::uint8_t> bytes, int level)
{
    GzipResult result;
    if (bytes.size() > std::numeric_limits<uInt>::max()) {
        result.error = "gzip: the data is too large to compress in one piece";
        return result;
    }
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        result.error = "gzip: cannot start the compressor";
        return result;
    }
    result.bytes.resize(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = result.bytes.data();
    z.avail_out = static_cast<uInt>(result.bytes.size());
    const int rc = deflate(&z, Z_FINISH);
    const std::size_t produced = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) {
        result.bytes.clear();
        result.error = "gzip: compression failed";
        return result;
    }
    result.bytes.resize(produced);
    return result;
}

GzipResult Gzip::Decompress(std::span<const std::uint8_t> bytes, std::size_t maxOutput)
{
    GzipResult result;
    if (!IsGzipHeader(bytes)) {
        result.error = "gzip: not a gzip stream";
        return result;
    }
    z_stream z{};
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK) {
        result.error = "gzip: cannot start the decompressor";
        return result;
    }
    std::size_t offset = 0;
    std::vector<std::uint8_t> chunk(kChunk);
    for (;;) {
        const std::size_t feed = std::min<std::size_t>(bytes.size() - offset, std::numeric_limits<uInt>::max());
        z.next_in = const_cast<Bytef*>(bytes.data() + offset);
        z.avail_in = static_cast<uInt>(feed);
        int rc = Z_OK;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                inflateEnd(&z);
                result.bytes.clear();
                result.error = std::string("gzip: the stream is damaged") + (z.msg ? std::string(" (") + z.msg + ")" : "");
                return result;
            }
            const std::size_t got = chunk.size() - z.avail_out;
            if (result.bytes.size() + got > maxOutput) {
                inflateEnd(&z);
                result.bytes.clear();
                result.error = "gzip: the data inflates beyond the limit of " + std::to_string(maxOutput) + " bytes";
                return result;
            }
            result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
            if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
        } while (rc != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
        offset += feed - z.avail_in;
        if (rc == Z_STREAM_END) {
            // Another member may follow (RFC 1952 allows several); anything else is not ours.
            if (offset == bytes.size()) break;
            if (!IsGzipHeader(bytes.subspan(offset))) {
                inflateEnd(&z);
                result.bytes.clear();
                result.error = "gzip: data follows the end of the stream";
                return result;
            }
            inflateReset(&z);
            continue;
        }
        if (offset >= bytes.size()) {
            inflateEnd(&z);
            result.bytes.clear();
            result.error = "gzip: the stream is cut short";
            return result;
        }
    }
    inflateEnd(&z);
    return result;
}

} // namespace Engine
