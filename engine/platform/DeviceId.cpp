#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

std::string DeviceId::NewGuid(std::mt19937_64& random)
{
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t v = random();
        for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<unsigned char>(v >> (8 * j));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0f]);
    }
    return out;
}

std::string DeviceId::NewGuid()
{
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    return NewGuid(random);
}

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
    const fs::path file = dataDir / "device_id";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string id = text.str();
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (IsGuid(id)) return id;
        fs::rename(file, dataDir / "device_id.damaged", ec);
        Log::Warning("the device id file was damaged; kept aside as device_id.damaged and replaced");
    }
    const std::string id = NewGuid();
    const fs::path tmp = dataDir / "device_id.tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0 && ::write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (written) {
        fs::rename(tmp, file, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove(tmp, ec);
        Log::Error("cannot write the device id in " + dataDir.string());
        return {};
    }
    return id;
}

} // namespace Engine
