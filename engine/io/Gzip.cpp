#include "engine/io/Gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace Engine {

namespace {

constexpr int kGzipWindowBits = 15 + 16;
// The most deflate can shrink data: a larger claim in a stream's trailer is a lie.
constexpr std::size_t kMaxDeflateRatio = 1032;
constexpr std::size_t kMinOutput = 4096;

// libdeflate's compressors of one thread, one per level, kept between files: making one costs more
// than compressing a small save with it. It compresses about twice as fast as zlib at the fastest
// level, to the same size or smaller. Never shared between threads.
class Compressors {
public:
    Compressors() = default;
    Compressors(const Compressors&) = delete;
    Compressors& operator=(const Compressors&) = delete;
    ~Compressors()
    {
        for (libdeflate_compressor* c : byLevel_) libdeflate_free_compressor(c);
    }

    // zlib's levels: 0 (stored) to 9, or -1 for the default; null for any other.
    libdeflate_compressor* At(int level)
    {
        if (level == -1) level = 6;
        if (level < 0 || level > 9) return nullptr;
        libdeflate_compressor*& c = byLevel_[static_cast<std::size_t>(level)];
        if (!c) c = libdeflate_alloc_compressor(level);
        return c;
    }

private:
    libdeflate_compressor* byLevel_[10] = {};
};

// A whole-buffer decompressor of one thread. What it refuses goes through zlib once more, whose
// account of the fault (cut short, damaged, past the cap) is the one reported.
class Decompressor {
public:
    Decompressor() = default;
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    ~Decompressor() { libdeflate_free_decompressor(d_); }

    libdeflate_decompressor* Get()
    {
        if (!d_) d_ = libdeflate_alloc_decompressor();
        return d_;
    }

private:
    libdeflate_decompressor* d_ = nullptr;
};

// zlib's inflate state of one thread, for the streams the fast path refuses.
class Inflater {
public:
    Inflater() = default;
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater()
    {
        if (ready_) inflateEnd(&z_);
    }

    z_stream* Ready()
    {
        if (ready_) return inflateReset(&z_) == Z_OK ? &z_ : nullptr;
        z_ = z_stream{};
        if (inflateInit2(&z_, kGzipWindowBits) != Z_OK) return nullptr;
        ready_ = true;
        return &z_;
    }

private:
    z_stream z_{};
    bool ready_ = false;
};

// Where inflating starts: the size the last member's trailer gives (modulo 2^32), believed only as far
// as deflate could shrink the input and the cap allows, so that a lying trailer costs no memory.
std::size_t FirstOutputSize(std::span<const std::uint8_t> bytes, std::size_t maxOutput)
{
    std::size_t claimed = 0;
    if (bytes.size() >= 18) {
        const std::uint8_t* t = bytes.data() + bytes.size() - 4;
        claimed = static_cast<std::size_t>(t[0]) | static_cast<std::size_t>(t[1]) << 8 | static_cast<std::size_t>(t[2]) << 16 |
            static_cast<std::size_t>(t[3]) << 24;
    }
    const std::size_t plausible = bytes.size() > std::numeric_limits<std::size_t>::max() / kMaxDeflateRatio
        ? std::numeric_limits<std::size_t>::max()
        : bytes.size() * kMaxDeflateRatio;
    return std::max<std::size_t>(1, std::min({std::max(claimed, kMinOutput), plausible, maxOutput}));
}

} // namespace

