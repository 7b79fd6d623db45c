/*
 * Turns relative names into paths under one root folder, and creates that root on request. File
 * hands out a path only after the name passes IsSafeRelativePath. Building a path touches no disk,
 * so Prepare has to succeed before the folder can be relied on.
 */
#include "engine/io/DataFolder.h"

#include "engine/io/Preferences.h"
#include "engine/launch/LaunchOptions.h"

#include <sys/stat.h>

namespace Engine {

DataFolder DataFolder::FromLaunchOptions(const LaunchOptions& options)
{
    return DataFolder(ResolveDataDir(options));
}

Result<void> DataFolder::Prepare() const
{
    std::error_code ec;
    // A folder that already exists keeps its permissions; only a newly made one is narrowed to its
    // owner.
    if (std::filesystem::is_directory(root_, ec)) return {};
    std::filesystem::create_directories(root_, ec);
    if (ec || !std::filesystem::is_directory(root_, ec)) {
        return Fail("cannot create the data folder " + root_.string() + (ec ? ": " + ec.message() : ""));
    }
    ::chmod(root_.c_str(), 0700);
    return {};
}

bool DataFolder::IsSafeRelativePath(std::string_view relative)
{
    if (relative.empty() || relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
        return false;
    const std::filesystem::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole parts are compared, so "Save/../x" is refused while "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolder::File(std::string_view relative) const
{
    if (!IsSafeRelativePath(relative)) return std::nullopt;
    return root_ / std::filesystem::path(relative);
}

std::filesystem::path DataFolder::PreferencesFile() const
{
    return root_ / Preferences::kFileName;
}

} // namespace Engine
