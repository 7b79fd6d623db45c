#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The desktop launcher's options. The game itself takes none; these only say where things live and
// how the window runs.
struct LaunchOptions {
    bool headless = false;
    std::optional<long> frames;                 // run this many frames, then quit
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> settingsFile;
    bool checkContent = false;
    bool help = false;
};

struct LaunchParse {
    LaunchOptions options;
    std::string error; // empty when the command line was understood
    bool Ok() const { return error.empty(); }
};

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);
LaunchParse ParseLaunchOptions(int argc, char** argv);

const char* LaunchUsage();

// Where the app keeps its private files: --data-dir, else $XDG_DATA_HOME/halvek, else
// ~/.local/share/halvek.
std::filesystem::path ResolveDataDir(const LaunchOptions& options);

// The content folder: --content, else ./content when it exists, else the pack beside the sources.
std::filesystem::path ResolveContentDir(const LaunchOptions& options);

// The local settings file: --settings, else <data>/settings.json.
std::filesystem::path ResolveSettingsFile(const LaunchOptions& options, const std::filesystem::path& dataDir);

} // namespace Engine
