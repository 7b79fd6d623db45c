#pragma once

#include "engine/io/AtomicFile.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

struct LaunchOptions;

// The app's private folder, <data>: $XDG_DATA_HOME/halvek by default or --data-dir. Saves
// ("Save/<key>"), the preferences ("prefs.json"), the log and the mail store live here, and every
// write goes through AtomicFile.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    static DataFolder FromLaunchOptions(const LaunchOptions& options);

    // Creates the folder, readable by its owner only, when missing.
    Result<void> Prepare() const;
    const std::filesystem::path& Root() const { return root_; }

    // A file inside the folder by its relative name ("Save/Player"); nullopt for a name that would
    // leave the folder (absolute, "..", backslashes, NUL).
    std::optional<std::filesystem::path> File(std::string_view relative) const;
    std::filesystem::path PreferencesFile() const;

    static bool IsSafeRelativePath(std::string_view relative);

private:
    std::filesystem::path root_;
};

} // namespace Engine
