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

Result<std::vector<std::uint8_t>> Gzip::Compress(std::span<const std::uint8_t> bytes, int level)
{
    if (bytes.size() > std::numeric_limits<uInt>::max()) return Fail("gzip: the data is too large to compress in one piece");
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return Fail("gzip: cannot start the compressor");
    }
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const std::size_t produced = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return Fail("gzip: compression failed");
    out.resize(produced);
    return out;
}

Result<std::vector<std::uint8_t>> Gzip::Decompress(std::span<const std::uint8_t> bytes, std::size_t maxOutput)
{
    if (!IsGzipHeader(bytes)) return Fail("gzip: not a gzip stream");
    z_stream z{};
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK) return Fail("gzip: cannot start the decompressor");
    std::vector<std::uint8_t> out;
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
                return Fail(std::string("gzip: the stream is damaged") + (z.msg ? std::string(" (") + z.msg + ")" : ""));
            }
            const std::size_t got = chunk.size() - z.avail_out;
            if (out.size() + got > maxOutput) {
                inflateEnd(&z);
                return Fail("gzip: the data inflates beyond the limit of " + std::to_string(maxOutput) + " bytes");
            }
            out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
            if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
        } while (rc != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
        offset += feed - z.avail_in;
        if (rc == Z_STREAM_END) {
            // Another member may follow (RFC 1952 allows several); anything else is not ours.
            if (offset == bytes.size()) break;
            if (!IsGzipHeader(bytes.subspan(offset))) {
                inflateEnd(&z);
                return Fail("gzip: data follows the end of the stream");
            }
            inflateReset(&z);
            continue;
        }
        if (offset >= bytes.size()) {
            inflateEnd(&z);
            return Fail("gzip: the stream is cut short");
        }
    }
    inflateEnd(&z);
    return out;
}

} // namespace Engine
