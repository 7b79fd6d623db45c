/*
 * Looks for device nodes by name alone and opens none of them. DRI nodes are tried first, then the
 * proprietary driver's numbered ones.
 */
#include "engine/platform/GraphicsDevice.h"

#include <cctype>
#include <string>

namespace Engine {

namespace {

// "nvidia0", not "nvidiactl" or "nvidia-modeset", which are there without a card too.
bool IsNvidiaCard(const std::string& name)
{
    constexpr std::string_view kPrefix = "nvidia";
    // The bare prefix is refused as well, since the digit loop below would accept an empty rest.
    if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    for (std::size_t i = kPrefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

} // namespace

bool HasGraphicsDevice(const std::filesystem::path& devices)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; it simply ends the
    // loop, and the search goes on below.
    for (fs::directory_iterator it(devices / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    ec.clear();
    for (fs::directory_iterator it(devices, ec), end; !ec && it != end; it.increment(ec))
        if (IsNvidiaCard(it->path().filename().string())) return true;
    return false;
}

} // namespace Engine