bool Gzip::IsGzipHeader(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

Result<std::vector<std::uint8_t>> Gzip::Compress(std::span<const std::uint8_t> bytes, int level)
{
    if (bytes.size() > std::numeric_limits<uInt>::max()) return Fail("gzip: the data is too large to compress in one piece");
    static thread_local Compressors compressors;
    libdeflate_compressor* c = compressors.At(level);
    if (!c) return Fail("gzip: cannot start the compressor");
    std::vector<std::uint8_t> out(libdeflate_gzip_compress_bound(c, bytes.size()));
    const std::size_t produced = libdeflate_gzip_compress(c, bytes.data(), bytes.size(), out.data(), out.size());
    if (produced == 0) return Fail("gzip: compression failed");
    out.resize(produced);
    return out;
}

namespace {

// The streaming inflate, which tells the faults apart.
Result<std::vector<std::uint8_t>> InflateWithZlib(std::span<const std::uint8_t> bytes, std::size_t maxOutput)
{
    static thread_local Inflater inflater;
    z_stream* z = inflater.Ready();
    if (!z) return Fail("gzip: cannot start the decompressor");
    struct Detach {
        z_stream* z;
        ~Detach()
        {
            z->next_in = nullptr;
            z->next_out = nullptr;
        }
    } detach{z};
    // Inflated straight into the result, which grows only when the trailer's size was not the whole.
    std::vector<std::uint8_t> out(FirstOutputSize(bytes, maxOutput));
    const std::size_t ceiling = maxOutput == std::numeric_limits<std::size_t>::max() ? maxOutput : maxOutput + 1;
    std::size_t produced = 0;
    std::size_t offset = 0;
    for (;;) {
        const std::size_t feed = std::min<std::size_t>(bytes.size() - offset, std::numeric_limits<uInt>::max());
        z->next_in = const_cast<Bytef*>(bytes.data() + offset);
        z->avail_in = static_cast<uInt>(feed);
        int rc = Z_OK;
        do {
            if (produced == out.size()) {
                // One byte past the cap is room enough to see the data pass it.
                const std::size_t grown = std::min(std::max(out.size() * 2, kMinOutput), ceiling);
                if (grown <= out.size()) {
                    return Fail("gzip: the data inflates beyond the limit of " + std::to_string(maxOutput) + " bytes");
                }
                out.resize(grown);
            }
            const std::size_t room = std::min<std::size_t>(out.size() - produced, std::numeric_limits<uInt>::max());
            z->next_out = out.data() + produced;
            z->avail_out = static_cast<uInt>(room);
            rc = inflate(z, Z_NO_FLUSH);
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                return Fail(std::string("gzip: the stream is damaged") + (z->msg ? std::string(" (") + z->msg + ")" : ""));
            }
            produced += room - z->avail_out;
            if (produced > maxOutput) {
                return Fail("gzip: the data inflates beyond the limit of " + std::to_string(maxOutput) + " bytes");
            }
            if (rc == Z_BUF_ERROR && z->avail_in == 0) break;
        } while (rc != Z_STREAM_END && (z->avail_in > 0 || z->avail_out == 0));
        offset += feed - z->avail_in;
        if (rc == Z_STREAM_END) {
            // Another member may follow (RFC 1952 allows several); anything else is not ours.
            if (offset == bytes.size()) break;
            if (!Gzip::IsGzipHeader(bytes.subspan(offset))) return Fail("gzip: data follows the end of the stream");
            inflateReset(z);
            continue;
        }
        if (offset >= bytes.size()) return Fail("gzip: the stream is cut short");
    }
    out.resize(produced);
    return out;
}

} // namespace

Result<std::vector<std::uint8_t>> Gzip::Decompress(std::span<const std::uint8_t> bytes, std::size_t maxOutput)
{
    if (!IsGzipHeader(bytes)) return Fail("gzip: not a gzip stream");
    static thread_local Decompressor decompressor;
    libdeflate_decompressor* d = decompressor.Get();
    if (!d) return Fail("gzip: cannot start the decompressor");
    std::vector<std::uint8_t> out(std::min(FirstOutputSize(bytes, maxOutput), maxOutput));
    std::size_t produced = 0;
    std::size_t offset = 0;
    // Member by member (RFC 1952 allows several), each into the room left below the cap.
    while (offset < bytes.size()) {
        const std::span<const std::uint8_t> rest = bytes.subspan(offset);
        if (offset > 0 && !IsGzipHeader(rest)) return Fail("gzip: data follows the end of the stream");
        std::size_t used = 0;
        std::size_t got = 0;
        const libdeflate_result rc =
            libdeflate_gzip_decompress_ex(d, rest.data(), rest.size(), out.data() + produced, out.size() - produced, &used, &got);
        if (rc == LIBDEFLATE_INSUFFICIENT_SPACE && out.size() < maxOutput) {
            // The trailer's size was not the whole: more room, and the member again.
            out.resize(std::min(std::max(out.size() * 2, kMinOutput), maxOutput));
            continue;
        }
        if (rc != LIBDEFLATE_SUCCESS) return InflateWithZlib(bytes, maxOutput);
        produced += got;
        offset += used;
    }
    out.resize(produced);
    return out;
}

} // namespace Engine
