/*
 * Looks for a CJK font by exact file name in the user's and the system's font folders, unless the
 * caller names a file that exists.
 */
#include "engine/render/FontLocator.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace Engine {

namespace {

// Preferred file names, best first.
constexpr std::array kPreferred = {
    "wqy-microhei.ttc",          "wqy-zenhei.ttc",        "NotoSansCJK-Regular.ttc", "NotoSansCJKsc-Regular.otf",
    "DroidSansFallbackFull.ttf", "DroidSansFallback.ttf",
};

std::optional<std::filesystem::path> FindIn(const std::filesystem::path& folder, const char* name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    // Folders that may not be read are skipped; any other error ends the walk, and this folder
    // counts as having no match.
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == name) return it->path();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> FindCjkFont(const std::filesystem::path& overridePath)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!overridePath.empty() && fs::is_regular_file(overridePath, ec)) return overridePath;

    std::vector<fs::path> folders;
    // The user's own folder comes first, and is left out when HOME is unset or empty.
    if (const char* home = std::getenv("HOME"); home && *home) folders.push_back(fs::path(home) / ".local/share/fonts");
    folders.emplace_back("/usr/share/fonts");
    folders.emplace_back("/usr/local/share/fonts");
    // Name rank outweighs folder order: wqy-zenhei.ttc in /usr/local/share/fonts beats
    // NotoSansCJK-Regular.ttc in the home folder.
    for (const char* name : kPreferred) {
        for (const fs::path& folder : folders) {
            if (auto found = FindIn(folder, name)) return found;
        }
    }
    return std::nullopt;
}

} // namespace Engine
