/*
 * Makes and keeps the random id of an installation. LoadOrCreate holds one lock throughout and
 * tries in turn the ids this run could not store, the file, and a new id that it writes back.
 * IsGuid decides whether the file's content counts, so whatever NewGuid produces must pass it.
 */
#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/WriteFailureNotice.h"

#include <cctype>
#include <map>
#include <mutex>

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFileBytes = 4096;

} // namespace

std::string DeviceId::NewGuid(std::mt19937_64& random)
{
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t v = random();
        for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<unsigned char>(v >> (8 * j));
    }
    // Fixes the version and variant bits of a random GUID: 0xff in byte 6 becomes 0x4f, and 0xff
    // in byte 8 becomes 0xbf.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Counted in bytes, these are the dash positions IsGuid expects: 4 bytes give 8 digits, so
        // a dash at 8; 6 bytes give 12 digits and one dash, so the next at 13.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0f]);
    }
    return out;
}

std::string DeviceId::NewGuid()
{
    std::random_device device;
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    return NewGuid(random);
}

// Checks the shape only: upper-case digits pass, and the version and variant bits are not looked
// at.
bool DeviceId::IsGuid(std::string_view text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string DeviceId::LoadOrCreate(const fs::path& dataDir)
{
    // An id that could not be stored lives for the run: every ask of this run gets the same one.
    static std::mutex mutex;
    static std::map<fs::path, std::string> unstored;
    std::lock_guard lock(mutex);
    // Normalised so that two spellings of one folder, such as "data/." and "data", find the same
    // entry in the map.
    const fs::path file = (dataDir / "device_id").lexically_normal();
    if (auto it = unstored.find(file); it != unstored.end()) return it->second;

    auto read = AtomicFile::Read(file, kMaxFileBytes);
    if (read.ok()) {
        std::string id(read.value().begin(), read.value().end());
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (IsGuid(id)) return id;
    }
    // A missing file is the ordinary first run and skips this. A successful read gets here only
    // when its content failed IsGuid.
    if (read.ok() || !read.error().missing) {
        fs::path aside;
        if (AtomicFile::KeepAside(file, ".damaged", &aside))
            Log::Warning("the device id file was damaged; kept aside as " + aside.filename().string() + " and replaced");
        else Log::Warning("the device id file " + file.string() + " was damaged and cannot be kept aside");
    }
    const std::string id = NewGuid();
    const Result<void> written = AtomicFile::Write(file, id);
    if (!written.ok()) {
        Log::Error("cannot write the device id " + file.string() + ": " + written.error() + "; this run keeps it in memory");
        WriteFailureNotice::Report(file, written.error());
        unstored[file] = id;
    }
    return id;
}

} // namespace Engine
